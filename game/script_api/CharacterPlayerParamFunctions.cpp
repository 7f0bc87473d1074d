// The players' and the enemies' parameters from the character tables, the
// settings of pushing and of the player's death, and a few game-wide acts:
// discovery set on many enemies at once, the followers warped behind the
// player, the pursuer test and the direction the mouse pulls the player.
#include "script_api/CharacterPlayerParamFunctions.h"

#include "Core/Math/SaturateI32.h"
#include "framework/Data/DirectionCodes.h"
#include "framework/Input/CMouseState.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharaMotion.h"
#include "world/Character/CCharacter.h"
#include "world/Character/DiscoveryState.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/MapBytes.h"

#include <cmath>
#include <vector>

namespace {

using mapbytes::f32At;
using mapbytes::i32At;

// Byte offsets in the players' and the carried objects' records.
constexpr u32 kPlayerHalfStaminaMax = 4;
// The pays are i32 values 4 bytes apart starting here. Offsets 8, 12, 16 and 20 are the room
// before the walk speed at 24, so staminaPay can hold at most four entries without reading into
// the speeds.
constexpr u32 kPlayerStaminaPay = 8;
constexpr u32 kPlayerWalkSpeed = 24;
constexpr u32 kPlayerDashSpeed = 28;
constexpr u32 kHoldCarrySpeed = 8;

// In the character records: the fields of kind k (types A, B and C) lie at
// base + k x stride.
struct KindField {
    u32 base;
    u32 stride;
};
// The AI types sit in their own run with a shorter stride: 12, 20 and 28 for kinds 0, 1 and 2.
constexpr KindField kAiType{12, 8};
// This field and the five below it share one 24-byte block per kind, six values of 4 bytes. The
// blocks start at 56, 80 and 104, so a new field here must fit the same stride.
constexpr KindField kActRange{56, 24};
constexpr KindField kActDegree{60, 24};
constexpr KindField kAttackRange{64, 24};
constexpr KindField kAttackDegree{68, 24};
constexpr KindField kChargeFrames{72, 24};
constexpr KindField kRecoveryFrames{76, 24};
constexpr i32 kKinds = 3;
constexpr u32 kWaitFrames = 36;
constexpr u32 kContactRadius = 44;

constexpr i32 kTalismanEmblem = 5;
// Both ends belong to the range, and the excluded number lies inside it.
constexpr i32 kPursuerFirst = 10000, kPursuerLast = 10019, kNotPursuer = 10011;
constexpr i32 kFollowers[] = {49251, 49022, 49023, 49012, 49013};
constexpr i32 kFollowerAnimation = 1;

// The current object's character record; null without either.
const u8* currentRecord()
{
    // The lookup goes by resource number alone. The type of the current object is not checked, so
    // a number that the character table lacks is what yields null here.
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    return c && g_charMgr ? g_charMgr->findCharacterRecord(c->resourceId) : nullptr;
}

// Shared body of the getters that take a kind as their argument. The offset is base plus kind
// times stride: charge frames of kind 2 are read at 72 + 2 x 24 = 120. A missing record or a kind
// outside 0 to 2 gives 0, which a script cannot tell from a stored 0. The range check must come
// before the cast, since a negative kind would turn into a huge unsigned offset.
int pushKindField(lua_State* L, KindField field)
{
    // Arguments are read before the stack is cleared, as lua_settop(L, 0) drops them. The other
    // functions keep the same order.
    const i32 kind = argInt(L, 1);
    lua_settop(L, 0);
    const u8* record = currentRecord();
    // Frame counts as the table stores them, at 30 per second.
    const bool known = record && kind >= 0 && kind < kKinds;
    pushNumber(L, known ? i32At(record, field.base + u32(kind) * field.stride) : 0);
    return 1;
}

// The speed belongs to the object being carried, not to the player, and comes from the hold record
// of that object's number. It is 0 when there is no player, nothing carried or no record.
int VwCharacterGetSpeedLift(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    const std::shared_ptr<CCharacter> carried = player ? player->getLifted() : nullptr;
    // Only while the manager still holds what the player carries.
    const bool registered = carried && findCharacter(carried->type, carried->id) == carried;
    // The check before this compares pointers, so a different character now found under the same
    // type and id does not count.
    const u8* record = registered && g_charMgr ? g_charMgr->findHoldRecord(carried->resourceId) : nullptr;
    pushNumber(L, record ? f32At(record, kHoldCarrySpeed) : 0.0f);
    return 1;
}

// Copies one player record into the manager, where the two speed getters below read it. The values
// are therefore shared by the game and not kept on the character. Nothing changes unless the
// current object is a player and the record exists.
int VwPlayerSetDatabaseParam(lua_State* L) noexcept
{
    i32 number = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c || c->type != VW_CHARACTER_TYPE_PLAYER || !g_charMgr)
        return 0;
    // A negative number stands for the player's own record; 0 is looked up like any other number.
    if (number < 0)
        number = c->resourceId;
    // The maximum is stored halved. It is doubled in 64 bits, so that a value such as
    // 1,500,000,000 becomes 3,000,000,000 without overflow before it is brought back to i32.
    const u8* record = g_charMgr->findPlayerRecord(number);
    if (!record)
        return 0;
    // The stamina itself stays as it is.
    g_charMgr->staminaMax = saturateI32(2 * i64(i32At(record, kPlayerHalfStaminaMax)));
    for (u32 k = 0; k < g_charMgr->staminaPay.size(); ++k)
        g_charMgr->staminaPay[k] = i32At(record, kPlayerStaminaPay + 4 * k);
    g_charMgr->walkSpeed = f32At(record, kPlayerWalkSpeed);
    g_charMgr->dashSpeed = f32At(record, kPlayerDashSpeed);
    return 0;
}

