#pragma once
// A new game of the sample as it ships, played once through the real binary
// in replay mode for a whole test suite: the sample built, a run folder with
// a save file the game cannot read (so Start begins a new game), the session
// replayed to its end, and the marked frames' reports read back.

#include "game/GameProcess.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace vwtest {

class NewGameReplay {
public:
    // From a suite's SetUpTestSuite. A long session under the sanitizers on a
    // busy machine: the deadline only stops a run that hangs.
    void run(const ReplayScript& session, int deadlineSeconds = 480)
    {
        m_sample.build();
        m_run = std::make_unique<ReplayProcess>();
        m_sample.copyTo(*m_run->work);
        std::ofstream(*m_run->work / "savedata" / "savedata.sav", std::ios::binary | std::ios::trunc) << 'x';
        m_run->start(session);
        m_status = m_run->game->started() ? m_run->game->exitStatus(deadlineSeconds) : -1;
    }
    // From its TearDownTestSuite.
    void drop()
    {
        m_run.reset();
        m_sample.drop();
    }

    // For each test's SetUp: the run ended with 0 and the sanitizers said nothing.
    void expectCleanRun() const
    {
        ASSERT_EQ(m_status, 0) << m_run->game->stderrText();
        EXPECT_FALSE(hasSanitizerReport(m_run->game->stderrText())) << m_run->game->stderrText();
    }

    ReplayReport report(unsigned frame) const
    {
        ReplayReport r;
        EXPECT_TRUE(r.load(reportPath(*m_run->work, frame, "txt"))) << "frame " << frame;
        return r;
    }
    const TempDir& work() const { return *m_run->work; }

private:
    BuiltSample m_sample;
    std::unique_ptr<ReplayProcess> m_run;
    int m_status = -1;
};

} // namespace vwtest
