#pragma once
// STAND-IN for the boot scene, which the game flow replaces. It brings up the
// game's services in the boot's order and shows that they work together on
// real data: creates the managers that exist (script host, game data, screen
// view, graphics resource table with the game's shaders and layouts, game
// sound manager, script manager), adds the resource and script steps,
// installs the packs, loads the common resources through the resource
// manager, runs "startup"/"game_startup" from script.lub to its end, then
// shows two animations, a text window in each language and a sprite of each
// texture format, and plays a sound effect and the music until the game
// quits.
//
// A resource that failed, a pack that could not be read or a sound that
// failed counts as not loaded: it is logged (warning) and the scene goes on
// without it, so a missing file never makes it wait for ever.
//
// Test-only: with VW_STANDIN_FRAME_DUMP set to a path, the back buffer of
// the first frame drawn from update VW_STANDIN_DUMP_FRAME on (600 unless
// given) is written there as a binary PPM, and a trace line says so.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "framework/Scene/CSceneTask.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

class CMemPack;
class CResourceFile;
class CTextureFile;
class CRawDataFile;
class CCharaAnimFile;
class CItemConsumeDataBase;
class PixieInstance;
class ScriptContext;

class CStandInBootScene : public CSceneTask {
public:
    // Where each sprite format sits, as the scene draws it (logical screen).
    struct SpriteSlot {
        const char* file;
        i32 textureId;
    };
    static constexpr i32 kSpriteCount = 7;
    static const SpriteSlot kSprites[kSpriteCount];
    static constexpr f32 kSpriteSize = 64.f;
    static constexpr f32 kSpriteTop = 420.f;
    static f32 spriteLeft(i32 index) { return 48.f + f32(index) * 128.f; }

    CStandInBootScene();
    ~CStandInBootScene() override;
    void enter() override;
    void update() override;
    void draw() override;
    void drawSkipped() override;

    // True once everything is shown and playing.
    bool running() const;

    i32 state = 0;
    u64 frames = 0;

private:
    void createManagers();
    void requestResources();
    bool resourcesSettled();
    void reportNotLoaded();
    bool soundSettled();
    void startScript();
    void show();
    void dumpFrameIfAsked();
    void drawContent();

    CTextureFile* requestTexture(const char* file, i32 id);
    void requestPackedAnimation();

    RefPtr<CMemPack> charPack;
    std::vector<CResourceFile*> resources; // one reference each
    std::vector<CTextureFile*> textureFiles;
    std::vector<CTextureFile*> spriteFiles; // null where the request was refused
    CTextureFile* fontTexture = nullptr;
    CTextureFile* tegakiTexture = nullptr;
    CTextureFile* whiteTexture = nullptr;
    CRawDataFile* fontData = nullptr;
    CRawDataFile* tegakiData = nullptr;
    CCharaAnimFile* looseAnimation = nullptr;
    CCharaAnimFile* packedAnimation = nullptr;
    bool packedRequested = false;
    // A fixed-record table loaded as the game's item tables are; nothing reads it here.
    CItemConsumeDataBase* table = nullptr;
    std::thread preloadThread;
    bool preloadStarted = false;
    std::shared_ptr<ScriptContext> startupScript;
    u64 scriptFrames = 0;
    RefPtr<PixieInstance> animations[2];
    i32 seTimer = 0;
    std::string dumpPath;
    u64 dumpFrame = 600;
    bool dumped = false;
};
