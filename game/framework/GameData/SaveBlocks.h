#pragma once
// The seven blocks of the save data.

#include "framework/GameData/CSaveBlock.h"

#include <string>

// One byte (0 or 1) per game flag 0..44,999; flags from 40,000 up are never saved.
class CFlagBlock final : public CSaveBlock {
public:
    static constexpr i32 kFlagCount = 45000;
    static constexpr u32 kSavedFlags = 40000;

    u32 size() const override { return kSavedFlags; }
    u8* bytes() override { return m_flags; }
    const u8* bytes() const override { return m_flags; }
    void reset() override;

    // The flag byte; 0 for a number outside 0..44,999.
    u8 get(i32 flag) const;
    // Stores 1 for a positive value, else 0; numbers outside 0..44,999 are ignored.
    void set(i32 flag, i32 value);
    // The per-protagonist flag: flag + 20,000, plus 500 for the second protagonist.
    u8 getPlayerFlag(i32 flag) const;

private:
    u8 m_flags[kFlagCount] = {};
};

// Item counts, two per item record (one per protagonist).
class CItemBlock final : public CFixedSaveBlock<1976> {
public:
    static constexpr i32 kCounts = 1976 / 4;
    // Count number `index` (record x 2 + protagonist); 0 outside the block.
    i32 count(i32 index) const;
    // False (and nothing written) for an index outside the block.
    bool setCount(i32 index, i32 value);
};

class CSoundLevelBlock final : public CFixedSaveBlock<8> {
public:
    void reset() override;
    u32 level(int i) const;
    void setLevel(int i, u32 value);
};

// 40 per-achievement marks, then twelve i32 achievement counters. A load
// clears the marks, so each achievement is asked for at most once per load.
class CTrophyBlock final : public CFixedSaveBlock<88> {
public:
    static constexpr i32 kMarks = 40;
    static constexpr i32 kCounters = 12;

    void load(i32 version, u32 size, const u8* src) override;
    // Asks for achievement `number` unless its mark is set, then sets the mark.
    // Only the numbers of real achievements (0..32) are passed on or marked.
    void unlockOnce(i32 number);
    u8 mark(i32 number) const;
    void setMark(i32 number, u8 value);
    i32 counter(i32 index) const;
    void setCounter(i32 index, i32 value);
};

// The saved place: a name of up to 31 characters and 16 bytes of position data.
class CLocationBlock final : public CFixedSaveBlock<48> {
public:
    static constexpr u32 kNameBytes = 32;
    void reset() override;
    // The name is later used as an area and chunk name: a name without its
    // terminator, or one the file manager would refuse, loads as "home", and
    // the position data loads as saved.
    void load(i32 version, u32 size, const u8* src) override;
    std::string name() const;
    // False (nothing changed) for a name that would not load back.
    bool setName(const std::string& name);
    // The position data after the name: x and y in map pixels, a reserved
    // word (written 0) and the cut-scene to run on continuing (0 none).
    void setPlace(f32 x, f32 y, i32 demoNumber);
    f32 x() const;
    f32 y() const;
    i32 demoNumber() const;
    static bool validName(const u8* bytes, u32 room);
};

// Found graffiti, offered money, consumed money, thrown objects, then 16 bytes of 0.
class CCounterBlock final : public CFixedSaveBlock<32> {
public:
    static constexpr i32 kCounters = 4;
    i32 counter(i32 index) const;
    void setCounter(i32 index, i32 value);
};

// Warp destination, protagonist, current music id.
class CPlaceStateBlock final : public CFixedSaveBlock<12> {
public:
    u32 value(i32 index) const;
    void setValue(i32 index, u32 value);
};

// The character manager's player variant (1 selects the second protagonist);
// the world installs its source, 0 until then.
extern i32 (*g_playerVariantSource)();
