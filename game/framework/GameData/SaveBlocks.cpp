/*
 * Keeps each block as raw bytes that can be copied straight into and out of the save image, with
 * accessors that convert on the fly. Numbers are stored as little-endian 32-bit words through
 * readI32 and writeI32. Indexed reads outside a block give 0 and such writes are dropped, whereas
 * save and load trust the size they are given. The trophy and location blocks adjust their bytes
 * after the plain copy.
 */
#include "framework/GameData/SaveBlocks.h"

#include "Core/File/SafeFileName.h"
#include "framework/Trophy/CTrophyMgr.h"

#include <bit>
#include <cstring>

i32 (*g_playerVariantSource)() = nullptr;

namespace {

// Bytes 2C 01 00 00 give 300. Widening to u32 first keeps a top byte of 0x80 or more from being
// shifted into an int's sign bit.
i32 readI32(const u8* p)
{
    u32 v = static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16)
        | (static_cast<u32>(p[3]) << 24);
    return static_cast<i32>(v);
}

void writeI32(u8* p, i32 value)
{
    u32 v = static_cast<u32>(value);
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}

} // namespace

// Clears the unsaved flags as well, which a load leaves alone.
void CFlagBlock::reset() { std::memset(m_flags, 0, sizeof m_flags); }

u8 CFlagBlock::get(i32 flag) const { return (flag >= 0 && flag < kFlagCount) ? m_flags[flag] : 0; }

void CFlagBlock::set(i32 flag, i32 value)
{
    if (flag >= 0 && flag < kFlagCount)
        m_flags[flag] = value > 0 ? 1 : 0;
}

u8 CFlagBlock::getPlayerFlag(i32 flag) const
{
    if (flag < 0)
        return 0;
    // The sum is made in 64 bits because a large flag number would overflow an i32. Flag 7 reads
    // 20,007, or 20,507 when the variant is 1; with no source installed the first protagonist is
    // assumed.
    i64 n = static_cast<i64>(flag) + 20000;
    if (g_playerVariantSource && g_playerVariantSource() == 1)
        n += 500;
    return n < kFlagCount ? m_flags[n] : 0;
}

// There are 494 counts, so the last index, 493, reads bytes 1972 to 1975.
i32 CItemBlock::count(i32 index) const { return (index >= 0 && index < kCounts) ? readI32(m_data + index * 4) : 0; }

bool CItemBlock::setCount(i32 index, i32 value)
{
    if (index < 0 || index >= kCounts)
        return false;
    writeI32(m_data + index * 4, value);
    return true;
}

// Both levels together fill the 8 bytes, so nothing is left to clear.
void CSoundLevelBlock::reset()
{
    setLevel(0, 3);
    setLevel(1, 3);
}

u32 CSoundLevelBlock::level(int i) const { return (i == 0 || i == 1) ? static_cast<u32>(readI32(m_data + i * 4)) : 0; }

void CSoundLevelBlock::setLevel(int i, u32 value)
{
    if (i == 0 || i == 1)
        writeI32(m_data + i * 4, static_cast<i32>(value));
}

void CTrophyBlock::load(i32 version, u32 size, const u8* src)
{
    CSaveBlock::load(version, size, src);
    // Only the first 40 bytes are cleared; the counters behind them keep their loaded values.
    std::memset(m_data, 0, kMarks);
}

void CTrophyBlock::unlockOnce(i32 number)
{
    if (number < 0 || number >= 33)
        return;
    // Only the value 1 blocks a request; another value stored by setMark does not.
    if (m_data[number] == 1)
        return;
    if (g_trophyMgr)
        g_trophyMgr->unlock(number);
    m_data[number] = 1;
}

u8 CTrophyBlock::mark(i32 number) const { return (number >= 0 && number < kMarks) ? m_data[number] : 0; }

void CTrophyBlock::setMark(i32 number, u8 value)
{
    if (number >= 0 && number < kMarks)
        m_data[number] = value;
}

i32 CTrophyBlock::counter(i32 index) const
{
    // Counters follow the marks: index 0 lies at byte 40 and index 11 at byte 84, ending the
    // 88-byte block.
    return (index >= 0 && index < kCounters) ? readI32(m_data + kMarks + index * 4) : 0;
}

void CTrophyBlock::setCounter(i32 index, i32 value)
{
    if (index >= 0 && index < kCounters)
        writeI32(m_data + kMarks + index * 4, value);
}

void CLocationBlock::reset()
{
    // The zero fill must come first, as it supplies the terminator for the four letters copied
    // next.
    std::memset(m_data, 0, sizeof m_data);
    std::memcpy(m_data, "home", 4);
}

bool CLocationBlock::validName(const u8* bytes, u32 room)
{
    // Checked first so that the name check receives a terminated string; room - 1 is the longest
    // name that fits, 31 for a 32-byte field.
    if (!std::memchr(bytes, 0, room))
        return false; // no terminator inside the name field
    return isSafeFileName(reinterpret_cast<const char*>(bytes), room - 1);
}

void CLocationBlock::load(i32 version, u32 size, const u8* src)
{
    CSaveBlock::load(version, size, src);
    if (!validName(m_data, kNameBytes)) {
        // Clearing the whole field removes the tail of a longer bad name and leaves the position
        // bytes alone.
        std::memset(m_data, 0, kNameBytes);
        std::memcpy(m_data, "home", 4);
    }
}

std::string CLocationBlock::name() const
{
    size_t n = 0;
    while (n < kNameBytes && m_data[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(m_data), n);
}

bool CLocationBlock::setName(const std::string& name)
{
    // The name is assembled and checked in a zeroed copy, so a refusal cannot disturb the stored
    // one. 31 characters fit; 32 would leave no terminator.
    u8 field[kNameBytes] = {};
    if (name.size() >= kNameBytes)
        return false;
    std::memcpy(field, name.data(), name.size());
    if (!validName(field, kNameBytes))
        return false;
    std::memcpy(m_data, field, kNameBytes);
    return true;
}

void CLocationBlock::setPlace(f32 x, f32 y, i32 demoNumber)
{
    // Floats are stored as their bit patterns, so they load back exactly: 1.0 is 0x3F800000,
    // written as 00 00 80 3F.
    writeI32(m_data + kNameBytes, std::bit_cast<i32>(x));
    writeI32(m_data + kNameBytes + 4, std::bit_cast<i32>(y));
    writeI32(m_data + kNameBytes + 8, 0);
    writeI32(m_data + kNameBytes + 12, demoNumber);
}

f32 CLocationBlock::x() const { return std::bit_cast<f32>(readI32(m_data + kNameBytes)); }
f32 CLocationBlock::y() const { return std::bit_cast<f32>(readI32(m_data + kNameBytes + 4)); }
i32 CLocationBlock::demoNumber() const { return readI32(m_data + kNameBytes + 12); }

// The four counters take the first 16 bytes; the accessors do not reach the rest.
i32 CCounterBlock::counter(i32 index) const { return (index >= 0 && index < kCounters) ? readI32(m_data + index * 4) : 0; }

void CCounterBlock::setCounter(i32 index, i32 value)
{
    if (index >= 0 && index < kCounters)
        writeI32(m_data + index * 4, value);
}

// The casts keep all 32 bits, so 0xFFFFFFFF comes back unchanged.
u32 CPlaceStateBlock::value(i32 index) const
{
    return (index >= 0 && index < 3) ? static_cast<u32>(readI32(m_data + index * 4)) : 0;
}

void CPlaceStateBlock::setValue(i32 index, u32 value)
{
    if (index >= 0 && index < 3)
        writeI32(m_data + index * 4, static_cast<i32>(value));
}
