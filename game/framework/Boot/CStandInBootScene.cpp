/*
 * Boots the game in small steps: each update() carries out the current state and may move to the
 * next. The managers are made first, files are requested, the scene waits for them and then for
 * sound, a start-up script runs, and finally text, animations and music are put up. The waits
 * accept a failed file as well as a loaded one, so missing data leads to warnings instead of a
 * halt. The managers outlive the scene and are deleted through hooks set here, while the scene
 * gives up its own file references when destroyed.
 */
#include "framework/Boot/CStandInBootScene.h"

#include "Core/File/FileMgr.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Pack/CMemPack.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/App/CGameApp.h"
#include "framework/App/SystemHooks.h"
#include "framework/Boot/StandInTasks.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/Language.h"
#include "framework/Data/StringLists.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/GraResTable/GameShaders.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ResourceFiles/CRawDataFile.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/ScriptMgr/CScriptResource.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Sound/SoundPreload.h"
#include "framework/Text/CMessageWindowMgr.h"

#include <cstdlib>
#include <cstring>

namespace {

// The order carries meaning: update() takes any state above kCreate as proof that the managers
// were made.
enum Step : i32 {
    kCreate = 0,
    kRequest = 1,
    kWaitResources = 2,
    kWaitSound = 3,
    kStartScript = 4,
    kRunScript = 5,
    kShow = 6,
    kRunning = 7,
};

constexpr const char* kDataFolder = "gamedata/";
constexpr const char* kMusicFile = "gamedata/bgm_sample.ogg";
constexpr i32 kSoundEffectId = 1;
constexpr i32 kSoundEffectPeriod = 120;
constexpr f32 kTextLeft = 40.f;
// Both languages use the same text id; textIn picks the language, not the number.
constexpr u32 kEnglishText = 100;
constexpr u32 kJapaneseText = 100;

const char* stateName(const CResourceFile* r)
{
    return r && r->loaded ? "loaded" : (r && r->failed() ? "failed" : "pending");
}

// Null counts as settled because a refused request leaves a null pointer, and waiting for it would
// never end.
bool settled(const CResourceFile* r) { return !r || r->loaded || r->failed(); }

// The text of `id` in one language, whichever language the game is in.
const char* textIn(u8 language, u32 id)
{
    // The global language is changed only around the lookup and put back before returning, so the
    // rest of the game keeps its own.
    const u8 current = g_language;
    g_language = language;
    const char* text = getString(id);
    g_language = current;
    return text;
}

void warn(const std::string& what) { JN_LOG(2, "stand-in boot: " + what); }

} // namespace

// The second value is the texture id handed to CTextureFile. Row order matters, since spriteFiles
// is filled in the same order.
const CStandInBootScene::SpriteSlot CStandInBootScene::kSprites[kSpriteCount] = {
    {"sample_tga32.tga", 9910},
    {"sample_grey.tga", 9911},
    {"sample_mapped.tga", 9912},
    {"sample_dds32.dds", 9913},
    {"sample_dxt1.dds", 9914},
    {"sample_imq.imq", 9915},
    {"sample_plumtex.tex", 9916},
};

// An unset variable leaves the member at its default. A frame value is read as decimal, so "120"
// gives 120, and text without leading digits gives 0.
CStandInBootScene::CStandInBootScene()
{
    if (const char* path = std::getenv("VW_STANDIN_FRAME_DUMP"))
        dumpPath = path;
    if (const char* frame = std::getenv("VW_STANDIN_DUMP_FRAME"))
        dumpFrame = std::strtoull(frame, nullptr, 10);
}

CStandInBootScene::~CStandInBootScene()
{
    // 2 is the finished value that soundSettled waits for. The join is required: destroying a
    // std::thread that is still joinable ends the process, and the thread works on the sound
    // manager, which must not be deleted under it.
    g_bgmPreloadState.store(2);
    if (preloadThread.joinable())
        preloadThread.join();
    // The animation instances go before the files they were created from lose this scene's
    // reference.
    for (RefPtr<PixieInstance>& a : animations)
        a.reset();
    startupScript.reset();
    charPack = nullptr;
    // The resource manager deletes each file three frames after this last reference.
    for (CResourceFile* r : resources)
        --r->refs;
    JN_LOG(1, "stand-in boot scene ran " + std::to_string(frames) + " frames");
}

bool CStandInBootScene::running() const { return state == kRunning; }

void CStandInBootScene::enter() { JN_LOG(1, "stand-in boot scene entered"); }

