/*
 * Lets go of the file handle where CFileHandle is complete.
 */
#include "framework/Resource/CResourceFile.h"

#include "Core/File/CFileHandle.h"

CResourceFile::~CResourceFile() { file.reset(); }
