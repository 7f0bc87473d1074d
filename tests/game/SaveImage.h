#pragma once
// A save file made from the game data's blocks, the way the game lays them
// out: 40,000 flags packed eight to a byte (the lowest number in the highest
// bit), the item counts, the sound levels, the achievements, the counters,
// the saved place and the place state, 7,164 bytes, every byte inverted on
// disk. Tests build the file a continue loads and the file a save must
// write from the state they know.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vwtest {

class SaveImage {
public:
    static constexpr size_t kSize = 7164;
    static constexpr size_t kItemsAt = 5000;
    static constexpr size_t kSoundAt = 6976;
    static constexpr size_t kAchievementsAt = 6984;
    static constexpr size_t kCountersAt = 7072;
    static constexpr size_t kLocationAt = 7104;
    static constexpr size_t kPlaceStateAt = 7152;

    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kSize, 0);

    SaveImage& flag(int number, bool on = true)
    {
        std::uint8_t& byte = bytes[size_t(number) / 8];
        const auto bit = std::uint8_t(0x80u >> (number % 8));
        byte = std::uint8_t(on ? byte | bit : byte & ~bit);
        return *this;
    }
    // Count number `index` (an item record's row x 2 + the player group).
    SaveImage& itemCount(int index, std::int32_t count) { return word(kItemsAt + 4 * size_t(index), std::uint32_t(count)); }
    SaveImage& soundLevels(std::uint32_t music, std::uint32_t effects)
    {
        return word(kSoundAt, music).word(kSoundAt + 4, effects);
    }
    // The area the continue loads, the position data and the cut-scene it runs.
    SaveImage& place(const std::string& name, float x, float y, std::int32_t demo = 0)
    {
        std::memset(&bytes[kLocationAt], 0, 32);
        std::memcpy(&bytes[kLocationAt], name.data(), std::min<size_t>(name.size(), 31));
        std::uint32_t ux, uy;
        std::memcpy(&ux, &x, 4);
        std::memcpy(&uy, &y, 4);
        return word(kLocationAt + 32, ux).word(kLocationAt + 36, uy).word(kLocationAt + 40, 0).word(
            kLocationAt + 44, std::uint32_t(demo));
    }
    // Warp destination (0), protagonist (1), music (2).
    SaveImage& placeState(int index, std::uint32_t value) { return word(kPlaceStateAt + 4 * size_t(index), value); }
    // Achievement mark `number` (0..39) set, achievement counter `index` (0..11).
    SaveImage& achieved(int number)
    {
        bytes[kAchievementsAt + size_t(number)] = 1;
        return *this;
    }
    SaveImage& achievementCounter(int index, std::int32_t value)
    {
        return word(kAchievementsAt + 40 + 4 * size_t(index), std::uint32_t(value));
    }
    // Counter `index` (0..3): found graffiti, offered money, consumed money, thrown objects.
    SaveImage& counter(int index, std::int32_t value) { return word(kCountersAt + 4 * size_t(index), std::uint32_t(value)); }

    // The file as the game writes it.
    std::string onDisk() const
    {
        std::string out(bytes.size(), '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            out[i] = char(~bytes[i]);
        return out;
    }
    void write(const std::filesystem::path& path) const
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << onDisk();
    }

private:
    SaveImage& word(size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = std::uint8_t(v >> (8 * i));
        return *this;
    }
};

inline std::string readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vwtest
