/*
 * Requests one string table per language and looks up texts by id in the table that the current
 * language selects. A lookup goes from id to record to text offset, with the bounds checked at the
 * end. The returned pointers lead into the loaded file, so they last only as long as its data.
 */
#include "framework/Data/StringLists.h"

#include "framework/Data/CStringListFile.h"
#include "framework/Data/Language.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Resource/RequestShared.h"

#include <cstring>

CItemConsumeDataBase* g_stringLists[kStringListCount] = {nullptr, nullptr};
const char* const kStringListFileNames[kStringListCount] = {"StringListDataBase_en.dat", "StringListDataBase.dat"};

namespace {

u32 readU32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

} // namespace

const char* stringListText(const CDataBaseIndex& index, const u8* file, u64 size, u32 id)
{
    return stringListRecordText(index, file, size, index.findRecord(id));
}

const char* stringListRecordText(const CDataBaseIndex& index, const u8* file, u64 size, const u8* record)
{
    // The address comparison shows that the index was built on this very buffer, so the record
    // belongs to it.
    if (!record || !file || index.records != file + 4)
        return nullptr;
    // The offset comes from the file: the text must start and end inside it.
    const u64 start = 4 + u64(readU32(record + 8));
    // An offset of 32 gives start 36, because offsets count from the first record, after the
    // 4-byte header.
    if (start >= size)
        return nullptr;
    const void* end = std::memchr(file + start, 0, size_t(size - start));
    if (!end)
        return nullptr;
    return reinterpret_cast<const char*>(file + start);
}

const char* getString(u32 id)
{
    if (g_language >= kStringListCount)
        return nullptr;
    const CItemConsumeDataBase* list = g_stringLists[g_language];
    if (!list || !list->loaded || !list->index)
        return nullptr;
    return stringListText(*list->index, list->data, list->size, id);
}

void loadStringLists()
{
    for (u32 i = 0; i < kStringListCount; ++i) {
        // The old reference is given up before the slot is overwritten, or it would never be
        // released.
        if (g_stringLists[i]) {
            g_stringLists[i]->refs -= 1;
            g_stringLists[i] = nullptr;
        }
        g_stringLists[i] = requestShared(kStringListFileNames[i], new CStringListFile);
    }
}

bool stringListsLoaded()
{
    for (const CItemConsumeDataBase* list : g_stringLists)
        if (!list || !list->loaded)
            return false;
    return true;
}

bool stringListsFailed()
{
    // An absent list is neither loaded nor failed, so waiting makes sense only after
    // loadStringLists().
    for (const CItemConsumeDataBase* list : g_stringLists)
        if (list && list->failed())
            return true;
    return false;
}
