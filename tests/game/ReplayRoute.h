#pragma once
// The route of a whole play session as one table of what the player does
// from which frame, and the frames where the test looks, with the place each
// of them should show. The same table becomes a session of keys or a session
// of pad buttons, stick and mouse clicks (ReplayScheme), so both reach the
// same places. New content appends its steps and marks at the end.

#include "game/ReplayScript.h"

#include <string>
#include <vector>

namespace vwtest {

// The default bindings' actions a route uses: Cancel is X, Pause Esc, Menu V
// (also the ring of items), Apply C (also the throw), Light B.
enum class Press { Decide, Up, Down, Left, Right, Dash, Cancel, Pause, Menu, Apply, Light };

struct RouteStep {
    unsigned frame;
    Press press;
    // Frames held; nothing is held from the end until the next step.
    unsigned frames = 3;
    // Where a mouse clicks instead, on the logical screen (the pad and mouse
    // session clicks decides that have a point; negative: the pad's button).
    int clickX = -1, clickY = -1;
    // What is held along with the press: a second direction, the dash.
    std::vector<Press> along = {};
};

enum class CutScene { Any, Running, Over };

// What a marked frame should show: the scene ("boot", "title", "game"), a
// part of the area file's name, whether a cut-scene runs.
struct RouteMark {
    unsigned frame;
    std::string scene;
    std::string area;
    CutScene cutScene = CutScene::Any;
    // What the mark catches, by which the checks of that step find it.
    std::string moment = {};
    // The game has ended by then, through its own menus: no report.
    bool ended = false;
};

struct Route {
    std::vector<RouteStep> steps;
    std::vector<RouteMark> marks;
    unsigned quit = 0;
    // The route's own "report" lines, after the session's common ones.
    std::vector<std::string> reports = {};
};

// The report's "demo" line while a cut-scene runs.
inline constexpr const char* kDemoRunning = "2";

// A new game: the boot without a save file, so with the first-run notice;
// the title's press and Start; the opening cut-scene (its text window, its
// question, the walk east, the camera's pan to the shrine, whose darkness
// fades in, and back); then play in the town: down and east into the
// wanderer's way (its round turns west at (1400, 900) on frame 1480, it
// notices the player in its sight, chases with the heartbeat rising and
// kills at its touch), the restart on the cut-scene's spot (896, 512), west
// to the stone by the pond (450, 420), picked up facing it, readied on the
// ring and thrown east, on to the statue (700, 200), its Record, and quit
// through the pause menu. Walks are dashes, 3 pixels a frame, along one axis
// at a time from spots every run reaches alike, so keys and the stick put
// the player on the same pixel (a held stick reads full at once, there is
// no ramp to drift over the walk).
inline Route newGameRoute()
{
    Route r;
    // The notice's three pages, its two prompts (first choice each, clicked
    // on its box) and the page before the logos.
    r.steps = {{60, Press::Decide, 3, 480, 272}, {80, Press::Decide, 3, 480, 272}, {100, Press::Decide, 3, 480, 272},
        {120, Press::Decide, 3, 385, 302}, {140, Press::Decide, 3, 480, 272}, {160, Press::Decide, 3, 385, 367},
        {180, Press::Decide, 3, 480, 272},
        // Both logos cut short.
        {230, Press::Decide, 3, 480, 272}, {290, Press::Decide, 3, 480, 272},
        // The title: the press, then Start (a new game: there is no save).
        {420, Press::Decide}, {450, Press::Decide},
        // The cut-scene's question: decide takes the first answer; the
        // mouse clicks the last, whose right edge is the question's place.
        // The click decides eight frames later, so the wanderer walks its
        // round eight frames behind in that session.
        {780, Press::Decide, 3, 470, 310},
        // From the restart spot down to (896, 896), then east along y 896
        // into the wanderer's way, until it has caught the player (frame
        // 1555, some 1265 pixels east).
        {.frame = 1300, .press = Press::Down, .frames = 128, .along = {Press::Dash}},
        {.frame = 1430, .press = Press::Right, .frames = 126, .along = {Press::Dash}},
        // From the restart (once the death display has played its 60 frames
        // after the touch) west to (452, 512), up to (452, 482)
        // facing the stone; Action picks it up.
        {.frame = 1660, .press = Press::Left, .frames = 148, .along = {Press::Dash}},
        {.frame = 1810, .press = Press::Up, .frames = 10, .along = {Press::Dash}},
        {1830, Press::Decide},
        // A step east (to 455) to face that way; the ring opens with the
        // stone ready, the stone is chosen, and thrown: it lands at (615,
        // 482) on frame 1898 and lies until frame 2078.
        {.frame = 1836, .press = Press::Right, .frames = 1, .along = {Press::Dash}}, {1840, Press::Menu},
        {1855, Press::Menu}, {1870, Press::Apply},
        // East to (710, 482), up to (710, 257) before the statue, facing it.
        {.frame = 1890, .press = Press::Right, .frames = 85, .along = {Press::Dash}},
        {.frame = 1977, .press = Press::Up, .frames = 75, .along = {Press::Dash}},
        // Action: the statue asks; Record (its first answer) saves, and its
        // notice says so until frame 2240.
        {2085, Press::Decide}, {2100, Press::Decide},
        // The pause menu, its quit (the light switch's key and button), Yes
        // and decide: the game ends.
        {2245, Press::Pause}, {2265, Press::Light}, {2275, Press::Left}, {2285, Press::Decide}};
    r.marks = {{5, "boot", ""}, {100, "boot", ""}, {250, "boot", ""}, {400, "title", ""},
        // The scene's first frame, black before the cut-scene fades in.
        {451, "game", "town", CutScene::Running},
        // The text window, then the question under it.
        {650, "game", "town", CutScene::Running}, {760, "game", "town", CutScene::Running},
        // Walking east, the camera on its way to the shrine, there before
        // and after its darkness came, and on its way back.
        {830, "game", "town", CutScene::Running}, {1000, "game", "town", CutScene::Running},
        {1060, "game", "town", CutScene::Running, "at the shrine"},
        {1140, "game", "town", CutScene::Running, "the shrine dark"}, {1200, "game", "town", CutScene::Running},
        // The cut-scene is over; the camera follows the player.
        {1320, "game", "town", CutScene::Over},
        // On the way, the wanderer still on its round; noticed and chased;
        // caught; back on the restart spot.
        {1470, "game", "town", CutScene::Over, "toward the wanderer"},
        {1505, "game", "town", CutScene::Over, "noticed"}, {1540, "game", "town", CutScene::Over, "chased"},
        {1565, "game", "town", CutScene::Over, "caught"}, {1650, "game", "town", CutScene::Over, "restarted"},
        // The stone: faced, picked up, readied, in flight, landed, still
        // lying, gone.
        {1825, "game", "town", CutScene::Over, "facing the stone"},
        {1835, "game", "town", CutScene::Over, "picked up"}, {1865, "game", "town", CutScene::Over, "readied"},
        {1875, "game", "town", CutScene::Over, "thrown"}, {1905, "game", "town", CutScene::Over, "landed"},
        {2060, "game", "town", CutScene::Over, "lying"}, {2082, "game", "town", CutScene::Over, "gone"},
        // The statue's question, then its notice after the save.
        {2090, "game", "town", CutScene::Over, "the statue asks"},
        {2160, "game", "town", CutScene::Over, "recorded"},
        // The pause menu, its question whether to quit, Yes chosen; ended.
        {2255, "game", "town", CutScene::Over, "paused"}, {2270, "game", "town", CutScene::Over, "asked to quit"},
        {2280, "game", "town", CutScene::Over, "yes to quit"}, {2300, "", "", CutScene::Any, "ended", true}};
    // Only reached if the menus did not end the game.
    r.quit = 2360;
    return r;
}

// A continue of the save made at the town's statue (standing before it,
// south of it): the boot on the save file (no notice), the press and Start;
// south and west into the region of the town's cut-scene 9000, which holds
// the player where they stepped in while its line shows; south and west
// into the town's exit to the old town; south along its lane into a second
// minimap cell; the pause menu's top page with the minimap, its menu page,
// the item list, the diary and the options, each opened and left; north and
// west into the way back to the town. Every walk dashes. The cut-scene's
// region lines the player up across (they stop at its east edge), the town's
// fence lines them up at the exit, and the old town's arrival puts them on
// one spot, so a start up to 16 pixels off the statue's spot takes the same
// route and every frame from the old town on is the same. Its marks:
inline constexpr unsigned kContinueInTown = 344, kContinueInCutScene = 500, kContinueStillHeld = 520,
                          kContinueCutSceneOver = 590, kContinueAtTheExit = 785, kContinueInOldTown = 896,
                          kContinuePauseTop = 955, kContinuePausePage = 975, kContinueItems = 1000,
                          kContinueDiary = 1058, kContinueOptions = 1105, kContinuePlaysAgain = 1160,
                          kContinueBackInTown = 1305;

inline Route continueRoute()
{
    Route r;
    // Both logos cut short, the press and Start (which continues).
    r.steps = {{60, Press::Decide, 3, 480, 272}, {130, Press::Decide, 3, 480, 272}, {300, Press::Decide},
        {330, Press::Decide},
        // South to the cut-scene's height, west into its region (let go
        // while it runs), south to the exit's height once it is over, west
        // into the exit.
        {345, Press::Down, 43, -1, -1, {Press::Dash}}, {392, Press::Left, 130, -1, -1, {Press::Dash}},
        {578, Press::Down, 43, -1, -1, {Press::Dash}}, {625, Press::Left, 180, -1, -1, {Press::Dash}},
        // The old town: south into the lane's second row of cells.
        {898, Press::Down, 44, -1, -1, {Press::Dash}},
        // The pause menu, its menu page; the item list and back; the diary
        // and back; the options and back; the page closed, the menu closed.
        {945, Press::Pause}, {965, Press::Menu}, {983, Press::Decide}, {1008, Press::Cancel}, {1028, Press::Down},
        {1038, Press::Decide}, {1063, Press::Cancel}, {1083, Press::Down}, {1093, Press::Decide},
        {1113, Press::Cancel}, {1133, Press::Cancel}, {1153, Press::Cancel},
        // North to the way's height and west into it.
        {1168, Press::Up, 44, -1, -1, {Press::Dash}}, {1215, Press::Left, 60, -1, -1, {Press::Dash}}};
    r.marks = {{5, "boot", ""}, {50, "boot", ""}, {250, "title", ""},
        {kContinueInTown, "game", "/town", CutScene::Over}, {kContinueInCutScene, "game", "/town", CutScene::Running},
        {kContinueStillHeld, "game", "/town", CutScene::Running},
        {kContinueCutSceneOver, "game", "/town", CutScene::Over}, {kContinueAtTheExit, "game", "/town", CutScene::Over},
        {kContinueInOldTown, "game", "oldtown", CutScene::Over}, {kContinuePauseTop, "game", "oldtown"},
        {kContinuePausePage, "game", "oldtown"},
        {kContinueItems, "game", "oldtown"}, {kContinueDiary, "game", "oldtown"},
        {kContinueOptions, "game", "oldtown"}, {kContinuePlaysAgain, "game", "oldtown", CutScene::Over},
        {kContinueBackInTown, "game", "/town", CutScene::Over}};
    r.quit = 1310;
    // The old town's diary flag, the minimap cells the lane's walk marks
    // (its first two rows' western cells) and one beside them it never does.
    r.reports = {"report flag 10500", "report flag 31256", "report flag 31320", "report flag 31257"};
    return r;
}

// How a route's presses reach the game.
enum class ReplayScheme { Keys, PadAndMouse };

namespace route_detail {

// The default keyboard layout: the arrows, Z to decide, E to dash.
inline std::string keyOf(Press p)
{
    switch (p) {
    case Press::Decide: return "key=44";
    case Press::Up: return "key=200";
    case Press::Down: return "key=208";
    case Press::Left: return "key=203";
    case Press::Right: return "key=205";
    case Press::Dash: return "key=18";
    case Press::Cancel: return "key=45";
    case Press::Pause: return "key=1";
    case Press::Menu: return "key=47";
    case Press::Apply: return "key=46";
    case Press::Light: return "key=48";
    }
    return "";
}

// The default pad: decide on button 0, dash on button 5, the left stick.
inline std::string padOf(Press p)
{
    switch (p) {
    case Press::Decide: return "button=0";
    case Press::Up: return "axis=1:-1000";
    case Press::Down: return "axis=1:1000";
    case Press::Left: return "axis=0:-1000";
    case Press::Right: return "axis=0:1000";
    case Press::Dash: return "button=5";
    case Press::Cancel: return "button=1";
    case Press::Pause: return "button=7";
    case Press::Menu: return "button=3";
    case Press::Apply: return "button=2";
    case Press::Light: return "button=6";
    }
    return "";
}

// The window's client area is 1280 x 720 for the 960 x 544 logical screen.
inline std::string clickAt(int x, int y)
{
    return "mouse=0:0:1 cursor=" + std::to_string(x * 4 / 3) + ":" + std::to_string(y * 4 / 3);
}

} // namespace route_detail

// The session of a route for a scheme; `reports` are the session's own
// "report" lines (flags and items).
inline ReplayScript sessionOf(const Route& route, ReplayScheme scheme, const std::vector<std::string>& reports)
{
    using namespace route_detail;
    ReplayScript s;
    for (const std::string& line : reports)
        s.line(line);
    for (const std::string& line : route.reports)
        s.line(line);
    if (scheme == ReplayScheme::PadAndMouse)
        s.line("pad");
    for (const RouteStep& step : route.steps) {
        const bool click = scheme == ReplayScheme::PadAndMouse && step.clickX >= 0;
        const std::string held = scheme == ReplayScheme::Keys ? keyOf(step.press)
            : click                                           ? clickAt(step.clickX, step.clickY)
                                                              : padOf(step.press);
        std::string along;
        for (Press p : step.along)
            along += " " + (scheme == ReplayScheme::Keys ? keyOf(p) : padOf(p));
        s.hold(step.frame, held + along);
        // The cursor stays where it clicked, so the release is no move.
        s.hold(step.frame + step.frames, click ? "cursor=" + held.substr(held.find("cursor=") + 7) : "");
    }
    for (const RouteMark& m : route.marks)
        s.mark(m.frame);
    s.quit(route.quit);
    return s;
}

} // namespace vwtest
