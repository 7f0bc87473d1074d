/*
 * Fills a shader blob's tables by matching regular expressions against GLSL text, with no real
 * parser behind them. readGlslTables goes through uniform blocks, then samplers, then vertex
 * inputs, appending to the caller's blob as it goes, so a failure leaves the blob partly filled.
 * Blocks and inputs are matched in text without comments, samplers in the raw source, because a
 * bind point may stand in the comment after the declaration.
 */
#include "shaderblob/GlslTables.h"

#include <regex>

namespace tools {
namespace {

struct TypeInfo {
    const char* name;
    unsigned size;  // bytes of one element
    // Kept apart from the size because a vec3 starts on 16 bytes but fills 12: a float after a
    // vec3 at 0 lands at 12.
    unsigned align; // std140 base alignment
};

const TypeInfo kTypes[] = {
    {"float", 4, 4}, {"int", 4, 4},    {"uint", 4, 4},   {"bool", 4, 4},   {"vec2", 8, 8},   {"ivec2", 8, 8},
    {"uvec2", 8, 8}, {"vec3", 12, 16}, {"ivec3", 12, 16}, {"uvec3", 12, 16}, {"vec4", 16, 16}, {"ivec4", 16, 16},
    {"uvec4", 16, 16}, {"mat4", 64, 16},
};

const TypeInfo* typeInfo(const std::string& name)
{
    for (const TypeInfo& t : kTypes)
        if (name == t.name)
            return &t;
    return nullptr;
}

unsigned roundUp(unsigned v, unsigned a)
{
    // Integer division drops the remainder: 20 rounded to 16 gives 35 / 16 * 16 = 32. The
    // alignment must not be zero.
    return (v + a - 1) / a * a;
}

std::string stripComments(const std::string& s)
{
    // A space replaces each comment so that the words around it stay apart. The newline after a
    // line comment stays, which the input pattern needs.
    return std::regex_replace(std::regex_replace(s, std::regex(R"(/\*[\s\S]*?\*/)"), " "), std::regex(R"(//[^\n]*)"), " ");
}

} // namespace

bool readGlslTables(d3d10::ShaderStage stage, const std::string& source, d3d10::ShaderBlob* out, std::string* error)
{
    out->stage = stage;
    out->source = source;
    const std::string code = stripComments(source);

    const std::regex block(R"((?:layout\s*\(\s*std140\s*\)\s*)?uniform\s+(\w+)\s*\{([^}]*)\}\s*(\w*)\s*;)");
    const std::regex member(R"((?:(?:row_major|column_major|highp|mediump|lowp)\s+)*(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;)");
    unsigned bindPoint = 0;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), block); it != std::sregex_iterator(); ++it) {
        d3d10::ShaderBlobConstantBuffer cb;
        cb.glName = (*it)[1];
        cb.name = (cb.glName == "VS_Globals" || cb.glName == "PS_Globals") ? "$Globals" : cb.glName;
        cb.bindPoint = bindPoint++;
        unsigned offset = 0;
        const std::string body = (*it)[2];
        for (auto m = std::sregex_iterator(body.begin(), body.end(), member); m != std::sregex_iterator(); ++m) {
            const TypeInfo* t = typeInfo((*m)[1]);
            if (!t) {
                *error = "uniform block " + cb.glName + ": type " + std::string((*m)[1]) + " has no table layout";
                return false;
            }
            const unsigned count = (*m)[3].matched ? unsigned(std::stoul((*m)[3])) : 0;
            unsigned size = t->size, align = t->align;
            if (count) {
                // Array elements sit in 16-byte rows.
                const unsigned stride = roundUp(t->size, 16);
                // The last element goes without padding: float[3] is recorded as 2 * 16 + 4 = 36
                // bytes, while the offset below moves on by 48.
                size = (count - 1) * stride + t->size;
                align = 16;
            }
            offset = roundUp(offset, align);
            cb.variables.push_back({(*m)[2], offset, size});
            offset += count ? count * roundUp(t->size, 16) : t->size;
        }
        cb.size = roundUp(offset, 16);
        out->constantBuffers.push_back(cb);
    }

    const std::regex sampler(R"(uniform\s+(sampler2D|sampler2DShadow)\s+(\w+)\s*;([ \t]*//[ \t]*t(\d+))?)");
    unsigned texture = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), sampler); it != std::sregex_iterator(); ++it) {
        d3d10::ShaderBlobResource r;
        r.name = (*it)[2];
        r.glName = r.name;
        r.type = 2; // texture
        r.bindPoint = (*it)[4].matched ? unsigned(std::stoul((*it)[4])) : texture;
        // An unmarked sampler follows the one before it: after "// t3" the next gets 4.
        texture = r.bindPoint + 1;
        out->resources.push_back(r);
    }
    for (const auto& cb : out->constantBuffers)
        out->resources.push_back({cb.name, cb.glName, 0, cb.bindPoint, 1});

    if (stage == d3d10::ShaderStage::Vertex) {
        // The name part takes no digits, so TEXCOORD1 splits into TEXCOORD and 1; without trailing
        // digits the index is 0.
        const std::regex input(R"((?:^|\n)\s*(?:layout\s*\([^)]*\)\s*)?in\s+\w+\s+([A-Za-z_]+?)(\d*)\s*;)");
        for (auto it = std::sregex_iterator(code.begin(), code.end(), input); it != std::sregex_iterator(); ++it) {
            d3d10::ShaderBlobInput in;
            in.semanticName = (*it)[1];
            in.semanticIndex = (*it)[2].length() ? unsigned(std::stoul((*it)[2])) : 0;
            in.glName = in.semanticName + std::string((*it)[2]);
            out->inputs.push_back(in);
        }
    }
    return true;
}

} // namespace tools
