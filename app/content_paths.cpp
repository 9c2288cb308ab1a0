#include "app/content_paths.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace lrc::app {

namespace fs = std::filesystem;

namespace {

bool holdsContent(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(dir / "scenes" / "scenes.json", ec);
}

// A build tree's paths file: "content=DIR", "generated=DIR" and "scriptOut=DIR" lines.
bool readBuildPaths(const fs::path& file, ContentPaths& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        fs::path value = line.substr(eq + 1);
        if (key == "content") out.content = value;
        else if (key == "generated") out.assetRoots.push_back(value);
        else if (key == "scriptOut") out.scriptOut = value;
    }
    if (!holdsContent(out.content)) return false;
    out.assetRoots.insert(out.assetRoots.begin(), out.content);
    return true;
}

}  // namespace

ContentPaths locateContent(const fs::path& exeDir) {
    ContentPaths found;
    if (!exeDir.empty() && !readBuildPaths(exeDir / kBuildPathsFile, found)) {
        found = {};
        fs::path installed = (exeDir / ".." / "share" / "little-rescue-crew").lexically_normal();
        if (holdsContent(installed)) found = {installed, {installed}, {}};
    }
    // An override comes first; what it lacks (rendered sounds) still comes from the game's own folders.
    const char* env = std::getenv("LRC_CONTENT");
    if (env && *env) {
        fs::path dir(env);
        // The folder named takes the built one's place: a picture missing there must not come
        // from the source tree (generated sounds and prompts are still found where they are).
        auto& roots = found.assetRoots;
        roots.erase(std::remove(roots.begin(), roots.end(), found.content), roots.end());
        roots.insert(roots.begin(), dir);
        found.content = dir;
    }
    return found;
}

const ContentPaths& contentPaths() {
    static const ContentPaths paths = [] {
        fs::path exeDir;
        if (char* base = SDL_GetBasePath()) {
            exeDir = base;
            SDL_free(base);
        }
        return locateContent(exeDir);
    }();
    return paths;
}

}  // namespace lrc::app
