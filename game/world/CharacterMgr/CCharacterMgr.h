#pragma once
// The one owner of every character, in eight maps by kind ordered by id, and
// the keeper of what the frame passes share: the main player, the camera
// values copied into every character, the heartbeat, the light registry, the
// interaction state and icon, the exhaustion overlay, stamina and the
// equipped talisman. Main thread only.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Graphics/CGraResource.h"
#include "Pixie/PixieInstance.h"
#include "framework/WorldInterface/CharacterType.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CInteractionIcon.h"
#include "world/CharacterMgr/PulseRecord.h"
#include "world/Light/CGhostLight.h"
#include "world/Support/WalkByKey.h"

#include <array>
#include <list>
#include <map>
#include <memory>

class CCharaAnimFile;
class CCharacterDataBase;
class CDiscoverDataBase;
class CDrawContext;
class CHoldDataBase;
class CPlayerDataBase;

class CCharacterMgr {
public:
    static constexpr i32 kTypeCount = 8;
    using CharacterRef = std::shared_ptr<CCharacter>;
    using CharacterMap = std::map<i32, CharacterRef>;

    // Item numbers the registry treats apart.
    static constexpr i32 kItemSalt = 3003;
    static constexpr i32 kItemDoll = 3004;
    static constexpr i32 kItemFirefly = 3007;
    static constexpr i32 kItemGarbageBag = 3008;
    // The character number of an item put on the map.
    static constexpr i32 kPutItemIcon = 6001;

    // Installs the world's services, the sound position lookup and the
    // player-group source.
    CCharacterMgr();
    // Releases the characters first, without running their scripts.
    ~CCharacterMgr();
    CCharacterMgr(const CCharacterMgr&) = delete;
    CCharacterMgr& operator=(const CCharacterMgr&) = delete;

    // Registry. Kinds outside 0..7 (scripts pass any number) name no map:
    // create answers -1 and makes nothing, get answers empty, the rest do nothing.
    i32 create(CharacterType type);
    bool existsResourceId(CharacterType type, i32 number) const;
    CharacterRef get(CharacterType type, i32 id) const;
    void remove(CharacterType type, i32 id);
    void removeKind(CharacterType type);
    void removeAll();
    void deleteGarbageBags();
    CharacterRef findSaltNear(const RoutePoint& point, f32 radius) const;
    // 0 when none, as for a match whose id is 0.
    i32 searchByPosition(CharacterType type, i32 number, const RoutePoint& point, f32 radius) const;
    i32 searchByPositionAndDirect(CharacterType type, i32 number, const RoutePoint& point, f32 radius,
        i32 direction) const;
    void setMainPlayer(i32 id, const CharacterRef& player);
    std::weak_ptr<CCharacter> getMainPlayer() const { return mainPlayer; }
    i32 putItem(i32 itemNo, i32 itemNum, f32 x, f32 y);
    void addPulseRing();
    void addSensedMarker(f32 dx, f32 dy);
    void resetHeartbeat();
    void deleteLight(i32 lightId) { lights.erase(lightId); }
    RefPtr<CGraResource> getFilterTexture() const { return filterTexture; }

    // The four character tables.
    bool loadCharacterDB();
    bool loadDiscoverDB();
    bool loadPlayerDB();
    bool loadHoldDB();
    bool isDBLoaded() const;
    const u8* findCharacterRecord(i32 number) const;
    const u8* findPlayerRecord(i32 id) const;
    const u8* findHoldRecord(i32 id) const;

    // Frame passes.
    void setDrawLayer(CDrawContext* context);
    void update();
    void updateAll();
    void runScripts();
    void runInitScripts();

    // Drawing.
    void drawType(CharacterType type);
    void drawRefuseVisible(CharacterType type);
    void drawInteractionIcon();
    void drawPulses();
    void drawOverlays();
    void loadOverlays();

    // Stamina from scripts (amounts in 30-per-second units) and the talisman timers.
    void addStamina(i32 n);
    void downStamina(i32 n);
    void updateConditionTimers();
    void countDownConditionTimers();

    bool isPlayerLifting() const;
    void clearPlayerAutoDirection();
    void clearPlayerBooting();

