/*
 * Turns screen positions into hits on scene graphics and carries one press from down through move
 * to up. The hit is the last graphic in draw order whose quad holds the point, and from it the
 * search climbs to the nearest object with a component that wants the hook. The press picks its
 * click and drag receivers when it begins, so later notices go to them whatever lies under the
 * pointer by then.
 */
#include "common/input.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/ui.hpp"

namespace lrc {

namespace {

bool isGraphic(const GameObject& o) {
    auto* im = o.get<Image>();
    auto* tx = o.get<Text>();
    return (im && im->enabled()) || (tx && tx->enabled());
}

bool isRaycastTarget(const GameObject& o) {
    auto* im = o.get<Image>();
    if (im && im->enabled() && im->raycastTarget) return true;
    auto* tx = o.get<Text>();
    return tx && tx->enabled() && tx->raycastTarget;
}

bool inside(const Vec2 q[4], Vec2 p) {
    // Convex quad: the point lies on the same side of every edge.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q[i], b = q[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        // A zero cross product means the point is on this edge's line, so the edge has no say and
        // border points count as inside. The first other edge sets the sign, so either winding
        // works.
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return sign != 0;  // a rectangle squashed to nothing contains no point
}

// First object from `o` up its parents with an enabled, shown component wanting hook `h`.
GameObject* handlerFor(GameObject* o, unsigned h) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if ((c->hooks() & h) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// The shared pointer keeps the object alive while handlers run. State is checked again before each
// call, so a handler that hides or destroys the object silences the components after it.
template <class F> void sendTo(GameObject* o, unsigned h, F&& fn) {
    if (!o) return;
    auto keep = o->shared_from_this();
    // Copy: a handler may add components or hide the object.
    std::vector<Component*> list;
    for (auto& c : o->components()) list.push_back(c.get());
    for (Component* c : list)
        if ((c->hooks() & h) && c->isActiveAndEnabled() && !o->destroyPending()) fn(*c);
}

// The rectangle grown to the picture's touch size, along its own axes; a rectangle
// squashed to nothing stays so.
void touchCorners(const Engine& e, const GameObject& o, Vec2 q[4]) {
    worldCorners(o, q);
    auto* im = o.get<Image>();
    if (!im || im->touchSize <= 0) return;
    Vec2 ex = q[1] - q[0], ey = q[3] - q[0];
    float ppu = e.camera.pixelsPerUnit();
    // Lengthens an axis that is shorter on screen than the touch size. With 108 pixels per unit,
    // an axis of 0.5 units is 54 pixels, so a touch size of 108 doubles it. Testing px > 0 avoids
    // dividing by zero.
    auto grow = [&](Vec2 v) {
        float px = std::hypot(v.x, v.y) * ppu;
        return px > 0 && px < im->touchSize ? v * (im->touchSize / px) : v;
    };
    Vec2 c = (q[0] + q[2]) * 0.5f, gx = grow(ex) * 0.5f, gy = grow(ey) * 0.5f;
    q[0] = c - gx - gy;
    q[1] = c + gx - gy;
    q[2] = c + gx + gy;
    q[3] = c - gx + gy;
}

}  // namespace

std::vector<GameObject*> drawOrder(const Engine& e, bool (*alsoDraw)(const GameObject&)) {
    std::vector<std::pair<int, GameObject*>> roots;
    for (auto& r : e.roots()) {
        if (!r->activeInHierarchy()) continue;
        auto* cv = r->get<Canvas>();
        roots.push_back({cv ? cv->sortingOrder : 0, r.get()});
    }
    // Stable, so roots with equal order keep their hierarchy order; a root without a canvas sorts
    // as 0.
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (isGraphic(o) || (alsoDraw && alsoDraw(o))) out.push_back(&o);
        for (auto& ch : o.children()) visit(*ch);
    };
    for (auto& [order, r] : roots) visit(*r);
    return out;
}

GameObject* PointerInput::raycast(Vec2 screen) const {
    const Engine& e = engine();
    Vec2 w = e.camera.screenToWorld(screen);
    GameObject* hit = nullptr;
    // No early exit: later objects are drawn over earlier ones, so the last match is the topmost.
    for (GameObject* o : drawOrder(e)) {
        if (!isRaycastTarget(*o)) continue;
        Vec2 q[4];
        touchCorners(e, *o, q);
        if (inside(q, w)) hit = o;
    }
    return hit;
}

PointerEvent PointerInput::event(Vec2 screen) const {
    PointerEvent ev;
    ev.screen = screen;
    ev.world = engine().camera.screenToWorld(screen);
    ev.pressed = press_.get();
    return ev;
}

void PointerInput::pointerDown(Vec2 screen) {
    if (down_) pointerUp(pos_);  // single touch: a second press ends the first
    down_ = true;
    ++presses_;
    dragging_ = false;
    pos_ = downPos_ = screen;
    GameObject* hit = raycast(screen);
    hitAtDown_ = Obj(hit);
    press_ = Obj(handlerFor(hit, kHookPointer));
    drag_ = Obj(handlerFor(hit, kHookDrag));
    // Set before the handlers run so they can read it; without a handler it falls back to the hit
    // graphic.
    engine().setPressed(press_.get() ? press_.get() : hit);
    PointerEvent ev = event(screen);
    sendTo(press_.get(), kHookPointer, [&](Component& c) { c.onPointerDown(ev); });
}

void PointerInput::pointerMove(Vec2 screen) {
    pos_ = screen;
    if (!down_) return;
    PointerEvent ev = event(screen);
    if (!dragging_ && drag_) {
        float dx = screen.x - downPos_.x, dy = screen.y - downPos_.y;
        // Squares are compared, measured from the press point: with a threshold of 10, a move of 6
        // and 8 gives 100 and starts the drag.
        if (dx * dx + dy * dy >= dragThreshold * dragThreshold) {
            dragging_ = true;
            sendTo(drag_.get(), kHookDrag, [&](Component& c) { c.onBeginDrag(ev); });
            // A drag taken by another object ends the press early, and clearing it means the
            // release gives no click. When one object takes both, the press stays and a click can
            // still follow the drag.
            if (press_.get() != drag_.get()) {
                sendTo(press_.get(), kHookPointer, [&](Component& c) { c.onPointerUp(ev); });
                press_ = Obj();
            }
        }
    }
    if (dragging_) {
        GameObject* d = drag_.get();
        if (d && d->activeInHierarchy())
            sendTo(d, kHookDrag, [&](Component& c) { c.onDrag(ev); });
    }
}

void PointerInput::pointerUp(Vec2 screen) {
    if (!down_) return;
    pos_ = screen;
    // Cleared before any notice goes out, so a handler that asks already sees the pointer as up.
    down_ = false;
    PointerEvent ev = event(screen);
    GameObject* pressed = press_.get();
    if (pressed) {
        sendTo(pressed, kHookPointer, [&](Component& c) { c.onPointerUp(ev); });
        GameObject* upHit = handlerFor(raycast(screen), kHookPointer);
        // A click needs the release to resolve to the same handler, though it may be over a
        // different child graphic. An object hidden by its own up notice gets none.
        if (upHit == pressed && pressed->activeInHierarchy()) {
            engine().setPressed(pressed);
            sendTo(pressed, kHookPointer, [&](Component& c) { c.onPointerClick(ev); });
        }
    }
    if (dragging_) {
        GameObject* d = drag_.get();
        if (d && d->activeInHierarchy()) sendTo(d, kHookDrag, [&](Component& c) { c.onEndDrag(ev); });
    }
    dragging_ = false;
    press_ = drag_ = hitAtDown_ = Obj();
}

void PointerInput::objectDestroyed(GameObject&) {}

bool Keyboard::wasPressed(const std::string& key) const {
    return std::find(pressed_.begin(), pressed_.end(), key) != pressed_.end();
}

// Forgets the press without sending up or end-drag notices; a release that arrives later is
// ignored because the pointer no longer counts as down.
void PointerInput::sceneUnloaded() {
    down_ = dragging_ = false;
    press_ = drag_ = hitAtDown_ = Obj();
}

}  // namespace lrc
