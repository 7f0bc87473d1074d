/*
 * Saves one rendered frame as an image file, set up by environment variables that are read once in
 * the constructor. afterDraw waits until the update count reaches the chosen frame, then hands
 * over to the static writeBackBuffer, which can also be called by itself.
 */
#include "flow/Boot/CFrameDump.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Graphics/CGraMgrWin.h"
#include "Host/d3d10/GfxReadback.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

CFrameDump::CFrameDump()
{
    if (const char* path = std::getenv("VW_FRAME_DUMP"))
        m_path = path;
    if (const char* frame = std::getenv("VW_DUMP_FRAME"))
        m_frame = std::strtoull(frame, nullptr, 10);
}

void CFrameDump::afterDraw(u64 updates)
{
    if (m_path.empty() || m_done || updates < m_frame || !g_graMgr)
        return;
    // Set before the write is tried, so a failed dump is not repeated on the following frames.
    m_done = true;
    if (writeBackBuffer(m_path))
        JN_LOG(1, "frame dump written at frame " + std::to_string(updates));
}

bool CFrameDump::writeBackBuffer(const std::string& path)
{
    if (!g_graMgr)
        return false;
    // The back buffer is R8G8B8A8; a PPM keeps the three colours.
    const std::vector<u8> pixels = host::test::readBackBuffer(g_graMgr->swapChain);
    const i32 w = g_graMgr->backBufferWidth, h = g_graMgr->backBufferHeight;
    // An empty or short read fails here, before a file is created. A 960 x 544 buffer, for
    // example, must give 2,088,960 bytes.
    if (pixels.size() != size_t(w) * size_t(h) * 4) {
        JN_LOG(2, "frame dump: the back buffer could not be read");
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        JN_LOG(2, "frame dump: cannot write " + path);
        return false;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::fwrite(&pixels[i], 1, 3, f);
    return std::fclose(f) == 0;
}
