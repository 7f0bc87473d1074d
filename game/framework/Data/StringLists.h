#pragma once
// The string lists: every text the game shows by number, one table of
// 16-byte records per language (id, unused, text offset counted from the
// first record, font type), the zero-terminated texts in the same file.

#include "Core/Types.h"

class CDataBaseIndex;
class CItemConsumeDataBase;

constexpr u32 kStringListCount = 2;
// Indexed by g_language: 0 English, 1 Japanese.
extern CItemConsumeDataBase* g_stringLists[kStringListCount];
extern const char* const kStringListFileNames[kStringListCount];

// The text of `id` in the current language, or null (language 2 or more,
// list absent or not loaded, id not in the list, or a text offset that leads
// outside the file or to a text without its terminator).
const char* getString(u32 id);

// Drops the reference of each present list, then requests both files anew
// with fresh tables (English first).
void loadStringLists();

// True when both lists have loaded.
bool stringListsLoaded();

// True when a list can never load (its file is missing or refused), so a
// scene waiting for stringListsLoaded can stop waiting.
bool stringListsFailed();

// The text of `id` in a string list of `size` bytes at `file` indexed by
// `index`; null when absent or when the text does not lie inside the file.
const char* stringListText(const CDataBaseIndex& index, const u8* file, u64 size, u32 id);
// The same for one of the index's records.
const char* stringListRecordText(const CDataBaseIndex& index, const u8* file, u64 size, const u8* record);
