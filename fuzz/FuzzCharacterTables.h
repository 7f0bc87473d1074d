/*
 * Turns a stream of input bytes into character, player, hold and discover records, one byte per
 * fuzzed field, and serialises them with the table writers. The resulting bytes are loaded into
 * database objects held by the class itself, whose addresses then replace the manager's four table
 * pointers. The destructor puts the earlier pointers back. The manager must therefore exist before
 * construction, and this object must live for as long as the manager uses the tables.
 */
#pragma once
// The character manager's four tables with their fields taken from fuzz
// input: odd floats and integers in records of the numbers a target's world
// uses, installed in the manager for one input and taken out after it.

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CDiscoverDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Data/TableStrides.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "writers/CharacterTableRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace vwfuzz {

class CharacterTables {
public:
    // `numbers` are the character numbers to give records; `next` reads the
    // input byte by byte.
    CharacterTables(std::vector<std::uint32_t> numbers, const std::function<std::uint8_t()>& next)
    {
        // One record per number, in ascending order: {5, 2, 5} becomes {2, 5}. The list is a copy,
        // so the caller's order is untouched.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        std::vector<tools::TableRecord> characters, players, holds, discovers;
        for (std::uint32_t n : numbers) {
            tools::CharacterRow c;
            c.number = n;
            // Braces evaluate their elements from left to right, so the input bytes reach the
            // fields in a fixed order and an input gives the same tables on each run.
            c.speed = {real(next()), real(next()), real(next())};
            c.hitRadius = real(next());
            c.contactRadius = real(next());
            // Gives -1 to 2. Only ids 1 and 2 get discover records below, so -1 and 0 name a
            // record that is not in the table.
            c.discoverId = std::int32_t(next() % 4) - 1;
            c.aiType = {whole(next()), whole(next()), whole(next())};
            c.waitFrames = whole(next());
            for (tools::CharacterActionKind& k : c.kinds)
                k = {whole(next()), whole(next()), whole(next()), whole(next()), whole(next()), whole(next())};
            for (std::size_t i = 0; i < 3; ++i) {
                c.reactionItems[i] = 3000 + std::int32_t(next() % 10);
                c.otherItems[i] = 3000 + std::int32_t(next() % 10);
            }
            c.reactionPattern = whole(next());
            c.reactionFrames = whole(next());
            c.otherPattern = whole(next());
            c.otherFrames = whole(next());
            characters.push_back(c.record());
            tools::PlayerRow p;
            p.id = n;
            p.halfStaminaMax = whole(next());
            p.staminaPay = {whole(next()), whole(next()), whole(next()), whole(next())};
            p.walkSpeed = real(next());
            p.dashSpeed = real(next());
            players.push_back(p.record());
            tools::HoldRow h;
            h.number = n;
            h.staminaCost = whole(next());
            h.carrySpeed = real(next());
            holds.push_back(h.record());
        }
        for (std::uint32_t id : {1u, 2u}) {
            tools::DiscoverRow d;
            d.id = id;
            d.lightFlag = whole(next());
            d.nearRange = real(next());
            d.viewAngle = real(next());
            d.viewRange = real(next());
            d.chaseLoseRange = real(next());
            d.chaseAngle = real(next());
            d.chaseViewRange = real(next());
            d.lostFrameLimit = whole(next());
            d.reactionNearRange = real(next());
            d.reactionAngle = real(next());
            d.reactionViewRange = real(next());
            discovers.push_back(d.record());
        }
        load(m_characters, m_characterBytes, kCharacterTableStride, characters);
        load(m_players, m_playerBytes, kPlayerTableStride, players);
        load(m_holds, m_holdBytes, kHoldTableStride, holds);
        load(m_discovers, m_discoverBytes, kDiscoverTableStride, discovers);
        // The old pointers are taken before the four assignments overwrite them; the order here
        // follows the fields of Saved.
        m_saved = {g_charMgr->characterDB, g_charMgr->discoverDB, g_charMgr->playerDB, g_charMgr->holdDB};
        g_charMgr->characterDB = &m_characters;
        g_charMgr->discoverDB = &m_discovers;
        g_charMgr->playerDB = &m_players;
        g_charMgr->holdDB = &m_holds;
    }
    // Runs before the members are destroyed, so the manager lets go of the tables while they still
    // exist. If the manager is already gone there is nothing to put back.
    ~CharacterTables()
    {
        if (!g_charMgr)
            return;
        g_charMgr->characterDB = m_saved.characters;
        g_charMgr->discoverDB = m_saved.discovers;
        g_charMgr->playerDB = m_saved.players;
        g_charMgr->holdDB = m_saved.holds;
    }
    // A copy would restore the pointers a second time, and its tables would still index the first
    // object's bytes.
    CharacterTables(const CharacterTables&) = delete;
    CharacterTables& operator=(const CharacterTables&) = delete;

private:
    // Bytes 0 to 11 pick an odd value, among them NaN, the infinities and a denormal. The rest
    // become quarter steps around zero: 12 gives -29, 128 gives 0 and 255 gives 31.75.
    static float real(std::uint8_t b)
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        const float odd[] = {0.0f, -1.0f, 0.5f, 1e30f, -1e30f, std::nanf(""), inf, -inf, 1e-40f, 180.0f, 360.0f,
            -360.0f};
        return b < std::size(odd) ? odd[b] : float(int(b) - 128) / 4.0f;
    }
    // Bytes 0 to 4 pick an edge value; 1 << 30 is one that overflows when doubled. From 5 on the
    // result is small: 5 gives -123, 255 gives 127.
    static std::int32_t whole(std::uint8_t b)
    {
        const std::int32_t odd[] = {0, -1, std::numeric_limits<std::int32_t>::max(),
            std::numeric_limits<std::int32_t>::min(), 1 << 30};
        return b < std::size(odd) ? odd[b] : std::int32_t(b) - 128;
    }
    static void load(CDataBaseTable& table, std::vector<std::uint8_t>& bytes, std::uint32_t stride,
        const std::vector<tools::TableRecord>& records)
    {
        // The table indexes the bytes in place: they stay with it.
        bytes = tools::writeTable(stride, records);
        table.onLoaded(bytes.data(), std::uint32_t(bytes.size()), "fuzz", nullptr);
        table.loaded = 1;
    }

    struct Saved {
        CCharacterDataBase* characters;
        CDiscoverDataBase* discovers;
        CPlayerDataBase* players;
        CHoldDataBase* holds;
    };
    CCharacterDataBase m_characters;
    CDiscoverDataBase m_discovers;
    CPlayerDataBase m_players;
    CHoldDataBase m_holds;
    // The storage behind the four tables; resizing or reassigning one of these after load would
    // leave its table pointing at freed memory.
    std::vector<std::uint8_t> m_characterBytes, m_discoverBytes, m_playerBytes, m_holdBytes;
    Saved m_saved{};
};

} // namespace vwfuzz
