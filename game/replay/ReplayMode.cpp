/*
 * Runs the game from a session file on fake input, a manual clock and manual audio, so that a run
 * can be repeated. installReplayMode reads the environment, builds the Replay object, swaps in the
 * fakes and sets the system hooks. From then on frameBegin applies the frame's input and waits for
 * loads, while frameEnd writes reports, returns to the title, advances audio and clock and asks
 * the game to quit. The hooks share g_replay, which has to exist before they are set.
 */
#include "replay/ReplayMode.h"

#include "Core/Input/CursorClientPos.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "flow/Boot/CFrameDump.h"
#include "flow/Title/CTitleTask.h"
#include "framework/GameData/CGameData.h"
#include "framework/App/CGameApp.h"
#include "framework/App/SystemHooks.h"
#include "framework/Display/DisplaySettings.h"
#include "Host/dinput/FakeInput.h"
#include "Host/dsound/ManualAudio.h"
#include "Host/host/AtomicFile.h"
#include "Host/host/Clock.h"
#include "replay/LoadsInStep.h"
#include "replay/ReplayReport.h"
#include "replay/ReplaySession.h"
#include "world/Map/CMapHolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

constexpr u32 kReplaySeed = 20061;
// One frame of 44,100 Hz output at 60 frames per second.
constexpr size_t kSamplesPerFrame = 735;
constexpr const char* kOutputFolder = "replay";

// pad is the index plugPad returned, or -1 when the session uses no pad. frame counts from 0 and
// is the key for the session's per-frame lookups.
struct Replay {
    ReplaySession session;
    host::test::ManualClock clock;
    host::test::ManualAudio audio;
    std::shared_ptr<host::test::FakeInput> input = std::make_shared<host::test::FakeInput>();
    int pad = -1;
    u32 frame = 0;
};

// Lives as long as the process: threads read the clock until the very end.
Replay* g_replay = nullptr;

void holdInput(const ReplayHeld& held)
{
    host::test::FakeInput& in = *g_replay->input;
    // The fake input lives across frames, so its keys are cleared first; otherwise a released key
    // would stay down.
    for (dinput::BYTE& k : in.keys)
        k = 0;
    for (u8 key : held.keys)
        in.pressKey(key);

    dinput::DIMOUSESTATE2 mouse{};
    mouse.lX = held.mouseDx;
    mouse.lY = held.mouseDy;
    // One bit per button, lowest first, becomes DirectInput's high-bit byte: mouseButtons 5
    // presses buttons 0 and 2.
    for (int b = 0; b < 8; ++b)
        mouse.rgbButtons[b] = (held.mouseButtons >> b & 1) ? 0x80 : 0;
    in.mouseNext = mouse;

    if (g_replay->pad >= 0) {
        host::test::FakePadState pad;
        for (size_t a = 0; a < 6; ++a)
            pad.axes[a] = held.axes[a];
        pad.pov = held.pov;
        for (u8 b : held.buttons)
            pad.buttons[b] = 0x80;
        in.setPad(g_replay->pad, pad);
    }

    if (held.cursor)
        host::test::setCursorClientPos((*held.cursor)[0], (*held.cursor)[1]);
    else
        host::test::clearCursorClientPos();
}

void writeReport(u32 frame)
{
    char base[64];
    // Frame 42 gives the base replay/frame_000042, shared by the text and the picture.
    std::snprintf(base, sizeof base, "%s/frame_%06u", kOutputFolder, frame);
    const std::string text = replayreport::describe(
        frame, g_replay->session.reportedFlags(), g_replay->session.reportedItems());
    std::ofstream out(std::string(base) + ".txt", std::ios::binary);
    out << text;
    if (!out)
        JN_LOG(2, std::string("replay: cannot write ") + base + ".txt");
    CFrameDump::writeBackBuffer(std::string(base) + ".ppm");
    JN_LOG(1, "replay: frame " + std::to_string(frame) + " written");
}

