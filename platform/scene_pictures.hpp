// The pictures a scene file shows and their sizes on screen, read from its plan
// before it is built, so they can be rasterized while a loading screen shows.
#pragma once

#include <vector>

#include "common/engine.hpp"
#include "common/scene_format.hpp"
#include "platform/painter.hpp"

namespace lrc {

/// Every enabled Image with a sprite in the plan, hidden objects too, at its layout size in
/// logical pixels: canvas pixels under a root with a Canvas, else world units seen by `cam`.
/// Rotation changes no texture size and is left out; one picture may come several times.
std::vector<Painter::PictureUse> scenePictures(const ScenePlan& plan, const Camera& cam);

}  // namespace lrc