void CStandInBootScene::createManagers()
{
    g_scriptHost = new CScriptHost();
    g_gameData = new CGameData();
    g_screenView = new CScreenView();
    g_graResTable = new CGraResTable();
    registerGameShaders();
    registerVertexLayouts();
    g_gameSoundMgr = new CGameSoundMgr();
    SettingsData& settings = getSettingsData();
    // The manager gets the addresses of the two settings, so the settings object has to outlive
    // it. The levels are also set once directly from the same values.
    g_gameSoundMgr->bindVolumeSteps(&settings.BgmVolume, &settings.SeVolume);
    g_gameSoundMgr->setBgmLevel(settings.BgmVolume);
    g_gameSoundMgr->setSeLevel(settings.SeVolume);
    g_scriptMgr = new CScriptMgr();
    g_scriptHost->addFunction(g_scriptHost->functionList(), ScriptFunctionEntry{});

    // The game's main deletes them at shut-down in its fixed order.
    SystemHooks& h = g_systemHooks;
    // Hook entries are plain function pointers, so these lambdas cannot capture the scene and
    // reach the managers through globals. Each clears its global after deleting, which makes a
    // second call harmless.
    h.deleteScriptMgr = [] {
        delete g_scriptMgr;
        g_scriptMgr = nullptr;
    };
    h.deleteGameSoundMgr = [] {
        delete g_gameSoundMgr;
        g_gameSoundMgr = nullptr;
    };
    h.deleteGraResTable = [] {
        delete g_graResTable;
        g_graResTable = nullptr;
    };
    h.deleteScriptHost = [] {
        delete g_scriptHost;
        g_scriptHost = nullptr;
    };
    h.deleteScreenView = [] {
        delete g_screenView;
        g_screenView = nullptr;
    };

    if (g_gameApp) {
        g_gameApp->addPreTask(new CStandInResourceTask());
        g_gameApp->addPostTask(new CStandInScriptTask());
        g_gameApp->addPostTask(new CAppTask());
    }
}

// Returns null when the resource manager is absent or refuses the file; the object is then still
// ours and is deleted here. An accepted file goes into resources, the list that the waiting, the
// reporting and the final release of references all work from.
CTextureFile* CStandInBootScene::requestTexture(const char* file, i32 id)
{
    auto* t = new CTextureFile(id);
    if (!g_resourceMgr || !g_resourceMgr->request(file, t)) {
        delete t;
        return nullptr;
    }
    resources.push_back(t);
    textureFiles.push_back(t);
    return t;
}

void CStandInBootScene::requestResources()
{
    if (!g_resourceMgr)
        return;
    // The packs: sound effects in slot 0 (with the sound table), animations in slot 1.
    g_gameSoundMgr->loadSePack((std::string(kDataFolder) + "SePack.arc").c_str());
    // Without a file manager charPack stays null, and the later steps treat that as a pack that
    // will not come.
    if (g_fileMgr) {
        g_fileMgr->openPack(charPack, (std::string(kDataFolder) + "char_lzs.arc").c_str(), 1, 1, 0);
        g_fileMgr->setPack(charPack.get(), CCharaAnimFile::kAnimationPackSlot);
    }
    g_scriptMgr->requestScriptFile();
    loadStringLists();

    // Does for any other file type what requestTexture does for textures, and returns the caller's
    // own pointer type so that members can be assigned without a cast.
    auto request = [this](const char* name, auto* r) {
        if (!g_resourceMgr->request(name, r)) {
            delete r;
            return static_cast<decltype(r)>(nullptr);
        }
        resources.push_back(r);
        return r;
    };
    whiteTexture = requestTexture("white.tga", 0);
    requestTexture("black.tga", 3);
    fontTexture = requestTexture("font.tga", 1);
    tegakiTexture = requestTexture("tegaki.tga", 2);
    fontData = request("font.plf", new CRawDataFile());
    tegakiData = request("tegaki.plf", new CRawDataFile());
    // A refused file still adds a null entry, which keeps each index equal to its row in kSprites.
    for (const SpriteSlot& s : kSprites)
        spriteFiles.push_back(requestTexture(s.file, s.textureId));
    table = request("ItemConsumeDataBase.dat", new CItemConsumeDataBase());
    // Each animation file takes a fresh texture id from the shared counter. The false marks a
    // loose file; the packed animation passes true.
    looseAnimation = request("ch6060.pxd", new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false));
    // The menu screens only look their animation files up: the boot keeps them loaded.
    for (const char* menuFile : {"ch6120.pxd", "ch6010.pxd"})
        request(menuFile, new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false));
    // The animation from the pack is asked for once the pack is in (resourcesSettled).
}

