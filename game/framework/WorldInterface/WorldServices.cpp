/*
 * Defines the one shared services table, whose pointers start out null.
 */
#include "framework/WorldInterface/WorldServices.h"

WorldServices g_worldServices;
