// The save file on arbitrary bytes, read from disk by a load request: a file
// of the wrong size is refused without touching the blocks and is kept aside
// by the next save; one of the right size loads, and saving it then loading
// that again gives the same image.
#include "FuzzFolder.h"
#include "FuzzSeed.h"
#include "QuietLog.h"

#include "framework/GameData/CGameData.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<u8> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(CGameData& game, i32 request)
{
    game.result = CGameData::kResultNone;
    game.step = 0;
    game.request = request;
    for (int i = 0; i < 4 && game.request != CGameData::kFinished; ++i)
        game.processSaveRequest();
    if (game.request != CGameData::kFinished)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vwfuzz::quietEngineLog();
    vwfuzz::FuzzFolder::create(argc, argv);
    if (!vwfuzz::seeding())
        return 0;
    CGameData game;
    game.location->setName("forest_2");
    game.flags->set(5, 1);
    std::vector<u8> image = game.buildImage();
    invertSaveImage(image.data());
    vwfuzz::writeSeed("saved", image);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vwfuzz::FuzzFolder folder;
    std::remove((std::string(CGameData::kSavePath) + ".bad").c_str());
    vwfuzz::FuzzFolder::write(CGameData::kSavePath, data, size);

    CGameData game;
    const std::vector<u8> fresh = game.buildImage();
    run(game, CGameData::kLoad);
    const bool rightSize = size == CGameData::kSaveSize;
    if (game.result != (rightSize ? CGameData::kResultSuccess : CGameData::kResultFailure))
        std::abort();
    const std::vector<u8> loaded = game.buildImage();
    if (!rightSize && loaded != fresh)
        std::abort();

    run(game, CGameData::kSave);
    if (game.result != CGameData::kResultSuccess)
        std::abort();
    if (!rightSize && readFile(std::string(CGameData::kSavePath) + ".bad") != std::vector<u8>(data, data + size))
        std::abort();

    CGameData again;
    run(again, CGameData::kLoad);
    if (again.result != CGameData::kResultSuccess || again.buildImage() != loaded)
        std::abort();
    return 0;
}
