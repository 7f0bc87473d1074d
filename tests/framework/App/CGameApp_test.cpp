#include "framework/App/CGameApp.h"
#include "FrameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

class LoggingTask : public CAppTask {
public:
    explicit LoggingTask(std::string name) : m_name(std::move(name)) {}
    ~LoggingTask() override { g_log.push_back(m_name + ".delete"); }
    void enter() override { g_log.push_back(m_name + ".enter"); }
    void leave() override { g_log.push_back(m_name + ".leave"); }
    void update() override { g_log.push_back(m_name + ".update"); }
    void draw() override { g_log.push_back(m_name + ".draw"); }
    void drawSkipped() override { g_log.push_back(m_name + ".drawSkipped"); }

private:
    std::string m_name;
};

// A scene that asks for the switch to `successor` during its update.
class SwitchingScene : public LoggingTask {
public:
    SwitchingScene(CGameApp& app, CAppTask* successor) : LoggingTask("boot"), m_app(app), m_successor(successor) {}
    void update() override
    {
        LoggingTask::update();
        // Only a request: the app switches later in the same frame, so this scene is still drawn
        // before it leaves and is deleted.
        m_app.next = m_successor;
    }

private:
    CGameApp& m_app;
    CAppTask* m_successor;
};

void logWait() { g_log.push_back("wait"); }

class GameApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_systemHooks.waitVBlank = &logWait;
    }
    vwtest::ScopedHooks hooks;
    vwtest::AlignedManualClock clock; // frames take no time: every frame waits
};

// The app deletes its tasks when it goes, so the single entry matters for ownership as well as for
// updates.
TEST_F(GameApp, AddingATaskTwiceKeepsOneEntryButEntersTwice)
{
    CGameApp app;
    auto* task = new LoggingTask("sys");
    app.addPreTask(task);
    app.addPreTask(task);
    app.addPostTask(new LoggingTask("present"));
    EXPECT_EQ(app.preTasks.size(), 1u);
    EXPECT_EQ(g_log, (std::vector<std::string>{"sys.enter", "sys.enter", "present.enter"}));
}

TEST_F(GameApp, SceneSwitchHappensAfterThePostTasksAndBeforeThePacingWait)
{
    auto* app = new CGameApp();
    app->addPreTask(new LoggingTask("sys"));
    app->addPostTask(new LoggingTask("present"));
    // Setting the scene directly logs no enter for "boot"; "title" enters only when the app
    // performs the switch.
    app->current = new SwitchingScene(*app, new LoggingTask("title"));
    g_log.clear();

    app->runFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"sys.update", "boot.update", "boot.draw", "present.update",
                         "boot.leave", "boot.delete", "title.enter", "wait"}));

    g_log.clear();
    app->runFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"sys.update", "title.update", "title.draw", "present.update", "wait"}));

    // Tear-down: tasks, then the scene, none of them leaving.
    g_log.clear();
    // The app is on the heap so that its destruction can be logged and compared inside the test.
    delete app;
    EXPECT_EQ(g_log, (std::vector<std::string>{"sys.delete", "present.delete", "title.delete"}));
}

TEST_F(GameApp, WithoutASceneOnlyTheSystemTasksRun)
{
    CGameApp app;
    app.addPreTask(new LoggingTask("sys"));
    g_log.clear();
    app.runFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"sys.update", "wait"}));
}

} // namespace
