// The character's frame step and draws: depth keys and placement, packed
// colours, the player's trail, facing from movement, the screen edges, and
// which characters the manager's draw passes draw.
#include "../support/WorldTest.h"

#include "Graphics/DrawContext/CDrawContext.h"
#include "world/Map/CMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace worldtest;

namespace {

// Checks what one update of a character writes into its Pixie instance, and what it does to the
// character's own motions, trail and facing. depthOf mirrors the depth formula: a larger v gives a
// smaller key, so depthOf(106) is about 0.7487. withInstance builds a registered character with a
// live instance, and the tests then set fields, call update and compare. Later tests cover the
// screen edge report and the manager's draw passes, which show in the instance's draw context.
f32 depthOf(f32 v, f32 scale = 0.75f) { return (59999.0f - v) * scale / 59999.0f; }

class CharacterUpdate : public WorldTest {
protected:
    std::shared_ptr<CCharacter> withInstance(CharacterType type, i32 number)
    {
        // The animation file is shared, so repeated calls within a test must not load it again.
        if (!g_resourceMgr->find("ch6001.pxd"))
            loadAnimationFile("ch6001.pxd", {"6001"}, {22});
        auto c = g_charMgr->get(type, g_charMgr->create(type));
        c->resourceId = number;
        c->animeId = 6001;
        // set() creates the instance from animeId, so the number has to be in place before it.
        c->set();
        EXPECT_TRUE(c->pixie);
        return c;
    }
};

TEST_F(CharacterUpdate, DepthKeysAndPlacementFollowKindNumberAndModes)
{
    struct Case {
        const char* what;
        CharacterType type;
        i32 number;
        i32 animeId;
        i32 animation;
        i32 layer;
        u8 screenMode, mapScrollMode;
        f32 depth, x, y;
    };
    // At x 300, y 100, z 0.5, height 4, zOffset 2; scroll (10.7, 20.2),
    // camera offset (1, 2), shake (0.5, 0.25).
    const f32 sx = 300 - 10 + 1 + 0.5f, sy = 104 - 20 + 2 + 0.25f;
    // The plain depth uses 106, which is y 100 + height 4 + zOffset 2. On a layer only the zOffset
    // of 2 remains, and the layer picks the scale. Screen mode gives 2.5, two above z. Map scroll
    // mode wins over screen mode, uses z alone and leaves out scroll, camera and shake. An event
    // sits in the middle of the 960 x 544 screen.
    const Case cases[] = {
        {"plain", VW_CHARACTER_TYPE_ENEMY, 10, 6001, 1, -1, 0, 0, depthOf(106), sx, sy},
        {"screen mode", VW_CHARACTER_TYPE_ENEMY, 10, 6001, 1, -1, 1, 0, 2.5f, sx, sy},
        {"map scroll mode", VW_CHARACTER_TYPE_ENEMY, 10, 6001, 1, -1, 1, 1, 0.5f, 300, 104},
        {"event", VW_CHARACTER_TYPE_EVENT, 10, 6001, 1, -1, 0, 0, 0.0f, 480, 272},
        {"item", VW_CHARACTER_TYPE_ITEM, 3001, 6001, 1, -1, 0, 0, 0.889f, sx, sy},
        {"item on screen", VW_CHARACTER_TYPE_ITEM, 3001, 6001, 1, -1, 1, 0, 2.5f, sx, sy},
        {"7008", VW_CHARACTER_TYPE_GIMMICK, 7008, 6001, 1, -1, 0, 0, 0.889f, sx, sy},
        {"45330", VW_CHARACTER_TYPE_GIMMICK, 45330, 6001, 1, -1, 0, 0, 0.888f, sx, sy},
        {"43010", VW_CHARACTER_TYPE_GIMMICK, 43010, 6001, 1, -1, 0, 0, 0.8899f, sx, sy},
        {"listed, motion 2", VW_CHARACTER_TYPE_GIMMICK, 45060, 0, 2, -1, 0, 0, 0.889f, sx, sy},
        {"listed, motion 1", VW_CHARACTER_TYPE_GIMMICK, 45060, 0, 1, -1, 0, 0, depthOf(106), sx, sy},
        {"layer 0", VW_CHARACTER_TYPE_GIMMICK, 10, 6001, 1, 0, 0, 0, depthOf(2, 1.0f), sx, sy},
        {"layer 7", VW_CHARACTER_TYPE_GIMMICK, 10, 6001, 1, 7, 0, 0, depthOf(2, 0.24f), sx, sy},
        {"layer 9", VW_CHARACTER_TYPE_GIMMICK, 10, 6001, 1, 9, 0, 0, depthOf(2), sx, sy},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = withInstance(k.type, k.number);
        // Overwritten only now, because withInstance needed 6001 to make the instance. The listed
        // rows run with animeId 0 and differ only in their animation number.
        c->animeId = k.animeId;
        c->animation = k.animation;
        c->belongLayer = k.layer;
        c->screenMode = k.screenMode;
        c->mapScrollMode = k.mapScrollMode;
        c->x = 300;
        c->y = 100;
        c->z = 0.5f;
        c->height = 4;
        c->zOffset = 2;
        c->scrollX = 10.7f;
        c->scrollY = 20.2f;
        c->cameraOffsetX = 1;
        c->cameraOffsetY = 2;
        c->shakeX = 0.5f;
        c->shakeY = 0.25f;
        c->rotation = 30;
        c->scaleX = 2;
        c->scaleY = 3;
        // Bits set beforehand show that update adds its changed bit and does not overwrite the
        // whole field.
        c->pixie->control = 0xF0;
        c->update();
        const PixieInstance& p = *c->pixie;
        EXPECT_FLOAT_EQ(p.depth, k.depth);
        EXPECT_FLOAT_EQ(p.x, k.x);
        EXPECT_FLOAT_EQ(p.y, k.y);
        EXPECT_EQ(p.rotation, 30);
        EXPECT_EQ(p.scaleX, 2);
        EXPECT_EQ(p.scaleY, 3);
        EXPECT_EQ(p.control, 0xF1) << "marked changed, pause bits kept";
    }
}

TEST_F(CharacterUpdate, ColourFactorsPackClampedIntoBytes)
{
    auto c = withInstance(VW_CHARACTER_TYPE_ENEMY, 10);
    struct Case {
        f32 alpha, red, green, blue;
        u32 colour;
    };
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // The bytes run alpha, blue, green, red from the top, and fractions are cut: 0.5 x 255 = 127.5
    // becomes 0x7F. Values above 1 give 0xFF, while negative values and NaN give 0. The limit must
    // come before the conversion, since an out-of-range float to integer conversion is undefined.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
        {0.5f, 1.0f, 0.5f, 0.0f, 0x7F007FFFu},
        {1.2f, -0.5f, nan, 1e30f, 0xFFFF0000u},
        {0.0f, 0.5f, 0.5f, 0.5f, 0x007F7F7Fu},
    };
    for (const Case& k : cases) {
        c->alpha = k.alpha;
        c->red = k.red;
        c->green = k.green;
        c->blue = k.blue;
        c->update();
        EXPECT_EQ(c->pixie->colour, k.colour) << std::hex << k.colour;
    }
}

