/*
 * Runs small Lua scripts through the host frame by frame and checks what the scripts did from the
 * numbers they leave in globals. A typical test builds a host from named chunks, creates a
 * context, calls start, which loads the chunk and runs its body, and then calls resume once per
 * frame to run the function up to its next Yield or Wait. Exit and Wait act on the context being
 * resumed, so the nested and self-referring cases check which context is current at each point.
 * Bindings written here reach the host through g_scriptHost, which a test sets before resuming and
 * clears while its host still exists.
 */
#include "framework/Script/CScriptHost.h"

#include "ScriptTestSupport.h"
#include "framework/Script/ScriptNoOp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using scripttest::globalNumber;
using scripttest::makeHost;
using tools::ChunkLayout;
using Ref = CScriptHost::ContextRef;

// The parameter is the form in which makeHost stores the chunks, so one script has to behave the
// same in all three.
class ScriptHostLayouts : public testing::TestWithParam<ChunkLayout> {};

TEST_P(ScriptHostLayouts, RunsAFunctionAsACoroutine)
{
    auto host = makeHost({{"player_1", R"(
        loaded = 1
        function player_1_update()
          step = 1
          Yield()
          step = 2
          Wait(0)
          step = 3
        end)"}},
                         GetParam());
    Ref context = host->createContext();
    EXPECT_EQ(context->state(), ScriptContext::kMade);
    context->start("player_1", "player_1_update");
    EXPECT_EQ(context->state(), ScriptContext::kRunnable);
    EXPECT_EQ(globalNumber(*context, "loaded"), 1.0); // the chunk's body ran...
    EXPECT_FALSE(globalNumber(*context, "step"));     // ...the function not yet

    // Yield and Wait(0) both give up the rest of the frame, so each resume advances exactly one
    // step. The third reaches the end of the function, which finishes the context.
    for (double step : {1.0, 2.0, 3.0}) {
        host->resume(context);
        EXPECT_EQ(globalNumber(*context, "step"), step);
    }
    EXPECT_EQ(context->state(), ScriptContext::kFinished);
    EXPECT_EQ(host->getCurrentContext(), context);

    // A finished context is not run again; only its wait frames still count down.
    context->setWaitFrames(2);
    // This resume takes the count from 2 to 1 without running any script.
    host->resume(context);
    EXPECT_EQ(context->state(), ScriptContext::kFinished);
    EXPECT_EQ(context->waitFrames(), 1);
}

INSTANTIATE_TEST_SUITE_P(Chunks, ScriptHostLayouts,
                         testing::Values(ChunkLayout::Bit32, ChunkLayout::Native, ChunkLayout::Source),
                         [](const testing::TestParamInfo<ChunkLayout>& info) {
                             // The names become the last part of the test's name, so they must be
                             // unique and hold only characters that the test framework accepts
                             // there.
                             return info.param == ChunkLayout::Bit32    ? std::string("Compiled32Bit")
                                    : info.param == ChunkLayout::Native ? std::string("CompiledNative")
                                                                        : std::string("SourceText");
                         });

TEST(ScriptHost, WaitSkipsFramesAtSixtyPerSecond)
{
    struct Case {
        const char* argument;
        i32 waitFrames;
    };
    // At 60 frames per second a unit of Wait is two frames, and the fraction is dropped before
    // scaling: 1.9 becomes 1, then 2. A numeral in a string counts as a number, while other types,
    // a missing argument and NaN give 0. Results outside 32 bits are clamped, so 1073741824, which
    // doubles to 2147483648, gives INT32_MAX.
    const Case cases[] = {
        {"1", 2},          {"1.9", 2},     {"-3", -6},           {"'2'", 4},          {"", 0},
        {"0", 0},          {"'x'", 0},     {"{}", 0},            {"0/0", 0},          {"1e300", INT32_MAX},
        {"-1e300", INT32_MIN}, {"1/0", INT32_MAX}, {"1073741824", INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        auto host = makeHost({{"w", std::string("function w() Wait(") + c.argument + ") done = 1 end"}});
        Ref context = host->createContext();
        context->start("w", "w");
        host->resume(context); // frame 1 calls Wait
        EXPECT_EQ(context->waitFrames(), c.waitFrames);
        // Only the cases clamped to INT32_MAX are left out here, as they could not be waited
        // through. INT32_MIN goes on, because a negative count skips no frame.
        if (c.waitFrames > 100)
            continue;
        // Skipped for the wait frames, continuing in the frame after them.
        int frame = 1;
        while (!globalNumber(*context, "done") && frame < 100) {
            ++frame;
            host->resume(context);
        }
        // One frame calls Wait and one continues after it, with the skipped frames between. A
        // count of 2 skips frames 2 and 3 and finishes in frame 4; zero or a negative count
        // finishes in frame 2.
        EXPECT_EQ(frame, 2 + std::max(c.waitFrames, 0));
        EXPECT_EQ(context->state(), ScriptContext::kFinished);
    }
}

TEST(ScriptHost, WaitScalesByTheFrameRate)
{
    // The rate is divided by 30 to get the scale, so 30 leaves the number as it is and 60 doubles
    // it.
    EXPECT_EQ(CScriptHost::waitFramesFor(3.0, 30), 3);
    EXPECT_EQ(CScriptHost::waitFramesFor(3.0, 60), 6);
    EXPECT_EQ(CScriptHost::waitFramesFor(5.0, 45), 7); // 5 x 1.5 truncated
    // NaN and infinity have no integer value and need results of their own: NaN becomes 0 and
    // negative infinity the lowest count.
    EXPECT_EQ(CScriptHost::waitFramesFor(std::numeric_limits<double>::quiet_NaN(), 60), 0);
    EXPECT_EQ(CScriptHost::waitFramesFor(-std::numeric_limits<double>::infinity(), 60), INT32_MIN);
}

TEST(ScriptHost, ExitReportsTheOwnersRequest)
{
    auto host = makeHost({{"e", R"(
        before = Exit(1, 2, 3)
        function e()
          while Exit() == 0 do Wait(10) end
          finished = 1
        end)"}});
    Ref context = host->createContext();
    context->start("e", "e");
    // The chunk's body runs inside start, before any resume, so Exit has no context to ask and
    // answers 0. Its surplus arguments are ignored.
    EXPECT_EQ(globalNumber(*context, "before"), 0.0); // no context resumed yet
    // Frame 1 sets a wait of 20 frames and the next four only count it down, so the loop in the
    // script has not asked Exit a second time yet.
    for (int frame = 0; frame < 5; ++frame)
        host->resume(context);
    EXPECT_EQ(context->state(), ScriptContext::kRunnable);

    // The owner's early stop, within one frame.
    context->setExitRequested(true);
    // The request alone does not wake a waiting script. Without clearing the 16 frames still left,
    // the next resume would only count down and the script would not see the request.
    context->setWaitFrames(0);
    host->resume(context);
    EXPECT_EQ(context->state(), ScriptContext::kFinished);
    EXPECT_EQ(globalNumber(*context, "finished"), 1.0);
}

TEST(ScriptHost, IncludeRunsBundleChunksInTheCallingState)
{
    // Each chunk covers one outcome of Include: a plain library, a name given as a number, a chunk
    // that tries to wait, one that fails halfway and one that includes itself without end. The
    // main script includes them all in one frame and must still reach its Yield.
    auto host = makeHost({
        {"lib", "function helper() return 7 end  loads = (loads or 0) + 1"},
        {"12", "twelve = 12"},
        {"waits", "Wait(5) after_wait = 1"},
        {"fails", "broken = 1  undefined_function()  not_reached = 1"},
        {"loop", "depth = (depth or 0) + 1  Include('loop')"},
        {"main", R"(
            Include("lib")
            function main()
              Include("lib")
              x = helper()
              Include(12)
              Include("missing")
              Include({})
              Include()
              Include("waits")
              Include("fails")
              Include("loop")
              Yield()
              y = 1
            end)"},
    });
    Ref context = host->createContext();
    context->start("main", "main");
    // Capturing starts after start() and ends right after the resume, so the text holds only what
    // the includes in main() reported.
    testing::internal::CaptureStderr();
    host->resume(context);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(context->state(), ScriptContext::kRunnable); // every failure stayed inside Include
    // Include does not remember what it has run: the body of main counts one load and the function
    // another.
    EXPECT_EQ(globalNumber(*context, "loads"), 2.0);
    EXPECT_EQ(globalNumber(*context, "x"), 7.0);
    EXPECT_EQ(globalNumber(*context, "twelve"), 12.0);
    EXPECT_FALSE(globalNumber(*context, "after_wait")); // no yield from inside an included chunk
    EXPECT_EQ(context->waitFrames(), 10);               // though Wait set the frames before failing
    EXPECT_EQ(globalNumber(*context, "broken"), 1.0);
    EXPECT_FALSE(globalNumber(*context, "not_reached"));
    EXPECT_GT(*globalNumber(*context, "depth"), 10.0); // ended by the C-call limit, not a crash
    EXPECT_NE(errors.find("chunk \"waits\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("chunk \"fails\", function \"(main chunk)\""), std::string::npos) << errors;

    // The failed Wait(5) left 10 frames on the context, which would otherwise delay the rest of
    // main().
    context->setWaitFrames(0);
    host->resume(context);
    EXPECT_EQ(globalNumber(*context, "y"), 1.0);
    EXPECT_EQ(context->state(), ScriptContext::kFinished);
}

// A binding that resumes another context from inside a script, as the script
// API's bindings may.
Ref g_innerContext;
// A Lua binding is a plain function pointer and can capture nothing, so the host and the inner
// context come from globals.
int resumeInner(lua_State*)
{
    g_scriptHost->resume(g_innerContext);
    return 0;
}

TEST(ScriptHost, NestedResumesKeepTheCurrentContext)
{
    auto host = makeHost({
        {"outer", "function outer() a = Exit()  ResumeInner()  b = Exit()  Wait(1) end"},
        {"inner", "function inner() c = Exit()  Wait(3) end"},
    });
    // The binding is registered before the contexts are created, so that their states can receive
    // it.
    host->addFunction(host->functionList(), {"ResumeInner", &resumeInner});
    g_scriptHost = host.get();
    Ref outer = host->createContext();
    g_innerContext = host->createContext();
    outer->start("outer", "outer");
    g_innerContext->start("inner", "inner");
    // Only the outer context gets the request, so the value of Exit tells which context is
    // current: 1 for the outer and 0 for the inner.
    outer->setExitRequested(true);

    host->resume(outer);
    EXPECT_EQ(globalNumber(*outer, "a"), 1.0);
    EXPECT_EQ(globalNumber(*g_innerContext, "c"), 0.0); // Exit saw the inner context
    EXPECT_EQ(globalNumber(*outer, "b"), 1.0);          // and the outer one again after it
    // Each Wait went to the context that called it: 3 became 6 frames on the inner one and 1
    // became 2 on the outer one.
    EXPECT_EQ(g_innerContext->waitFrames(), 6);
    EXPECT_EQ(outer->waitFrames(), 2);
    EXPECT_EQ(host->getCurrentContext(), outer);

    // Both globals outlive this test's local host, so the reference is dropped and the pointer
    // cleared before the host is destroyed.
    g_innerContext.reset();
    g_scriptHost = nullptr;
}

// Bindings that act on the context whose script calls them.
int restartSelf(lua_State*)
{
    const Ref self = g_scriptHost->getCurrentContext();
    // This gives the context a new coroutine while the old one is still executing this very call.
    self->start("r", "second");
    // A collection from the context's main thread: the replaced coroutine is
    // still running and must survive it.
    lua_gc(self->luaState(), LUA_GCCOLLECT, 0);
    return 0;
}
// Asks for a resume of the context that is already running. The call must come back without
// disturbing the run in progress.
int resumeSelf(lua_State*)
{
    g_scriptHost->resume(g_scriptHost->getCurrentContext());
    return 0;
}

TEST(ScriptHost, AScriptMayRestartOrResumeItsOwnContext)
{
    auto host = makeHost({{"r", R"(
        function first() ResumeSelf()  RestartSelf()  local t = { 1, 2 }  after = t[2] end
        function second() second_ran = 1 end)"}});
    host->addFunction(host->functionList(), {"RestartSelf", &restartSelf});
    host->addFunction(host->functionList(), {"ResumeSelf", &resumeSelf});
    g_scriptHost = host.get();
    Ref context = host->createContext();
    context->start("r", "first");
    host->resume(context);
    // The table is created after the restart and the collection, so reading 2 from it shows that
    // the old coroutine's stack is still usable.
    EXPECT_EQ(globalNumber(*context, "after"), 2.0); // the old run went on to its end
    // The end of the old run must not mark the context finished, since start has already set up a
    // new one. The next resume then runs second().
    EXPECT_EQ(context->state(), ScriptContext::kRunnable);
    host->resume(context);
    EXPECT_EQ(globalNumber(*context, "second_ran"), 1.0);
    EXPECT_EQ(context->state(), ScriptContext::kFinished);
    g_scriptHost = nullptr;
}

// Its owner lets the running context go from inside its own run.
int running_seen = 0;
// Records whether the context counts as resuming, then lets it go. Its coroutine is on the call
// stack here, so it can finish only once control is back in resume.
int letSelfGo(lua_State*)
{
    const Ref self = g_scriptHost->getCurrentContext();
    running_seen = self->isResuming() ? 1 : 0;
    g_scriptHost->finishContext(self);
    return 0;
}

TEST(ScriptHost, AContextLetGoFinishesAtOnceOrWhenItsResumeReturns)
{
    auto host = makeHost({{"g", "function idle() Wait(10) end\nfunction go() LetSelfGo() Yield() after = 1 end"}});
    host->addFunction(host->functionList(), {"LetSelfGo", &letSelfGo});
    g_scriptHost = host.get();
    Ref idle = host->createContext();
    idle->start("g", "idle");
    host->resume(idle);
    EXPECT_FALSE(idle->isResuming());
    // No script of this context is running, so it finishes at once although its wait has not run
    // out.
    host->finishContext(idle);
    EXPECT_EQ(idle->state(), ScriptContext::kFinished);

    Ref running = host->createContext();
    running->start("g", "go");
    // The script lets itself go and then yields. The yield returns control to resume, which
    // completes the finish, so the code after the yield is never reached.
    host->resume(running);
    EXPECT_EQ(running_seen, 1);
    EXPECT_EQ(running->state(), ScriptContext::kFinished); // at its yield, not later
    host->resume(running);
    EXPECT_FALSE(globalNumber(*running, "after"));
    // The count drops to zero even though this test still holds references to both contexts.
    host->cleanup();
    EXPECT_EQ(host->contextCount(), 0u);
    g_scriptHost = nullptr;
}

TEST(ScriptHost, EveryNewStateGetsTheRegisteredGlobals)
{
    // The body calls the debug functions with text, a number and a table. An error in any of them
    // would stop the body before g is defined, and the counter would stay at 1.
    auto host = makeHost({{"g", R"(
        counter = (counter or 0) + 1
        DebugPrintStr("text")  DebugPrintNum(4)  DebugPrint("a", 1, {})
        function g() counter = counter + VW_TEST_TEN  hidden = AFTER_END end)"}});
    host->addFunction(host->constantList(), {"VW_TEST_TEN", 10});
    // An entry with a null name ends the list, so AFTER_END behind it is not registered and reads
    // as nil.
    host->addFunction(host->constantList(), {nullptr, -1});
    host->addFunction(host->constantList(), {"AFTER_END", 5});
    host->addFunction(host->functionList(), {nullptr, nullptr});
    host->addFunction(host->functionList(), {"NotRegistered", &scriptNoOp});

    Ref first = host->createContext();
    Ref second = host->createContext();
    EXPECT_NE(first->luaState(), second->luaState());
    // The body sets the counter to 1 and g adds 10. With shared globals the second context would
    // start from 11 and end at 22.
    for (const Ref& c : {first, second}) {
        c->start("g", "g");
        host->resume(c);
        EXPECT_EQ(c->state(), ScriptContext::kFinished);
        EXPECT_EQ(globalNumber(*c, "counter"), 11.0); // separate globals per context
        EXPECT_FALSE(globalNumber(*c, "hidden"));
        lua_getglobal(c->luaState(), "NotRegistered");
        EXPECT_TRUE(lua_isnil(c->luaState(), -1));
        lua_pop(c->luaState(), 1);
    }
}

TEST(ScriptHost, FailuresFinishOrKeepTheirContextAndAreReported)
{
    struct Case {
        const char* what;
        std::string chunk;     // installed as chunk "c" unless empty
        const char* function;
        // The expected states after start and after the first resume are kept apart, because they
        // show at which of the two calls a failure ends the context.
        i32 afterStart;
        i32 afterResume;
        const char* report;    // expected on standard error, empty for nothing
    };
    // Starts like a precompiled chunk but stops after six bytes, in the middle of the header.
    const std::string malformed = "\x1bLuaR\x01";
    // A chunk that is missing or cannot be loaded finishes the context in start. An error in its
    // body is reported, yet leaves the context runnable until the resume. A missing chunk is the
    // one case that reports nothing.
    const Case cases[] = {
        {"missing chunk", "", "f", ScriptContext::kFinished, ScriptContext::kFinished, ""},
        {"malformed precompiled chunk", malformed, "f", ScriptContext::kFinished, ScriptContext::kFinished,
         "chunk \"c\", function \"(load)\": malformed precompiled chunk"},
        {"syntax error", "function f( end", "f", ScriptContext::kFinished, ScriptContext::kFinished,
         "chunk \"c\", function \"(load)\""},
        {"error in the main body", "function f() ok = 1 end  nothing()", "f", ScriptContext::kRunnable,
         ScriptContext::kFinished, "chunk \"c\", function \"(main chunk)\""},
        {"yield from the main body", "function f() ok = 1 end  Yield()", "f", ScriptContext::kRunnable,
         ScriptContext::kFinished, "attempt to yield from outside a coroutine"},
        {"function missing", "x = 1", "f", ScriptContext::kRunnable, ScriptContext::kFinished,
         "chunk \"c\", function \"f\": attempt to call a nil value"},
        {"run-time error", "function f() local t = nil  return t.field end", "f", ScriptContext::kRunnable,
         ScriptContext::kFinished, "chunk \"c\", function \"f\": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host is built directly here rather than by makeHost, so the test sets the frame rate
        // and installs the bundle itself.
        g_frameRate = 60;
        CScriptHost host;
        const std::vector<std::uint8_t> bundle = tools::writeScriptBundle(
            c.chunk.empty() ? std::vector<tools::ScriptBundleChunk>{}
                            : std::vector<tools::ScriptBundleChunk>{{"c", {c.chunk.begin(), c.chunk.end()}}});
        ASSERT_TRUE(host.installBundle(bundle.data(), u32(bundle.size())));
        Ref context = host.createContext();
        // One capture spans start and resume, so the check below covers the reports of both calls
        // together.
        testing::internal::CaptureStderr();
        context->start("c", c.function);
        EXPECT_EQ(context->state(), c.afterStart);
        host.resume(context);
        EXPECT_EQ(context->state(), c.afterResume);
        const std::string errors = testing::internal::GetCapturedStderr();
        if (*c.report) {
            EXPECT_NE(errors.find(c.report), std::string::npos) << errors;
            // If the first newline is also the last character, the failure was reported once and
            // on a single line.
            EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
        } else {
            EXPECT_EQ(errors, "");
        }
        // Holds for failures in loading, in the body and in the function alike. A value left on
        // the stack would pile up with each further failure.
        EXPECT_EQ(lua_gettop(context->luaState()), 0); // no error value stays behind
    }
}

} // namespace
