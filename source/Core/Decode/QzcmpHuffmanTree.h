#pragma once
// The Huffman tree of type-3 blocks. Its shape is part of the format: the
// encoder must build the very same tree from the same frequencies.

#include "Core/Types.h"

struct QzcmpHuffmanNode {
    u32 symbol = 0xFFFFFFFFu; // 0-255 for a leaf
    QzcmpHuffmanNode* zero = nullptr;
    QzcmpHuffmanNode* one = nullptr;
    QzcmpHuffmanNode* parent = nullptr;
    u64 weight = 0; // 64 bits: 256 frequencies of up to 2^32 - 1 cannot wrap
};

// Leaves for the non-zero frequencies in symbol order, then repeatedly the two
// lightest nodes (lowest list index among equal weights) joined, the lightest
// on the one-branch, the joined node taking the lower of their list places.
// Null for an all-zero table.
QzcmpHuffmanNode* qzcmpBuildHuffmanTree(const u32 frequencies[256]);
void qzcmpFreeTree(QzcmpHuffmanNode* node);
