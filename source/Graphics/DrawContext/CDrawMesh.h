#pragma once
// A ready-made piece of geometry with its own constant block and world
// matrix, drawn by a mesh-draw command. Nothing records such commands yet;
// the executor is kept for a producer that will.

#include "Core/Math/Mtx44.h"
#include "Core/Types.h"

class CGraConstBlock;

class CDrawMesh {
public:
    CDrawMesh() = default;
    ~CDrawMesh();
    CDrawMesh(const CDrawMesh&) = delete;
    CDrawMesh& operator=(const CDrawMesh&) = delete;

    // Takes over one reference the caller holds (the block carries the program).
    void adoptConstBlock(CGraConstBlock* block);

    CGraConstBlock* constBlock = nullptr;
    Mtx44 world{};    // row-major, as callers write matrices
    u32 vertexLayout = 0;
    u32 primitive = 0;
    const void* vertices = nullptr; // must outlive the mesh's draws
    u32 vertexCount = 0;
};
