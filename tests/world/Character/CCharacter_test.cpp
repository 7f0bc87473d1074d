// The character object: defaults, the change of number, variables and events,
// what its destruction lets go, and which script its kind, state and number start.
#include "../support/WorldTest.h"

#include "framework/WorldInterface/CEventMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"

#include <gtest/gtest.h>

#include <set>

using namespace worldtest;

namespace {

// Exercises single characters, built directly where their own fields are enough and through put()
// where frames must run their scripts. The script tests follow one path: installScripts supplies a
// chunk, state ACTIVE and runScript give the character a context, playFrame carries it to its
// first Wait, and marks() or variable 0 tell what the script did. Contexts, sounds and animation
// files live in global managers, so the tests keep their own copy of a context, or read a file's
// count beforehand, to see what the character let go.
class CharacterTest : public WorldTest {};

// Runs through the whole range of kinds, so a new kind below kTypeCount is held to the same
// defaults. The value -1 stands for "none" in most of these fields, and a link slot is empty when
// both halves of its key are -1.
TEST_F(CharacterTest, DefaultsDependOnlyOnWhetherItIsAPlayer)
{
    for (i32 type = 0; type < CCharacterMgr::kTypeCount; ++type) {
        SCOPED_TRACE(type);
        const CCharacter c(CharacterType(type), 7);
        const bool player = type == VW_CHARACTER_TYPE_PLAYER;
        EXPECT_EQ(c.refuseVisible, player ? 1 : 0);
        EXPECT_EQ(c.hitRadius, player ? 16.0f : 0.0f);
        EXPECT_EQ(c.checkRadius, 60.0f);
        EXPECT_EQ(c.state, CHARACTER_STATE_NONE);
        EXPECT_EQ(c.direction, 2);
        EXPECT_EQ(c.deleteCountdown, -1);
        EXPECT_EQ(c.pushDirection, 5);
        EXPECT_EQ(c.itemNo, -1);
        EXPECT_EQ(c.loopSe, -1);
        // The parentheses keep the macro from splitting the braced key at its comma.
        EXPECT_EQ(c.linkedCharacters[7], (CharacterKey{-1, -1}));
        EXPECT_EQ(c.getVariable(3), -1);
        EXPECT_EQ(c.getEventId(0), -1);
    }
}

// Setting a key twice keeps the later value. Key -4 holds 0 to show that negative keys work and
// that a stored zero is told apart from an unset key, which reads -1.
TEST_F(CharacterTest, VariablesReadBackAndUnsetKeysReadMinusOne)
{
    CCharacter c(VW_CHARACTER_TYPE_GIMMICK, 0);
    c.setVariable(1, 10);
    c.setVariable(1, 11);
    c.setVariable(-4, 0);
    EXPECT_EQ(c.getVariable(1), 11);
    EXPECT_EQ(c.getVariable(-4), 0);
    EXPECT_EQ(c.getVariable(2), -1);
    c.eventIds[5] = 900;
    EXPECT_EQ(c.getEventId(5), 900);
    EXPECT_EQ(c.getEventId(6), -1);
    // No string list is loaded.
    c.strapLayerId = 1;
    EXPECT_EQ(c.getText(), nullptr);
}

// Loops until Exit() gives 1 and leaves a mark only then, so a mark proves that the script was
// told to end and got to run its last lines.
const char* kExitReporter = R"(
function enemy_10_update()
  while true do
    if Exit() == 1 then
      TestMark(Exit())
      return
    end
    Wait(30)
  end
end
)";

TEST_F(CharacterTest, ANewNumberEndsTheScriptInTheCallAndTheSameNumberChangesNothing)
{
    installScripts({{"enemy_10", kExitReporter}});
    auto enemy = put(VW_CHARACTER_TYPE_ENEMY, 10);
    enemy->state = VW_CHARACTER_STATE_ACTIVE;
    enemy->runScript();
    // Without this frame the coroutine would not yet stand in its Wait, and the stop below would
    // not be tested on a waiting script.
    playFrame(); // now waiting
    const auto context = enemy->script;
    ASSERT_TRUE(context);

    // Setting the number it already has must not restart anything: same context, same state, and
    // no mark from the script.
    enemy->setResourceId(10);
    EXPECT_EQ(enemy->script, context);
    EXPECT_EQ(enemy->state, VW_CHARACTER_STATE_ACTIVE);
    EXPECT_TRUE(marks().empty());

    // No frame is played between the call and the check, so the script has to finish inside
    // setResourceId. Its mark still carries the old number 10, although the character is 11 once
    // the call returns.
    enemy->setResourceId(11);
    EXPECT_EQ(marks(), (std::vector<ScriptMark>{{VW_CHARACTER_TYPE_ENEMY, enemy->id, 10, 1}}));
    EXPECT_EQ(context->state(), ScriptContext::kFinished);
    EXPECT_FALSE(enemy->script);
    EXPECT_EQ(enemy->state, CHARACTER_STATE_INIT);
    EXPECT_EQ(enemy->resourceId, 11);
}

