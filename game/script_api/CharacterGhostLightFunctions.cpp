// The current object's carried light: making and deleting it, switching it,
// its textures, masks and animation instance, its layer names, rotation
// centres, lifetime and aim, and the main player's battery. The world
// updates and draws the light; these only set its fields.
#include "script_api/CharacterGhostLightFunctions.h"

#include "Core/File/CFileHandle.h"
#include "framework/Data/DirectionCodes.h"
#include "framework/Resource/CResourceFile.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Each entry reads its Lua arguments first, clears the stack, then looks up the light and sets or
// reads its fields; where the character or light is absent, setters leave the light alone and
// getters push a fallback. Most entries reach the light of the current object through lockLight,
// while the battery pair goes to the main player's light through mainPlayerLight. Battery state
// and switching are tied together: state 2 puts the light out, and VwCharacterGhostLightSetActive
// cannot light it again until the state changes. The player's wish is stored apart, in
// g_charMgr->playerLightActive, so it can differ from what the light shows.
constexpr i32 kBatteryEmpty = 2;

// The current object with its light, both held for the call.
struct CarriedLight {
    // Holding the carrier keeps it alive for the call; the raw pointer below comes from its
    // ghostLight and must not be used after this is released.
    std::shared_ptr<CCharacter> carrier;
    CGhostLight* light = nullptr;
    // False can still mean that a carrier was found but has no light, a case
    // VwCharacterGhostLightSetActive relies on.
    explicit operator bool() const { return light != nullptr; }
};

// Test the result before using light; once it is true, the carrier is set as well, so callers read
// held.carrier without another check.
CarriedLight lockLight()
{
    CarriedLight held{lockCurrentObject()};
    if (held.carrier)
        held.light = held.carrier->ghostLight.get();
    return held;
}

// The angle of a direction code as a whole number of degrees; -1 (follow
// the carrier's facing) for a code outside the eight.
i32 angleOf(i32 direction) { return i32(getDirAngle(direction)); }

// The resident texture named by the argument's text and ".tga": none for an
// argument without text or a name too long for a resource, or when what
// holds the name is not a texture.
CTextureFile* findTexture(const std::optional<std::string>& text)
{
    if (!text || !g_resourceMgr)
        return nullptr;
    // The suffix is added before the length test, so the four characters of ".tga" count toward
    // the limit, and the >= leaves room for the terminating zero.
    const std::string name = *text + ".tga";
    if (name.size() >= CResourceFile::kNameSize)
        return nullptr;
    return dynamic_cast<CTextureFile*>(g_resourceMgr->find(name.c_str()));
}

// Shared body of the four texture entries, which differ only in the slot they pass. A texture that
// cannot be found is not skipped: setTextureFile is then called with null for that slot.
int setTexture(lua_State* L, i32 slot)
{
    // The text is taken as a std::string of its own before the stack is cleared, since Lua may
    // collect a string that is no longer on the stack.
    const std::optional<std::string> text = argText(L, 1);
    lua_settop(L, 0);
    if (const CarriedLight held = lockLight())
        held.light->setTextureFile(slot, findTexture(text));
    return 0;
}

// A layer name too long for the light's field leaves the stored one as it was.
std::optional<std::string> argLayerName(lua_State* L, int index)
{
    std::optional<std::string> text = argText(L, index);
    // A text of exactly kLayerNameSize characters is refused too, because the terminating zero
    // would no longer fit. Callers see the same empty result for a missing and for an overlong
    // name, and skip the setter in both cases.
    if (text && text->size() >= CGhostLight::kLayerNameSize)
        return std::nullopt;
    return text;
}

// The new light is bound to its carrier in the same call, so no script can reach it between the
// two steps. Without a current object nothing is made.
int VwCharacterGhostLightMake(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->makeGhostLight(type)->bindCharacter(c);
    return 0;
}

int VwCharacterGhostLightIsMake(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushFlag(L, bool(lockLight()));
    return 1;
}

int VwCharacterGhostLightDelete(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->deleteGhostLight();
    return 0;
}

