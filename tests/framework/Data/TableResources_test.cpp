/*
 * Loads tables and string lists through the resource manager and checks what they answer once
 * loading has ended. Each test writes its files into the test world, starts the request and steps
 * the world until a condition holds, because a request returns before its data is there. String
 * lists and the flag list are reached through globals that their load functions set, and the
 * language global picks the list at each lookup.
 */
#include "../Resource/ResourceTestWorld.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Data/Language.h"
#include "framework/Data/StringLists.h"
#include "framework/GameData/FlagListDataBase.h"
#include "writers/StringListWriter.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

namespace {

class TableResourcesTest : public restest::ResourceWorld {
protected:
    void TearDown() override
    {
        // These globals outlive the fixture, so they are cleared before the world goes down, and
        // the next test starts without lists and in language 0.
        g_stringLists[0] = g_stringLists[1] = nullptr;
        g_flagListDB = nullptr;
        g_language = 0;
        ResourceWorld::TearDown();
    }

    // Id 80100 is only in the first file, which gives the tests an id that one language has and
    // the other lacks.
    void writeStringLists()
    {
        writeData("StringListDataBase_en.dat",
            tools::writeStringList({{100, "Open"}, {101, "Close"}, {80100, "None found"}}));
        writeData("StringListDataBase.dat",
            tools::writeStringList({{100, "\x8a\x4a\x82\xad"}, {101, "\x95\xc2\x82\xb6\x82\xe9"}}));
    }

    // Also true for a failed load, so that a wait ends either way and the checks after it tell the
    // two apart.
    bool ready(const CResourceFile* r) const { return r->state == kResourceReady || r->failed(); }
};

} // namespace

TEST_F(TableResourcesTest, TableLoadsAndAnswersIds)
{
    std::vector<tools::TableRecord> records;
    for (u32 id : {1u, 4u, 9u, 0x80000000u}) {
        tools::TableRecord r{id, {}};
        // The body is ten times the id, low byte first, so record 9 must show 90 right after its
        // four id bytes.
        tools::table::putU32(r.body, id * 10);
        records.push_back(r);
    }
    writeData("HoldDataBase.dat", tools::writeTable(12, records));
    auto* table = new CHoldDataBase;
    ASSERT_TRUE(g_resourceMgr->request("HoldDataBase.dat", table));
    ASSERT_TRUE(stepUntil([&] { return ready(table); }));
    ASSERT_EQ(table->state, kResourceReady);
    EXPECT_TRUE(table->loaded);
    const u8* rec = table->findRecord(9);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec[4], 90);
    EXPECT_NE(table->findRecord(0x80000000u), nullptr);
    EXPECT_EQ(table->findRecord(5), nullptr);
}

TEST_F(TableResourcesTest, TablesThatCannotBeTrustedFail)
{
    // Taking 8 bytes off leaves the second 212-byte record incomplete. The other file is whole,
    // but its ids fall from 5 to 3.
    std::vector<u8> truncated = tools::writeTable(212, {{1, {}}, {2, {}}});
    truncated.resize(truncated.size() - 8);
    writeData("CharacterDataBase.dat", truncated);
    writeData("PlayerDataBase.dat", tools::writeTable(32, {{5, {}}, {3, {}}}));
    auto* character = new CCharacterDataBase;
    auto* player = new CPlayerDataBase;
    ASSERT_TRUE(g_resourceMgr->request("CharacterDataBase.dat", character));
    ASSERT_TRUE(g_resourceMgr->request("PlayerDataBase.dat", player));
    ASSERT_TRUE(stepUntil([&] { return ready(character) && ready(player); }));
    for (CDataBaseTable* t : {static_cast<CDataBaseTable*>(character), static_cast<CDataBaseTable*>(player)}) {
        EXPECT_TRUE(t->failed()) << t->name;
        EXPECT_FALSE(t->loaded) << t->name;
        // Id 1 is in the cut file and id 5 in the unsorted one, so these lookups show that a
        // refused table doesn't even answer for ids it holds.
        EXPECT_EQ(t->findRecord(1), nullptr);
        EXPECT_EQ(t->findRecord(5), nullptr);
    }
}

TEST_F(TableResourcesTest, StringListsAnswerInBothLanguages)
{
    writeStringLists();
    EXPECT_FALSE(stringListsLoaded());
    EXPECT_EQ(getString(100), nullptr);
    loadStringLists();
    EXPECT_FALSE(stringListsFailed());
    EXPECT_EQ(getString(100), nullptr); // requested, not loaded
    ASSERT_TRUE(stepUntil([] { return stringListsLoaded(); }));

    struct Case {
        u8 language;
        u32 id;
        const char* text;
    };
    // Languages 2 and 255 have no list and must give null, not index past the two entries.
    const Case cases[] = {
        {0, 100, "Open"}, {0, 101, "Close"}, {0, 80100, "None found"}, {0, 7, nullptr},
        {1, 100, "\x8a\x4a\x82\xad"}, {1, 101, "\x95\xc2\x82\xb6\x82\xe9"}, {1, 80100, nullptr},
        {2, 100, nullptr}, {255, 100, nullptr},
    };
    for (const Case& c : cases) {
        // Both lists are loaded, so a change of language takes effect at the next lookup without
        // another load.
        g_language = c.language;
        const char* s = getString(c.id);
        if (c.text)
            EXPECT_STREQ(s, c.text) << int(c.language) << " " << c.id;
        else
            EXPECT_EQ(s, nullptr) << int(c.language) << " " << c.id;
    }
}

