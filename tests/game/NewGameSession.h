#pragma once
// A test suite over one new game of the sample as it ships, played once
// through the real binary in its replay mode: the session is played in the
// suite's set-up and every test reads its reports and pictures. Each suite
// (`Suite`, the class deriving from it) has a run of its own.

#include "game/GameProcess.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vwtest {

template <class Suite>
class NewGameSession : public ::testing::Test {
protected:
    // Plays `session`; `deadlineSeconds` only stops a run that hangs (a
    // long session under the sanitizers on a busy machine takes minutes).
    static void play(const ReplayScript& session, int deadlineSeconds)
    {
        s_sample.build();
        s_run = new ReplayProcess;
        s_sample.copyTo(*s_run->work);
        // A save file the game cannot read is no saved game: Start begins a new one.
        std::ofstream(*s_run->work / "savedata" / "savedata.sav", std::ios::binary | std::ios::trunc) << 'x';
        s_run->start(session);
        s_status = s_run->game->started() ? s_run->game->exitStatus(deadlineSeconds) : -1;
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
        s_sample.drop();
    }
    void SetUp() override
    {
        ASSERT_EQ(s_status, 0) << s_run->game->stderrText();
        EXPECT_FALSE(hasSanitizerReport(s_run->game->stderrText())) << s_run->game->stderrText();
    }
    static ReplayReport report(unsigned frame)
    {
        ReplayReport r;
        EXPECT_TRUE(r.load(reportPath(*s_run->work, frame, "txt"))) << "frame " << frame;
        return r;
    }
    static Picture picture(unsigned frame)
    {
        Picture p;
        EXPECT_TRUE(p.load(reportPath(*s_run->work, frame, "ppm"))) << "frame " << frame;
        return p;
    }

    static inline BuiltSample s_sample;
    static inline ReplayProcess* s_run = nullptr;
    static inline int s_status = -1;
};

} // namespace vwtest
