// On a started graphics layer: a character's new instance takes the game's
// light-mask programs on its two mask parts for every blend preset, and its
// vicinity mask is drawn turned with its facing around its place on the map.
#include "../../Pixie/PixieTestSupport.h"
#include "framework/Screen/support/ScreenTestEnv.h"

#include "Graphics/CShaderProgramRegistry.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "world/Character/CCharacter.h"

#include <cmath>
#include <cstring>

namespace {

// Checks the parts of a character that need a live graphics layer: the programs bound to its mask
// parts and the quad drawn for its vicinity mask. The fixture starts the screen layer first and
// the Pixie runtime on top of it, then takes them down in reverse. Files and textures are local
// objects with reference counts set by hand, so the tests also show that a character gives back
// each reference it took.
class CharacterOnGL : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // before building on it.
        if (HasFatalFailure())
            return;
        pixieInit(nullptr);
        ASSERT_NE(g_pixieMgr, nullptr);
    }
    void TearDown() override
    {
        pixieShutdown();
        // The registry's current program is let go while the graphics layer is still up.
        if (g_shaderRegistry)
            g_shaderRegistry->current.reset();
        ScreenTest::TearDown();
    }

    pixietest::MemoryFiles files;
};

TEST_F(CharacterOnGL, LoadLastGivesBothMaskPartsTheirProgramsPerPreset)
{
    tools::PxdFile pxd;
    tools::PxdObject object;
    object.name = "6001";
    pxd.elements.push_back(object);
    const std::vector<u8> bytes = tools::writePxd(pxd);
    g_pixieMgr->loadResource(41, files.open(bytes));
    CCharaAnimFile file(41, false);
    // The test's own reference keeps the count above zero when the character gives up its share.
    file.refs = 1;
    {
        // The inner scope destroys the character before the count is checked, which must then be
        // back at 1.
        CCharacter c(VW_CHARACTER_TYPE_ENEMY, 0);
        c.animFile = &file;
        file.refs += 1;
        c.loadLast("6001");
        ASSERT_TRUE(c.pixie);
        const u64 mask = makeNameKey("MSK_FILT"), plain = makeNameKey("NOT_FILT");
        // Two mask parts times six blend presets make 12 entries.
        EXPECT_EQ(c.pixie->partPrograms.size(), 12u);
        for (u32 preset = 0; preset < 6; ++preset) {
            const auto& programs = c.pixie->partPrograms;
            const auto m = programs.find(PixiePartProgramKey{mask, 0, preset});
            const auto p = programs.find(PixiePartProgramKey{plain, 0, preset});
            ASSERT_NE(m, programs.end());
            ASSERT_NE(p, programs.end());
            // The filtered part has a program of its own for each preset, while the plain part
            // shares one program across all six.
            EXPECT_EQ(m->second, g_graResTable->getShader(kProgramPartFiltered + i32(preset)));
            EXPECT_EQ(p->second, g_graResTable->getShader(kProgramPartMask + 3));
            // Two missing programs would also compare equal, so one must be shown to exist.
            EXPECT_TRUE(m->second);
        }
    }
    EXPECT_EQ(file.refs, 1);
    file.refs = 0;
}

TEST_F(CharacterOnGL, TheVicinityMaskIsCentredOnTheMapPositionAndTurnedWithTheFacing)
{
    CTextureFile mask(0);
    mask.refs = 1;
    CCharacter c(VW_CHARACTER_TYPE_ENEMY, 0);
    c.drawVicinityMask();
    EXPECT_TRUE(draws().empty()) << "no mask";
    c.setVicinityMask(&mask);
    c.drawVicinityMask();
    EXPECT_TRUE(draws().empty()) << "a file without its texture yet";
    // The sides differ in length, so a turned quad can be told from an upright one.
    mask.texture = texture(32, 16, std::vector<u32>(32 * 16, 0xFF808080u));
    c.x = 100;
    c.y = 200;
    c.height = 10;
    c.scrollX = 20;
    c.scrollY = 30;
    c.cameraOffsetX = c.shakeX = 7; // not used by the mask
    struct Case {
        i32 direction;
        f32 angle;
    };
    for (const Case& k : {Case{6, 270}, Case{2, 0}, Case{5, -1}}) {
        // Clears the earlier draws, so the single draw expected below belongs to this facing.
        ctx->reset();
        c.direction = k.direction;
        c.drawVicinityMask();
        const auto recorded = draws();
        ASSERT_EQ(recorded.size(), 1u);
        const f32* v = floats(recorded[0]);
        // Six floats a vertex: position, colour, texture coordinates.
        f32 cx = 0, cy = 0;
        for (int i = 0; i < 4; ++i) {
            cx += v[6 * i] / 4;
            cy += v[6 * i + 1] / 4;
            EXPECT_FLOAT_EQ(v[6 * i + 2], (59999.0f - (211.0f + 5.0f * std::cos(k.angle))) * 0.75f / 59999.0f);
            u32 colour;
            // The packed colour sits in a float slot. All bits set reads as NaN as a float, so the
            // bits are copied out and compared as an integer.
            std::memcpy(&colour, &v[6 * i + 3], 4);
            EXPECT_EQ(colour, 0xFFFFFFFFu);
        }
        // The place on screen is x 100 - 20 = 80 and y 200 + 10 - 30 = 180, then mapped from 960 x
        // 544 to clip space with y pointing up.
        EXPECT_NEAR(cx, 2.0f * 80 / 960 - 1, 1e-5);
        EXPECT_NEAR(cy, 1.0f - 2.0f * 180 / 544, 1e-5);
        // The long side lies along the turned axis.
        const f32 ex = (v[6] - v[0]) * 480, ey = (v[7] - v[1]) * 272;
        const f32 theta = k.angle / 180.0f * 3.1415927f;
        EXPECT_NEAR(ex, 32 * std::cos(theta), 1e-2) << k.direction;
        EXPECT_NEAR(ey, -32 * std::sin(theta), 1e-2) << k.direction;
    }
    // Setting null gives back the reference taken by the earlier set, leaving the test's own.
    c.setVicinityMask(nullptr);
    EXPECT_EQ(mask.refs, 1);
    mask.refs = 0;
}

} // namespace
