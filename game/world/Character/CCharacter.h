#pragma once
// One actor of the world: player, enemy, item on the map, gimmick, cut-scene
// actor, screen effect, event marker or item icon. Every kind is this one
// class; the kind is `type` and the behaviour comes from the character's own
// script coroutine, its motion tasks and the character manager's passes.
// Only the character manager makes characters, as shared objects; everyone
// else holds them weakly or for one operation.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Graphics/CGraResource.h"
#include "Pixie/PixieInstance.h"
#include "framework/WorldInterface/CharacterType.h"
#include "world/Character/CCharaMotion.h"
#include "world/Character/CStrap.h"
#include "world/Character/CharacterKey.h"
#include "world/Character/DiscoveryState.h"
#include "world/Character/RoutePoint.h"
#include "world/Light/CGhostLight.h"

#include <array>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CCharaAnimFile;
class CDrawContext;
class CTextureFile;
class ScriptContext;

class CCharacter {
public:
    static constexpr i32 kLinkedCharacters = 8;
    // Animation file number of the player's shared sprite set, which a
    // change of character number keeps.
    static constexpr i32 kPlayerSpriteSet = 2000;

    // Every field at its initial value; players also draw above the darkness
    // and collide with a radius of 16.
    CCharacter(CharacterType type, i32 id);
    ~CCharacter();
    CCharacter(const CCharacter&) = delete;
    CCharacter& operator=(const CCharacter&) = delete;

    // A new character number: the script is stopped, the animation file and
    // instance let go (not the player's sprite set) and the initialize script
    // is due again. The current number changes nothing.
    void setResourceId(i32 no);

    // -1 when absent.
    i32 getEventId(i32 key) const;
    void setVariable(i32 key, i32 value) { variables[key] = value; }
    i32 getVariable(i32 key) const;
    // The text of `strapLayerId` in the current language; null when missing.
    const char* getText() const;

    std::shared_ptr<CCharacter> getReactionTarget() const { return reactionTarget; }
    void setReactionTarget(std::shared_ptr<CCharacter> target) { reactionTarget = std::move(target); }
    std::shared_ptr<CCharacter> getLifted() const { return lifted; }
    // Carries the manager's character of that kind and id; none: carries nothing.
    void setLifted(CharacterType liftedType, i32 liftedId);
    // How it carries (push, hold, hold by the hand, pull): the poses and the
    // light switched off for all but the hand.
    void setLiftType(i32 t);
    // Active or an item, and `other` within the check radius (its facing plays no part).
    bool isInCheckRange(const std::shared_ptr<CCharacter>& other) const;
    // In the check range of `other` and ahead of it: other's direction vector
    // dotted with the unit vector from other to this character above 0.707
    // (within 45 degrees). A direction without a vector, or the same spot,
    // faces nothing.
    bool isInFront(const std::shared_ptr<CCharacter>& other) const;
    // The reaction pattern of this character's record for its reaction target.
    i32 getReactionItemPattern() const;
    void overwriteMoveAboutPoint(i32 i, f32 px, f32 py, f32 pz);
    // The route along the main player's trail from its first point in clear line.
    void planRoute();

    // The strap to the target (none: a loose strap), made on first use.
    void setStrap(const std::shared_ptr<CCharacter>& target);
    // The strap's frame and draw, from the character's own draw once it is
    // known to show; a strap that asks to go is deleted.
    void drawStrap();

    // Starts the coroutine that the kind, state and number call for, or drops
    // the current one; effects keep whatever they have.
    void runScript();
    // Tells the coroutine to end and runs it until it has. One that is
    // running right now (it stopped itself) is let go and ends when its
    // resume returns; one that ignores the request is dropped after a bounded
    // number of resumes.
    void stopScript();

    // Loading in three steps: loadStart picks the animation file and has it
    // requested (or takes the live one); the caller waits for its loaded flag;
    // loadLast makes the instance of object `name` from it. set does both at
    // once for a file already resident, and requests nothing.
    void loadStart();
    void set();
    void loadLast(const char* name);
    // The player's sprite set: the costume by character number on every
    // costume part, and the character manager's player group.
    void applyCostume();
    // A motion number with the facing gives the instance's animation; a
    // carrier's motions are remapped for what it carries.
    void setAnimation(i32 anim, bool keepFrame);
    // Any code is stored; a player is held facing left or sideways by the
    // game's rules.
    void setDirection(i32 dir);
    // The named locator as the instance last placed it; (0, 0, 0) for a name
    // it lacks, false without an instance.
    bool getLocator(const char* name, f32* outX, f32* outY, f32* outZ) const;

    // The per-frame step and the draws.
    void update();
    void draw();
    void drawVicinityMask();
    // Holds a count of the texture file (none: no mask) and gives the
    // previous one's back at once.
    void setVicinityMask(CTextureFile* file);
    // The one way characters move; it turns the character the way it went.
    void setPosition(f32 toX, f32 toY, f32 toZ);
    // The animation file is one of those drawn at fixed depths.
    bool isListedAnime() const;
    // Which screen edges a player has passed on a map whose camera stands
    // still: 0x1000 right, 0x10 bottom, 0x1 left, 0x100 top.
    u32 checkScreenEdge() const;

    // Motion tasks: one per kind; a second of a kind is dropped.
    void addMotion(std::unique_ptr<CCharaMotion> motion);
    void removeMoveMotions();
    // The last curve task's step per script frame; (0, 0) without one.
    void getBSplineVelocity(f32* outX, f32* outY) const;

