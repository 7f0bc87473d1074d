#pragma once
// Read-back of what the device drew, for tests.

#include <cstdint>
#include <vector>

namespace d3d10 {
class ID3D10Texture2D;
}
namespace dxgi {
class IDXGISwapChain;
}

namespace host::test {

// The texture's pixels, top row first, 4 bytes each in the texture's own
// channel order (R8G8B8A8: r, g, b, a; B8G8R8A8: b, g, r, a). Empty for a
// format that cannot be read.
std::vector<std::uint8_t> readTexturePixels(d3d10::ID3D10Texture2D* texture);
// The pixels of the chain's back buffer.
std::vector<std::uint8_t> readBackBuffer(dxgi::IDXGISwapChain* chain);

} // namespace host::test
