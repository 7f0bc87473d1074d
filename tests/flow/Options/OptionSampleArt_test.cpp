// The sample data's "ch6120.pxd" and "ch6010.pxd" hold every animation the
// options screen shows, on every page, in both languages.
#include "flow/support/OptionTestWorld.h"
#include "flow/support/SampleFiles.h"

namespace {

using namespace menutest;

// Walks the screen with the sample animations loaded and looks for instances that are enabled
// while their animation id is 0, the sign that the file lacks what the page asked for.
class OptionSampleArt : public OptionWorld {
protected:
    // Every shown instance shows an animation of the file.
    void expectShownAnimationsExist(const char* where)
    {
        SCOPED_TRACE(where);
        // Hidden instances are passed over, since their id does not matter until they are shown.
        // The sound page's own instances are checked only while that page is open.
        const COptionMenu& m = menu();
        for (i32 i = 0; i < COptionMenu::kAnims; ++i)
            if (m.anims[i]->enabled)
                EXPECT_NE(m.anims[i]->animationId, 0u) << "A" << i;
        if (m.page == OPTION_PAGE_SOUND)
            for (i32 i = 0; i < COptionMenu::kSoundAnims; ++i)
                if (m.soundAnims[i]->enabled)
                    EXPECT_NE(m.soundAnims[i]->animationId, 0u) << "S" << i;
    }
    void visit(i32 page, const char* where)
    {
        // One frame is enough to change the page, so the first picture is checked without
        // settling.
        menu().requestedPage = page;
        frame();
        expectShownAnimationsExist(where);
        // Relies on the question constants from discard to defaults being consecutive.
        for (i32 q = OPTION_QUESTION_DISCARD; q <= OPTION_QUESTION_DEFAULTS; ++q)
            for (i32 i = 0; i < 2; ++i) {
                // The question is opened anew for each answer, so Left starts from the preselected
                // one and the two rounds show both.
                menu().openQuestion(q);
                // Left toggles the answer and shows the other animation.
                if (i == 1) {
                    press(kActionLeft);
                    // Only the question is updated, not a whole frame, so the page beneath does
                    // not act on Left. The key then has to be cleared by hand.
                    menu().updateQuestion();
                    clearFrameInput();
                }
                expectShownAnimationsExist("question");
            }
        // Closes the last question so that it does not stay over the page for the steps that
        // follow.
        menu().openQuestion(0);
    }
};

} // namespace

TEST_F(OptionSampleArt, EveryPageShowsAnimationsOfTheSampleFiles)
{
    const std::vector<u8> pages = sampleFile("ch6120.pxd"), sound = sampleFile("ch6010.pxd");
    // An empty result means the file could not be had. Stopping here keeps a missing file from
    // looking like missing animations.
    ASSERT_FALSE(pages.empty()) << "the sample data is built with the tree";
    ASSERT_FALSE(sound.empty());
    loadAnimationFile(6120, pages);
    loadAnimationFile(6010, sound);
    filesLoaded = true;
    for (u8 language : {0, 1})
        for (bool fromTitle : {false, true}) {
            SCOPED_TRACE(testing::Message() << "language " << int(language) << " title " << fromTitle);
            // The language is set before the menu opens, because the animations are chosen by it.
            g_language = language;
            COptionMenu& m = open(fromTitle);
            expectShownAnimationsExist("top");
            visit(OPTION_PAGE_SOUND, "sound");
            for (i32 level = 0; level <= 5; ++level) {
                // Setting the fields and running setupPage() shows all six levels without input,
                // fades or hold-offs.
                m.bgmLevel = m.seLevel = level;
                m.setupPage();
                expectShownAnimationsExist("levels");
            }
            m.cursor = 1;
            m.setupPage();
            // The closing animation is a picture of its own and is checked in its first frame,
            // before the next visit leaves the page.
            press(kActionCancel);
            frame();
            expectShownAnimationsExist("sound closing");
            for (i32 mode = 0; mode < 3; ++mode) {
                visit(OPTION_PAGE_DISPLAY, "display");
                m.displayMode = mode;
                // Modes 0, 1 and 2 go with vsync 0, 1 and 0, so both vsync states are shown.
                m.vsync = u8(mode & 1);
                m.setupPage();
                expectShownAnimationsExist("display mode");
            }
            visit(OPTION_PAGE_CONTROLS, "controls");
            visit(OPTION_PAGE_PAD_ACTIONS, "pad actions");
            // Decide opens the action list over the page, which has pictures that the plain visit
            // does not show.
            press(kActionDecide);
            frame();
            expectShownAnimationsExist("action list");
            visit(OPTION_PAGE_PAD_BUTTONS, "pad buttons");
            visit(OPTION_PAGE_KEYBOARD, "keyboard");
            for (i32 layout = 0; layout < 3; ++layout) {
                m.keyLayout = layout;
                m.setupPage();
                expectShownAnimationsExist("keyboard layout");
            }
        }
}
