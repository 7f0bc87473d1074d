/*
 * Loads the list as an ordinary table, then tests each record's text once and logs how many lie
 * outside the file. Bad texts do not fail the resource.
 */
#include "framework/Data/CStringListFile.h"

#include "Core/File/CFileHandle.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Data/StringLists.h"

#include <string>

void CStringListFile::onLoaded(const void* bytes, u32 byteCount, const char* name, RefPtr<CFileHandle> handle)
{
    CItemConsumeDataBase::onLoaded(bytes, byteCount, name, handle);
    // A refused table has no records worth testing, and its failure is already marked.
    if (failed() || !index || !bytes)
        return;
    // The texts that stay readable are still shown; the rest read as absent.
    u32 outside = 0;
    for (i32 i = 0; i < i32(index->count); ++i)
        if (!stringListRecordText(*index, static_cast<const u8*>(bytes), byteCount, index->record(i)))
            ++outside;
    if (outside)
        JN_LOG(2, "string list " + std::string(name ? name : "") + ": " + std::to_string(outside) + " of "
                + std::to_string(index->count) + " texts lie outside the file");
}
