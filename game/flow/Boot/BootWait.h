#pragma once
// What the boot's waits count as over: a resource that has loaded, or one
// that never will (it failed, or there is none), which is logged once by
// name so that one missing file never holds the loading screen.

#include <string>

class CResourceFile;

namespace bootwait {

// Loaded, failed or absent.
bool settled(const CResourceFile* resource);
// One warning line naming what the boot goes on without.
void reportMissing(const std::string& what);
// The warning for a resource that settled without loading; nothing for a loaded one.
void reportIfNotLoaded(const CResourceFile* resource, const char* fileName);

} // namespace bootwait
