// Single-touch pointer input: raycasts to the topmost graphic and sends pointer,
// click and drag notices as a standard UI event system does.
#pragma once

#include <string>
#include <vector>

#include "common/engine.hpp"

namespace lrc {

/// Drawable objects in draw order (canvas order, then hierarchy order); renderer and raycast share it.
/// `alsoDraw` lets the renderer add objects that draw without being graphics (particles).
std::vector<GameObject*> drawOrder(const Engine& e, bool (*alsoDraw)(const GameObject&) = nullptr);

class PointerInput : public System {
public:
    /// Pixels of movement before a press turns into a drag.
    float dragThreshold = 10;

    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    bool isDown() const { return down_; }
    /// Presses since the run began: a change tells that the player touched the screen.
    long long presses() const { return presses_; }
    Vec2 position() const { return pos_; }

    /// Topmost raycast-target graphic under a screen point, or null.
    GameObject* raycast(Vec2 screen) const;

    void objectDestroyed(GameObject& o) override;
    void sceneUnloaded() override;

private:
    PointerEvent event(Vec2 screen) const;
    Obj press_, drag_, hitAtDown_;
    bool down_ = false, dragging_ = false;
    long long presses_ = 0;
    Vec2 pos_, downPos_;
};

inline PointerInput& pointer() { return engine().system<PointerInput>(); }

/// Keys pressed since the previous frame ("escape", "space", ...), readable in update().
class Keyboard : public System {
public:
    void press(const std::string& key) { pressed_.push_back(key); }
    bool wasPressed(const std::string& key) const;
    void update(float) override { pressed_.clear(); }

private:
    std::vector<std::string> pressed_;
};

inline Keyboard& keyboard() { return engine().system<Keyboard>(); }

}  // namespace lrc
