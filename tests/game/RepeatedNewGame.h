#pragma once
// The new game's route (ReplayRoute.h) played again and again in one
// process: the first run from the boot, up to the statue's save and its
// notice; then the session goes back to the title (its save removed) and the
// next run takes the route's steps from the title's press on, shifted to the
// frame its title comes up, and so on; after the last run the game is
// closed from the title.

#include "game/ReplayRoute.h"

#include <vector>

namespace vwtest {

// The route's first frame of the title scene in the first run (after the
// first-run notice of a boot without a save file), its first step there
// (the press), and its last frame before the pause menu's steps. The
// further runs' steps keep their distance to the title's first frame; a
// first run whose title comes up earlier (a boot with a save file it
// cannot read shows no notice) only leaves the title waiting longer.
inline constexpr unsigned kRouteTitleUp = 397, kRouteTitlePress = 420, kRouteRunEnd = 2242;
// Frames from a session's title row to the title scene's first frame: the
// change is asked at the end of that frame and made at the end of the next.
inline constexpr unsigned kTitleRowToTitleUp = 2;
// Frames the title stands after the last run before the game is closed.
inline constexpr unsigned kLastTitleFrames = 60;

struct RepeatedNewGame {
    Route route;
    // Per run: the shift of its steps against the first run, and its last
    // frame (the session's title row).
    std::vector<unsigned> shifts, ends;
};

inline RepeatedNewGame repeatedNewGame(unsigned runs)
{
    const Route one = newGameRoute();
    RepeatedNewGame r;
    unsigned shift = 0;
    for (unsigned run = 0; run < runs; ++run) {
        for (const RouteStep& step : one.steps) {
            if (step.frame + step.frames > kRouteRunEnd || (run > 0 && step.frame < kRouteTitlePress))
                continue;
            RouteStep shifted = step;
            shifted.frame += shift;
            r.route.steps.push_back(shifted);
        }
        r.shifts.push_back(shift);
        r.ends.push_back(kRouteRunEnd + shift);
        shift = r.ends.back() + kTitleRowToTitleUp - kRouteTitleUp;
    }
    r.route.quit = r.ends.back() + kLastTitleFrames;
    return r;
}

// The session of the repeated route on the keyboard, with its title rows.
inline ReplayScript repeatedNewGameSession(const RepeatedNewGame& r)
{
    ReplayScript s = sessionOf(r.route, ReplayScheme::Keys, {});
    for (unsigned end : r.ends)
        s.line("title " + std::to_string(end));
    return s;
}

} // namespace vwtest
