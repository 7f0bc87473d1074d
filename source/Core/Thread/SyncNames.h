#pragma once
// The running numbers that make every synchronisation object's name unique,
// one counter per kind.

#include "Core/Types.h"

#include <string>

namespace sync_names {

std::string nextMutexName(const char* purpose);
std::string nextSemaphoreName(const char* purpose);
std::string nextEventName(const char* purpose);

} // namespace sync_names

namespace host::test {
// Sets the three counters back to 0 (tests of the numbering only).
void resetSyncSerials();
} // namespace host::test
