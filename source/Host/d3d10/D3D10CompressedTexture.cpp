// Block-compressed textures. Drivers with S3TC take the blocks as they are;
// without it the blocks are decoded on the CPU into an RGBA8 texture, so the
// picture is the same either way.
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/D3D10Resources.h"
#include "Host/d3d10/GLFormats.h"
#include "Host/host/BcDecode.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace d3d10 {
namespace {

// The variable is read on every call; unset, empty or "0" leaves the choice to the driver.
bool driverHasS3tc()
{
    // A test can force the CPU path to check it draws the same.
    if (const char* v = std::getenv("VW_NO_S3TC"); v && *v && std::strcmp(v, "0") != 0)
        return false;
    return epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
}

} // namespace

// CreateTexture2D calls this after it has checked the description, cleared `out` and made the
// context current, so none of that is repeated here. The blocks are read as one packed run;
// SysMemPitch plays no part.
HRESULT ID3D10Device::createCompressedTexture2D(const D3D10_TEXTURE2D_DESC& desc, const D3D10_SUBRESOURCE_DATA* initial,
                                                const GLFormat& f, ID3D10Texture2D** out)
{
    const std::uint64_t bytes = bcDataSize(desc.Width, desc.Height, f.blockBytes);
    const void* blocks = initial ? initial->pSysMem : nullptr;
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Decoded rows are packed, so a row length left over from another upload would skew them.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Reads away an earlier error so that the check at the end judges this upload.
    glGetError();
    if (driverHasS3tc()) {
        if (blocks)
            glCompressedTexImage2D(GL_TEXTURE_2D, 0, f.internalFormat, GLsizei(desc.Width), GLsizei(desc.Height), 0,
                                   GLsizei(bytes), blocks);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(desc.Width), GLsizei(desc.Height), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
    } else {
        // Four bytes per pixel, so 256 x 128 takes 131072 bytes; without blocks the zeros are
        // uploaded as transparent black.
        std::vector<std::uint8_t> rgba(static_cast<size_t>(desc.Width) * desc.Height * 4, 0);
        if (blocks)
            bcDecodeToRgba(f.bcFormat, static_cast<const std::uint8_t*>(blocks), static_cast<size_t>(bytes), desc.Width,
                           desc.Height, rgba.data());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(desc.Width), GLsizei(desc.Height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Binding the new texture replaced whatever unit 0 held, and the flag records that for the
    // device.
    m_texturesDirty = true;
    if (glGetError() != GL_NO_ERROR) {
        // No object owns the name yet, so it has to be deleted here.
        glDeleteTextures(1, &name);
        return E_OUTOFMEMORY;
    }
    *out = new ID3D10Texture2D(this, desc, name);
    return S_OK;
}

} // namespace d3d10
