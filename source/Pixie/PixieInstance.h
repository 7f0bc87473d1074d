#pragma once
// One playing copy of one object of a loaded animation resource. Instances
// live in the manager's pool and are held through RefPtr<PixieInstance>; the
// last release hands the instance back. Each frame the workers run the update
// (advance and evaluate) and the list building (sort the parts, publish
// locators and hit regions); the owner draws on the main thread.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Pixie/PixieEvent.h"
#include "Pixie/PixieNestedState.h"
#include "Pixie/PxdLayout.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>

class CDrawContext;
class CGraResource;
class CShaderProgram;
class PixieElementHolder;
class PixieMgr;
class PixieObjectElement;
struct PixieAnimation;
struct PixieDrawNode;
struct PixiePartState;
struct PixieRegionNode;

struct PixieLocator {
    f32 x = 0, y = 0, depth = 0;
};

struct PixiePartFilterTextures {
    RefPtr<CGraResource> texture;
    RefPtr<CGraResource> filterTexture;
};

struct PixiePartProgramKey {
    u64 partName = 0;
    u32 shaderVariant = 0;
    u32 blendPreset = 0;
    bool operator<(const PixiePartProgramKey& o) const
    {
        return std::tie(partName, shaderVariant, blendPreset) < std::tie(o.partName, o.shaderVariant, o.blendPreset);
    }
};

// Control byte: the low four bits force the next list building, the high four pause playback.
constexpr u8 kPixieChangeBits = 0x0F;
constexpr u8 kPixiePauseBits = 0xF0;

class PixieInstance {
public:
    PixieInstance();
    ~PixieInstance();
    PixieInstance(const PixieInstance&) = delete;
    PixieInstance& operator=(const PixieInstance&) = delete;

    void addRef();
    // The last reference hands the instance back to its manager.
    void release();

    // Back to the defaults: no animation, placement cleared, maps emptied,
    // regions given back, the object's holder dropped.
    void reset();
    // Binds the resource and the object named by the key (null when either is missing).
    void setResource(i32 resourceId, u64 objectKey);
    // Selects the animation with that number; see the definition for keepFrame.
    void setAnimation(u16 number, bool keepFrame);
    void setFrame(u32 f);
    // NaN and negative frames are 0.
    void setFrameF(f32 f);

    // The update phase (worker thread, or the owner for an owner-driven instance).
    void update();
    // The list-building phase.
    void buildDrawList();
    // Main thread: fires pending events, then records every listed part into
    // drawContext. Nothing at all when the colour's alpha is 0. The argument has no effect.
    void draw(i32 unused);
    // Records one part into drawContext.
    void drawPart(PixiePartState* part);
    // Per-part overrides for light masks: a filter texture, a program.
    void setPartFilterTexture(u64 partKey, RefPtr<CGraResource> texture);
    void setPartProgram(u64 partKey, u32 unused, u32 blendPreset, std::shared_ptr<CShaderProgram> program);
    // For every variant choice that picks a texture, keeps it loaded ahead of
    // its first draw (non-zero) or lets it go (0).
    void requestVariantTextures(u8 request);

    PixieInstance* prev = nullptr;
    PixieInstance* next = nullptr;
    std::function<void(const PixieEvent&)> eventCallback;
    PixieObjectElement* object = nullptr;
    i32 resourceId = 0;
    u32 animationId = 0;
    const PixieAnimation* animation = nullptr;
    u32 eventFlags = 0;
    f32 frame = 0;
    f32 previousFrame = 0;
    f32 speed = 1.0f;
    u8 continueOnce = 0;
    u8 control = 0;
    u8 enabled = 1;
    u8 stopped = 0;
    u8 ended = 0;
    PixieRegionNode* regionHead = nullptr;
    u8 updated = 0;
    u8 autoContinue = 0;
    f32 x = 0, y = 0;
    f32 depth = 0;
    f32 scaleX = 1.0f, scaleY = 1.0f;
    f32 rotation = 0;
    u32 colour = 0xFFFFFFFFu;
    i32 refCount = 0;
    std::map<u64, u64> variantChoices;
    std::map<u64, PixieLocator> locators;
    std::map<u64, PixiePartFilterTextures> partFilterTextures;
    std::map<PixiePartProgramKey, std::shared_ptr<CShaderProgram>> partPrograms;
    u8 loopCounters[pxd::kLoopSlots] = {};
    i32 partCount = 0;
    PixiePartState** parts = nullptr;
    i32 nodeCount = 0;
    PixieDrawNode** nodes = nullptr;
    std::map<u64, PixieNestedState> nestedStates;
    u8 ownerDriven = 0;
    std::shared_ptr<PixieElementHolder> objectHolder;
    CDrawContext* drawContext = nullptr;

    // The manager whose pool holds this instance (set by the manager).
    PixieMgr* manager = nullptr;
    // The key of the nested state being evaluated (0 at the top level).
    u64 nestedKey = 0;
    // Room in parts and nodes this frame.
    i32 partCapacity = 0;
    i32 nodeCapacity = 0;

private:
    bool beginFrameArrays();
    // Makes the part list again from the instance as it stands, for a draw in
    // a later frame than the update that made it; playback does not move.
    void remakeParts();
    void advancePlayback(f32 effectiveSpeed);
    // Takes eventFlags and the loop slot and count from the keyframe at `index` of the run (-1 none).
    void meetKeyframe(i32 index);
    void fireEvents();

    // The keyframe met in the current step, within the animation's run (-1 none).
    i32 m_eventKeyframe = -1;
    u16 m_loopSlot = pxd::kLoopSlots - 1;
    u16 m_loopCount = 0;
    // The frame (g_pixieFrameNumber) whose scratch holds parts and nodes;
    // meaningful once an update has run since the last reset.
    u64 m_partsFrame = 0;
    bool m_partsMade = false;
};

// The global time scale of every instance's playback (1.0).
extern f32 g_pixieTimeScale;
