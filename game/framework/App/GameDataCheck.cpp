#include "framework/App/GameDataCheck.h"

#include "Core/File/FileIo.h"
#include "Core/File/GameFolderIndex.h"
#include "framework/Script/ScriptBundle.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kHint = "Start the game in the folder that holds its gamedata/ folder.";

// The working folder as the player knows it, absolute where it can be had.
std::string workingFolder()
{
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? std::string(".") : here.string();
}

} // namespace

std::string missingGameDataMessage()
{
    // The same lookup the game's own loads go through, so a capitalised
    // folder or file name passes here exactly when it would load.
    FileStat bundle;
    const std::string bundlePath = std::string("./gamedata/") + kScriptBundleFile;
    if (fileStat(bundlePath.c_str(), &bundle) == 0 && bundle.regular)
        return {};

    const std::string folder = GameFolderIndex::instance().resolve("./gamedata");
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return "The game data was not found: there is no folder gamedata/ in " + workingFolder() + ".\n" + kHint;
    const std::string looked = (fs::path(workingFolder()) / fs::path(folder).filename()).string();
    return "The game data is incomplete: " + looked + " holds no script bundle (" + kScriptBundleFile + ").\n" + kHint;
}
