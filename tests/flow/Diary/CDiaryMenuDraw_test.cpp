// The diary's button icons: grey where a page arrow does nothing, white
// where it turns and for Cancel.
#include "flow/support/MenuDrawWorld.h"

#include "flow/Diary/CDiaryMenu.h"
#include "flow/Menu/MenuAnim.h"

namespace {

using namespace menutest;

class DiaryDraw : public MenuDrawWorld {};

} // namespace

TEST_F(DiaryDraw, PageIconsAreGreyWhereTheyCannotTurn)
{
    addIconAtlas();
    g_gameData->flags->set(13500, 1); // pages 1-4
    struct Case {
        i32 requested, page;
        u32 left, right;
    } cases[] = {
        {3, 3, menuanim::kGrey, menuanim::kGrey},            // a script's page
        {-1, 1, menuanim::kGrey, menuanim::kOpaqueWhite},    // the first page
        {-1, 2, menuanim::kOpaqueWhite, menuanim::kOpaqueWhite},
        {-1, 4, menuanim::kOpaqueWhite, menuanim::kGrey},    // the last page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "requested " << c.requested << " page " << c.page);
        CDiaryMenu diary(c.requested);
        for (int i = 0; i < 4 && diary.state != CDiaryMenu::kReading; ++i)
            diary.update();
        ASSERT_EQ(diary.state, CDiaryMenu::kReading);
        diary.page = c.page;
        diary.drawContext = ctx;
        ctx->reset();
        diary.draw();
        const auto q = quads();
        ASSERT_EQ(q.size(), 3u) << "page left, page right, cancel";
        EXPECT_EQ(q[0].colours[0], c.left);
        EXPECT_EQ(q[1].colours[0], c.right);
        EXPECT_EQ(q[2].colours[0], menuanim::kOpaqueWhite);
        EXPECT_NEAR(q[2].left, 780.0f, 1e-2);
        diary.term();
    }
}