int VwPlayerGetDatabaseWalkSpeed(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_charMgr ? g_charMgr->walkSpeed : 0.0f);
    return 1;
}

// The bonus is worked out on each read and never written back, so repeated calls do not pile it
// up: a stored 5.0 reads as 6.0 while the emblem runs and as 5.0 again afterwards.
int VwPlayerGetDatabaseDashSpeed(lua_State* L) noexcept
{
    lua_settop(L, 0);
    f32 speed = g_charMgr ? g_charMgr->dashSpeed : 0.0f;
    // The emblem adds a fifth while its timer runs.
    if (g_charMgr && g_charMgr->equipTalisman == kTalismanEmblem && g_charMgr->emblemTimer > 0)
        speed = speed + speed * 0.2f;
    pushNumber(L, speed);
    return 1;
}

int VwCharacterGetAIType(lua_State* L) noexcept { return pushKindField(L, kAiType); }
int VwCharacterGetChargeFlrame(lua_State* L) noexcept { return pushKindField(L, kChargeFrames); }
int VwCharacterGetRecoveryFlrame(lua_State* L) noexcept { return pushKindField(L, kRecoveryFrames); }
int VwCharacterGetActRange(lua_State* L) noexcept { return pushKindField(L, kActRange); }
int VwCharacterGetActDegree(lua_State* L) noexcept { return pushKindField(L, kActDegree); }
int VwCharacterGetAttackRange(lua_State* L) noexcept { return pushKindField(L, kAttackRange); }
int VwCharacterGetAttackDegree(lua_State* L) noexcept { return pushKindField(L, kAttackDegree); }

// Unlike the getters above, this takes no kind: the record holds a single value.
int VwCharacterGetToWaitFlame(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const u8* record = currentRecord();
    pushNumber(L, record ? i32At(record, kWaitFrames) : 0);
    return 1;
}

int VwCharacterGetContactRadius(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const u8* record = currentRecord();
    pushNumber(L, record ? f32At(record, kContactRadius) : 0.0f);
    return 1;
}

// Gives -1 when there is no icon, so a kind of 0 stays distinct from none.
int VwCharacterGetPlayerIconType(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CInteractionIcon* icon = g_charMgr ? g_charMgr->interactionIcon.get() : nullptr;
    pushNumber(L, icon ? icon->kind : -1);
    return 1;
}

int VwCharacterSetPushDirection(lua_State* L) noexcept
{
    const i32 direction = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->pushDirection = direction;
    return 0;
}

