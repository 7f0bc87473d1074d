/*
 * Builds each node in raw pooled storage; the free runs no destructor, which the trivial LinkNode
 * does not need.
 */
#include "Core/Memory/LinkNode.h"

#include "Core/Memory/FreeListThreadSafe.h"

#include <new>

LinkNode* linkNodePoolAlloc() { return new (poolAlloc<LinkNode>()) LinkNode{0, 0, 0, nullptr}; }

void linkNodePoolFree(LinkNode* node) { poolFree<LinkNode>(node); }
