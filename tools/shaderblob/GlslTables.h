#pragma once
// Reads the reflection tables of a shader blob from its GLSL source: the
// uniform blocks (laid out by std140, which the device's GL binds them with;
// the blocks VS_Globals and PS_Globals are the stage's "$Globals"), the
// sampler uniforms (bind points in order of declaration, or "// t<N>" after
// the declaration) and, for vertex shaders, the inputs, whose names are their
// semantics with the semantic index as trailing digits (TEXCOORD1).

#include "Host/d3d10/ShaderBlob.h"

#include <string>

namespace tools {

// False with `error` set when the source uses what the tables cannot describe.
bool readGlslTables(d3d10::ShaderStage stage, const std::string& source, d3d10::ShaderBlob* out, std::string* error);

} // namespace tools
