#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

// Names in the game's data are lower case while the files under gamedata/ may
// carry capitals. This index maps every lower-cased path under the working
// folder's gamedata/ to the path as it is on disk; it is built on first use
// and rebuilt when a lookup misses (files may have appeared since).
class GameFolderIndex {
public:
    static GameFolderIndex& instance();

    // The path on disk for `path` ("./gamedata/..." or "gamedata/...", or the
    // folder itself): `path` itself when it exists as written or when nothing
    // under the working folder matches.
    std::string resolve(const std::string& path);

private:
    void rebuild();
    bool lookup(const std::string& key, std::string& out);

    std::mutex m_mutex;
    std::unordered_map<std::string, std::string> m_paths;
};
