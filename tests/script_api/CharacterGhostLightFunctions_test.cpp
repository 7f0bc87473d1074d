/*
 * Checks the script calls for the light a character carries: its textures, switch and battery,
 * aim, animation, lifetime and layer names. A light is made on the character and listed in
 * g_charMgr->lights, and the calls reach it through the current object. The player's wish to have
 * the light on is kept apart, in g_charMgr->playerLightActive, and outlives the light. Textures
 * and animation files are counted, so several tests follow refs to see that whatever a light takes
 * is given back once. Files load over several frames, and a test has to wait for them before using
 * them.
 */
#include "ScriptApiRows.h"

#include "Pixie/PixieRecords.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "world/Light/CGhostLight.h"
#include "writers/ImageWriters.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// A character of the kind and number carrying a new light of the type, as
// the current object of the rows that follow.
std::shared_ptr<CCharacter> carrying(ScriptApiWorld& world, CharacterType type, i32 number, i32 lightType = 0)
{
    std::shared_ptr<CCharacter> c = world.put(type, number, CHARACTER_STATE_NONE);
    // The character has to be bound after the light is made, since the aim calls and update work
    // from the carrier's direction.
    c->makeGhostLight(lightType)->bindCharacter(c);
    g_scriptMgr->resetCurrentObject(c);
    return c;
}

// Writes a 2 by 2 image of 32 bits, 16 bytes in all, and requests it. The file is not yet loaded
// on return; the caller runs frames until it is.
CTextureFile* requestTexture(ScriptApiWorld& world, const std::string& name)
{
    world.writeData(name, tools::writeTga32(2, 2, std::vector<std::uint8_t>(16, 0x80)));
    auto* file = new CTextureFile(i32(g_graResTable->nextTextureId++));
    EXPECT_TRUE(g_resourceMgr->request(name.c_str(), file));
    return file;
}

TEST(CharacterGhostLightFunctions, TexturesAreFoundByNameOrNumberAndAnythingElseEmptiesTheSlot)
{
    ScriptApiWorld world;
    CTextureFile* twelve = requestTexture(world, "12.tga");
    CTextureFile* lamp = requestTexture(world, "lamp.tga");
    // An animation file under a texture's name: the lookup finds anim.tga, but the slot must stay
    // empty because the file is of another kind.
    CCharaAnimFile* notTexture = world.requestAnimationFile("anim.tga", {"1"}, {1});
    ASSERT_TRUE(world.framesUntil([&] { return twelve->loaded && lamp->loaded && notTexture->loaded; }));
    auto c = carrying(world, VW_CHARACTER_TYPE_ENEMY, 100);
    CGhostLight& light = *c->ghostLight;
    // Far longer than any resource name, to show that the length is checked before the name is put
    // together.
    const std::string tooLong = "'" + std::string(300, 'a') + "'";
    struct Case {
        std::string call;
        i32 slot;
        CTextureFile* expected;
    };
    const Case cases[] = {
        {"VwCharacterGhostLightSetTexture(12)", CGhostLight::kLightTexture, twelve},
        {"VwCharacterGhostLightSetTexture2('12')", CGhostLight::kLightTexture2, twelve},
        {"VwCharacterGhostLightSetTextureMask('lamp')", CGhostLight::kMaskTexture, lamp},
        {"VwCharacterGhostLightSetTextureMask2('missing')", CGhostLight::kMaskTexture2, nullptr},
        {"VwCharacterGhostLightSetTexture('anim')", CGhostLight::kLightTexture, nullptr},
        {"VwCharacterGhostLightSetTexture(nil)", CGhostLight::kLightTexture, nullptr},
        {"VwCharacterGhostLightSetTexture({})", CGhostLight::kLightTexture, nullptr},
        // 27 characters and ".tga" fit the resource name; 28 do not.
        {"VwCharacterGhostLightSetTexture(" + tooLong + ")", CGhostLight::kLightTexture, nullptr},
    };
    // A number is turned into text, so 12 and '12' both find 12.tga. A name without a file, a file
    // of another kind, nil, a table and a name that is too long all empty the slot; none of them
    // leaves the old texture in place.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.call);
        // The slot held the lamp before: it gets its count back at once.
        light.setTextureFile(k.slot, lamp);
        world.run(k.call);
        EXPECT_EQ(light.textureFiles[size_t(k.slot)], k.expected);
        // The request holds one count and a filled slot a second. If the call picks another
        // texture or none, the lamp must drop back to 1; if it picks the lamp again, the count
        // must stay at 2 and not rise to 3.
        EXPECT_EQ(lamp->refs, k.expected == lamp ? 2 : 1);
        EXPECT_EQ(twelve->refs, k.expected == twelve ? 2 : 1);
        // Emptying the slot brings both counts back to 1 for the next case, which may use a
        // different slot.
        light.setTextureFile(k.slot, nullptr);
    }
    // With ".tga" the name has 31 characters, the longest that is accepted.
    CTextureFile* longest = requestTexture(world, std::string(27, 'b') + ".tga");
    world.run("VwCharacterGhostLightSetTexture('" + std::string(27, 'b') + "')");
    EXPECT_EQ(light.textureFiles[0], longest);
    // Deleting the light also gives up the textures in its slots, which leaves the request's own
    // count of 1.
    c->deleteGhostLight();
    EXPECT_EQ(longest->refs, 1);
}