// Any argument above zero means on. The light and the player's wish are written separately: with
// battery state 2, a player's call with 1 stores active 0 but playerLightActive 1.
int VwCharacterGhostLightSetActive(lua_State* L) noexcept
{
    const bool on = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    // The conditional covers the whole "on and not empty" test, so an empty battery stores 0 here
    // instead of keeping the previous value.
    if (held)
        held.light->active = on && held.light->batteryState != kBatteryEmpty ? 1 : 0;
    // A player's wish is kept even while it has no light to show it.
    if (held.carrier && held.carrier->type == VW_CHARACTER_TYPE_PLAYER && g_charMgr)
        g_charMgr->playerLightActive = on ? 1 : 0;
    return 0;
}

// Tells what the light itself is doing, false without one; VwCharacterGetPlayerLightActive tells
// the last wish and needs no light.
int VwCharacterGhostLightIsActive(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    pushFlag(L, held && held.light->active != 0);
    return 1;
}

int VwCharacterGetPlayerLightActive(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushFlag(L, g_charMgr && g_charMgr->playerLightActive != 0);
    return 1;
}

// The script gives the name without its extension: "abc" looks for "abc.tga".
int VwCharacterGhostLightSetTexture(lua_State* L) noexcept { return setTexture(L, CGhostLight::kLightTexture); }
int VwCharacterGhostLightSetTexture2(lua_State* L) noexcept { return setTexture(L, CGhostLight::kLightTexture2); }
int VwCharacterGhostLightSetTextureMask(lua_State* L) noexcept { return setTexture(L, CGhostLight::kMaskTexture); }
int VwCharacterGhostLightSetTextureMask2(lua_State* L) noexcept { return setTexture(L, CGhostLight::kMaskTexture2); }

// Starts the light on the animation file, animation and direction its carrier has at this moment.
// The values are passed once, so a script calls this again after the carrier changes them.
int VwCharacterGhostLightSetAnimation(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    if (!held || !g_resourceMgr)
        return 0;
    const CCharacter& c = *held.carrier;
    // An animeId of 0 means the character has no separate animation number, and its resourceId
    // names the file: animeId 0 with resourceId 49251 looks for "49251.lzs".
    const i32 number = c.animeId != 0 ? c.animeId : c.resourceId;
    char name[CResourceFile::kNameSize];
    std::snprintf(name, sizeof name, "%d.lzs", number);
    // Only a file that has arrived: until then the light keeps what it has.
    const auto* file = dynamic_cast<CCharaAnimFile*>(g_resourceMgr->find(name));
    if (file && file->loaded)
        held.light->setAnimation(number, c.animation, c.direction);
    return 0;
}

// The argument is a percentage: 150 gives a speed of 1.5, and a negative one is held at 0. Without
// an animation instance the call has no effect.
int VwCharacterGhostLightSetAnimationSpeed(lua_State* L) noexcept
{
    const i32 percent = argInt(L, 1);
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    if (held && held.light->pixie)
        held.light->pixie->speed = std::max(0.0f, f32(f64(percent) / 100.0));
    return 0;
}

int VwCharacterGhostLightSetAnimationFrame(lua_State* L) noexcept
{
    const i32 frame = argInt(L, 1);
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    if (held && held.light->pixie)
        held.light->pixie->setFrame(u32(std::max(0, frame)));
    return 0;
}

int VwCharacterGhostLightSetScale(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    if (!held || !held.light->pixie)
        return 0;
    PixieInstance& p = *held.light->pixie;
    p.scaleX = x;
    p.scaleY = y;
    // Only the change bits are replaced, by 0x01, and the other control bits stay as they are. The
    // cast is needed because the arithmetic is done in int.
    p.control = u8((p.control & ~kPixieChangeBits) | 0x01);
    return 0;
}

int VwCharacterGhostLightDeleteAnimation(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (const CarriedLight held = lockLight())
        held.light->deleteAnimation();
    return 0;
}

// A name that is missing or too long leaves the stored one in place; the rotation entry below
// follows the same rule.
int VwCharacterGhostLightSetReferenceLayerPositionById(lua_State* L) noexcept
{
    const std::optional<std::string> name = argLayerName(L, 1);
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    if (held && name)
        held.light->setReferenceLayerPositionName(name->c_str());
    return 0;
}

int VwCharacterGhostLightSetReferenceLayerRotationById(lua_State* L) noexcept
{
    const std::optional<std::string> name = argLayerName(L, 1);
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    if (held && name)
        held.light->setReferenceLayerRotationName(name->c_str());
    return 0;
}

