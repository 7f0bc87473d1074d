/*
 * Makes a folder with a random name under the working folder, enters it if asked, and on
 * destruction goes back and deletes it with its contents. The constructor throws when no folder
 * could be made, so a finished object has a path to write under.
 */
#include "support/TempDir.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace vwtest {

TempDir::TempDir(bool enter)
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::current_path()
            / ("tmp-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // False for a folder that already exists, so a name in use leads to another try and is
        // never shared.
        if (std::filesystem::create_directories(candidate, ec)) {
            m_path = candidate;
            break;
        }
    }
    if (m_path.empty())
        throw std::runtime_error("cannot make a temporary folder");
    if (enter) {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
        m_entered = true;
    }
}

TempDir::~TempDir()
{
    // The error code overloads report failure without throwing, which a destructor must not do.
    std::error_code ec;
    if (m_entered)
        std::filesystem::current_path(m_previous, ec);
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::write(const std::string& name, const void* data, size_t size) const
{
    auto full = m_path / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        throw std::runtime_error("cannot write " + full.string());
}

void TempDir::write(const std::string& name, const std::string& text) const
{
    write(name, text.data(), text.size());
}

} // namespace vwtest
