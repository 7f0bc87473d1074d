#include "Core/Memory/LargeBlockThreshold.h"

#include <malloc.h>

namespace heap_policy {

bool fixOwnMappingThreshold()
{
    // Setting the threshold explicitly turns off its dynamic adjustment.
    return mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes)) == 1;
}

} // namespace heap_policy
