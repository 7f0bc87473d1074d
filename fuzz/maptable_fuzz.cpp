// The map list's index, names and map-id search on arbitrary files.
#include "FuzzSeed.h"

#include "Core/File/CFileHandle.h"
#include "world/Map/CMapListDataBase.h"
#include "world/Map/MapListRecord.h"
#include "world/Map/MapTables.h"
#include "writers/MapTableWriter.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    std::vector<tools::MapListEntry> maps(3);
    maps[0].id = 1000;
    maps[0].name = "town";
    maps[1].id = 1002;
    maps[1].name = "home";
    maps[2].id = 1007;
    maps[2].name = "train";
    std::vector<uint8_t> seed = {'t', 'o', 'w', 'n', '.', 'v', 'l', 'w', 'k', 0};
    const std::vector<uint8_t> table = tools::writeMapList(maps);
    seed.insert(seed.end(), table.begin(), table.end());
    vwfuzz::writeSeed("maplist", seed);
    return 0;
}

// Input: a file name up to its first NUL (at most 63 bytes), then the table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const void* nul = std::memchr(data, 0, size < 64 ? size : 64);
    if (!nul)
        return 0;
    const std::string fileName(reinterpret_cast<const char*>(data));
    const u8* file = data + fileName.size() + 1;
    const u32 fileSize = u32(size - fileName.size() - 1);
    // The table keeps pointers into the bytes, so they get a home of their own.
    std::vector<u8> bytes(file, file + fileSize);
    auto* table = new CMapListDataBase;
    table->data = bytes.data();
    table->size = fileSize;
    table->onLoaded(bytes.data(), fileSize, "MapListDataBase.dat", RefPtr<CFileHandle>());
    table->loaded = 1;
    g_mapListDB = table;
    const i32 id = findMapIdByFile(fileName.c_str());
    if (id != 0) {
        // A match is a record of that id whose name is the stem.
        bool found = false;
        for (i32 i = 0; i < i32(table->index->count) && !found; ++i) {
            const auto* r = reinterpret_cast<const MapListRecord*>(table->index->record(i));
            const char* name = mapListName(r);
            found = r->id() == id && name && fileName.compare(0, fileName.size() - 5, name) == 0
                && std::strlen(name) == fileName.size() - 5;
        }
        if (!found)
            std::abort();
    }
    for (i32 i = 0; i < i32(table->index->count); ++i)
        mapListName(reinterpret_cast<const MapListRecord*>(table->index->record(i)));
    g_mapListDB = nullptr;
    table->data = nullptr;
    delete table;
    return 0;
}
