/*
 * Collects the sprites a scene plan shows, each with its size in logical pixels, by going down the
 * node trees and multiplying scales on the way. A plan that is not ok gives an empty list.
 */
#include "platform/scene_pictures.hpp"

#include <cmath>

namespace lrc {

namespace {

const ComponentSpec* component(const NodeSpec& n, const char* type) {
    for (auto& c : n.components)
        if (c.type && c.type->name == type) return &c;
    return nullptr;
}

const nlohmann::json* field(const ComponentSpec& c, const char* name) {
    for (auto& [f, v] : c.fields)
        if (f && f->name == name) return &v;
    return nullptr;
}

// `kx` and `ky` hold the product of the scales above and are passed by value, so one child's scale
// does not reach its siblings. Scales of -2 and then 0.5 around an image 100 wide give 2 * 0.5 *
// 100 = 100: the sign is dropped, as mirroring needs no other texture.
void walk(const NodeSpec& n, float kx, float ky, std::vector<Painter::PictureUse>& out) {
    if (n.scale) kx *= std::fabs(n.scale->x), ky *= std::fabs(n.scale->y);
    if (const ComponentSpec* im = component(n, "Image"); im && im->enabled) {
        const nlohmann::json* sprite = field(*im, "sprite");
        if (sprite && sprite->is_string() && !sprite->get<std::string>().empty()) {
            Vec2 size = n.size ? *n.size : Vec2{100, 100};
            out.push_back({sprite->get<std::string>(), std::fabs(size.x) * kx, std::fabs(size.y) * ky});
        }
    }
    for (const NodeSpec& c : n.children) walk(c, kx, ky, out);
}

}  // namespace

std::vector<Painter::PictureUse> scenePictures(const ScenePlan& plan, const Camera& cam) {
    std::vector<Painter::PictureUse> out;
    if (!plan.ok()) return out;
    for (const NodeSpec& r : plan.roots) {
        // A canvas is fitted to the camera whatever its file says: one unit is one logical pixel.
        if (component(r, "Canvas")) {
            for (const NodeSpec& c : r.children) walk(c, 1, 1, out);
        } else {
            float ppu = cam.pixelsPerUnit();
            walk(r, ppu, ppu, out);
        }
    }
    return out;
}

}  // namespace lrc
