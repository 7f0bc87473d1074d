#include "framework/Script/CScriptHost.h"

#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using scripttest::globalNumber;
using scripttest::makeHost;
using Ref = CScriptHost::ContextRef;

const char* kIdle = "function idle() while true do Yield() end end";

TEST(ScriptStatePool, ADroppedContextLendsItsStateUntilTheNextCleanup)
{
    auto host = makeHost({{"s", "function s() kept = (kept or 0) + 1 end"}, {"idle", kIdle}});
    // Another script resumed after ours, so the host's current context moves on.
    Ref other = host->createContext();
    other->start("idle", "idle");

    Ref held = host->createContext();
    held->start("s", "s");
    host->resume(held);
    host->resume(other);
    host->cleanup(); // the list lets go of the finished context; its owner still holds it
    EXPECT_EQ(host->contextCount(), 1u);
    lua_State* state = held->luaState();
    held.reset();
    EXPECT_EQ(host->pooledStateCount(), 1u);

    Ref reused = host->createContext(); // before the next cleanup: the same state, globals kept
    EXPECT_EQ(reused->luaState(), state);
    EXPECT_EQ(host->pooledStateCount(), 0u);
    EXPECT_EQ(globalNumber(*reused, "kept"), 1.0);
    reused->start("s", "s");
    host->resume(reused);
    EXPECT_EQ(globalNumber(*reused, "kept"), 2.0);

    host->resume(other);
    reused.reset();
    host->update(); // drops it from the list, and the frame's script step leaves no pooled state
    EXPECT_EQ(host->contextCount(), 1u);
    EXPECT_EQ(host->pooledStateCount(), 0u);
}

TEST(ScriptStatePool, ContextsEndedAndLetGoWithinAFrameLendTheirStateToTheNext)
{
    auto host = makeHost({{"s", "function s() Yield() end"}});
    std::set<lua_State*> states;
    for (int i = 0; i < 1000; ++i) {
        Ref c = host->createContext();
        states.insert(c->luaState());
        if (i % 2) {
            c->start("missing", "missing"); // ends at once
        } else {
            // Let go while it waits, as a character lets go of its script.
            c->start("s", "s");
            host->resume(c);
            host->finishContext(c);
        }
    }
    // Two at most: the host's current context, the last one resumed, is
    // still held by the host itself.
    EXPECT_LE(states.size(), 2u);
    EXPECT_LE(host->contextCount(), 2u);

    // One still held elsewhere keeps its state.
    Ref held = host->createContext();
    held->start("missing", "missing");
    EXPECT_NE(host->createContext()->luaState(), held->luaState());
}

TEST(ScriptStatePool, UnfinishedContextsStayListed)
{
    auto host = makeHost({{"s", "function s() Yield() end"}});
    Ref running = host->createContext();
    running->start("s", "s");
    host->resume(running);
    Ref idle = host->createContext();
    host->update();
    EXPECT_EQ(host->contextCount(), 2u);
    host->resume(running);
    host->update();
    EXPECT_EQ(host->contextCount(), 1u);
}

TEST(ScriptStatePool, TenThousandRestartsKeepTheStatesMemoryFlat)
{
    auto host = makeHost({{"loop", R"(
        function loop_ok() local t = { 1, 2, 3 }  Wait(0)  last = #t end
        function loop_fails() local t = { "left", "behind" }  Yield()  return t.x.y end
        body_runs = (body_runs or 0) + 1
        if body_runs % 3 == 0 then missing_function() end)"},
                          {"idle", kIdle}});
    Ref other = host->createContext();
    other->start("idle", "idle");
    auto runOnce = [&](const Ref& context, int i) {
        context->start("loop", i % 2 ? "loop_fails" : "loop_ok");
        while (context->state() == ScriptContext::kRunnable)
            host->resume(context);
        host->resume(other);
    };
    // Memory of a state after a full collection; strings interned by later
    // runs may differ by a little, while one coroutine or error value kept per
    // start would add up to hundreds of kilobytes.
    // The host's own lists (contexts, pooled states) must not grow either.
    auto flat = [&](lua_State* L, auto&& restart) {
        size_t afterWarmUp = 0;
        size_t largest = 0;
        size_t listsAfterWarmUp = 0;
        size_t largestLists = 0;
        for (int i = 0; i < 10000; ++i) {
            restart(i);
            lua_gc(L, LUA_GCCOLLECT, 0);
            const size_t bytes = size_t(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(L, LUA_GCCOUNTB, 0));
            const size_t lists = host->contextCount() + host->pooledStateCount();
            if (i == 100) {
                afterWarmUp = bytes;
                listsAfterWarmUp = lists;
            }
            largest = std::max(largest, i > 100 ? bytes : 0);
            largestLists = std::max(largestLists, i > 100 ? lists : 0);
        }
        EXPECT_LE(largest, afterWarmUp + 512) << "after warm-up " << afterWarmUp;
        EXPECT_LE(largestLists, listsAfterWarmUp) << "contexts and pooled states after warm-up";
    };
    testing::internal::CaptureStderr(); // a third of the starts report errors

    // A new context from the pool for every start: the owner drops the old
    // one (its state goes to the pool) and makes the next.
    Ref context = host->createContext();
    lua_State* state = context->luaState();
    runOnce(context, 0);
    host->cleanup();
    flat(state, [&](int i) {
        context.reset();
        context = host->createContext();
        ASSERT_EQ(context->luaState(), state) << "start " << i << " did not reuse the pooled state";
        runOnce(context, i);
        host->cleanup();
    });

    // The same context started again and again.
    flat(state, [&](int i) { runOnce(context, i); });
    testing::internal::GetCapturedStderr();
}

TEST(ScriptStatePool, ContextsOutlivingTheHostCloseTheirOwnStates)
{
    auto host = makeHost({{"s", "function s() Yield() end"}});
    Ref kept = host->createContext();
    kept->start("s", "s");
    host->resume(kept);
    Ref finishedButHeld = host->createContext();
    finishedButHeld->start("missing", "missing");
    Ref listedOnly = host->createContext();
    listedOnly->start("s", "s");
    listedOnly.reset();
    Ref pooled = host->createContext();
    pooled.reset();
    host.reset(); // the sanitizers check that every state is closed exactly once
    EXPECT_EQ(kept->state(), ScriptContext::kRunnable);
    kept.reset();
    finishedButHeld.reset();
}

} // namespace
