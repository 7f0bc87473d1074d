/*
 * Keeps shared ownership of the shader programs and binds one together with its constant block,
 * remembering the last binding to avoid setting the same state twice.
 */
#include "Graphics/CShaderProgramRegistry.h"

#include "Graphics/CGraConstBlock.h"
#include "Graphics/CShaderProgram.h"

CShaderProgramRegistry* g_shaderRegistry = nullptr;

void CShaderProgramRegistry::createProgram(std::shared_ptr<CShaderProgram>* out, const void* vertexCode,
                                           const void* pixelCode, u32 vertexCodeSize, u32 pixelCodeSize)
{
    *out = std::make_shared<CShaderProgram>(vertexCode, pixelCode, vertexCodeSize, pixelCodeSize);
    registerProgram(*out);
}

void CShaderProgramRegistry::registerProgram(const std::shared_ptr<CShaderProgram>& program)
{
    programs.push_back(program);
}

void CShaderProgramRegistry::addLayout(VertexLayoutDesc* layout)
{
    layouts.push_back(layout);
}

bool CShaderProgramRegistry::bindProgram(d3d10::ID3D10Device* device, CGraConstBlock* block, u32 layoutIndex,
                                         bool perVertex)
{
    std::shared_ptr<CShaderProgram> program = block ? block->program : nullptr;
    // Setting bindingInvalidated forces a new apply even when program, layout and rate are
    // unchanged.
    if ((program != current || layoutIndex != currentLayout || u8(perVertex) != currentPerVertex || bindingInvalidated) &&
        program) {
        program->apply(device, layoutIndex, perVertex);
        ++applyCount;
    }
    // Recorded even for a null program, so the next real one is applied again.
    current = program;
    currentLayout = layoutIndex;
    currentPerVertex = u8(perVertex);
    bindingInvalidated = 0;
    // The block is applied on each call, as its constants can change while the program stays. A
    // null block gives false.
    return block && block->apply(device);
}
