/*
 * Holds one counted reference to the constant block, released on replacement or destruction.
 */
#include "Graphics/DrawContext/CDrawMesh.h"

#include "Graphics/CGraConstBlock.h"

CDrawMesh::~CDrawMesh()
{
    if (constBlock)
        constBlock->release();
}

void CDrawMesh::adoptConstBlock(CGraConstBlock* block)
{
    if (constBlock)
        constBlock->release();
    constBlock = block;
}
