// Asset references held in component fields: a path inside the content folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lrc {

/// A picture: path of an SVG inside the content folder ("sprites/ui/play.svg"); empty = none.
struct Sprite {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

/// A sound clip: name of a rendered sound ("sounds/ItemCorrect"); empty = none.
struct Clip {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    friend bool operator==(const Clip&, const Clip&) = default;
};

/// Rejects paths that could leave the content folder (absolute, "..", backslashes).
bool isSafeAssetPath(const std::string& path);

/// Folders searched for assets, in order: the content folder, then generated content (rendered sounds).
void setAssetRoots(std::vector<std::filesystem::path> roots);
const std::vector<std::filesystem::path>& assetRoots();
/// Full path of an existing asset file, or empty when unsafe or not found.
std::filesystem::path resolveAsset(const std::string& path);

}  // namespace lrc
