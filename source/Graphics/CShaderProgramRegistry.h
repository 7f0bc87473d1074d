#pragma once
// Creates every shader program and remembers which program, vertex layout and
// classification are bound, so an unchanged binding is not repeated.

#include "Core/Types.h"

#include <memory>
#include <vector>

namespace d3d10 {
class ID3D10Device;
}
class CShaderProgram;
class CGraConstBlock;
struct VertexLayoutDesc;

class CShaderProgramRegistry {
public:
    void createProgram(std::shared_ptr<CShaderProgram>* out, const void* vertexCode, const void* pixelCode,
                       u32 vertexCodeSize, u32 pixelCodeSize);
    void registerProgram(const std::shared_ptr<CShaderProgram>& program);
    void addLayout(VertexLayoutDesc* layout);
    // Binds the block's program when the binding changed, then uploads and
    // binds the block. False when the block cannot be applied (the draw is
    // then skipped rather than run with another draw's constants).
    bool bindProgram(d3d10::ID3D10Device* device, CGraConstBlock* block, u32 layoutIndex, bool perVertex);
    // Counted for tests: how often a program was applied.
    u32 applyCount = 0;

    std::shared_ptr<CShaderProgram> current;
    u32 currentLayout = 0;
    u8 currentPerVertex = 1;
    std::vector<std::weak_ptr<CShaderProgram>> programs;
    std::vector<VertexLayoutDesc*> layouts;
    u8 bindingInvalidated = 0;
};

extern CShaderProgramRegistry* g_shaderRegistry;
