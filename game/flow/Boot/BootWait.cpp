/*
 * Tells waiting code when a resource's outcome is final and logs the misses; callers test
 * settled() first, since reportIfNotLoaded() would also warn about one still loading.
 */
#include "flow/Boot/BootWait.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Resource/CResourceFile.h"

namespace bootwait {

bool settled(const CResourceFile* resource) { return !resource || resource->loaded || resource->failed(); }

void reportMissing(const std::string& what) { JN_LOG(2, "boot: going on without " + what); }

void reportIfNotLoaded(const CResourceFile* resource, const char* fileName)
{
    if (!resource || !resource->loaded)
        reportMissing(fileName);
}

} // namespace bootwait
