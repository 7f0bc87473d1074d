#pragma once
// A vertex and pixel shader pair of embedded shader blobs with its reflection
// tables and device objects: the two shaders, one dynamic constant buffer per
// stage for "$Globals", a blend state and the input layout.

#include "Graphics/BlendPreset.h"
#include "Graphics/CGraDeviceResource.h"
#include "Graphics/CShaderProgramBase.h"

#include <string>
#include <vector>

namespace d3d10 {
class ID3D10Device;
class ID3D10VertexShader;
class ID3D10PixelShader;
class ID3D10InputLayout;
class ID3D10BlendState;
class ID3D10Buffer;
} // namespace d3d10
struct VertexLayoutDesc;
class CGraIndexBuffer;

class CShaderProgram final : public CShaderProgramBase, public CGraDeviceResource {
public:
    static constexpr u32 kSlots = 15;

    // Creates both shader objects; a refusal shows its message and ends the program.
    CShaderProgram(const void* vertexCode, const void* pixelCode, u32 vertexSize, u32 pixelSize);
    ~CShaderProgram() override;

    void setBlendPreset(u32 index);
    u32 reflect(const BlendPreset& preset) override;
    void setConstantData(void* stageData, u32 stageSize, const ShaderConstantInfo* info, u32 firstWord, u32 wordCount,
                         const void* values) override;
    void createShaders();
    // Input layout for the vertex layout, blend state and both shaders.
    void apply(d3d10::ID3D10Device* device, u32 layoutIndex, bool perVertex);
    // Skipped while the program has no input layout for its vertex layout.
    void draw(d3d10::ID3D10Device* device, d3d10::ID3D10Buffer* vertices, u32 count, CGraIndexBuffer* indices,
              u32 indexByteOffset);
    bool onDeviceReset() override;

    const void* vertexCode;
    const void* pixelCode;
    u32 vertexCodeSize;
    u32 pixelCodeSize;
    d3d10::ID3D10VertexShader* vertexShader = nullptr;
    d3d10::ID3D10PixelShader* pixelShader = nullptr;
    d3d10::ID3D10InputLayout* inputLayout = nullptr;
    i32 vertexGlobalsIndex = -1;
    i32 pixelGlobalsBindPoint = -1;
    ConstantBufferSlot vertexSlots[kSlots];
    ConstantBufferSlot pixelSlots[kSlots];
    const VertexLayoutDesc* lastLayout = nullptr;
    d3d10::ID3D10BlendState* blendState = nullptr;
    BlendPreset preset{};
    u32 inputElementCount = 0;
    std::vector<std::string> inputDescriptions;

private:
    bool reflectStage(bool pixel);
    void createInputLayout(const VertexLayoutDesc* layout, bool perVertex);
    void clearReflection();
};
