#pragma once
// The sound table "SoundDataBase.dat": 28-byte records of a sound id, the
// file name (20 bytes, zero-terminated) and the volume setting it follows.

#include "framework/Data/CDataBaseTable.h"
#include "framework/Data/TableStrides.h"

#include <string>

enum SoundType : i32 {
    SoundType_Effect = 0, // follows the effect volume
    SoundType_Music = 1,  // follows the music volume and the music factor
};

class CSoundDataBase : public CDataBaseTable {
public:
    static constexpr const char* kFileName = "SoundDataBase.dat";
    static constexpr u32 kNameSize = 20;

    CSoundDataBase() : CDataBaseTable(kSoundTableStride) {}

    // The record's name, or false when the table has no record for the id.
    bool nameOf(u32 id, std::string* name) const;
    // The record's type, or false when there is none.
    bool typeOf(u32 id, i32* type) const;
};
