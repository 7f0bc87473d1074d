#pragma once
// A string list as a resource: the table of its records, indexed like any
// other table, and a check on loading that every record's text lies inside
// the file, so a cut or damaged list is named once instead of its texts
// going missing one by one without a word.

#include "framework/Data/CItemConsumeDataBase.h"

class CStringListFile : public CItemConsumeDataBase {
public:
    void onLoaded(const void* data, u32 size, const char* name, RefPtr<CFileHandle> file) override;
};