    // The sense passes and the per-frame icon and overlay steps of update.
    void updateInteractionTarget();
    void updateEnemySight();
    void updateItemReactions();
    void updateInteractionIcon();
    void updateOverlays();

    std::array<CharacterMap, kTypeCount> characters;
    i32 mainPlayerId = -1;
    std::weak_ptr<CCharacter> mainPlayer;
    i32 playerGroup = 2;
    std::array<i32, kTypeCount> nextId{};
    CDrawContext* drawLayer = nullptr;
    std::array<f32, 6> cameraValues{};
    i32 heartBeatLevel = -1;
    i32 heartBeatDirection = -1;
    i32 heartBeatFrame = -1;
    i32 heartBeatLevelFrames = 0;
    u8 sensingActive = 0;
    u8 heartBeatSeFlag = 1;
    f32 beatScale = -1.0f;
    f32 beatAlpha = 0.0f;
    i32 heartBeatSe = -1;
    CCharaAnimFile* pulseAnimFile = nullptr;
    std::list<std::unique_ptr<PulseRecord>> pulseRings;
    std::list<std::unique_ptr<PulseRecord>> sensedMarkers;
    i32 heartBeatFixLevel = 0;
    i32 heartBeatFixDirection = 0;
    i32 heartBeatFixFrames = 0;
    RefPtr<CGraResource> filterTexture;
    std::map<i32, CGhostLight*> lights;
    i32 nextLightId = 0;
    CCharacterDataBase* characterDB = nullptr;
    CDiscoverDataBase* discoverDB = nullptr;
    CPlayerDataBase* playerDB = nullptr;
    CHoldDataBase* holdDB = nullptr;
    i32 interactionState = 0;
    i32 checkIconFix = 0;
    i32 iconMode = 1;
    i32 checkIconFixType = -1;
    std::unique_ptr<CInteractionIcon> interactionIcon;
    u8 checkIconUse = 1;
    u8 holdDirectionMatch = 0;
    RefPtr<PixieInstance> overlayBase;
    i32 overlayLevel = 0;
    std::array<RefPtr<PixieInstance>, 3> overlayPulses;
    RefPtr<PixieInstance> exhaustionIcon;
    i32 overlayPulseIndex = 0;
    std::array<i32, 4> staminaPay{1, 4, 8, 12};
    i32 staminaRecover = 4;
    i32 stamina = 1440;
    i32 staminaMax = 1440;
    f32 walkSpeed = 4.0f;
    f32 dashSpeed = 5.75f;
    i32 equipTalisman = 0;
    i32 handTimer = 0;
    i32 emblemTimer = 0;
    i32 handPeriodFrames = 0;
    i32 magatamaPeriodFrames = 0;
    i32 emblemPeriodFrames = 0;
    f32 handRemainder = 0.0f;
    f32 downRemainder = 0.0f;
    i32 playerDeathType = 1;
    u8 playerLightActive = 1;

    // Walks of runInitScripts before it gives up on characters that never
    // leave their initial states; they go on in later runScripts.
    i32 initScriptWalkLimit = 1000;

private:
    static bool validType(CharacterType type) { return u32(type) < u32(kTypeCount); }
    // The interaction pass for one marked object: the state it raises and
    // the icon mode it chooses when the player can interact with it.
    void offerInteraction(const CharacterRef& c, const CharacterRef& player, bool facingMode);
    void chooseIconMode(const CharacterRef& c, const CharacterRef& player, bool facingMode);
    // Visits the type's characters by ascending id, each held while it is
    // visited; characters made during the walk join it when their id sorts
    // after the current one.
    template <class Fn>
    void walk(i32 type, Fn&& fn);
    template <class Fn>
    i32 searchFirst(CharacterType type, const RoutePoint& point, f32 radius, Fn&& match) const;
    // Stops the character's script with it as the script's current object.
    void stopForRemoval(const CharacterRef& character);
    // Resumes one character's script once and starts the next when it ended.
    void runCharacterScript(const CharacterRef& character);
};

extern CCharacterMgr* g_charMgr;

template <class Fn>
void CCharacterMgr::walk(i32 type, Fn&& fn)
{
    walkByKey(characters[size_t(type)], [&](const CharacterRef& character) {
        fn(character);
        return true;
    });
}