int VwCharacterSetPushType(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->pushType = type;
    return 0;
}

// Sets the discovery state on enemies chosen by number and by distance from the main player. A
// number below 1 takes them all, and a radius of -1 lifts the distance limit. A main player is
// needed even then, because a found state also makes the player the target.
int VwCharacterIdSetState(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    const i32 state = argInt(L, 2);
    const i32 radius = argInt(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    if (!player || !g_charMgr)
        return 0;
    // Only fields change: nothing here adds or removes a character.
    for (const auto& [id, enemy] : g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY]) {
        if (number >= 1 && enemy->resourceId != number)
            continue;
        const f32 dx = enemy->x - player->x, dy = enemy->y - player->y;
        // The distance must be strictly less than the radius and ignores z. An enemy 30 across and
        // 40 down is 50 away: radius 51 takes it, radius 50 does not, and radius 0 takes none.
        if (radius != -1 && !(std::sqrt(dx * dx + dy * dy) < f32(radius)))
            continue;
        // Other states leave the enemy's earlier target in place.
        enemy->discoveryState = state;
        if (state == kDiscoveryFound)
            enemy->discoveryTarget = player->key();
    }
    return 0;
}

int VwCharacterGetPlayerControlType(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_charMgr ? g_charMgr->playerGroup : 0);
    return 1;
}

int VwCharacterSetPlayerDeathType(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    lua_settop(L, 0);
    if (g_charMgr)
        g_charMgr->playerDeathType = type;
    return 0;
}

// The warp point's offset from a player facing `direction`: 80 pixels
// behind it, 40 on each axis on a diagonal.
DirVector behind(i32 direction)
{
    // Directions follow the numeric keypad and y grows downward, so facing 2 (down) puts the point
    // 80 above the player. A diagonal ends about 57 pixels away, not 80. Any other code gives no
    // offset, which is the player's own spot.
    switch (direction) {
    case 2: return {0.0f, -80.0f};
    case 3: return {-40.0f, -40.0f};
    case 6: return {-80.0f, 0.0f};
    case 9: return {-40.0f, 40.0f};
    case 8: return {0.0f, 80.0f};
    case 7: return {40.0f, 40.0f};
    case 4: return {80.0f, 0.0f};
    case 1: return {40.0f, -40.0f};
    default: return {0.0f, 0.0f};
    }
}

// Followers are looked for among the gimmicks, and all that match are sent to the same point. With
// no main player that point is 0, 0.
int VwCharacterWarpFollowCharacterToPlayerNear(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (!g_charMgr)
        return 0;
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    const DirVector offset = behind(player ? player->direction : 0);
    const f32 toX = (player ? player->x : 0.0f) + offset.x;
    const f32 toY = (player ? player->y : 0.0f) + offset.y;
    for (i32 number : kFollowers) {
        // Taken first: placing a character must not walk the map it changes.
        std::vector<std::shared_ptr<CCharacter>> followers;
        for (const auto& [id, gimmick] : g_charMgr->characters[VW_CHARACTER_TYPE_GIMMICK])
            if (gimmick->resourceId == number)
                followers.push_back(gimmick);
        for (const std::shared_ptr<CCharacter>& follower : followers) {
            // A move of no frames places it at once and is done: never added.
            CCharaMotion(follower).setMove(toX, toY, 0.0f, 0.0f);
            follower->setAnimation(kFollowerAnimation, false);
        }
    }
    return 0;
}

int VwCharacterGetPursuerExist(lua_State* L) noexcept
{
    lua_settop(L, 0);
    bool found = false;
    // The manager is tested in the loop condition, so without one the answer is false. The search
    // ends at the first number found.
    for (i32 n = kPursuerFirst; g_charMgr && n <= kPursuerLast && !found; ++n)
        found = n != kNotPursuer && g_charMgr->existsResourceId(VW_CHARACTER_TYPE_ENEMY, n);
    pushFlag(L, found);
    return 1;
}

// One step of the eight sectors, from down (0) through the left.
constexpr i32 kSectorSteps[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};