// Back at the title as the game's own way there goes (the map given up over
// the title's first frames), with no save left: the title's Start then begins
// a new game, and one session can play the game again and again.
void backToTitle()
{
    // The error code overload keeps a failed removal from throwing, and a save that does not exist
    // is no error.
    std::error_code ec;
    std::filesystem::remove(CGameData::kSavePath, ec);
    if (!g_gameApp)
        return;
    // A task already waiting to be next is dropped in favour of the title; deleting null does
    // nothing.
    delete g_gameApp->next;
    g_gameApp->next = new CTitleTask();
    if (g_mapHolder)
        g_mapHolder->beginReload();
    JN_LOG(1, "replay: back to the title at frame " + std::to_string(g_replay->frame));
}

void frameBegin()
{
    holdInput(g_replay->session.heldAt(g_replay->frame));
    // The checker is held after the wait, since holding it first would stop the queued reads the
    // wait is for. If the wait gives up, that is logged and the frame still runs.
    if (!loadsinstep::waitUntilSettled())
        JN_LOG(2, "replay: loads still pending at frame " + std::to_string(g_replay->frame));
    loadsinstep::holdChecker();
}

void frameEnd()
{
    Replay& r = *g_replay;
    loadsinstep::releaseChecker();
    // The report and picture come before the return to the title and before the clock moves, so
    // they show the frame as it was played.
    if (r.session.marked(r.frame))
        writeReport(r.frame);
    if (r.session.backToTitle(r.frame))
        backToTitle();
    r.audio.advance(kSamplesPerFrame);
    r.clock.advanceMs(CGameApp::kFrameBudgetMs);
    // The comparison is >= so that the request to quit is repeated if more frames run after the
    // quit frame.
    if (r.frame >= r.session.quitFrame())
        getDisplaySettings().quit.store(1);
    ++r.frame;
}

u32 startSeed() { return kReplaySeed; }

[[noreturn]] void refuse(const std::string& why)
{
    std::fprintf(stderr, "replay: %s\n", why.c_str());
    std::exit(2);
}

} // namespace

bool installReplayMode()
{
    const char* path = std::getenv("VW_REPLAY");
    if (!path || !*path)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        refuse(std::string("cannot read the session ") + path);
    std::stringstream text;
    text << in.rdbuf();
    ReplaySession session;
    std::string error;
    if (!session.parse(text.str(), error))
        refuse(std::string(path) + ": " + error);
    host::test::AtomicWriteKillPoint kill = host::test::AtomicWriteKillPoint::None;
    // Unset or empty leaves the kill point at None; an unknown name ends the process instead of
    // being ignored.
    if (const char* at = std::getenv("VW_REPLAY_KILL_SAVE"); at && *at && !host::test::atomicWriteKillPointNamed(at, kill))
        refuse(std::string("no such kill point: ") + at);
    std::error_code ec;
    std::filesystem::create_directories(kOutputFolder, ec);
    if (ec)
        refuse(std::string("cannot make the folder ") + kOutputFolder + ": " + ec.message());

    // The checks that can refuse the run have passed by now, so no fake is installed for a session
    // that is turned down.
    g_replay = new Replay();
    g_replay->session = std::move(session);
    host::test::setClock(&g_replay->clock);
    dinput::setInputBackend(g_replay->input);
    if (g_replay->session.usesPad())
        g_replay->pad = g_replay->input->plugPad("Replay Pad");

    // The kill point is tied to the save's bare file name, without its folder.
    if (kill != host::test::AtomicWriteKillPoint::None)
        host::test::killAtAtomicWritePoint(kill, std::filesystem::path(CGameData::kSavePath).filename().string());

    SystemHooks& h = g_systemHooks;
    h.frameBegin = &frameBegin;
    h.frameEnd = &frameEnd;
    h.startSeed = &startSeed;
    // The clock moves only at the end of a frame, so a wait for the next
    // tick would never end; no frame ever runs early here.
    h.waitVBlank = nullptr;
    return true;
}