// The two passes differ only in animeId. With 0 the instance and the file go and one count is
// given back; with kPlayerSpriteSet the pointer, the instance and the count stay as they were.
TEST_F(CharacterTest, ANewNumberLetsTheAnimationGoUnlessItIsThePlayersSpriteSet)
{
    CCharaAnimFile* file = loadAnimationFile("ch10.pxd", {"10"}, {1});
    for (const i32 animeId : {0, CCharacter::kPlayerSpriteSet}) {
        SCOPED_TRACE(animeId);
        CCharacter c(VW_CHARACTER_TYPE_GIMMICK, 0);
        c.resourceId = 10;
        c.animeId = animeId;
        // Stands in for the count that loading would have taken, which the character owes back
        // when it lets the file go.
        file->refs += 1;
        c.animFile = file;
        g_pixieMgr->createInstance(&c.pixie, file->id, makeNameKey("10"));
        ASSERT_TRUE(c.pixie);
        // Read after the instance is made, so the comparison covers setResourceId alone.
        const i32 refs = file->refs;
        c.setResourceId(12);
        const bool kept = animeId == CCharacter::kPlayerSpriteSet;
        EXPECT_EQ(bool(c.pixie), kept);
        EXPECT_EQ(c.animFile != nullptr, kept);
        EXPECT_EQ(file->refs, kept ? refs : refs - 1);
    }
}

// The event records as the event manager would hold them.
class RecordedEvents : public CEventMgrServices {
public:
    // Installs itself as the global event manager for as long as it lives, so it must be declared
    // before the characters whose destruction it is to record.
    RecordedEvents() { g_worldServices.eventMgr = this; }
    // Clearing the global keeps later code from calling a destroyed recorder.
    ~RecordedEvents() override { g_worldServices.eventMgr = nullptr; }
    i32 eventId(const CEventDecision&) override { return -1; }
    i32 eventState(const CEventDecision&) override { return 0; }
    void setEventState(CEventDecision&, i32) override {}
    u8 eventRepeat(const CEventDecision&) override { return 0; }
    void setEventRepeat(CEventDecision&, u8) override {}
    void eraseEvent(i32 id) override { erased.insert(id); }
    // A set, so the order in which a character erases its events does not matter.
    std::set<i32> erased;
};

TEST_F(CharacterTest, DestructionErasesItsEventsStopsItsLoopAndReturnsItsFileCount)
{
    RecordedEvents events;
    // Gives sound 40 a resource by hand, so that playLoopSe(40, ...) has something to play without
    // loading a file.
    g_gameSoundMgr->preloaded[40] = {
        [&] {
            RefPtr<Plum::Sound::CSndRes> res;
            // Static, so the bytes outlive the lambda that makes a handle over them.
            static const std::vector<std::uint8_t> bytes = soundtest::ogg(44100);
            Plum::Sound::g_sndMgr->createFromHandle(res, soundtest::residentHandle(bytes), 0);
            return res;
        }(),
        {}};
    CCharaAnimFile* file = loadAnimationFile("ch10.pxd", {"10"}, {1});
    const i32 refs = file->refs;
    // A second loop of the same sound that belongs to no character. It must survive, which shows
    // that destruction stops a loop by its handle and not by its sound number.
    const i32 other = g_gameSoundMgr->playLoopSe(40, 255);
    {
        auto c = std::make_unique<CCharacter>(VW_CHARACTER_TYPE_GIMMICK, 0);
        // Maps the character's own keys 0 and 1 to event ids. The ids 300 and 301 must be erased,
        // not the keys.
        c->eventIds = {{0, 300}, {1, 301}};
        c->loopSe = g_gameSoundMgr->playLoopSe(40, 255);
        ASSERT_NE(c->loopSe, -1);
        file->refs += 1;
        c->animFile = file;
        ASSERT_EQ(g_gameSoundMgr->loops.size(), 2u);
        c.reset();
    }
    EXPECT_EQ(events.erased, (std::set<i32>{300, 301}));
    EXPECT_EQ(file->refs, refs);
    ASSERT_EQ(g_gameSoundMgr->loops.size(), 1u);
    EXPECT_EQ(g_gameSoundMgr->loops.begin()->first, other);
}

// One row: a character's kind, state and number, and the chunk and function that runScript must
// pick for them.
struct ScriptCase {
    CharacterType type;
    i32 state;
    i32 number;
    const char* chunk;    // null: no coroutine afterwards
    const char* function;
};

