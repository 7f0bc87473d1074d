/*
 * Finds the on-disk spelling of a path under the game folder when the path as written does not
 * exist. resolve reduces the path to a lower-case key and looks it up in a map; on a miss it
 * rebuilds the map from the working folder and tries once more before giving the path back
 * unchanged. The mutex taken in resolve covers the map for lookup and rebuild, which take no lock
 * of their own.
 */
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

// "./gamedata/a/b", "gamedata/./a//b" and "gamedata/a/b" all key as
// "gamedata/a/b": "." and empty components name no folder, so they are dropped
// as the file system would. The game folder itself keys as "gamedata";
// anything outside it gives "".
std::string keyOf(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return {};
    std::string key;
    // A path ending in '/' gives one last, empty component with start equal to the length; it is
    // dropped like the others.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            key += (key.empty() ? "" : "/") + lowered(part);
        start = end + 1;
    }
    // The slash in the prefix keeps siblings out: "gamedata2/x" does not pass as "gamedata".
    const std::string prefix = std::string(kGameFolder) + "/";
    if (key != kGameFolder && key.rfind(prefix, 0) != 0)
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
    // An entry whose file has since gone counts as a miss, so resolve rebuilds instead of
    // returning a dead path.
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
        m_paths.emplace(lowered(name.string()), name.string());
        std::error_code walkError;
        // Walking from the bare folder name, not "./" plus the name, makes the paths start just as
        // keyOf's keys do.
        for (fs::recursive_directory_iterator it(name, walkError), last; !walkError && it != last;
             it.increment(walkError)) {
            std::string actual = it->path().generic_string();
            // The first spelling found wins when two differ only in case.
            m_paths.emplace(lowered(actual), actual);
        }
    }
}
