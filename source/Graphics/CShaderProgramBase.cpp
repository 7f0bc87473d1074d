/*
 * Looks up shader constants by name or matrix index and copies values into a constant block's CPU
 * data. Both setters go through the block's program to find where the constant lies in each stage,
 * mark the block changed and leave the bounded copy to setConstantData.
 */
#include "Graphics/CShaderProgramBase.h"

#include "Graphics/CGraConstBlock.h"
#include "Graphics/CShaderProgram.h"

// Null for a null or unknown name. The result points into the map, so it is valid only until the
// program is reflected again.
const ShaderConstantInfo* CShaderProgramBase::findVertexConstant(const char* name) const
{
    auto it = name ? vertexConstants.find(name) : vertexConstants.end();
    return it == vertexConstants.end() ? nullptr : &it->second;
}

const ShaderConstantInfo* CShaderProgramBase::findPixelConstant(const char* name) const
{
    auto it = name ? pixelConstants.find(name) : pixelConstants.end();
    return it == pixelConstants.end() ? nullptr : &it->second;
}

void CShaderProgramBase::setConstant(CGraConstBlock* block, const char* name, const void* values)
{
    if (!block || !block->program || !values)
        return;
    // The block's data is laid out by its own program, whichever program is asked.
    CShaderProgram& p = *block->program;
    if (const ShaderConstantInfo* v = p.findVertexConstant(name); v && block->vertexData) {
        block->changed = 1;
        // The constant's full size is read from values, so a 16-word constant needs 64 bytes
        // there; a recorded size of 0 words is taken as 4.
        p.setConstantData(block->vertexData, block->vertexSize, v, 0, v->words ? v->words : 4, values);
    }
    if (const ShaderConstantInfo* c = p.findPixelConstant(name); c && block->pixelData) {
        block->changed = 1;
        p.setConstantData(block->pixelData, block->pixelSize, c, 0, c->words ? c->words : 4, values);
    }
}

void CShaderProgramBase::setMatrixConstant(CGraConstBlock* block, u32 which, const float values[16])
{
    if (!block || !block->program || !values || which > 3)
        return;
    CShaderProgram& p = *block->program;
    // Null when this stage does not use the matrix; the other stage is still written.
    if (const ShaderConstantInfo* v = p.vertexMatrix[which]; v && block->vertexData) {
        block->changed = 1;
        p.setConstantData(block->vertexData, block->vertexSize, v, 0, v->words ? v->words : 16, values);
    }
    if (const ShaderConstantInfo* c = p.pixelMatrix[which]; c && block->pixelData) {
        block->changed = 1;
        p.setConstantData(block->pixelData, block->pixelSize, c, 0, c->words ? c->words : 16, values);
    }
}

void* CShaderProgramBase::vertexStageData(CGraConstBlock* block)
{
    // Marked up front because the caller writes through the returned pointer unseen. The block
    // must not be null.
    block->changed = 1;
    return block->vertexData;
}

void* CShaderProgramBase::pixelStageData(CGraConstBlock* block)
{
    block->changed = 1;
    return block->pixelData;
}