TEST(CharacterGhostLightFunctions, AnEmptyBatteryKeepsTheLightOffAndThePlayersWishIsKept)
{
    ScriptApiWorld world;
    auto player = world.putMainPlayer();
    player->makeGhostLight(0)->bindCharacter(player);
    g_scriptMgr->resetCurrentObject(player);
    // Battery state 2 blocks the light, but the wish is stored as 1 all the same; state 7 does not
    // block it. 0.5 loses its fraction and switches both off. After the delete the light's reads
    // fall back to 0, while the wish still follows the call.
    const std::vector<Report>& reports = world.run(
        "VwCharacterGhostLightSetBatteryState(2)\n"
        "VwCharacterGhostLightSetActive(1)\n"
        "TestReport(VwCharacterGhostLightGetBatteryState(), VwCharacterGhostLightIsActive(), "
        "VwCharacterGetPlayerLightActive())\n"
        "VwCharacterGhostLightSetBatteryState(7)\n"
        "VwCharacterGhostLightSetActive(1)\n"
        "TestReport(VwCharacterGhostLightIsActive())\n"
        "VwCharacterGhostLightSetActive(0.5)\n"
        "TestReport(VwCharacterGhostLightIsActive(), VwCharacterGetPlayerLightActive())\n"
        "VwCharacterGhostLightDelete()\n"
        "VwCharacterGhostLightSetActive(1)\n"
        "TestReport(VwCharacterGhostLightIsActive(), VwCharacterGetPlayerLightActive(), "
        "VwCharacterGhostLightGetBatteryState())");
    ASSERT_EQ(reports.size(), 4u);
    expectReport(reports[0], {num(2), num(0), num(1)});
    EXPECT_EQ(player->ghostLight, nullptr);
    expectReport(reports[1], {num(1)});
    expectReport(reports[2], {num(0), num(0)});
    // Without a light the player's wish is still kept.
    expectReport(reports[3], {num(0), num(1), num(0)});

    // An enemy's switch is its own.
    auto enemy = carrying(world, VW_CHARACTER_TYPE_ENEMY, 100);
    // The wish was left at 1 by the last switch above. An enemy switching its own light off must
    // not change it.
    world.run("VwCharacterGhostLightSetActive(0)");
    EXPECT_EQ(g_charMgr->playerLightActive, 1);
}

