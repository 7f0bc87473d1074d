/*
 * Copies the pixels of a texture or of a swap chain's back buffer into a byte vector through the
 * texture's own device, giving an empty vector for a null argument.
 */
#include "Host/d3d10/GfxReadback.h"

#include "Host/d3d10/D3D10Device.h"
#include "Host/dxgi/IDXGISwapChain.h"

namespace host::test {

std::vector<std::uint8_t> readTexturePixels(d3d10::ID3D10Texture2D* texture)
{
    std::vector<std::uint8_t> out;
    if (texture)
        texture->device()->readPixels(texture, &out);
    return out;
}

std::vector<std::uint8_t> readBackBuffer(dxgi::IDXGISwapChain* chain)
{
    return chain ? readTexturePixels(chain->backBuffer()) : std::vector<std::uint8_t>{};
}

} // namespace host::test
