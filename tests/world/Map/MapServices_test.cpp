// The map holder and map manager as made at boot, and the world as the
// framework sees it through its services while the managers live.
#include "../support/WorldTest.h"

#include "framework/WorldInterface/CCharacterMgrServices.h"
#include "framework/WorldInterface/CMapHolderServices.h"
#include "framework/WorldInterface/WorldServices.h"
#include "framework/GameData/SaveBlocks.h"
#include "world/Map/CMap.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Checks the state the map holder and map manager are created with, then drives the managers
// through g_worldServices, the pointers by which the framework sees the world. Those pointers are
// set while the managers live and go back to null when the managers are deleted. The darkness
// colour is asked of the map holder service for a map passed in by the test.
class MapServices : public WorldTest {};

TEST_F(MapServices, HolderAndMapManagerStartAtTheirInitialValues)
{
    EXPECT_TRUE(g_mapHolder->getMap().expired());
    EXPECT_EQ(g_mapHolder->releaseState, kMapReleaseIdle);
    EXPECT_EQ(g_mapHolder->restartEnvironmentalSe, -1);
    EXPECT_EQ(g_mapHolder->restartDirection, -1);
    EXPECT_EQ(g_mapHolder->restartMapName[0], '\0');
    EXPECT_EQ(g_mapHolder->homeFlag, 0);

    EXPECT_EQ(g_mapMgr->mapId, -1);
    EXPECT_EQ(g_mapMgr->sideView, 1);
    EXPECT_EQ(g_mapMgr->fadeAlpha, 255.0f);
    EXPECT_EQ(g_mapMgr->lastCameraX, 99999.0f);
    EXPECT_EQ(g_mapMgr->scrollTextureIds[0], 400);
    // The ids run upwards from 400, so the last of the 18 is 417.
    EXPECT_EQ(g_mapMgr->scrollTextureIds[17], 417);
    const std::array<f32, 9> depths{1.0f, 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f, 0.24f, 0.22f};
    EXPECT_EQ(g_mapMgr->layerDepth, depths);
    EXPECT_EQ(g_mapMgr->layerTextures[8][1], nullptr);
}

TEST_F(MapServices, TheFrameworkReachesTheManagersWhileTheyLive)
{
    ASSERT_NE(g_worldServices.characterMgr, nullptr);
    ASSERT_NE(g_worldServices.mapHolder, nullptr);
    CCharacterMgrServices& chars = *g_worldServices.characterMgr;
    auto player = putMainPlayer(2000);
    player->x = 10.0f;
    player->y = 20.0f;
    player->scrollX = 3.0f;
    player->scrollY = 4.0f;
    player->state = VW_CHARACTER_STATE_ACTIVE;
    EXPECT_EQ(chars.getMainPlayer().lock(), player);
    // The view's origin comes from the player's scroll, not from its position; the four different
    // numbers would show a mix-up.
    const CharacterView v = chars.view(*player);
    EXPECT_EQ(v.type, VW_CHARACTER_TYPE_PLAYER);
    EXPECT_EQ(v.state, VW_CHARACTER_STATE_ACTIVE);
    EXPECT_EQ(v.x, 10.0f);
    EXPECT_EQ(v.originX, 3.0f);
    EXPECT_EQ(v.originY, 4.0f);
    chars.clearPlayerBooting();
    player->autoDirection = 1;
    chars.clearPlayerAutoDirection();
    EXPECT_EQ(player->autoDirection, 0);

    g_charMgr->playerGroup = 1;
    EXPECT_EQ(chars.playerVariant(), 1);
    ASSERT_NE(g_playerVariantSource, nullptr);
    // The same group is also reachable through a plain function pointer, without going through the
    // services.
    EXPECT_EQ(g_playerVariantSource(), 1);
    EXPECT_EQ(chars.get(VW_CHARACTER_TYPE_PLAYER, player->id).lock(), player);
    // A type number of 9 gives an expired pointer, so callers must lock and test the result.
    EXPECT_TRUE(chars.get(CharacterType(9), 0).expired());
    // The test's own shared pointer keeps the player alive, so its id can still be read after the
    // removal.
    chars.remove(VW_CHARACTER_TYPE_PLAYER, player->id);
    EXPECT_FALSE(g_charMgr->get(VW_CHARACTER_TYPE_PLAYER, player->id));
    EXPECT_TRUE(g_worldServices.mapHolder->getMap().expired());

    delete g_mapHolder;
    // Deleting leaves the global dangling, so it is cleared by hand before anything else can look
    // at it.
    g_mapHolder = nullptr;
    EXPECT_EQ(g_worldServices.mapHolder, nullptr);
    delete g_charMgr;
    g_charMgr = nullptr;
    EXPECT_EQ(g_worldServices.characterMgr, nullptr);
    EXPECT_EQ(g_playerVariantSource, nullptr);
}

TEST_F(MapServices, TheSceneDarkensByTheCameraFilterColourOfTheMap)
{
    CMap map;
    // No colour was set on this map, so this is the filter colour a new camera starts with.
    EXPECT_EQ(g_worldServices.mapHolder->darknessColour(map), 0x506428FFu);
    map.camera.filterColor = 0;
    EXPECT_EQ(g_worldServices.mapHolder->darknessColour(map), 0u);
}

} // namespace