void CStandInBootScene::requestPackedAnimation()
{
    // Set before the checks, so the attempt is made only once even when the pack is missing.
    // Otherwise resourcesSettled would come back here every frame and the boot would never go on.
    packedRequested = true;
    if (!g_resourceMgr || !charPack || !charPack->isReady())
        return;
    auto* r = new CCharaAnimFile(i32(g_graResTable->nextTextureId++), true);
    if (!g_resourceMgr->request("1.lzs", r)) {
        delete r;
        return;
    }
    resources.push_back(r);
    packedAnimation = r;
}

// Called once a frame until it returns true. While the pack is still opening it returns false;
// once the pack is ready, failed or absent, it requests the packed animation and returns false
// once more, so the new file is checked from the next frame on.
bool CStandInBootScene::resourcesSettled()
{
    // An entry of a pack can only be found once the pack's directory is read.
    if (!packedRequested) {
        if (charPack && !charPack->isReady() && !charPack->failed())
            return false;
        requestPackedAnimation();
        return false;
    }
    for (CResourceFile* r : resources)
        if (!settled(r))
            return false;
    if (!settled(g_scriptMgr->scriptResource))
        return false;
    for (CItemConsumeDataBase* list : g_stringLists)
        if (!settled(list))
            return false;
    return true;
}

// Runs once, after everything has settled, so whatever is not loaded by now will not arrive during
// the boot.
void CStandInBootScene::reportNotLoaded()
{
    for (CResourceFile* r : resources)
        if (!r->loaded)
            warn(std::string(r->name) + " not loaded (" + stateName(r) + ")");
    // A file can arrive whole and still give no texture, so this case gets its own message.
    for (CTextureFile* t : textureFiles)
        if (t->loaded && !t->texture)
            warn(std::string(t->name) + " loaded, but no texture could be made of it");
    if (!g_scriptMgr->scriptResource || !g_scriptMgr->scriptResource->loaded)
        warn("script.lub not loaded");
    for (u32 i = 0; i < kStringListCount; ++i)
        if (!g_stringLists[i] || !g_stringLists[i]->loaded)
            warn(std::string(kStringListFileNames[i]) + " not loaded");
    if (!charPack || !charPack->isReady())
        warn("char_lzs.arc could not be read");
}

// The shared preload state is 0 before any preload, 1 while one runs and 2 when it is done. This
// starts the preload as soon as the sound manager is ready, then reports true when the state
// reaches 2.
bool CStandInBootScene::soundSettled()
{
    CGameSoundMgr* s = g_gameSoundMgr;
    if (!preloadStarted) {
        if (s->isReady()) {
            if (g_bgmPreloadState.load() != 0)
                return g_bgmPreloadState.load() == 2; // a preload ran before this scene
            // The state becomes 1 before the thread exists; set afterwards, it could overwrite
            // what the thread itself had already stored.
            g_bgmPreloadState.store(1);
            preloadStarted = true;
            preloadThread = std::thread([s] { runSoundPreload(s); });
            return false;
        }
        // Reached only while the manager is not ready. A missing or failed pack or table will
        // never make it ready, so the boot goes on without sound effects; if neither failed,
        // loading is still under way.
        const bool packFailed = !s->sePack || s->sePack->failed();
        const bool tableFailed = !s->soundTable || s->soundTable->failed();
        if (packFailed || tableFailed) {
            warn(packFailed ? "SePack.arc could not be read: no sound effects"
                            : "SoundDataBase.dat not loaded: no sound effects");
            return true;
        }
        return false;
    }
    return g_bgmPreloadState.load() == 2;
}

// On failure startupScript stays null, and update() then skips kRunScript and goes straight to
// kShow.
void CStandInBootScene::startScript()
{
    CScriptResource* bundle = g_scriptMgr->scriptResource;
    if (!bundle || !bundle->loaded || !g_scriptHost->installBundle(bundle->data, bundle->size)) {
        warn("no start-up script to run");
        return;
    }
    startupScript = g_scriptHost->createContext();
    startupScript->start("startup", "game_startup");
}

