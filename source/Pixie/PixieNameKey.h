#pragma once
// Names of objects, parts, locators, variants and elements are compared as
// 64-bit keys: the first 8 bytes, zero-padded, read little-endian.

#include "Core/Types.h"

// Longer names are cut at 8 characters; null gives 0.
u64 makeNameKey(const char* name);
// The key of an 8-byte name field in the data (no terminator needed).
u64 nameKeyFromBytes(const u8* name8);
// The printable name of a key: at most 8 characters, stopping at the first zero byte.
void nameFromKey(u64 key, char out[9]);