// State 1 picks the initialize function and state 2 the update function, so an enemy 40010 in
// state 2 runs enemy_40010_update from enemy_40010. Players share one chunk and put the number
// only in the function name, events and item icons borrow the gimmick names, and a demo character
// ignores its number and has a script in state 1 only.
TEST_F(CharacterTest, TheKindStateAndNumberNameTheScript)
{
    const ScriptCase cases[] = {
        {VW_CHARACTER_TYPE_PLAYER, 1, 2000, "player", "player_2000_initialize"},
        {VW_CHARACTER_TYPE_PLAYER, 2, 2000, "player", "player_2000_update"},
        {VW_CHARACTER_TYPE_ENEMY, 2, 40010, "enemy_40010", "enemy_40010_update"},
        {VW_CHARACTER_TYPE_ITEM, 1, 3001, "item_3001", "item_3001_initialize"},
        {VW_CHARACTER_TYPE_GIMMICK, 2, 7, "gimmick_7", "gimmick_7_update"},
        {VW_CHARACTER_TYPE_EVENT, 1, 5, "gimmick_5", "gimmick_5_initialize"},
        {VW_CHARACTER_TYPE_ITEMICON, 1, 5, "gimmick_5", "gimmick_5_initialize"},
        {VW_CHARACTER_TYPE_DEMO, 1, 99, "demo_common", "demo_character_initialize"},
        {VW_CHARACTER_TYPE_DEMO, 2, 99, nullptr, nullptr},
        {VW_CHARACTER_TYPE_ENEMY, 3, 40010, nullptr, nullptr},
        {VW_CHARACTER_TYPE_PLAYER, 0, 2000, nullptr, nullptr},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(std::string(c.chunk ? c.chunk : "(drop)") + " " + std::to_string(c.state));
        CCharacter character(c.type, 0);
        // Written directly, because setResourceId would end the script and change the state that
        // the row sets up.
        character.resourceId = c.number;
        character.state = c.state;
        // Starts with a context already in place, so each row shows whether it is replaced or
        // dropped.
        character.script = g_scriptHost->createContext();
        const auto before = character.script;
        character.runScript();
        if (!c.chunk) {
            EXPECT_FALSE(character.script);
            EXPECT_EQ(before->state(), ScriptContext::kFinished); // let go, so the host drops it
            continue;
        }
        ASSERT_TRUE(character.script);
        EXPECT_NE(character.script, before);
        EXPECT_EQ(character.script->chunkName(), c.chunk);
        EXPECT_EQ(character.script->functionName(), c.function);
    }
    // The characters of the loop are gone by now, so after the cleanup neither their old nor their
    // new contexts may remain.
    g_scriptHost->cleanup();
    EXPECT_EQ(contexts(), 0u);
}

// For an effect runScript neither creates nor drops a context. State 3 would cost an enemy its
// context, as the table above shows, but an effect's stays.
TEST_F(CharacterTest, EffectsKeepWhateverContextTheyHave)
{
    for (const i32 state : {0, 1, 2, 3}) {
        CCharacter effect(VW_CHARACTER_TYPE_EFFECT, 0);
        effect.state = state;
        effect.runScript();
        EXPECT_FALSE(effect.script);
        const auto context = g_scriptHost->createContext();
        effect.script = context;
        effect.runScript();
        EXPECT_EQ(effect.script, context);
    }
}

// Two scripts wait in the same way, but only the first ends once resumed. The second never asks
// Exit(), so stopScript has to give up on it.
TEST_F(CharacterTest, StopEndsAWaitingScriptAndDropsOneThatIgnoresExit)
{
    installScripts({{"gimmick_1", R"(
function gimmick_1_update()
  TestMark(0)
  Wait(100)
  TestMark(Exit())
end
)"},
        {"gimmick_2", R"(
function gimmick_2_update()
  while true do
    TestCount()
    Wait(100)
  end
end
)"}});
    auto waiting = put(VW_CHARACTER_TYPE_GIMMICK, 1);
    auto stubborn = put(VW_CHARACTER_TYPE_GIMMICK, 2);
    for (auto& c : {waiting, stubborn}) {
        c->state = VW_CHARACTER_STATE_ACTIVE;
        c->runScript();
    }
    playFrame();
    ASSERT_EQ(marks().size(), 1u);
    // A copy of the pointer, since the character clears its own and the context's final state is
    // still to be read.
    const auto waitingContext = waiting->script;
    waiting->stopScript();
    EXPECT_EQ(marks().back().value, 1);
    EXPECT_EQ(waitingContext->state(), ScriptContext::kFinished);
    EXPECT_FALSE(waiting->script);

    const auto stubbornContext = stubborn->script;
    stubborn->stopScript();
    // One count comes from the frame played above and 1000 from stopScript, which resumes the
    // script that many times before dropping it.
    EXPECT_EQ(stubborn->getVariable(0), 1 + 1000);
    EXPECT_FALSE(stubborn->script);
    EXPECT_EQ(stubbornContext->state(), ScriptContext::kFinished);
    // Nothing without a context.
    stubborn->stopScript();
    EXPECT_EQ(stubborn->getVariable(0), 1001);
}

} // namespace
