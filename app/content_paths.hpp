// Where the game finds its content: beside its own executable, never a path compiled in,
// so an installed or moved game runs from any folder.
#pragma once

#include <filesystem>
#include <vector>

namespace lrc::app {

struct ContentPaths {
    /// Folder holding scenes/scenes.json and config.json; empty when none was found.
    std::filesystem::path content;
    /// Every folder assets are searched in, content first (the build tree adds its rendered sounds).
    std::vector<std::filesystem::path> assetRoots;
    /// Where scripts' relative screenshots and dumps go when LRC_OUT is unset; empty = the current folder.
    std::filesystem::path scriptOut;
};

/// The name of the file a build tree writes next to its executables to point at the sources.
inline constexpr const char* kBuildPathsFile = "little-rescue-crew.paths";

/// Looks in order at $LRC_CONTENT, a build tree's paths file beside the executable, and
/// ../share/little-rescue-crew from the executable's folder (the installed layout).
ContentPaths locateContent(const std::filesystem::path& exeDir);
/// locateContent for this process's executable, worked out once.
const ContentPaths& contentPaths();

}  // namespace lrc::app
