// The sample's whole new game played three times in one process, back at
// the title between runs: every run plays the same game to the statue's
// save, and the process ends cleanly, with nothing leaked (the sanitizers'
// leak check runs at its exit).
#include "game/NewGameSession.h"
#include "game/RepeatedNewGame.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kRuns = 3;
// The first run's frames of the wanderer's catch and of the statue's notice
// after the save (ReplayRoute.h).
constexpr unsigned kCaught = 1565, kRecorded = 2160;

const vwtest::RepeatedNewGame& repeated()
{
    static const vwtest::RepeatedNewGame r = vwtest::repeatedNewGame(kRuns);
    return r;
}

class RepeatedNewGame : public vwtest::NewGameSession<RepeatedNewGame> {
protected:
    static void SetUpTestSuite()
    {
        vwtest::ReplayScript session = vwtest::repeatedNewGameSession(repeated());
        for (unsigned shift : repeated().shifts) {
            session.mark(kCaught + shift);
            session.mark(kRecorded + shift);
        }
        // Three runs under the sanitizers take several minutes.
        play(session, 1500);
    }
};

TEST_F(RepeatedNewGame, EveryRunPlaysTheSameGameToTheStatuesSave)
{
    const vwtest::ReplayReport firstCaught = report(kCaught), firstRecorded = report(kRecorded);
    EXPECT_EQ(firstRecorded["windows"], "1 0") << "the statue's notice";
    for (unsigned run = 1; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        const unsigned shift = repeated().shifts[run];
        const vwtest::ReplayReport caught = report(kCaught + shift), recorded = report(kRecorded + shift);
        for (const char* line : {"scene", "area", "player", "playerstate"})
            EXPECT_EQ(caught[line], firstCaught[line]) << line;
        // The wanderer where it caught the player; its id counts on from run to run.
        auto afterId = [](const std::string& enemy) { return enemy.substr(enemy.find(' ') + 1); };
        EXPECT_EQ(afterId(caught["enemy"]), afterId(firstCaught["enemy"]));
        for (const char* line : {"scene", "area", "player", "windows", "setflags", "counts"})
            EXPECT_EQ(recorded[line], firstRecorded[line]) << line;
    }
}

} // namespace
