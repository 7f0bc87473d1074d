#pragma once
// The two optional graphics heaps (the game asks for none).

#include "Core/Memory/CLinkBlockHeap.h"
#include "Core/Types.h"

struct CGraHeaps {
    u32 size0 = 0;
    void* base0 = nullptr;
    u32 size1 = 0;
    void* base1 = nullptr;
    CLinkBlockHeap heap0;
    CLinkBlockHeap heap1;
};

extern CGraHeaps* g_graHeaps;

// Builds g_graHeaps with units of 3 MB each and installs graHeapFree as the
// async memory service's free function.
void createGraHeaps(u32 units0, u32 units1);
void graHeapFree(void* block);