    // The carried light: a new one of the type replaces the old, registered
    // with the manager under its next light id; not bound yet.
    CGhostLight* makeGhostLight(i32 lightType);
    void deleteGhostLight();

    // The key under which the manager holds this character.
    CharacterKey key() const { return {type, id}; }

    // Identity and resources.
    CharacterType type;
    i32 state = CHARACTER_STATE_NONE;
    i32 id;
    CDrawContext* drawLayer = nullptr;
    i32 resourceId = 0;
    i32 animeId = 0;
    u64 objectKey = 0;
    // Holds one count of the file's reference counter.
    CCharaAnimFile* animFile = nullptr;
    RefPtr<PixieInstance> pixie;
    i32 costume = 0;
    i32 animation = -1;
    i32 pixieAnimation = -1;
    i32 direction = 2;
    u8 autoDirection = 1;
    u8 animationFramePreserve = 0;

    // Placement.
    f32 x = 0.0f, y = 0.0f, z = 0.0f;
    f32 height = 0.0f;
    f32 zOffset = 0.0f;
    i32 belongLayer = -1;
    f32 scrollX = 0.0f, scrollY = 0.0f, scrollZ = 0.0f;
    f32 cameraOffsetX = 0.0f, cameraOffsetY = 0.0f;
    f32 shakeX = 0.0f, shakeY = 0.0f;
    u8 mapScrollMode = 0;

    // Appearance.
    f32 rotation = 0.0f;
    f32 scaleX = 1.0f, scaleY = 1.0f;
    f32 alpha = 1.0f, red = 1.0f, green = 1.0f, blue = 1.0f;
    u8 screenMode = 0;
    u8 refuseVisible = 0;

    // Removal and visibility flags.
    i32 deleteCountdown = -1;
    u8 deleteCancel = 0;
    u8 scrollDeleteCancel = 0;
    u8 visible = 1;
    u8 hidden = 0;
    u8 booted = 0;
    u8 booting = 0;
    u8 lightHit = 0;
    u8 throwed = 0;
    u8 ghostLightHit = 0;
    i32 checkIconTarget = 0;
    u8 moving = 0;
    u8 demoActivation = 0;
    u8 heartBeatFlag = 0;
    u8 itemReacting = 0;
    // An item that the player can pick up (set by its scripts).
    u8 pickUp = 0;
    i32 pushDirection = 5;
    i32 pushType = 0;
    // Also stands for the instance's own hidden byte: the instance has none.
    u8 hiddenByDistance = 0;

    // Script, motions and radii.
    std::shared_ptr<ScriptContext> script;
    std::list<std::unique_ptr<CCharaMotion>> motions;
    f32 hitRadius = 0.0f;
    f32 checkRadius = 60.0f;
    i32 refugeLevel = 0;

    // Discovery.
    u8 discoveryUpdateFlag = 1;
    i32 discoveryState = kDiscoveryNone;
    CharacterKey discoveryTarget{0, 0};
    i32 discoverLightFlag = 0;
    f32 discoverNearRange = 0.0f;
    f32 discoverViewCone = 0.0f;
    f32 discoverViewRange = 0.0f;
    f32 chaseLoseRange = 0.0f;
    f32 chaseViewCone = 0.0f;
    f32 chaseViewRange = 0.0f;
    i32 lostFrameCount = 0;
    i32 lostFrameLimit = 0;
    f32 reactionNearRange = 0.0f;
    f32 reactionViewCone = 0.0f;
    f32 reactionViewRange = 0.0f;
    i32 reactionFrameCount = 0;
    i32 reactionGarbagePattern = 0;

    // Collections and links.
    std::vector<RoutePoint> moveAboutPoints;
    std::map<i32, i32> eventIds;
    std::unique_ptr<CGhostLight> ghostLight;
    i32 ghostLightId = -1;
    // Holds one count of the file's reference counter; drawn once it has its texture.
    CTextureFile* vicinityMask = nullptr;
    i32 itemNo = -1;
    i32 itemNum = 0;
    std::map<i32, i32> variables;
    std::array<CharacterKey, kLinkedCharacters> linkedCharacters;
    i32 loopSe = -1;
    std::unique_ptr<CStrap> strap;
    u8 strapReset = 0;
    i32 strapLayerId = -1;
    u8 reactionItemFlag = 0;
    std::vector<i32> reactionItems;
    std::shared_ptr<CCharacter> reactionTarget;
    i32 reactionItemCount = 0;
    i32 speedDownLevel = 0;
    std::shared_ptr<CCharacter> lifted;
    i32 liftType = 0;
    u8 isLifted = 0;
    u8 lightStateBeforeLift = 0;
    u8 enableLift = 1;
    std::list<RoutePoint> routePoints;
    std::list<RoutePoint> positionTrail;

private:
    // Stores another animation file: the new file's count first, then the old one's returned.
    void holdAnimFile(CCharaAnimFile* file);
    // The file number: animeId when set, else resourceId.
    i32 animationFileNumber() const { return animeId ? animeId : resourceId; }
    // The instance's animation for a motion with the character's facing.
    void applyPixieAnimation(i32 anim, bool keepFrame);
    // The depth key and screen placement handed to the instance.
    void placeInstance();
    // What the carried light and the carried character do each frame.
    void updateLight();
    void placeCarried();
    void putDownCarried();
    void updateRelease();
    // The carrier after letting go: standing, its light and booting restored.
    void restoreAfterLift();

    // Gives up the current coroutine: the host is told to finish it, so it
    // leaves the host's list instead of staying there unfinished.
    void letGoScript();
};
