// The achievements file on arbitrary bytes: the states read when the stats
// arrive are the file's known names; an unlock stores a file that reads back
// with every earlier state kept and the new one added.
#include "FuzzFolder.h"
#include "FuzzSeed.h"

#include "framework/Trophy/CAchievements.h"
#include "Host/steam/SteamApi.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kFile = "savedata/achievements.dat";

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The achieved numbers, once the stats have arrived.
std::set<i32> loadStates()
{
    host::test::steamReset();
    CAchievements a;
    steam::SteamAPI_RunCallbacks();
    if (!a.statsReceived())
        std::abort();
    std::set<i32> achieved;
    for (i32 n = 0; n < kAchievementCount; ++n)
        if (a.entry(n)->achieved)
            achieved.insert(n);
    return achieved;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vwfuzz::FuzzFolder::create(argc, argv);
    if (!vwfuzz::seeding())
        return 0;
    vwfuzz::writeSeed("two", bytesOf(std::string(g_achievementApiNames[3]) + "\n" + g_achievementApiNames[12] + "\n"));
    vwfuzz::writeSeed("odd", bytesOf(std::string("\r\n") + g_achievementApiNames[0] + "\r\nUNKNOWN\n" + std::string(200, 'x')));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vwfuzz::FuzzFolder folder;
    vwfuzz::FuzzFolder::write(kFile, data, size);
    const std::set<i32> before = loadStates();

    const i32 number = size ? data[0] % kAchievementCount : 0;
    {
        host::test::steamReset();
        CAchievements a;
        steam::SteamAPI_RunCallbacks();
        a.unlock(number);
        steam::SteamAPI_RunCallbacks();
    }
    std::set<i32> expected = before;
    expected.insert(number);
    if (loadStates() != expected)
        std::abort();
    host::test::steamReset();
    return 0;
}
