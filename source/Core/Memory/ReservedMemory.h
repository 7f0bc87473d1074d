#pragma once

// True when p lies in one of the two reserved address ranges. Nothing sets
// them, so it is false for every pointer.
bool isReservedMemory(const void* p);
