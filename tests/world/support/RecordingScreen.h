#pragma once
// A screen view that records what the world draws without a graphics layer:
// its context carries one constant block of no program, so every draw is
// kept in the command list with its four vertices, and the corners come back
// in logical pixels.

#include "Graphics/CGraConstBlock.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "framework/Screen/CScreenView.h"

#include <array>
#include <cstring>
#include <vector>

namespace worldtest {

// One recorded quad: its corners top-left, top-right, bottom-left,
// bottom-right in logical pixels, with texture coordinates and colour.
struct RecordedQuad {
    struct Corner {
        f32 x, y, u, v;
    };
    std::array<Corner, 4> corners;
    f32 depth;
    u32 colour;
};

class RecordingScreen {
public:
    RecordingScreen()
    {
        m_block = new CGraConstBlock(nullptr, false);
        m_block->addRef();
        m_context.constBlock.assign(m_block);
        m_context.reset();
        m_view.target = &m_context;
        m_view.scaleX = m_view.scaleY = 1.f;
        g_screenView = &m_view;
    }
    ~RecordingScreen()
    {
        g_screenView = nullptr;
        m_context.reset();
        m_context.constBlock.reset();
        m_block->release();
    }
    RecordingScreen(const RecordingScreen&) = delete;
    RecordingScreen& operator=(const RecordingScreen&) = delete;

    std::vector<RecordedQuad> quads() const
    {
        struct Vertex {
            f32 x, y, z;
            u32 colour;
            f32 u, v;
        };
        std::vector<RecordedQuad> out;
        for (const DrawCommand& c : m_context.store().commands) {
            if (c.opcode != kDrawOpDraw || c.draw.vertexCount != 4)
                continue;
            RecordedQuad q{};
            for (size_t i = 0; i < 4; ++i) {
                Vertex v;
                std::memcpy(&v, static_cast<const u8*>(c.draw.vertices) + i * sizeof(Vertex), sizeof v);
                q.corners[i] = {(v.x + 1.f) * CScreenView::kScreenWidth / 2.f,
                    (1.f - v.y) * CScreenView::kScreenHeight / 2.f, v.u, v.v};
                q.depth = v.z;
                q.colour = v.colour;
            }
            out.push_back(q);
        }
        return out;
    }
    void clear() { m_context.reset(); }

private:
    CScreenView m_view;
    CDrawContext m_context;
    CGraConstBlock* m_block = nullptr;
};

} // namespace worldtest