TEST_F(CharacterUpdate, MotionsStepAndTheCountdownRunsWithoutAnInstance)
{
    // create() alone makes no instance, so update has to do its other work without one.
    auto c = g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, g_charMgr->create(VW_CHARACTER_TYPE_ENEMY));
    c->deleteCountdown = 2;
    auto fade = std::make_unique<CCharaMotion>(c);
    fade->setHeight(10, 1);
    c->addMotion(std::move(fade));
    c->update();
    EXPECT_EQ(c->deleteCountdown, 1);
    EXPECT_EQ(c->height, 5);
    c->update();
    // A third update shows that the countdown stops at 0 instead of reaching -1, the value of a
    // character with no countdown.
    c->update();
    EXPECT_EQ(c->deleteCountdown, 0);
    EXPECT_EQ(c->height, 10);
    EXPECT_TRUE(c->motions.empty());
}

TEST_F(CharacterUpdate, ThePlayersTrailGrowsEvery32PixelsAndKeepsBelow100)
{
    auto player = putMainPlayer();
    auto enemy = put(VW_CHARACTER_TYPE_ENEMY, 10);
    player->update();
    // Standing still adds no second point, and a character other than the main player records
    // none.
    player->update();
    enemy->update();
    EXPECT_EQ(player->positionTrail.size(), 1u);
    EXPECT_TRUE(enemy->positionTrail.empty());
    player->x = 32;
    player->update();
    EXPECT_EQ(player->positionTrail.size(), 1u) << "32 is not more than 32";
    // The distance is measured from the last recorded point at x 0, not from the previous frame,
    // where a step from 32 to 33 would be too short.
    player->x = 33;
    player->update();
    ASSERT_EQ(player->positionTrail.size(), 2u);
    EXPECT_EQ(player->positionTrail.front().x, 33);
    for (int i = 0; i < 200; ++i) {
        // Each step of 40 px is long enough to add a point. After 200 steps y is 8000, and the
        // oldest points have been dropped to hold the size at 99.
        player->y += 40;
        player->update();
        ASSERT_LE(player->positionTrail.size(), 99u);
    }
    EXPECT_EQ(player->positionTrail.size(), 99u);
    EXPECT_EQ(player->positionTrail.front().y, 8000);
}

