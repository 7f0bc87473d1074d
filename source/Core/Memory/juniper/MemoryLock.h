#pragma once

#include <mutex>

// The one lock of every allocation and free of jn::memory. A std::mutex is
// constant-initialised, so it exists before the first global that allocates.
extern std::mutex g_memoryLock;