TEST_F(TableResourcesTest, MissingListNeverLoads)
{
    writeData("StringListDataBase_en.dat", tools::writeStringList({{1, "one"}}));
    loadStringLists();
    // One failed list is enough for stringListsFailed(). The other may still be on its way, so it
    // gets a wait of its own before its text is checked.
    ASSERT_TRUE(stepUntil([] { return stringListsFailed(); }));
    ASSERT_TRUE(stepUntil([] { return g_stringLists[0]->loaded != 0; }));
    EXPECT_FALSE(stringListsLoaded());
    EXPECT_TRUE(g_stringLists[1]->failed());
    g_language = 1;
    EXPECT_EQ(getString(1), nullptr);
    g_language = 0;
    EXPECT_STREQ(getString(1), "one");
}

// A list cut short still loads: the texts inside it are shown, those past
// its end read as absent, and one warning names the file and the loss.
TEST_F(TableResourcesTest, ACutListIsNamedAndKeepsTheTextsItStillHolds)
{
    std::vector<std::uint8_t> cut = tools::writeStringList({{1, "one"}, {2, "a text long enough to be cut off"}});
    // Ten bytes are fewer than the second text has, so the loss stays within that text and takes
    // its terminator.
    cut.resize(cut.size() - 10);
    writeData("StringListDataBase_en.dat", cut);
    writeData("StringListDataBase.dat", tools::writeStringList({{1, "ichi"}}));
    jn::base::setSinkMask(2, jn::base::kSinkStderr);
    testing::internal::CaptureStderr();
    loadStringLists();
    // The result is kept and checked only after the capture has ended and the sink mask is back at
    // 0, because a failing ASSERT leaves the test at once and would skip both.
    const bool loaded = stepUntil([] { return stringListsLoaded(); });
    const std::string log = testing::internal::GetCapturedStderr();
    jn::base::setSinkMask(2, 0);
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(getString(1), "one");
    EXPECT_EQ(getString(2), nullptr);
    EXPECT_NE(log.find("StringListDataBase_en.dat: 1 of 2 texts lie outside the file"), std::string::npos) << log;
    // The name of the whole list is not part of the cut list's name, which has _en before the dot,
    // so a match here could only mean a warning about the wrong file.
    EXPECT_EQ(log.find("StringListDataBase.dat"), std::string::npos) << log;
}

TEST_F(TableResourcesTest, ReloadingLeavesOneLiveTablePerLanguage)
{
    writeStringLists();
    loadStringLists();
    ASSERT_TRUE(stepUntil([] { return stringListsLoaded(); }));
    // Kept for comparing addresses only; the tables behind them may be gone after the reload.
    CItemConsumeDataBase* first[2] = {g_stringLists[0], g_stringLists[1]};
    // Two calls with no step between them, so the second comes before the test has waited for the
    // first.
    loadStringLists();
    loadStringLists();
    ASSERT_TRUE(stepUntil([] { return stringListsLoaded(); }));
    for (u32 i = 0; i < kStringListCount; ++i) {
        EXPECT_NE(g_stringLists[i], first[i]);
        EXPECT_EQ(g_resourceMgr->find(kStringListFileNames[i]), g_stringLists[i]);
        // A count of 1 shows that the replaced loads left no reference behind on the live table.
        EXPECT_EQ(g_stringLists[i]->refs, 1);
    }
    g_language = 0;
    EXPECT_STREQ(getString(101), "Close");
}

TEST_F(TableResourcesTest, FlagListLoadsOnceAndAMissingOneFails)
{
    loadFlagListDataBase();
    ASSERT_TRUE(stepUntil([] { return flagListDataBaseFailed(); }));
    EXPECT_FALSE(flagListDataBaseLoaded());

    // The file appears only after the first attempt has failed; a failure is not final, and the
    // next call tries again.
    writeData("FlagListDataBase.dat", tools::writeTable(12, {{7, {}}}));
    loadFlagListDataBase();
    ASSERT_TRUE(stepUntil([] { return flagListDataBaseLoaded(); }));
    CHoldDataBase* first = g_flagListDB;
    loadFlagListDataBase();
    ASSERT_TRUE(stepUntil([] { return flagListDataBaseLoaded(); }));
    // Calling again while a table is loaded replaces it, so a pointer taken earlier must not be
    // used after a reload.
    EXPECT_NE(g_flagListDB, first);
    EXPECT_EQ(g_resourceMgr->find("FlagListDataBase.dat"), g_flagListDB);
    EXPECT_EQ(g_flagListDB->refs, 1);
    EXPECT_NE(g_flagListDB->findRecord(7), nullptr);
}