TEST_F(CharacterUpdate, MovingTurnsTheCharacterByTheFacingTable)
{
    auto c = put(VW_CHARACTER_TYPE_ENEMY, 10);
    struct Case {
        f32 dx, dy;
        i32 facing;
    };
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // Facings follow a number pad, with 2 down and 6 right. A mostly vertical move such as (1, 3)
    // counts as straight down, and no movement at all gives 2.
    const Case cases[] = {{1, 1, 3}, {-1, 0, 4}, {1, 0, 6}, {0, -1, 8}, {0, 1, 2}, {-1, 1, 1}, {-1, -1, 7},
        {1, -1, 9}, {0, 0, 2}, {1, 3, 2}, {nan, 1, 2}};
    for (const Case& k : cases) {
        c->direction = 5;
        c->setPosition(c->x + k.dx, c->y + k.dy, 0);
        // A NaN step matches no direction and leaves the facing at 5, so that row's own facing
        // value is not used.
        const i32 expected = std::isnan(k.dx) ? 5 : k.facing;
        EXPECT_EQ(c->direction, expected) << k.dx << ", " << k.dy;
        // Each row starts from the origin again. Without this the NaN position would spoil later
        // moves.
        c->x = c->y = 0;
    }
    // The move to (5, 5) would turn the character to 3. With autoDirection off only the position
    // changes, z included.
    c->autoDirection = 0;
    c->setPosition(5, 5, 1);
    EXPECT_EQ(c->direction, 5);
    EXPECT_EQ(c->z, 1);
}

TEST_F(CharacterUpdate, ScreenEdgesAreOnlyReportedForAPlayerOnAStillCamera)
{
    auto player = putMainPlayer();
    auto enemy = put(VW_CHARACTER_TYPE_ENEMY, 10);
    player->x = enemy->x = 1100;
    player->y = enemy->y = 10;
    EXPECT_EQ(player->checkScreenEdge(), 0u) << "no map";
    g_gameData->exists = 1; // the map opens no area of its own
    auto map = std::make_shared<CMap>();
    g_mapHolder->currentMap = map;
    EXPECT_EQ(player->checkScreenEdge(), 0u) << "camera mode 0";
    // The same position is reported only once the camera mode is 2. x 1100 and y 10 set two
    // digits, one for each axis.
    map->camera.moveMode = 2;
    EXPECT_EQ(player->checkScreenEdge(), 0x1100u);
    EXPECT_EQ(enemy->checkScreenEdge(), 0u);
    player->x = -60;
    player->y = 600;
    EXPECT_EQ(player->checkScreenEdge(), 0x11u);
    // The camera offset and the height count towards the tested place. x becomes -60 + 20 = -40
    // and y 600 - 50 = 550, both within the margins.
    player->cameraOffsetX = 20;
    player->height = -50;
    EXPECT_EQ(player->checkScreenEdge(), 0u);
}

TEST_F(CharacterUpdate, DrawPassesDrawVisibleCharactersIntoTheirLayer)
{
    CDrawContext context;
    auto shown = withInstance(VW_CHARACTER_TYPE_PLAYER, 2000);
    auto faded = withInstance(VW_CHARACTER_TYPE_PLAYER, 2000);
    auto hidden = withInstance(VW_CHARACTER_TYPE_PLAYER, 2000);
    auto unflagged = withInstance(VW_CHARACTER_TYPE_PLAYER, 2000);
    auto invisible = withInstance(VW_CHARACTER_TYPE_PLAYER, 2000);
    // The passes draw into the layer set here, so it must be set before them. An instance whose
    // context stays null was not drawn.
    g_charMgr->setDrawLayer(&context);
    faded->alpha = 0;
    hidden->hidden = 1;
    unflagged->refuseVisible = 0;
    invisible->visible = 0;
    g_charMgr->drawRefuseVisible(VW_CHARACTER_TYPE_PLAYER);
    EXPECT_EQ(shown->pixie->drawContext, &context);
    for (const auto& c : {faded, hidden, unflagged, invisible})
        EXPECT_EQ(c->pixie->drawContext, nullptr) << c->id;
    // This pass ignores refuseVisible, so the unflagged character now appears. Zero alpha, hidden
    // and not visible still keep a character out.
    g_charMgr->drawType(VW_CHARACTER_TYPE_PLAYER);
    EXPECT_EQ(unflagged->pixie->drawContext, &context);
    for (const auto& c : {faded, hidden, invisible})
        EXPECT_EQ(c->pixie->drawContext, nullptr) << c->id;
}

} // namespace
