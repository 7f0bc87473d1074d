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
#include "world/Contact/ContactTypes.h"
#include "world/Light/CGhostLight.h"
#include "world/Map/HitResult.h"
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
struct PixieRegionNode;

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
    void updateHeartbeat();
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

    // Contact geometry. The edge a step (dx, dy) of the mover runs into on
    // the gimmick's box: 1 top, 2 right, 3 bottom, 4 left, 0 none. The corners
    // are offsets from the gimmick: top left, top right, bottom left, bottom
    // right, or (turned) leftmost, topmost, bottommost, rightmost.
    static i32 classifyContactEdge(f32 dx, f32 dy, const CharacterRef& gimmick, const CharacterRef& mover,
        const ContactPoint corners[4], bool turned);
    // Turns the step towards the point at distance r from the nearer end of
    // the edge when the mover would come within r of it.
    static void pushOutFromEdgeEnds(f32& dx, f32& dy, ContactPoint p0, ContactPoint p1, f32 r,
        const CharacterRef& mover);
    // The facing that the mirrored drawing shows; 0 without a character.
    static i32 getVisualDirection(const CharacterRef& character);

    // Light and contact tests over the characters' positions, lights and the
    // regions of their current frames; the first match in id order wins.
    bool isInPlayerLight(const CharacterRef& c) const;
    CharacterRef getGhostLightSource(const CharacterRef& c) const;
    bool isNearPoint(const CharacterRef& c, f32 x, f32 y) const;
    // May put the main player into its death state.
    bool isHitContactRange(const CharacterRef& enemy);
    bool isCharacterInTriangle(CharacterType type, ContactPoint v0, ContactPoint v1, ContactPoint v2,
        const CharacterRef& excluded) const;
    bool checkContainToGimmick(const CharacterRef& c) const;
    // On contact the step (dx, dy) becomes the slide.
    bool checkHitContact(f32& dx, f32& dy, HitResult* result, const CharacterRef& mover, const CharacterRef& gimmick);
    bool sweepContactEdge(f32& dx, f32& dy, f32 x1, f32 y1, f32 x2, f32 y2, f32 radius, HitResult* result,
        const CharacterRef& mover);

    bool isPlayerLifting() const;
    void clearPlayerAutoDirection();
    void clearPlayerBooting();

    // The sense passes and the per-frame icon and overlay steps of update.
    void updateInteractionTarget();
    void updateEnemySight();
    // The first character of the kind, by id, that the enemy discovers.
    CharacterRef findVisibleTarget(CharacterType kind, const CharacterRef& enemy) const;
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
    // A character of the type, other than the owner and its number, strictly
    // inside either triangle of the owner's quad region.
    bool quadHolds(CharacterType type, const PixieRegionNode& quad, const CharacterRef& owner) const;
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
    // Stops the character's script with it as the script's current object,
    // then lets go of the characters it holds.
    void stopForRemoval(const CharacterRef& character);
    // Drops the carried character and the reaction target, which would keep
    // a pair holding each other alive past their removal.
    static void dropHeldCharacters(CCharacter& character);
    // Resumes one character's script once and starts the next when it ended.
    void runCharacterScript(const CharacterRef& character);
    // The heartbeat's rings and the marks of enemies their fronts pass.
    void updateSensing();
    // The level and direction of the nearest danger to any player.
    void measureDanger(i32* level, i32* direction) const;
    // The frames an enemy's reaction to the item may last; 0 for no end.
    i32 reactionFrameLimit(const CCharacter& enemy, const CCharacter& item) const;
    // The enemy lists the item and has it near or in view.
    bool noticesItem(const CharacterRef& enemy, const CCharacter& item) const;
    // The enemy discovers c, a candidate of the kind.
    bool discovers(CharacterType kind, const CharacterRef& enemy, const CCharacter& c) const;
    // A chasing enemy still has its target.
    bool keepsChase(const CharacterRef& enemy, const CCharacter& target) const;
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