// The two member pointers choose which centre is written, so the light's and both masks' entries
// share one body. Both arguments are read as integers and stored as floats.
int setRotateCenter(lua_State* L, f32 CGhostLight::*x, f32 CGhostLight::*y)
{
    const i32 cx = argInt(L, 1);
    const i32 cy = argInt(L, 2);
    lua_settop(L, 0);
    if (const CarriedLight held = lockLight()) {
        held.light->*x = f32(cx);
        held.light->*y = f32(cy);
    }
    return 0;
}

int VwCharacterGhostLightSetRotateCenter(lua_State* L) noexcept
{
    return setRotateCenter(L, &CGhostLight::rotateCenterX, &CGhostLight::rotateCenterY);
}

int VwCharacterGhostLightSetRotateCenterMask(lua_State* L) noexcept
{
    return setRotateCenter(L, &CGhostLight::maskRotateCenterX, &CGhostLight::maskRotateCenterY);
}

int VwCharacterGhostLightSetRotateCenterMask2(lua_State* L) noexcept
{
    return setRotateCenter(L, &CGhostLight::mask2RotateCenterX, &CGhostLight::mask2RotateCenterY);
}

// A character without a light also answers false, so a script that must tell "still running" from
// "no light" asks VwCharacterGhostLightIsMake too.
int VwCharacterGhostLightIsTerminate(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CarriedLight held = lockLight();
    pushFlag(L, held && held.light->terminated != 0);
    return 1;
}

int VwCharacterGhostLightSetEffectiveTime(lua_State* L) noexcept
{
    // Update frames as given: the countdown is not scaled from script frames.
    const i32 frames = argInt(L, 1);
    lua_settop(L, 0);
    if (const CarriedLight held = lockLight())
        held.light->effectiveTime = frames;
    return 0;
}

// Aims at the angle of the direction; `now` also turns the light there at once.
void aim(const CarriedLight& held, i32 direction, bool now)
{
    // The target is a whole number of degrees, and the current angle is copied from it rather than
    // worked out again, so with `now` the two match exactly and no turn is left.
    held.light->targetAngle = angleOf(direction);
    if (now)
        held.light->angle = f32(held.light->targetAngle);
}

// The four angle entries are two choices combined: this one and
// VwCharacterGhostLightSetTargetAngle use the carrier's facing, the other two a direction
// argument; this one and VwCharacterGhostLightSetNowAngle turn at once, the other two only set the
// target.
int VwCharacterGhostLightSetCurrentAngle(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (const CarriedLight held = lockLight())
        aim(held, held.carrier->direction, true);
    return 0;
}

int VwCharacterGhostLightSetNowAngle(lua_State* L) noexcept
{
    const i32 direction = argInt(L, 1);
    lua_settop(L, 0);
    if (const CarriedLight held = lockLight())
        aim(held, direction, true);
    return 0;
}

int VwCharacterGhostLightSetTargetAngle(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (const CarriedLight held = lockLight())
        aim(held, held.carrier->direction, false);
    return 0;
}

int VwCharacterGhostLightSetAngle(lua_State* L) noexcept
{
    const i32 direction = argInt(L, 1);
    lua_settop(L, 0);
    if (const CarriedLight held = lockLight())
        aim(held, direction, false);
    return 0;
}

int VwCharacterGhostLightSetTargetAngleByVector(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    // The nearest of the eight directions, not the snapped sectors.
    if (const CarriedLight held = lockLight())
        aim(held, vectorToDir(x, y), false);
    return 0;
}

// The caller supplies the shared pointer so that the player outlives this function; the returned
// light may be used only while that pointer is held.
CGhostLight* mainPlayerLight(std::shared_ptr<CCharacter>& player)
{
    player = lockMainPlayer();
    return player ? player->ghostLight.get() : nullptr;
}

int VwCharacterGhostLightSetBatteryState(lua_State* L) noexcept
{
    const i32 state = argInt(L, 1);
    lua_settop(L, 0);
    std::shared_ptr<CCharacter> player;
    CGhostLight* light = mainPlayerLight(player);
    if (!light)
        return 0;
    // The world flickers a battery of 1; any other value but 2 burns steadily.
    light->batteryState = state;
    // Restarted on every call, even when the state stays the same, so a script repeating the call
    // also restarts the flicker count.
    light->flickerCounter = 0;
    // Goes one way only: leaving state 2 does not light the lamp again, which takes a new
    // VwCharacterGhostLightSetActive call. The player's stored wish is not touched here.
    if (state == kBatteryEmpty)
        light->active = 0;
    return 0;
}