TEST(CharacterGhostLightFunctions, AimsAreWholeDegreesOfTheDirectionsAndTheLightEasesTowardThem)
{
    struct Case {
        const char* call;
        i32 target;
        f32 angle;
    };
    // The carrier faces left (90); the light starts at 33.
    const Case cases[] = {
        {"VwCharacterGhostLightSetNowAngle(6)", 270, 270.0f},
        {"VwCharacterGhostLightSetNowAngle(5)", -1, -1.0f},
        {"VwCharacterGhostLightSetNowAngle(10)", -1, -1.0f},
        {"VwCharacterGhostLightSetAngle(8)", 180, 33.0f},
        {"VwCharacterGhostLightSetCurrentAngle()", 90, 90.0f},
        {"VwCharacterGhostLightSetTargetAngle()", 90, 33.0f},
        {"VwCharacterGhostLightSetTargetAngleByVector(0, -1)", 180, 33.0f},
        {"VwCharacterGhostLightSetTargetAngleByVector(1, 0)", 270, 33.0f},
        {"VwCharacterGhostLightSetTargetAngleByVector(0, 0)", 0, 33.0f},
        // Nearest direction, not the snapped sector: 20 degrees off down is still down.
        {"VwCharacterGhostLightSetTargetAngleByVector(-0.364, 1)", 0, 33.0f},
    };
    ScriptApiWorld world;
    auto c = carrying(world, VW_CHARACTER_TYPE_ENEMY, 100);
    c->direction = 4;
    CGhostLight& light = *c->ghostLight;
    // The NowAngle and CurrentAngle calls set the aim and the angle together, so the light turns
    // at once; the others set only the aim and leave the angle at 33. Down is 0, left 90, up 180
    // and right 270. Directions 5 and 10 have no angle and give -1.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.call);
        // No case expects a target of 45, so a call that left the target alone would be noticed.
        light.angle = 33.0f;
        light.targetAngle = 45;
        world.run(k.call);
        EXPECT_EQ(light.targetAngle, k.target);
        EXPECT_EQ(light.angle, k.angle);
    }

    c->direction = 2;
    light.angle = 0.0f;
    // The aim of 180 is kept as given and limited only in update, to 60 from the carrier's facing
    // of 0. Each update then covers a quarter of what is left: 60/4 gives 15, and 15 + 45/4 gives
    // 26.25.
    world.run("VwCharacterGhostLightSetAngle(8)");
    light.update();
    EXPECT_FLOAT_EQ(light.angle, 15.0f) << "180 is held to the spread of 60";
    light.update();
    EXPECT_FLOAT_EQ(light.angle, 26.25f);
}

TEST(CharacterGhostLightFunctions, TheLightsInstanceComesFromTheCharactersLoadedFile)
{
    ScriptApiWorld world;
    CCharaAnimFile* file = world.requestAnimationFile("7001.lzs", {"7001"}, {100, 112});
    ASSERT_TRUE(world.framesUntil([&] { return file->loaded != 0; }));
    // Counts are compared with this starting value, since the file is already held by its request.
    const i32 refs = file->refs;
    // The number 555 has no animation file, so the first call below finds nothing and the speed
    // call has no instance to act on.
    auto c = carrying(world, VW_CHARACTER_TYPE_ENEMY, 555, CGhostLight::kAnimated);
    CGhostLight& light = *c->ghostLight;
    c->animation = 1;
    c->direction = 2;
    world.run("VwCharacterGhostLightSetAnimation()\nVwCharacterGhostLightSetAnimationSpeed(50)");
    EXPECT_FALSE(light.pixie) << "no file 555.lzs: nothing changes";

    // The animeId takes the place of the number in the file lookup, so the light now finds
    // 7001.lzs.
    c->animeId = 7001;
    world.run("VwCharacterGhostLightSetAnimation()");
    ASSERT_TRUE(light.pixie);
    ASSERT_NE(light.pixie->animation, nullptr);
    // The number is made of animation and direction: animation 1 becomes 11 for the light, and
    // with direction 2 that gives 112.
    EXPECT_EQ(light.pixie->animation->number, 112) << "ten animations above the character's own";
    EXPECT_EQ(file->refs, refs + 1);

    struct Case {
        const char* call;
        f32 speed;
        f32 frame;
        f32 scaleX, scaleY;
    };
    // Speed is given in percent: 50 becomes 0.5, and a negative speed is held at 0, as is a
    // negative frame. Scale is taken as it is.
    for (const Case& k : {Case{"VwCharacterGhostLightSetAnimationSpeed(50)", 0.5f, 0, 1, 1},
                          Case{"VwCharacterGhostLightSetAnimationSpeed(-20)", 0.0f, 0, 1, 1},
                          Case{"VwCharacterGhostLightSetAnimationFrame(-3)", 1.0f, 0, 1, 1},
                          Case{"VwCharacterGhostLightSetScale(2, 0.5)", 1.0f, 0, 2, 0.5f}}) {
        SCOPED_TRACE(k.call);
        // The instance is shared by all cases, so its speed, frame and control are set again
        // before each one. The scale is not, which is why the scale case comes last.
        light.pixie->speed = 1.0f;
        light.pixie->frame = 7;
        light.pixie->control = 0x0E;
        world.run(k.call);
        EXPECT_EQ(light.pixie->speed, k.speed);
        EXPECT_EQ(light.pixie->scaleX, k.scaleX);
        EXPECT_EQ(light.pixie->scaleY, k.scaleY);
        // The table's frame column counts only for the frame call; the other rows leave it at 0
        // without it being compared.
        if (std::string(k.call).find("Frame") != std::string::npos) {
            EXPECT_EQ(light.pixie->frame, k.frame);
        }
        if (std::string(k.call).find("Scale") != std::string::npos) {
            // The old control value must be replaced: merely adding the bit to 0x0E would give
            // 0x0F.
            EXPECT_EQ(light.pixie->control, 0x01) << "marked changed";
        }
    }

    // A motion at the int limit, then the light's animation from it.
    world.run("VwCharacterSetAnimation(2147483647)\nVwCharacterGhostLightSetAnimation()");
    // Ten above 2147483647 does not fit in an i32, and the call must still leave an instance. The
    // count stays one above the start, so making the animation again does not add a second hold on
    // the file.
    ASSERT_TRUE(light.pixie);
    EXPECT_EQ(file->refs, refs + 1);

    // Deleting the animation gives the file back while the light stays. The speed call after it
    // has no instance to act on and must do nothing.
    world.run("VwCharacterGhostLightDeleteAnimation()\nVwCharacterGhostLightSetAnimationSpeed(50)");
    EXPECT_FALSE(light.pixie);
    EXPECT_EQ(file->refs, refs);
    world.run("VwCharacterGhostLightDelete()");
    EXPECT_EQ(file->refs, refs) << "given back once";
}

