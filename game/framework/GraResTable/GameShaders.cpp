/*
 * Turns two constant tables into entries of the graphics resource table. One table pairs embedded
 * vertex and pixel code for each base program, the other describes the game's vertex layouts. Both
 * functions return without registering when the table or the manager they draw on does not exist
 * yet, so those have to be created first.
 */
#include "framework/GraResTable/GameShaders.h"

#include "Graphics/CShaderProgram.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "GraphicsShaderBlobs.h"
#include "framework/GraResTable/CGraResTable.h"

const i32 kGameBaseProgramIds[kGameBasePrograms] = {kProgramSprite, kProgramLightMask, kProgramBlur,
    kProgramPartFiltered, kProgramPartMask, kProgramGrey, kProgramComposite, kProgramBeatComposite,
    kProgramSightComposite, kProgramBeatOverlay};

namespace {

struct ShaderPair {
    const unsigned char* vertex;
    // The sizes are reached by address and read only when the program is created.
    const unsigned* vertexSize;
    const unsigned char* pixel;
    const unsigned* pixelSize;
};

// The number is pasted into the symbol names: VW_GAME_PAIR(100) refers to g_shaderBlob_Game100_vs,
// g_shaderBlob_Game100_ps and their two sizes.
#define VW_GAME_PAIR(n) \
    ShaderPair{g_shaderBlob_Game##n##_vs, &g_shaderBlob_Game##n##_vs_size, g_shaderBlob_Game##n##_ps, \
        &g_shaderBlob_Game##n##_ps_size}

// In the order of kGameBaseProgramIds.
const ShaderPair kPairs[kGameBasePrograms] = {VW_GAME_PAIR(100), VW_GAME_PAIR(110), VW_GAME_PAIR(200),
    VW_GAME_PAIR(1110), VW_GAME_PAIR(1120), VW_GAME_PAIR(1200), VW_GAME_PAIR(10000), VW_GAME_PAIR(10010),
    VW_GAME_PAIR(10020), VW_GAME_PAIR(10100)};

#undef VW_GAME_PAIR

struct GameLayout {
    i32 id;
    const char* name;
    VertexElement elements[4];
    // How many of the four element slots are in use; the rest are zero, which would otherwise read
    // as type 0 elements.
    u32 count;
};

// Component type 0 is a 32-bit float, 5 an 8-bit unsigned normalised value.
const GameLayout kLayouts[] = {
    {kLayoutVct, "vct_t", {{0, 3}, {5, 4}, {0, 2}}, 3},
    {kLayoutVt, "vt_t", {{0, 3}, {0, 2}}, 2},
    {kLayoutVc, "vc_t", {{0, 3}, {5, 4}}, 2},
    {kLayoutVt2, "vt2_t", {{0, 3}, {0, 2}, {0, 2}}, 3},
    {kLayoutVt3, "vt3_t", {{0, 3}, {0, 2}, {0, 2}, {0, 2}}, 4},
};

} // namespace

void registerGameShaders()
{
    if (!g_graResTable || !g_shaderRegistry)
        return;
    for (u32 p = 0; p < kGameBasePrograms; ++p) {
        const ShaderPair& pair = kPairs[p];
        for (u32 preset = 0; preset < kGamePresets; ++preset) {
            // The programs point at the embedded code; nothing is copied.
            std::shared_ptr<CShaderProgram> program;
            g_shaderRegistry->createProgram(&program, pair.vertex, pair.pixel, *pair.vertexSize, *pair.pixelSize);
            // A program that could not be made leaves its id unregistered, and getShader then
            // answers empty for it.
            if (!program)
                continue;
            program->setBlendPreset(preset);
            // Base 200 with preset 3 becomes id 203. The bases lie at least 10 apart, so six
            // presets never run into the next base.
            g_graResTable->addShader(kGameBaseProgramIds[p] + i32(preset), program);
        }
    }
}

void registerVertexLayouts()
{
    if (!g_graResTable || !g_vertexLayoutMgr)
        return;
    for (const GameLayout& l : kLayouts)
        g_graResTable->addLayoutIndex(l.id, g_vertexLayoutMgr->add(l.elements, l.count, l.name));
}
