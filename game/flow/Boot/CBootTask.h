#pragma once
// The first scene: creates the game's managers in their fixed order, adds
// the resource and script steps, shows the two logos with fades, runs the
// first-run notice when there is no save file, loads the common resources,
// runs the start-up script to its end and hands over to the title scene. It
// also starts, once, the thread that registers the sound pack's effects
// under their ids.
//
// Every wait gives up on what can never load: a failed resource, pack,
// string list or table counts as settled, is logged once by name, and the
// boot goes on without it. Without the sound pack or its table no preload
// thread starts and the preload counts as finished.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "flow/Boot/CFrameDump.h"
#include "framework/Scene/CSceneTask.h"

#include <memory>
#include <thread>

class CCharaAnimFile;
class CMemPack;
class CRawDataFile;
class CResourceFile;
class CTextureFile;
class PixieInstance;
class ScriptContext;

class CBootTask : public CSceneTask {
public:
    static constexpr i32 kCommonTextures = 26;
    static constexpr i32 kLastState = 21;

    struct PromptRect {
        i32 left, top, right, bottom;
    };

    CBootTask();
    // Asks the preload thread to stop and waits for it.
    ~CBootTask() override;

    void enter() override;
    void update() override;
    void draw() override;
    void drawSkipped() override;

    // One step of the common-resource loader; true once every step is done.
    bool loadCommonResources();
    // One step of the first-run notice; true on the step that ends it.
    bool runFirstRunNotice();
    void initPromptRects();

    i32 state = 0;
    i32 resourceStep = 0;
    CResourceFile* commonTextures[kCommonTextures] = {};
    i32 noticeState = 0;
    i32 noticeAlpha = 0;
    i32 noticeFadeFrames = 0;
    i32 noticeFadeLength = 0;
    u8 firstRun = 0;
    std::shared_ptr<ScriptContext> startupScript;
    CTextureFile* fontTexture = nullptr;
    CTextureFile* tegakiTexture = nullptr;
    CRawDataFile* fontData = nullptr;
    CRawDataFile* tegakiData = nullptr;
    RefPtr<CMemPack> charPack;
    i32 logoFadePhase = 0;
    i32 logoFadeAlpha = 0;
    i32 logoHoldFrames = 0;
    i32 noticeTimer = 0;
    i32 noticeCursor = 0;
    CTextureFile* logoTexture1 = nullptr;
    CTextureFile* logoTexture2 = nullptr;
    CCharaAnimFile* loadingAnimFile = nullptr;
    CCharaAnimFile* noticeAnimFile = nullptr;
    RefPtr<PixieInstance> loadingAnim;
    RefPtr<PixieInstance> noticeAnim;
    i32 saveExists = 0;
    u8 loadingAnimPending = 1;
    std::thread bgmThread;
    PromptRect promptRects[4] = {};

private:
    void createManagers();
    void makeLoadingDisplay();
    // Starts the preload thread once the sound pack and table are in; true
    // once the preload has finished (or can never run).
    bool preloadSounds();
    void startStartupScript();
    void stepLogoHold(i32 next);

    // The notice's helpers.
    bool noticeWait() const;
    void showNoticePage(i32 japanese, i32 english);
    void runPrompt(bool first);
    void takeChoice(bool first, i32 choice);
    void fadeNotice();
    i32 seconds(i32 count) const;

    void drawLogo(const CTextureFile* logo);

    CFrameDump m_frameDump;
    // Frames updated, for the trace line at deletion.
    u64 m_frames = 0;
};
