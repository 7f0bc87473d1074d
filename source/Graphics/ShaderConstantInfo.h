#pragma once

#include "Core/Types.h"

namespace d3d10 {
class ID3D10Buffer;
}

// One named constant of a stage's "$Globals".
struct ShaderConstantInfo {
    u16 words = 0;  // byte size / 4
    u16 offset = 0; // byte offset in the buffer
    u32 bytes = 0;  // words x 4
};

// One constant-buffer slot of a stage.
struct ConstantBufferSlot {
    d3d10::ID3D10Buffer* buffer = nullptr; // owned; only for "$Globals"
    u32 offset = 0;                        // of its values in the stage's data
    u32 size = 0;
};
