/*
 * Holds the one shared link object, whose callbacks start out null.
 */
#include "framework/ResourceFiles/GraResTableLink.h"

GraResTableLink g_graResTableLink;
