#pragma once
// A private folder holding gamedata/, entered for its lifetime and removed
// after, for worlds that read loose files. Free of GoogleTest and of the test
// support library, so the fuzz targets stand on it too; tests of one program
// share their working folder and run in parallel, hence the unique name.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace scriptapitest {

class ScratchGameFolder {
public:
    ScratchGameFolder()
    {
        std::string pattern = (std::filesystem::current_path() / "world-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for gamedata/");
        m_path = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::create_directories(m_path / "gamedata");
        std::filesystem::current_path(m_path);
    }
    ~ScratchGameFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchGameFolder(const ScratchGameFolder&) = delete;
    ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

    // Writes gamedata/<name>.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream out(m_path / "gamedata" / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write gamedata/" + name);
    }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

} // namespace scriptapitest
