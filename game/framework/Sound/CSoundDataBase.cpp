#include "framework/Sound/CSoundDataBase.h"

#include <cstring>

bool CSoundDataBase::nameOf(u32 id, std::string* name) const
{
    const u8* r = loaded ? findRecord(id) : nullptr;
    if (!r)
        return false;
    // A name that fills its field has no terminator: it ends with the field.
    const char* text = reinterpret_cast<const char*>(r + 4);
    name->assign(text, strnlen(text, kNameSize));
    return true;
}

bool CSoundDataBase::typeOf(u32 id, i32* type) const
{
    const u8* r = loaded ? findRecord(id) : nullptr;
    if (!r)
        return false;
    *type = static_cast<i32>(u32(r[24]) | u32(r[25]) << 8 | u32(r[26]) << 16 | u32(r[27]) << 24);
    return true;
}
