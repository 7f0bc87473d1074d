// Achievements and the counters behind them, kept in the trophy and counter
// blocks of the game data so that a save carries them. Every unlock goes
// through the trophy block's marks: an achievement is asked for once per
// load, and an unlock made before the store client's stats have arrived is
// kept by the achievements object until they do.
#include "script_api/TrophyFunctions.h"

#include "framework/GameData/CGameData.h"
#include "script_api/ScriptArgs.h"

#include <algorithm>

namespace {

// Deed counters of the trophy block, in block order.
enum DeedCounter : i32 {
    kThrowPaperCount = 0,
    kExorciseCount = 1,
    kOfferingCount = 4,
    kCanCount = 5,
    kPlasticBagCount = 6,
    kPattingCatCount = 7,
};

// Achievement numbers.
constexpr i32 kTrophyThrowPaper = 12;
constexpr i32 kTrophyExorcise = 13;
constexpr i32 kTrophyOffering = 16;
constexpr i32 kTrophyKickCan = 17;
constexpr i32 kTrophyPlasticBag = 18;
constexpr i32 kTrophyCatPatting = 19;
constexpr i32 kTrophyReadAllBoard = 25;

// The notice boards' read flags, and how many of them unlock their achievement.
constexpr i32 kFirstBoardFlag = 20450;
constexpr i32 kLastBoardFlag = 20465;
constexpr i32 kBoardsForTrophy = 5;

// The plain counters of the counter block.
enum PlainCounter : i32 {
    kFoundGraffiti = 0,
    kOfferMoney = 1,
    kConsumeMoney = 2,
    kThrowingObject = 3,
};

CTrophyBlock* trophyBlock() { return g_gameData ? g_gameData->achievements : nullptr; }
CCounterBlock* counterBlock() { return g_gameData ? g_gameData->counters : nullptr; }

// One more deed, the count held at its threshold; at the threshold the
// achievement is asked for again on every call (its mark decides).
template <i32 Counter, i32 Threshold, i32 Achievement>
int countDeed(lua_State* L) noexcept
{
    lua_settop(L, 0);
    CTrophyBlock* block = trophyBlock();
    if (!block)
        return 0;
    // 64 bits: a loaded count may already sit at the top of the range.
    const i32 count = i32(std::min<i64>(i64(block->counter(Counter)) + 1, Threshold));
    block->setCounter(Counter, count);
    if (count >= Threshold)
        block->unlockOnce(Achievement);
    return 0;
}

template <i32 Counter, i32 Cap>
int addToCounter(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (CCounterBlock* block = counterBlock())
        block->setCounter(Counter, i32(std::min<i64>(i64(block->counter(Counter)) + 1, Cap)));
    return 0;
}

template <i32 Counter>
int getCounter(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CCounterBlock* block = counterBlock();
    pushNumber(L, block ? block->counter(Counter) : 0);
    return 1;
}

template <i32 Counter>
int clearCounter(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (CCounterBlock* block = counterBlock())
        block->setCounter(Counter, 0);
    return 0;
}

int VwGameDataTrophyUnlock(lua_State* L) noexcept
{
    // Taken as unsigned: negative numbers are past the last achievement too.
    const u32 number = u32(argInt(L, 1));
    lua_settop(L, 0);
    CTrophyBlock* block = trophyBlock();
    if (block && number <= 32)
        block->unlockOnce(i32(number));
    return 0;
}

int VwGameDataTrophyOnFlagReadBoardText(lua_State* L) noexcept
{
    const i32 flag = argInt(L, 1);
    lua_settop(L, 0);
    if (!g_gameData || !g_gameData->flags || flag < kFirstBoardFlag || flag > kLastBoardFlag)
        return 0;
    CFlagBlock& flags = *g_gameData->flags;
    flags.set(flag, 1);
    i32 read = 0;
    for (i32 f = kFirstBoardFlag; f <= kLastBoardFlag; ++f)
        read += flags.get(f) == 1 ? 1 : 0; // other values are game code's, not a read board
    CTrophyBlock* block = trophyBlock();
    if (read >= kBoardsForTrophy && block)
        block->unlockOnce(kTrophyReadAllBoard);
    return 0;
}

constexpr ScriptFunctionEntry kTrophyFunctions[] = {
    {"VwGameDataTrophyUnlock", &VwGameDataTrophyUnlock},
    {"VwGameDataTrophyAddOfferingCount", &countDeed<kOfferingCount, 20, kTrophyOffering>},
    {"VwGameDataTrophyAddCanCount", &countDeed<kCanCount, 10, kTrophyKickCan>},
    {"VwGameDataTrophyAddPlasticBagCount", &countDeed<kPlasticBagCount, 20, kTrophyPlasticBag>},
    {"VwGameDataTrophyAddThrowPaperCount", &countDeed<kThrowPaperCount, 30, kTrophyThrowPaper>},
    {"VwGameDataTrophyAddExorciseCount", &countDeed<kExorciseCount, 5, kTrophyExorcise>},
    {"VwGameDataTrophyAddPattingCatCount", &countDeed<kPattingCatCount, 10, kTrophyCatPatting>},
    {"VwGameDataTrophyOnFlagReadBoardText", &VwGameDataTrophyOnFlagReadBoardText},
    {"VwGameDataCountAddFoundGraffiti", &addToCounter<kFoundGraffiti, 100>},
    {"VwGameDataCountAddOfferMoney", &addToCounter<kOfferMoney, 16>},
    {"VwGameDataCountAddConsumeMoney", &addToCounter<kConsumeMoney, 16>},
    {"VwGameDataCountAddThrowingObject", &addToCounter<kThrowingObject, 16>},
    {"VwGameDataCountGetFoundGraffiti", &getCounter<kFoundGraffiti>},
    {"VwGameDataCountGetOfferMoney", &getCounter<kOfferMoney>},
    {"VwGameDataCountGetConsumeMoney", &getCounter<kConsumeMoney>},
    {"VwGameDataCountGetThrowingObject", &getCounter<kThrowingObject>},
    {"VwGameDataCountInitConsumeMoney", &clearCounter<kConsumeMoney>},
    {"VwGameDataCountInitThrowingObject", &clearCounter<kThrowingObject>},
};

} // namespace

ScriptFunctionTable trophyFunctions() { return kTrophyFunctions; }
