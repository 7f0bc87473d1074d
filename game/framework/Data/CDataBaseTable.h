#pragma once
// A table resource: a loaded "...DataBase.dat" kept in place in the file's
// memory and searched by id through its CDataBaseIndex. Each table class
// fixes only the record stride; whoever requests it gives the file name.

#include "framework/Data/CDataBaseIndex.h"
#include "framework/Resource/CResourceFile.h"

class CDataBaseTable : public CResourceFile {
public:
    explicit CDataBaseTable(u32 stride);
    ~CDataBaseTable() override;

    // Indexes the bytes in place; a file shorter than its record count says,
    // or one whose ids go down, is refused and the resource fails.
    void onLoaded(const void* data, u32 size, const char* name, RefPtr<CFileHandle> file) override;
    void onReleased() override {}

    u32 stride() const { return m_stride; }
    // The record of `id`, or null (not loaded, or no such id).
    const u8* findRecord(u32 id) const { return index ? index->findRecord(id) : nullptr; }

    CDataBaseIndex* index;

private:
    u32 m_stride;
};
