#include "Core/File/GameFolderIndex.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameFolder = "gamedata";

std::string lowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "./gamedata/a/b" and "gamedata/a/b" both key as "gamedata/a/b"; anything
// outside the game folder gives "".
std::string keyOf(const std::string& path)
{
    std::string rel = path;
    while (rel.rfind("./", 0) == 0)
        rel.erase(0, 2);
    std::string key = lowered(rel);
    const std::string prefix = std::string(kGameFolder) + "/";
    if (key.rfind(prefix, 0) != 0)
        return {};
    return key;
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

GameFolderIndex& GameFolderIndex::instance()
{
    static GameFolderIndex index;
    return index;
}

bool GameFolderIndex::lookup(const std::string& key, std::string& out)
{
    auto it = m_paths.find(key);
    if (it == m_paths.end() || !exists(it->second))
        return false;
    out = it->second;
    return true;
}

std::string GameFolderIndex::resolve(const std::string& path)
{
    if (exists(path))
        return path;
    std::string key = keyOf(path);
    if (key.empty())
        return path;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string found;
    if (lookup(key, found))
        return found;
    rebuild();
    if (lookup(key, found))
        return found;
    return path;
}

void GameFolderIndex::rebuild()
{
    m_paths.clear();
    std::error_code ec;
    for (fs::directory_iterator top(".", ec), end; !ec && top != end; top.increment(ec)) {
        const fs::path name = top->path().filename();
        if (lowered(name.string()) != kGameFolder || !top->is_directory(ec))
            continue;
        std::error_code walkError;
        for (fs::recursive_directory_iterator it(name, walkError), last; !walkError && it != last;
             it.increment(walkError)) {
            std::string actual = it->path().generic_string();
            // The first spelling found wins when two differ only in case.
            m_paths.emplace(lowered(actual), actual);
        }
    }
}