// Returns a step of -1, 0 or 1 on each axis toward the mouse. Both are 0 when there is no player,
// the primary button is not held or the mouse lies inside the dead zone.
int VwCharacterGetMouseMove(lua_State* L) noexcept
{
    const i32 deadZone = argInt(L, 1);
    lua_settop(L, 0);
    i32 stepX = 0, stepY = 0;
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    const CMouseState& mouse = getMouseState();
    if (player && (mouse.events & mouseevent::kPrimaryHeld)) {
        const CCharacter& p = *player;
        // The mouse is in screen coordinates, so the player's world position is brought there
        // first: scroll taken off, camera offset and shake added.
        const f32 sx = p.x - p.scrollX + p.cameraOffsetX + p.shakeX;
        const f32 sy = p.y + p.height - p.scrollY + p.cameraOffsetY + p.shakeY;
        const f32 dx = f32(mouse.getX()) - sx, dy = f32(mouse.getY()) - sy;
        // A distance equal to the dead zone already counts as a pull.
        if (!(std::sqrt(dx * dx + dy * dy) < f32(deadZone))) {
            // With the arguments in this order, 0 degrees is down and the angle grows toward the
            // left. A mouse straight left gives 90, sector 2, step (-1, 0). The mask folds the
            // rest into 0 to 7: straight right is sector 6 whether the angle comes as -90 (-2 & 7)
            // or as 270, and 360 wraps to 0.
            const i32 sector = (i32(snapDirAngle(std::atan2(-dx, dy))) / 45) & 7;
            stepX = kSectorSteps[sector][0];
            stepY = kSectorSteps[sector][1];
        }
    }
    // The order matters to the caller: x is the first result, y the second.
    pushNumber(L, stepX);
    pushNumber(L, stepY);
    return 2;
}

// A new function needs a row here as well as its body. The strings are the names handed out with
// the functions, so the spellings Flrame and Flame are part of the script interface and cannot be
// changed on this side alone.
constexpr ScriptFunctionEntry kCharacterPlayerParamFunctions[] = {
    {"VwCharacterGetSpeedLift", &VwCharacterGetSpeedLift},
    {"VwPlayerSetDatabaseParam", &VwPlayerSetDatabaseParam},
    {"VwPlayerGetDatabaseWalkSpeed", &VwPlayerGetDatabaseWalkSpeed},
    {"VwPlayerGetDatabaseDashSpeed", &VwPlayerGetDatabaseDashSpeed},
    {"VwCharacterGetAIType", &VwCharacterGetAIType},
    {"VwCharacterGetToWaitFlame", &VwCharacterGetToWaitFlame},
    {"VwCharacterGetChargeFlrame", &VwCharacterGetChargeFlrame},
    {"VwCharacterGetRecoveryFlrame", &VwCharacterGetRecoveryFlrame},
    {"VwCharacterGetActRange", &VwCharacterGetActRange},
    {"VwCharacterGetActDegree", &VwCharacterGetActDegree},
    {"VwCharacterGetAttackRange", &VwCharacterGetAttackRange},
    {"VwCharacterGetAttackDegree", &VwCharacterGetAttackDegree},
    {"VwCharacterGetContactRadius", &VwCharacterGetContactRadius},
    {"VwCharacterGetPlayerIconType", &VwCharacterGetPlayerIconType},
    {"VwCharacterSetPushDirection", &VwCharacterSetPushDirection},
    {"VwCharacterSetPushType", &VwCharacterSetPushType},
    {"VwCharacterIdSetState", &VwCharacterIdSetState},
    {"VwCharacterGetPlayerControlType", &VwCharacterGetPlayerControlType},
    {"VwCharacterSetPlayerDeathType", &VwCharacterSetPlayerDeathType},
    {"VwCharacterWarpFollowCharacterToPlayerNear", &VwCharacterWarpFollowCharacterToPlayerNear},
    {"VwCharacterGetPursuerExist", &VwCharacterGetPursuerExist},
    {"VwCharacterGetMouseMove", &VwCharacterGetMouseMove},
};

} // namespace

// The array is local to this file and has static storage, so it outlives whatever is returned
// here.
ScriptFunctionTable characterPlayerParamFunctions() { return kCharacterPlayerParamFunctions; }
