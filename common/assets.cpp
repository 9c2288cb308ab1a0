/*
 * Maps content-relative asset paths to files on disk. setAssetRoots replaces the whole shared root
 * list, and resolveAsset screens a path before trying the roots in order.
 */
#include "common/assets.hpp"

namespace lrc {

bool isSafeAssetPath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The <= is needed for a trailing slash: "a/" leaves start at 2, equal to the size, and the
    // empty last part is refused.
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

namespace {
std::vector<std::filesystem::path>& roots() {
    static std::vector<std::filesystem::path> r;
    return r;
}
}  // namespace

void setAssetRoots(std::vector<std::filesystem::path> r) { roots() = std::move(r); }
const std::vector<std::filesystem::path>& assetRoots() { return roots(); }

std::filesystem::path resolveAsset(const std::string& path) {
    if (!isSafeAssetPath(path)) return {};
    std::error_code ec;
    for (auto& r : roots()) {
        auto p = r / path;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

}  // namespace lrc
