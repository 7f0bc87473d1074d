#pragma once
// The reflection tables of a shader program and the named constant writes
// into a constant block's data.

#include "Graphics/ShaderConstantInfo.h"

#include <map>
#include <string>

struct BlendPreset;
class CGraConstBlock;

class CShaderProgramBase {
public:
    static constexpr u32 kProjection = 0, kView = 1, kWorld = 2, kViewProjection = 3;

    virtual ~CShaderProgramBase() = default;
    virtual bool queryFlagA() { return false; }
    virtual u32 reflect(const BlendPreset& preset) = 0;
    virtual bool queryFlagB() { return false; }
    // Copies wordCount words from `values` into the stage data at the
    // constant's offset + firstWord, cut at the end of the stage's data.
    virtual void setConstantData(void* stageData, u32 stageSize, const ShaderConstantInfo* info, u32 firstWord,
                                 u32 wordCount, const void* values) = 0;

    const ShaderConstantInfo* findVertexConstant(const char* name) const;
    const ShaderConstantInfo* findPixelConstant(const char* name) const;

    // Writes a named constant into each stage of the block that has it, laid
    // out by the block's own program (the one its data was made for).
    void setConstant(CGraConstBlock* block, const char* name, const void* values);
    // Writes matrix entry `which` of each stage.
    void setMatrixConstant(CGraConstBlock* block, u32 which, const float values[16]);
    void* vertexStageData(CGraConstBlock* block);
    void* pixelStageData(CGraConstBlock* block);

    u32 vertexGlobalsSize = 0;
    u32 pixelGlobalsSize = 0;
    std::map<std::string, ShaderConstantInfo> vertexConstants;
    std::map<std::string, ShaderConstantInfo> pixelConstants;
    const ShaderConstantInfo* pixelMatrix[4] = {};
    const ShaderConstantInfo* vertexMatrix[4] = {};
    std::map<std::string, u32> textures;
    u32 textureSlotCount = 0;
    std::map<std::string, u32> vertexBuffers;
    u32 vertexBufferSlotCount = 0;
    std::map<std::string, u32> pixelBuffers;
    u32 pixelBufferSlotCount = 0;
};