void CStandInBootScene::show()
{
    CMessageWindowMgr* windows = g_graResTable->messageWindowMgr;
    if (windows) {
        // A font slot is set only when both its glyph file and its texture are there. A slot left
        // empty is caught below, where its line is skipped with a warning.
        if (fontData && fontData->loaded && fontTexture && fontTexture->texture)
            windows->setFont(0, fontData, fontTexture->texture.get());
        if (tegakiData && tegakiData->loaded && tegakiTexture && tegakiTexture->texture)
            windows->setFont(1, tegakiData, tegakiTexture->texture.get());
        // English in the plain font, Japanese in the handwritten one.
        struct Line {
            u8 language;
            u32 id;
            i32 slot;
            f32 y;
        };
        for (const Line& l : {Line{0, kEnglishText, 0, 40.f}, Line{1, kJapaneseText, 1, 100.f}}) {
            const char* text = textIn(l.language, l.id);
            if (!text || !windows->fonts[l.slot]) {
                warn("no text " + std::to_string(l.id) + " to show");
                continue;
            }
            windows->createTextWindowWithText(l.slot, 0.f, 1.f, 1.f, 0, 0, 0, text, kTextLeft, l.y);
        }
    }

    struct Placement {
        CCharaAnimFile* file;
        const char* object;
        f32 x, y;
    };
    // The position in this array is also the index into animations, so the two must keep the same
    // length.
    const Placement placements[2] = {{looseAnimation, "6060", 300.f, 272.f}, {packedAnimation, "1", 660.f, 272.f}};
    for (i32 i = 0; i < 2; ++i) {
        const Placement& p = placements[i];
        if (!g_pixieMgr || !p.file || !p.file->loaded) {
            warn(std::string("animation ") + p.object + " not shown");
            continue;
        }
        g_pixieMgr->createInstance(&animations[i], p.file->id, makeNameKey(p.object));
        // createInstance can leave the pointer empty, for example when the file holds no such
        // object, so it is tested before use.
        if (PixieInstance* a = animations[i].get()) {
            a->setAnimation(100, false);
            a->x = p.x;
            a->y = p.y;
            a->depth = 0.5f;
            // Sets the lowest control bit and leaves the others as they were.
            a->control |= 1;
            a->drawContext = drawContext;
        }
    }

    g_gameSoundMgr->readyMusic(kMusicFile);
    if (!g_gameSoundMgr->musicRes)
        warn(std::string(kMusicFile) + " could not be played");
    g_gameSoundMgr->playMusic(255, -1);
    if (!g_gameSoundMgr->preloadedSound(kSoundEffectId))
        warn("sound effect " + std::to_string(kSoundEffectId) + " not loaded");
}

// At most one step runs per call, and a new state takes effect on the next frame. The animation,
// fade and message updates after the switch run in every state once their managers exist.
void CStandInBootScene::update()
{
    ++frames;
    switch (state) {
    case kCreate:
        createManagers();
        state = kRequest;
        break;
    case kRequest:
        requestResources();
        state = kWaitResources;
        break;
    case kWaitResources:
        if (resourcesSettled()) {
            reportNotLoaded();
            state = kWaitSound;
        }
        break;
    case kWaitSound:
        if (soundSettled())
            state = kStartScript;
        break;
    case kStartScript:
        startScript();
        // The pointer tells whether startScript succeeded.
        state = startupScript ? kRunScript : kShow;
        break;
    case kRunScript:
        // Counted before the resume, so a script that finishes on its third resume is logged as 3
        // frames.
        ++scriptFrames;
        g_scriptHost->resume(startupScript);
        if (startupScript->state() == ScriptContext::kFinished) {
            JN_LOG(1, "start-up script finished after " + std::to_string(scriptFrames) + " frames");
            startupScript.reset();
            state = kShow;
        }
        break;
    case kShow:
        show();
        state = kRunning;
        JN_LOG(1, "stand-in boot scene showing");
        break;
    default:
        // The test reads the timer before lowering it. After a play sets it to 120, the next 120
        // frames read 120 down to 1 and the one after reads 0, so the sound repeats every 121
        // frames.
        if (seTimer-- <= 0) {
            g_gameSoundMgr->playSe(kSoundEffectId, 255);
            seTimer = kSoundEffectPeriod;
        }
        break;
    }
    // Placed after the switch, so animations created by show() are already updated in that same
    // frame.
    if (g_pixieMgr)
        g_pixieMgr->runUpdate();
    if (g_screenView)
        g_screenView->stepFade();
    // createManagers has raised the state by the time this is reached on the first frame, so
    // message windows are updated from that frame on.
    if (state > kCreate && g_graResTable && g_graResTable->messageWindowMgr)
        g_graResTable->messageWindowMgr->update();
}
