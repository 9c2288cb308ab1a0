// SVG sources read once per asset path: the root element's size, and a copy of
// the text resized to any pixel size (NanoSVG inside SDL_image rasterizes it).
#pragma once

#include <string>

#include "common/math.hpp"

namespace lrc {

struct SvgSource {
    std::string file;      ///< resolved file, empty when not found
    std::string text;      ///< file contents
    Vec2 size;             ///< native size in pixels (0, 0 when unknown)
    std::string problem;   ///< why it cannot be drawn, empty when fine
    bool ok() const { return problem.empty(); }
};

/// The source of a picture ("sprites/ui/play.svg"), read on first use and kept.
const SvgSource& svgSource(const std::string& path);
/// Forgets every read source (tests that rewrite their fixtures).
void forgetSvgSources();

/// Reads the root element's size: width/height (px, pt, pc, mm, cm, in), else the viewBox.
/// Empty `problem` when found; (0, 0) and a reason otherwise.
Vec2 svgRootSize(const std::string& text, std::string* problem = nullptr);
/// The same picture stretched to exactly w x h pixels (no aspect kept).
std::string svgResized(const std::string& text, int w, int h);

}  // namespace lrc
