/*
 * Scrolls a background along world x in place of the vehicle, testing each limit before its step
 * and writing the position back only if x changed.
 */
#include "common/scroll_drive.hpp"

#include "common/engine.hpp"

namespace lrc {

void scrollBackground(const Obj& background, bool forward, bool backward, float speed, ScrollBounds bounds) {
    GameObject* bg = background.get();
    if (!bg || (!forward && !backward)) return;
    const float step = speed * deltaTime();
    Vec3 p = bg->position();
    const float x0 = p.x;
    if (forward && p.x >= bounds.forward) p.x -= step;
    if (backward && p.x <= bounds.backward) p.x += step;
    if (p.x != x0) bg->setPosition(p);
}

}  // namespace lrc
