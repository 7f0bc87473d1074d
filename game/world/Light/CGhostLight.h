#pragma once
// A light carried by a character, registered by id with the character
// manager: the player's aimed hand light (type 0), a glow that pops up and
// wobbles (type 1) or an animated light of its own instance (type 2). The
// in-game draw passes draw each light into the scene and into the darkness
// mask it cuts open; scripts set most fields directly.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Graphics/CGraResource.h"
#include "Pixie/PixieInstance.h"

#include <array>
#include <memory>

class CCharaAnimFile;
class CCharacter;
class CTextureFile;

class CGhostLight {
public:
    static constexpr u32 kLayerNameSize = 12;
    static constexpr i32 kAimed = 0, kGlow = 1, kAnimated = 2;
    // The four texture slots: the light's two textures and its two masks.
    static constexpr i32 kLightTexture = 0, kLightTexture2 = 1, kMaskTexture = 2, kMaskTexture2 = 3;
    static constexpr i32 kTextureSlots = 4;

    explicit CGhostLight(i32 type);
    // Gives back the textures' and the animation file's counts.
    ~CGhostLight();
    CGhostLight(const CGhostLight&) = delete;
    CGhostLight& operator=(const CGhostLight&) = delete;

    void bindCharacter(const std::shared_ptr<CCharacter>& carrier) { character = carrier; }
    std::weak_ptr<CCharacter> getCharacter() const { return character; }
    // An animated light from the resident file "<fileNumber>.lzs", playing
    // animation 100 + 10a + b; a file that is not resident makes no instance.
    void setAnimation(i32 fileNumber, i32 a, i32 b);
    void setReferenceLayerPositionName(const char* name);
    void setReferenceLayerRotationName(const char* name);
    // The slot shows the file's texture and holds one count of the file until
    // it is replaced or the light goes; the file it held before gets its
    // count back at once. Null empties the slot; other slots do nothing.
    void setTextureFile(i32 slot, CTextureFile* file);
    // Gives back the animation file's count and lets the instance go.
    void deleteAnimation();

    void update();
    void drawLight();
    void drawMask();

    f32 spread = 60.0f;
    i32 lightType;
    u8 active = 0;
    u8 terminated = 0;
    std::weak_ptr<CCharacter> character;
    RefPtr<CGraResource> texture, texture2;
    RefPtr<CGraResource> maskTexture, maskTexture2;
    // The files whose counts the slots hold, in slot order.
    std::array<CTextureFile*, kTextureSlots> textureFiles{};
    // Holds one count of the file's reference counter.
    CCharaAnimFile* animFile = nullptr;
    RefPtr<PixieInstance> pixie;
    char positionLayerName[kLayerNameSize] = {};
    char rotationLayerName[kLayerNameSize] = {}; // kept for scripts; nothing reads it
    i32 effectiveTime = -1;
    i32 frame = 0;
    f32 angle = 0.0f; // 0 down, 90 left, 180 up, 270 right
    i32 targetAngle = -1;
    f32 rotateCenterX = 0.0f, rotateCenterY = 0.0f;
    f32 maskRotateCenterX = 0.0f, maskRotateCenterY = 0.0f;
    f32 mask2RotateCenterX = 0.0f, mask2RotateCenterY = 0.0f;
    f32 scaleX = 0.0f, scaleY = 0.0f;
    f32 depth = 0.0f;
    std::array<f32, 4> angleHistory{};
    std::array<u8, 4> angleChanged{};
    i32 batteryState = 0; // 0 normal, 1 flickering, 2 empty
    i32 flickerCounter = 0;
    u8 cutSceneSeen = 0;

private:
    // Where the light sits on the screen; false while it is off or its carrier gone.
    bool anchor(f32& x, f32& y) const;
    f32 depthAt() const;
    void copyLayerName(char (&out)[kLayerNameSize], const char* name) const;
};
