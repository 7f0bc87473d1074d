#pragma once
// The engine's compiled-shader format: a magic, the stage, the GLSL source and
// the reflection tables the build computed from it (constant buffers with
// their variables, bound resources, input parameters). Blobs are made at build
// time by the shader-blob generator and embedded as constant byte arrays; the
// device compiles the source and the reflection interface reads the tables.
//
// Layout, all integers u32 little-endian, strings as u32 length + bytes:
//   "VWSB", version 1, stage (0 vertex, 1 pixel), source
//   constant buffer count, each: name, GL block name, type (0 constants,
//     1 texture buffer), size, bind point, variable count,
//     each variable: name, offset, size
//   resource count, each: name, GL name, type, bind point, bind count
//   input count, each: semantic name, semantic index, GL name

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3d10 {

enum class ShaderStage : std::uint32_t { Vertex = 0, Pixel = 1 };

struct ShaderBlobVariable {
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct ShaderBlobConstantBuffer {
    std::string name;
    std::string glName;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    std::uint32_t bindPoint = 0;
    std::vector<ShaderBlobVariable> variables;
};

struct ShaderBlobResource {
    std::string name;
    std::string glName;
    std::uint32_t type = 0; // D3D10_SHADER_INPUT_TYPE
    std::uint32_t bindPoint = 0;
    std::uint32_t bindCount = 1;
};

struct ShaderBlobInput {
    std::string semanticName;
    std::uint32_t semanticIndex = 0;
    std::string glName;
};

struct ShaderBlob {
    ShaderStage stage = ShaderStage::Vertex;
    std::string source;
    std::vector<ShaderBlobConstantBuffer> constantBuffers;
    std::vector<ShaderBlobResource> resources;
    std::vector<ShaderBlobInput> inputs;
};

// False for anything that is not a complete, well-formed blob of `size` bytes.
bool parseShaderBlob(const void* data, std::size_t size, ShaderBlob* out);
std::vector<std::uint8_t> writeShaderBlob(const ShaderBlob& blob);

} // namespace d3d10
