#pragma once
// An area written by the writer and loaded from a resident handle, with the
// blocks asked for read in: for the route fuzz target and bench, which run
// without a file checker thread. The caller's game data marks a continued
// game, so that the map opens no first area of its own.

#include "AreaWalls.h"

#include "Core/File/CFileHandle.h"
#include "Core/File/FileMgr.h"
#include "world/Map/CMap.h"
#include "writers/AreaWriter.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

namespace worldtest {

inline std::shared_ptr<CMap> loadResidentArea(
    FileMgr& mgr, const tools::AreaDescription& area, std::initializer_list<std::pair<i32, i32>> blocks)
{
    const tools::Bytes bytes = tools::writeArea(area);
    RefPtr<CFileHandle> handle;
    mgr.openMemory(handle, nullptr, static_cast<u32>(bytes.size()));
    if (!handle)
        return nullptr;
    std::memcpy(handle->data, bytes.data(), bytes.size());
    handle->size = static_cast<u32>(bytes.size());
    auto map = std::make_shared<CMap>();
    map->readFrom(handle);
    handle.reset();
    for (int i = 0; i < 16 && map->loadState != kMapRunning; ++i)
        map->loadStep();
    for (const auto& b : blocks)
        map->loadBlock(b.first, b.second);
    for (int i = 0; i < 16 && !map->loadRequests.empty(); ++i) {
        mgr.poll(false);
        map->loadStep();
    }
    return map;
}

// Four blocks of which block (0, 0) has an image and the one wall; the
// first of the walls' line tests to pass through it hits.
inline tools::AreaDescription oneWallArea(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
    std::int32_t layer = 1)
{
    tools::AreaDescription a;
    a.width = 2;
    a.height = 2;
    a.blocks.resize(4);
    a.blocks[0].image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
    a.blocks[0].walls = {areaWall(layer, 0, x1, y1, x2, y2)};
    return a;
}

} // namespace worldtest