// Answers 0 when there is no main player or no light, which a script cannot tell from a stored
// state of 0.
int VwCharacterGhostLightGetBatteryState(lua_State* L) noexcept
{
    lua_settop(L, 0);
    std::shared_ptr<CCharacter> player;
    const CGhostLight* light = mainPlayerLight(player);
    pushNumber(L, light ? light->batteryState : 0);
    return 1;
}

// Scripts find the functions by these strings, so renaming a C++ function is harmless but changing
// its string breaks the scripts that use it.
constexpr ScriptFunctionEntry kCharacterGhostLightFunctions[] = {
    {"VwCharacterGhostLightMake", &VwCharacterGhostLightMake},
    {"VwCharacterGhostLightIsMake", &VwCharacterGhostLightIsMake},
    {"VwCharacterGhostLightDelete", &VwCharacterGhostLightDelete},
    {"VwCharacterGhostLightSetActive", &VwCharacterGhostLightSetActive},
    {"VwCharacterGhostLightIsActive", &VwCharacterGhostLightIsActive},
    {"VwCharacterGetPlayerLightActive", &VwCharacterGetPlayerLightActive},
    {"VwCharacterGhostLightSetTexture", &VwCharacterGhostLightSetTexture},
    {"VwCharacterGhostLightSetTexture2", &VwCharacterGhostLightSetTexture2},
    {"VwCharacterGhostLightSetTextureMask", &VwCharacterGhostLightSetTextureMask},
    {"VwCharacterGhostLightSetTextureMask2", &VwCharacterGhostLightSetTextureMask2},
    {"VwCharacterGhostLightSetAnimation", &VwCharacterGhostLightSetAnimation},
    {"VwCharacterGhostLightSetAnimationSpeed", &VwCharacterGhostLightSetAnimationSpeed},
    {"VwCharacterGhostLightSetAnimationFrame", &VwCharacterGhostLightSetAnimationFrame},
    {"VwCharacterGhostLightSetScale", &VwCharacterGhostLightSetScale},
    {"VwCharacterGhostLightDeleteAnimation", &VwCharacterGhostLightDeleteAnimation},
    {"VwCharacterGhostLightSetReferenceLayerPositionById", &VwCharacterGhostLightSetReferenceLayerPositionById},
    {"VwCharacterGhostLightSetReferenceLayerRotationById", &VwCharacterGhostLightSetReferenceLayerRotationById},
    {"VwCharacterGhostLightSetRotateCenter", &VwCharacterGhostLightSetRotateCenter},
    {"VwCharacterGhostLightSetRotateCenterMask", &VwCharacterGhostLightSetRotateCenterMask},
    {"VwCharacterGhostLightSetRotateCenterMask2", &VwCharacterGhostLightSetRotateCenterMask2},
    {"VwCharacterGhostLightIsTerminate", &VwCharacterGhostLightIsTerminate},
    {"VwCharacterGhostLightSetEffectiveTime", &VwCharacterGhostLightSetEffectiveTime},
    {"VwCharacterGhostLightSetCurrentAngle", &VwCharacterGhostLightSetCurrentAngle},
    {"VwCharacterGhostLightSetNowAngle", &VwCharacterGhostLightSetNowAngle},
    {"VwCharacterGhostLightSetTargetAngle", &VwCharacterGhostLightSetTargetAngle},
    {"VwCharacterGhostLightSetAngle", &VwCharacterGhostLightSetAngle},
    {"VwCharacterGhostLightSetTargetAngleByVector", &VwCharacterGhostLightSetTargetAngleByVector},
    {"VwCharacterGhostLightSetBatteryState", &VwCharacterGhostLightSetBatteryState},
    {"VwCharacterGhostLightGetBatteryState", &VwCharacterGhostLightGetBatteryState},
};

} // namespace

// The table lives in static storage, so what is returned here stays valid for the whole run.
ScriptFunctionTable characterGhostLightFunctions() { return kCharacterGhostLightFunctions; }
