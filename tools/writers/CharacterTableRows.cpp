/*
 * Turns the named character, discovery, player, hold and item rows into binary table records, and
 * keeps a parallel description of the same words for printing them. Each record() hands the row's
 * number or id to the record and appends the other values to its body as 4-byte words, in file
 * order. The list behind findTableLayout names those words in the same order, so a word added,
 * removed or moved in a record() needs the same change in its layout.
 */
#include "writers/CharacterTableRows.h"

#include "framework/Data/TableStrides.h"

namespace tools {
namespace {

using table::putF32;
using table::putU32;

// The cast keeps the bit pattern, so -1 goes out as the word 0xFFFFFFFF.
void putI32(std::vector<std::uint8_t>& out, std::int32_t v) { putU32(out, std::uint32_t(v)); }

// The element type picks the encoder at compile time, so one call cannot mix floats and integers;
// a row that alternates them needs a call for each run.
template <class T, size_t N>
void putAll(std::vector<std::uint8_t>& out, const std::array<T, N>& values)
{
    for (const T& v : values) {
        if constexpr (std::is_same_v<T, float>)
            putF32(out, v);
        else
            putI32(out, v);
    }
}

// Comes to 52 words: 2 + 3 x 2 + 5 + 3 x 6 + 21. With the id in front that is 53 words, the 212
// bytes of a character row.
std::vector<TableField> characterFields()
{
    std::vector<TableField> f = {{"slowable"}, {"death type"}};
    // The two values alternate per slot, giving "ai type 0", "speed A", "ai type 1", "speed B" and
    // so on, as CharacterRow::record() writes them.
    for (int k = 0; k < 3; ++k) {
        f.push_back({"ai type " + std::to_string(k)});
        f.push_back({"speed " + std::string(1, char('A' + k)), true});
    }
    f.insert(f.end(), {{"wait frames"}, {"hit radius", true}, {"contact radius", true}, {"discover id"},
                          {"heartbeat"}});
    for (int k = 0; k < 3; ++k)
        for (const char* name : {"act range", "act degree", "attack range", "attack degree", "charge frames",
                 "recovery frames"})
            f.push_back({std::string(name) + " " + std::to_string(k)});
    f.insert(f.end(), {{"reaction items", false, 8}, {"reaction pattern"}, {"reaction frames"},
                          {"other items", false, 8}, {"other pattern"}, {"other frames"}, {"animation"}});
    return f;
}

const std::vector<TableLayout>& layouts()
{
    // Built on the first call and kept until the program ends, so the pointers findTableLayout
    // returns into it stay valid.
    static const std::vector<TableLayout> all = {
        {"characterdatabase.dat", kCharacterTableStride, characterFields()},
        {"discoverdatabase.dat", kDiscoverTableStride,
            {{"light flag"}, {"near range", true}, {"view angle", true}, {"view range", true},
                {"chase lose range", true}, {"chase angle", true}, {"chase view range", true},
                {"lost frame limit"}, {"reaction near range", true}, {"reaction angle", true},
                {"reaction view range", true}}},
        {"playerdatabase.dat", kPlayerTableStride,
            {{"half stamina max"}, {"stamina pay", false, 4}, {"walk speed", true}, {"dash speed", true}}},
        {"holddatabase.dat", kHoldTableStride, {{"stamina cost"}, {"carry speed", true}}},
        {"itemdatabase.dat", kItemTableStride,
            {{"attribute"}, {"max count"}, {"icon cell"}, {"name text"}, {"description text"}, {"not counted"},
                {"sort order"}}},
        {"itemconsumedatabase.dat", 16, {{"throw distance"}, {"gather"}, {"delete frames"}}},
    };
    return all;
}

} // namespace

TableRecord CharacterRow::record() const
{
    TableRecord r{number, {}};
    putI32(r.body, slowable);
    putI32(r.body, deathType);
    for (int k = 0; k < 3; ++k) {
        putI32(r.body, aiType[size_t(k)]);
        putF32(r.body, speed[size_t(k)]);
    }
    putI32(r.body, waitFrames);
    putF32(r.body, hitRadius);
    putF32(r.body, contactRadius);
    putI32(r.body, discoverId);
    putI32(r.body, heartBeat);
    // Counting body words from 0, the kinds start at word 13 and take six each, so the reaction
    // items begin at word 31.
    for (const CharacterActionKind& k : kinds)
        putAll(r.body, std::array<std::int32_t, 6>{
                           k.actRange, k.actDegree, k.attackRange, k.attackDegree, k.chargeFrames, k.recoveryFrames});
    putAll(r.body, reactionItems);
    putI32(r.body, reactionPattern);
    putI32(r.body, reactionFrames);
    putAll(r.body, otherItems);
    putI32(r.body, otherPattern);
    putI32(r.body, otherFrames);
    putI32(r.body, animation);
    return r;
}

TableRecord DiscoverRow::record() const
{
    TableRecord r{id, {}};
    putI32(r.body, lightFlag);
    putAll(r.body, std::array<float, 6>{nearRange, viewAngle, viewRange, chaseLoseRange, chaseAngle, chaseViewRange});
    putI32(r.body, lostFrameLimit);
    putAll(r.body, std::array<float, 3>{reactionNearRange, reactionAngle, reactionViewRange});
    return r;
}

TableRecord PlayerRow::record() const
{
    TableRecord r{id, {}};
    putI32(r.body, halfStaminaMax);
    putAll(r.body, staminaPay);
    putF32(r.body, walkSpeed);
    putF32(r.body, dashSpeed);
    return r;
}

TableRecord HoldRow::record() const
{
    TableRecord r{number, {}};
    putI32(r.body, staminaCost);
    putF32(r.body, carrySpeed);
    return r;
}

TableRecord ItemRow::record() const
{
    TableRecord r{number, {}};
    putAll(r.body, std::array<std::int32_t, 7>{
                       attribute, maxCount, iconCell, nameText, descriptionText, notCounted, sortOrder});
    return r;
}

TableRecord ItemConsumeRow::record() const
{
    TableRecord r{number, {}};
    putAll(r.body, std::array<std::int32_t, 3>{throwDistance, gather, deleteFrames});
    return r;
}

// The comparison is exact and case-sensitive, so the caller must lower the name first:
// "ItemDataBase.dat" gives null.
const TableLayout* findTableLayout(const std::string& fileName)
{
    for (const TableLayout& layout : layouts())
        if (fileName == layout.fileName)
            return &layout;
    return nullptr;
}

} // namespace tools
