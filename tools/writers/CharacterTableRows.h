#pragma once
// Rows of the character and item tables with their fields named, written as
// the table records the game reads (little-endian words in field order), and
// the field layouts vwdata prints them by.

#include "writers/TableWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// One enemy kind's action parameters (three kinds per character).
struct CharacterActionKind {
    std::int32_t actRange = 0;
    std::int32_t actDegree = 0;
    std::int32_t attackRange = 0;
    std::int32_t attackDegree = 0;
    std::int32_t chargeFrames = 0;
    std::int32_t recoveryFrames = 0;
};

// CharacterDataBase.dat, 212 bytes.
struct CharacterRow {
    std::uint32_t number = 0;
    std::int32_t slowable = 0;
    std::int32_t deathType = 0;
    std::array<std::int32_t, 3> aiType{};
    std::array<float, 3> speed{};
    std::int32_t waitFrames = 0;
    float hitRadius = 0;
    float contactRadius = 0;
    std::int32_t discoverId = 0;
    std::int32_t heartBeat = 0;
    std::array<CharacterActionKind, 3> kinds{};
    std::array<std::int32_t, 8> reactionItems{};
    std::int32_t reactionPattern = 0;
    std::int32_t reactionFrames = 0;
    std::array<std::int32_t, 8> otherItems{};
    std::int32_t otherPattern = 0;
    std::int32_t otherFrames = 0;
    std::int32_t animation = 0;
    TableRecord record() const;
};

// DiscoverDataBase.dat, 48 bytes; the angles in degrees.
struct DiscoverRow {
    std::uint32_t id = 0;
    std::int32_t lightFlag = 0;
    float nearRange = 0;
    float viewAngle = 0;
    float viewRange = 0;
    float chaseLoseRange = 0;
    float chaseAngle = 0;
    float chaseViewRange = 0;
    std::int32_t lostFrameLimit = 0;
    float reactionNearRange = 0;
    float reactionAngle = 0;
    float reactionViewRange = 0;
    TableRecord record() const;
};

// PlayerDataBase.dat, 32 bytes.
struct PlayerRow {
    std::uint32_t id = 0;
    std::int32_t halfStaminaMax = 0;
    std::array<std::int32_t, 4> staminaPay{};
    float walkSpeed = 0;
    float dashSpeed = 0;
    TableRecord record() const;
};

// HoldDataBase.dat, 12 bytes.
struct HoldRow {
    std::uint32_t number = 0;
    std::int32_t staminaCost = 0;
    float carrySpeed = 0;
    TableRecord record() const;
};

// ItemDataBase.dat, 32 bytes.
struct ItemRow {
    std::uint32_t number = 0;
    std::int32_t attribute = 0;
    std::int32_t maxCount = 0;
    std::int32_t iconCell = 0;
    std::int32_t nameText = 0;
    std::int32_t descriptionText = 0;
    std::int32_t notCounted = 0;
    std::int32_t sortOrder = 0;
    TableRecord record() const;
};

// ItemConsumeDataBase.dat, 16 bytes.
struct ItemConsumeRow {
    std::uint32_t number = 0;
    std::int32_t throwDistance = 0;
    std::int32_t gather = 0;
    std::int32_t deleteFrames = 0;
    TableRecord record() const;
};

// A table's words in order after the id: a name, whether it is a float, and
// how many consecutive words carry it.
struct TableField {
    std::string name;
    bool real = false;
    std::uint32_t count = 1;
};

struct TableLayout {
    const char* fileName; // lower case
    std::uint32_t stride;
    std::vector<TableField> fields;
};

// The layout of one of the six tables above by its lower-case file name; null for others.
const TableLayout* findTableLayout(const std::string& fileName);

} // namespace tools