TEST(CharacterGhostLightFunctions, AMadeLightIsNewAndItsTimeCountsUpdatesUnscaled)
{
    ScriptApiWorld world;
    auto c = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    g_scriptMgr->resetCurrentObject(c);
    world.run("VwCharacterGhostLightMake(1)\nVwCharacterGhostLightSetEffectiveTime(3)\n"
              "VwCharacterGhostLightMake(0)\nTestReport(VwCharacterGhostLightIsMake())");
    ASSERT_EQ(world.reports().size(), 1u);
    expectReport(world.reports()[0], {num(1)});
    ASSERT_TRUE(c->ghostLight);
    // The second make replaces the first light instead of adding one: the list holds one entry,
    // under id 1, and that entry points to the light the character has now.
    EXPECT_EQ(g_charMgr->lights.size(), 1u);
    EXPECT_EQ(g_charMgr->lights.at(c->ghostLightId), c->ghostLight.get());
    EXPECT_EQ(c->ghostLightId, 1);
    EXPECT_EQ(c->ghostLight->lightType, 0);
    EXPECT_EQ(c->ghostLight->effectiveTime, -1) << "a new light has no time";
    // The light refers to its character weakly and has to lock the reference to use it, so
    // carrying a light does not keep a character alive.
    EXPECT_EQ(c->ghostLight->getCharacter().lock(), c);

    world.run("VwCharacterGhostLightSetEffectiveTime(3)");
    // The light is updated directly, so the time counts calls and not played frames. With a time
    // of 3, updates 1 to 3 report 0 and the fourth reports 1.
    for (int update = 1; update <= 4; ++update) {
        c->ghostLight->update();
        world.run("TestReport(VwCharacterGhostLightIsTerminate())");
        expectReport(world.reports()[0], {num(update == 4 ? 1 : 0)});
    }
    // After the delete the manager's list must be empty too, since it holds plain pointers that
    // would otherwise point to a light that is gone.
    world.run("VwCharacterGhostLightDelete()\nTestReport(VwCharacterGhostLightIsMake())");
    expectReport(world.reports()[0], {num(0)});
    EXPECT_TRUE(g_charMgr->lights.empty());
}

