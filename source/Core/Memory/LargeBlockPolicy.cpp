#include "Core/Memory/LargeBlockPolicy.h"

#include <malloc.h>

namespace heap_policy {

bool pinLargeBlockThreshold()
{
    // Setting the threshold explicitly turns off its dynamic adjustment.
    return mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes)) == 1;
}

} // namespace heap_policy
