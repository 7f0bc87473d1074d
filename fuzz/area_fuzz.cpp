// Area files through the loader, from a resident handle, until the area
// runs (or is refused as empty), then unloaded and destroyed.
#include "FuzzFileMgr.h"
#include "FuzzSeed.h"

#include "Core/File/FileMgr.h"
#include "Host/win32/MessageBox.h"
#include "world/Map/CMap.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapWallIndexEntry.h"
#include "writers/AreaWriter.h"

#include <cstdlib>

namespace {

// Sets just the kind and the resource; the other fields keep the writer's defaults.
tools::AreaObject object(int kind, int resource)
{
    tools::AreaObject o;
    o.kind = kind;
    o.resourceId = resource;
    return o;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Installed before the seeding check because fuzzing runs need it as well: a message box
    // raised during a load is answered with OK at once.
    host::test::setMessageBoxHandler([](const host::test::MessageBoxCall&) { return win32::IDOK; });
    if (!vwfuzz::seeding())
        return 0;
    tools::AreaDescription a;
    a.width = 2;
    a.height = 2;
    // One entry for each cell of the 2 by 2 grid. Only block 1 gets walls and an image, so the
    // seed holds both filled and bare blocks.
    a.blocks.resize(4);
    a.blocks[1].walls.resize(2);
    a.blocks[1].image.file = tools::solidBlockImage(0xFF00FF00, 4, 4);
    a.objects = {object(3, 4007), object(2, 3001), object(10, 9000), object(1, 4999)};
    a.sets.resize(1);
    a.sets[0].variants = {{50, {object(3, 1)}}};
    a.sprites.resize(2);
    a.sprites[0].w = a.sprites[1].w = 50;
    a.bankImages = {{tools::solidBlockImage(0xFF0000FF, 4, 4), false}};
    vwfuzz::writeSeed("full", tools::writeArea(a));
    vwfuzz::writeSeed("empty", tools::writeArea(tools::AreaDescription{}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileMgr& mgr = vwfuzz::fileManager();
    RefPtr<CFileHandle> handle;
    // Opened with a null source, so the input is copied into the handle's own buffer below.
    mgr.openMemory(handle, nullptr, static_cast<u32>(size));
    if (!handle)
        return 0;
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size)
        std::memcpy(handle->data, data, size);
    handle->size = static_cast<u32>(size);
    auto* map = new CMap();
    map->readFrom(handle);
    // Drops this function's reference before the load steps run; from here on the bytes last only
    // as long as something else holds the handle.
    handle.reset();
    // Loading advances one loadStep at a time. Damaged and empty inputs must also reach
    // kMapRunning within 16 steps, since the test below accepts no other state.
    for (int i = 0; i < 16 && map->loadState != kMapRunning; ++i)
        map->loadStep();
    if (map->loadState != kMapRunning)
        std::abort();
    // What the loader kept must agree with its header.
    if (u32(map->jizoCount) != map->jizoPoints.size() || map->jizoPoints.size() > map->header.objectRecordCount)
        std::abort();
    if (map->wallIndex) {
        // Widened before multiplying, so that large header dimensions cannot wrap to a small block
        // count and cut the check short.
        const u64 blocks = u64(map->header.width) * map->header.height;
        for (u64 b = 0; b < blocks; ++b)
            if (map->wallIndex[b].count() > 0
                && u64(map->wallIndex[b].first()) + map->wallIndex[b].count() > map->header.wallSegmentCount)
                std::abort();
    }
    // Blocks and bank images come from the same bytes: stream the first
    // windows in, ask the hit tests, and go out again.
    map->streamBlocks(true, false);
    map->updateSprites(0, 0, 4096, 4096);
    // Requests are worked off by further load steps; the limit turns a request that never finishes
    // into an abort instead of a hang.
    for (int i = 0; i < 600 && !map->loadRequests.empty(); ++i)
        map->loadStep();
    if (!map->loadRequests.empty())
        std::abort();
    // The answers are not compared with anything; these calls only have to get through whatever
    // walls and images were loaded.
    HitResult hit;
    for (f32 p : {0.0f, 100.0f, 300.0f, 700.0f}) {
        map->isHit(p, p);
        map->getSurfaceType(p, 64.0f);
        map->checkHitLine(p, 10.0f, p + 90.0f, 200.0f, 8.0f, 0, hit);
        map->isHitLineEnds(p, 10.0f, p + 90.0f, 200.0f, 8.0f, 1, hit);
        map->isHitLineLong(p, 10.0f, 10.0f, p);
        map->isHitSightLine(10.0f, p, p, 10.0f);
    }
    map->updateSprites(0, 0, -1, -1);
    map->unload();
    // unload does not finish the job by itself: load steps must go on until the map is idle, and
    // only then is it deleted.
    for (int i = 0; i < 600 && map->loadState != kMapIdle; ++i)
        map->loadStep();
    if (map->loadState != kMapIdle)
        std::abort();
    delete map;
    // The manager outlives this input, so it is polled once more after the map is gone.
    mgr.poll(false);
    return 0;
}
