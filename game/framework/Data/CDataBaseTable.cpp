/*
 * Owns the index for the table's lifetime and turns a failed build into a refused resource when
 * the file arrives.
 */
#include "framework/Data/CDataBaseTable.h"

#include "Core/File/CFileHandle.h"

CDataBaseTable::CDataBaseTable(u32 stride) : index(new CDataBaseIndex), m_stride(stride) {}

CDataBaseTable::~CDataBaseTable() { delete index; }

void CDataBaseTable::onLoaded(const void* bytes, u32 byteCount, const char*, RefPtr<CFileHandle>)
{
    if (!index->build(static_cast<const u8*>(bytes), byteCount, m_stride))
        refuseLoad();
}
