#pragma once
// Where the sections of an area file lie, worked out from its header in 64
// bits and checked against the file's size before anything is allocated or
// read: the counts come from the file and are not trusted.

#include "world/Map/VlwkHeader.h"

struct VlwkLayout {
    struct Section {
        u64 offset = 0;
        u64 size = 0;
    };

    Section walls;   // wall index and segments; empty without walls
    Section objects;
    Section sets;
    Section sprites;
    Section bank;    // head, image index and images
    Section blockTable;
    u64 blockCount = 0; // W x H

    // Null when every section fits a file of `fileSize` bytes; otherwise what
    // is wrong, in words for a message.
    static const char* compute(const VlwkHeader& header, u64 fileSize, VlwkLayout& out);
};
