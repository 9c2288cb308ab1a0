/*
 * Turns pointer events into binding calls, sizes images from their picture, and keeps root
 * canvases matched to the engine's camera on waking and at each update.
 */
#include "common/ui.hpp"

#include "common/engine.hpp"
#include "common/platform.hpp"

namespace lrc {

void Image::setNativeSize() {
    if (!sprite || !owner()) return;
    Vec2 s = engine().platform().spriteNativeSize(sprite.path);
    if (s.x > 0 && s.y > 0) gameObject().size = s;
}

void Button::onPointerClick(const PointerEvent&) {
    if (!interactable) return;
    invokeAll(onClick);
}

void EventTrigger::onPointerDown(const PointerEvent&) { invokeAll(pointerDown); }
void EventTrigger::onPointerUp(const PointerEvent&) { invokeAll(pointerUp); }

void Canvas::fit(const Camera& cam) {
    GameObject& o = gameObject();
    if (o.parent()) return;
    // At 100 pixels per unit k is 0.01, so a 1920-pixel-wide canvas spans 19.2 world units. A
    // canvas with a parent returned above and keeps its own placement.
    float k = 1.0f / cam.pixelsPerUnit();
    o.localPosition = {cam.position.x, cam.position.y, 0};
    o.localRotation = 0;
    o.localScale = {k, k, 1};
    o.size = {static_cast<float>(cam.screenW), static_cast<float>(cam.screenH)};
}

void Canvas::awake() { fit(engine().camera); }
void Canvas::update() { fit(engine().camera); }

// Half extents go through the object's full transform, so rotation and scale are included.
void worldCorners(const GameObject& o, Vec2 out[4]) {
    Affine m = o.localToWorld();
    float hx = o.size.x * 0.5f, hy = o.size.y * 0.5f;
    out[0] = m.apply({-hx, -hy});
    out[1] = m.apply({hx, -hy});
    out[2] = m.apply({hx, hy});
    out[3] = m.apply({-hx, hy});
}

}  // namespace lrc
