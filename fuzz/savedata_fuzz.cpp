// The save loader on arbitrary save images: whatever loads must carry a
// location name that loads back, and saving what was loaded must give an
// image that loads into the same blocks.
#include "FuzzSeed.h"

#include "framework/GameData/CGameData.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    CGameData game;
    game.location->setName("forest_2");
    vwfuzz::writeSeed("fresh", game.buildImage());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<u8> image(CGameData::kSaveSize, 0);
    std::memcpy(image.data(), data, size < image.size() ? size : image.size());

    CGameData game;
    game.loadImage(image.data());
    const std::vector<u8> saved = game.buildImage();
    if (saved.size() != CGameData::kSaveSize)
        std::abort();
    if (!CLocationBlock::validName(reinterpret_cast<const u8*>(game.location->name().c_str()),
            static_cast<u32>(game.location->name().size() + 1)))
        std::abort();

    CGameData again;
    again.loadImage(saved.data());
    if (again.buildImage() != saved)
        std::abort();
    return 0;
}