TEST(CharacterGhostLightFunctions, LayerNamesAreStoredWhenTheyFitAndTheLanternsLightIsLit)
{
    ScriptApiWorld world;
    auto c = carrying(world, VW_CHARACTER_TYPE_GIMMICK, 2200);
    CGhostLight& light = *c->ghostLight;
    // A number is accepted as a layer name and stored as its text, "12".
    world.run("VwCharacterGhostLightSetReferenceLayerPositionById('LIGHT')\n"
              "VwCharacterGhostLightSetReferenceLayerRotationById(12)");
    EXPECT_STREQ(light.positionLayerName, "LIGHT");
    EXPECT_STREQ(light.rotationLayerName, "12");
    // With this flag set, gimmick 2200 gets LIGHTED stored when the script asks for LIGHT. The
    // name is chosen at the moment of the call, so the calls have to be made again after the flag
    // changes.
    g_gameData->flags->set(18704, 1);
    world.run("VwCharacterGhostLightSetReferenceLayerPositionById('LIGHT')\n"
              "VwCharacterGhostLightSetReferenceLayerRotationById('LIGHT')");
    EXPECT_STREQ(light.positionLayerName, "LIGHTED");
    EXPECT_STREQ(light.rotationLayerName, "LIGHTED");
    world.run("VwCharacterGhostLightSetReferenceLayerPositionById('ABCDEFGHIJKL')\n"
              "VwCharacterGhostLightSetReferenceLayerRotationById(nil)");
    EXPECT_STREQ(light.positionLayerName, "LIGHTED") << "twelve characters are not stored";
    EXPECT_STREQ(light.rotationLayerName, "LIGHTED") << "no text leaves the name";
    // Eleven characters are the most that fit. A longer name is refused whole and not cut short.
    world.run("VwCharacterGhostLightSetReferenceLayerPositionById('ABCDEFGHIJK')");
    EXPECT_STREQ(light.positionLayerName, "ABCDEFGHIJK");

    // Centers go through a whole number before they are stored as floats, so 4.9 becomes 4. 3e9 is
    // beyond the i32 range and comes out as INT_MIN.
    world.run("VwCharacterGhostLightSetRotateCenter(3, 4.9)\nVwCharacterGhostLightSetRotateCenterMask(-5, 6)\n"
              "VwCharacterGhostLightSetRotateCenterMask2(7, 3e9)");
    EXPECT_EQ(light.rotateCenterX, 3.0f);
    EXPECT_EQ(light.rotateCenterY, 4.0f);
    EXPECT_EQ(light.maskRotateCenterX, -5.0f);
    EXPECT_EQ(light.maskRotateCenterY, 6.0f);
    EXPECT_EQ(light.mask2RotateCenterX, 7.0f);
    EXPECT_EQ(light.mask2RotateCenterY, f32(INT_MIN));
}

TEST(CharacterGhostLightFunctions, WithoutACurrentObjectOrLightNothingChangesAndTheDefaultsArePushed)
{
    ScriptApiWorld world;
    const std::string calls = "VwCharacterGhostLightSetActive(1)\nVwCharacterGhostLightSetTexture(12)\n"
                              "VwCharacterGhostLightSetAnimation()\nVwCharacterGhostLightSetNowAngle(6)\n"
                              "VwCharacterGhostLightSetBatteryState(2)\nVwCharacterGhostLightDeleteAnimation()\n"
                              "TestReport(VwCharacterGhostLightIsMake(), VwCharacterGhostLightIsActive(), "
                              "VwCharacterGhostLightIsTerminate(), VwCharacterGhostLightGetBatteryState(), "
                              "VwCharacterGetPlayerLightActive())";
    // Without a current object there is no light to ask, so the light's own reads push 0. The last
    // value is the player's wish, held by the manager, and reads 1.
    world.removeCurrentObject();
    world.run(calls);
    ASSERT_EQ(world.reports().size(), 1u);
    expectReport(world.reports()[0], {num(0), num(0), num(0), num(0), num(1)});

    // A main player without a light, acting on itself.
    auto player = world.putMainPlayer();
    g_scriptMgr->resetCurrentObject(player);
    // The same script now has a character but no light. The battery call has nowhere to store its
    // 2, so the state still reads 0, and none of the setters may make a light on the way.
    world.run(calls);
    expectReport(world.reports()[0], {num(0), num(0), num(0), num(0), num(1)});
    EXPECT_EQ(player->ghostLight, nullptr);
}

} // namespace
