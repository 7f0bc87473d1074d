/*
 * Builds the code tree by joining the two lightest nodes in a list until one root is left, and
 * frees it recursively. List order settles ties, so it decides the codes and must not change.
 */
#include "Core/Decode/QzcmpHuffmanTree.h"

#include <vector>

namespace {

// Index of the lightest node, skipping `skip`; the first of equal weights wins.
size_t lightest(const std::vector<QzcmpHuffmanNode*>& list, size_t skip)
{
    // list.size() stands for "none yet"; the strict comparison below keeps the earlier of two
    // equal weights.
    size_t best = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == skip)
            continue;
        if (best == list.size() || list[i]->weight < list[best]->weight)
            best = i;
    }
    return best;
}

} // namespace

QzcmpHuffmanNode* qzcmpBuildHuffmanTree(const u32 frequencies[256])
{
    std::vector<QzcmpHuffmanNode*> list;
    for (u32 s = 0; s < 256; ++s) {
        if (frequencies[s] == 0)
            continue;
        auto* leaf = new QzcmpHuffmanNode;
        leaf->symbol = s;
        leaf->weight = frequencies[s];
        list.push_back(leaf);
    }
    if (list.empty())
        return nullptr;
    while (list.size() > 1) {
        // Passing list.size() as the index to skip skips nothing.
        size_t a = lightest(list, list.size());
        size_t b = lightest(list, a);
        auto* node = new QzcmpHuffmanNode;
        // With frequencies 1, 1, 2 for A, B, C, A and B join first, then that node (one) joins C
        // (zero): C is 0, B is 10, A is 11.
        node->zero = list[b];
        node->one = list[a];
        node->weight = list[a]->weight + list[b]->weight;
        list[a]->parent = node;
        list[b]->parent = node;
        // Erasing the higher index leaves the lower one, where the joined node sits, unmoved.
        size_t lo = a < b ? a : b, hi = a < b ? b : a;
        list[lo] = node;
        list.erase(list.begin() + std::ptrdiff_t(hi));
    }
    return list.front();
}

void qzcmpFreeTree(QzcmpHuffmanNode* node)
{
    if (!node)
        return;
    qzcmpFreeTree(node->zero);
    qzcmpFreeTree(node->one);
    delete node;
}
