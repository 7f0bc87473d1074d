#include "TextTestFont.h"

#include "framework/Input/CInputConfig.h"
#include "framework/Settings/DefaultBindings.h"
#include "framework/Text/TextExpansion.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using texttest::FakeServices;

class TextExpansion : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeServices::strings = {{19001, "[A]"}, {19052, "[B1]"}, {19090, "[stick]"}, {19092, "[R]"},
            {19093, "[L]"}, {19101, "[G2]"}, {80100, "none"}, {80103, "three"}, {77, "x"}};
        FakeServices::flags.clear();
        ctx = texttest::fakeContext();
        for (i32 a = 0; a < kPlaceholderActions; ++a) {
            ctx.keyBinding[a] = 100 + a;
            ctx.padBinding[a] = 16;
        }
        // Decide on pad button 0; Cancel on a button whose mask repeats an
        // earlier button's, so the first match names it.
        for (i32 b = 0; b < kPlaceholderPadButtons; ++b)
            ctx.padMasks[b] = 1u << b;
        ctx.padMasks[2] = 0x2;
        ctx.padBinding[5] = 0;
        ctx.padBinding[6] = 2;
        ctx.padBinding[7] = 13;
    }
    PlaceholderContext ctx;
};

} // namespace

TEST_F(TextExpansion, KeyboardPlaceholders)
{
    ctx.keyBinding[5] = 44;
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"Press $05!", "Press K44!"},
        {"$00$25", "K100K125"},
        {"$90", "K100, K101, K102, K103"},
        {"$91|$92", "K101, K103|K100, K102"},
        {"$93$94", "K118, K119, K120, K121K118, K119, K120, K121"},
        // Not placeholders: letters, one digit forming a number above 99,
        // unused numbers, too few characters before the end.
        {"$ab", "$ab"},
        {"$7x", "$7x"},
        {"$26$89$95$98", "$26$89$95$98"},
        {"end$5", "end$5"},
        {"end$", "end$"},
        {"say @hi@", "say \"hi\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandText(c.text, ctx), c.expect) << c.text;
}

TEST_F(TextExpansion, PadPlaceholdersFollowTheButtonGuide)
{
    ctx.keyboardMode = 0;
    struct Case {
        u32 guide;
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {0, "$05", "[A]"},
        {1, "$05", "[B1]"},
        {2, "$05", "[G2]"},
        // Cancel sits on a button with button 1's mask, so it is named as button 1,
        // whose string (19002) the list lacks: nothing.
        {0, "$06", ""},
        {0, "$07", "[stick]"}, // buttons 12..15 share one string
        {3, "$05", "$05"}, // no strings for other guides
        {0, "$90$91$92", "[stick][stick][stick]"},
        {0, "$93/$94", "[R]/[L]"},
    };
    for (const Case& c : cases) {
        ctx.buttonGuide = c.guide;
        EXPECT_EQ(expandText(c.text, ctx), c.expect) << c.guide << " " << c.text;
    }
    // An action without a pad button (mask 0) matches no button of these masks.
    EXPECT_EQ(expandText("$12", ctx), "$12");
}

TEST_F(TextExpansion, ProgressStringCountsTheTenFlags)
{
    FakeServices::flags = {20035, 20039, 20129, 20040, 20124};
    EXPECT_EQ(expandText("<$99>", ctx), "<three>");
    FakeServices::flags.clear();
    EXPECT_EQ(expandText("<$99>", ctx), "<none>");
}

TEST_F(TextExpansion, LongTextsAreCutOnACharacterBoundary)
{
    EXPECT_EQ(expandText(std::string(1000, 'a').c_str(), ctx).size(), kTextLineBytes);
    const std::string kana = "\xE3\x81\x82";
    for (size_t before : {253u, 254u})
        EXPECT_EQ(expandText((std::string(before, 'a') + kana + "b").c_str(), ctx), std::string(before, 'a'));
    EXPECT_EQ(expandText((std::string(252, 'a') + kana + "b").c_str(), ctx), std::string(252, 'a') + kana);
    // A key name that runs over the end is cut at the line's end.
    EXPECT_EQ(expandText((std::string(250, 'a') + "$05").c_str(), ctx), std::string(250, 'a') + "K105");
    EXPECT_EQ(expandText((std::string(253, 'a') + "$05").c_str(), ctx), std::string(253, 'a') + "K1");
    EXPECT_EQ(expandText(nullptr, ctx), "");
}

TEST(TextExpansionInGame, DecideNamesItsDefaultKeyOrItsMissingPadString)
{
    CInputConfig& input = getInputConfig();
    const u32 savedMode = input.keyboardMode;
    const i32 savedKey = input.keyBinding[5];
    const i32 savedPad = input.padBinding[5];
    u32 savedMasks[CInputConfig::kPadButtons];
    std::copy(std::begin(input.padMasks), std::end(input.padMasks), savedMasks);
    input.keyboardMode = 1;
    input.keyBinding[5] = getDefaultKeyBinding(0, 5);
    EXPECT_EQ(expandText("[$05]", currentPlaceholderContext()), "[Z]");
    // No string list is loaded here, so the pad string is missing: nothing.
    input.keyboardMode = 0;
    input.padBinding[5] = 0;
    for (i32 b = 0; b < CInputConfig::kPadButtons; ++b)
        input.padMasks[b] = getDefaultPadMask(b);
    EXPECT_EQ(expandText("[$05]", currentPlaceholderContext()), "[]");
    input.keyboardMode = savedMode;
    input.keyBinding[5] = savedKey;
    input.padBinding[5] = savedPad;
    std::copy(std::begin(savedMasks), std::end(savedMasks), input.padMasks);
}
