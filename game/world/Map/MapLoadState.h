#pragma once
// The area loader's state: each loading state names the step that runs next.

enum MapLoadState : int {
    kMapIdle = 0,          // no area loaded
    kMapReadWalls = 1,     // the header is in: read the wall index and segments
    kMapReadObjects = 2,
    kMapReadSets = 3,      // sort the object records, collect statues; read the sets
    kMapReadSprites = 4,   // list the sets, draw their variants; read the sprites
    kMapReadBankHead = 5,  // number and list the sprites; read the bank head
    kMapReadImageIndex = 6,
    kMapReadBlockTable = 7,
    kMapWaitBlockTable = 8,
    kMapRunning = 9,       // blocks and images stream in on demand
    kMapUnloading = 10,    // blocks, images, lists and the light grid are given up
    kMapReleasing = 11,    // the section tables go once every read has ended
};
