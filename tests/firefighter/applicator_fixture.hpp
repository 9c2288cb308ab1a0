// Small scenes for the firefighter drag tool, built in code under a canvas:
// tools carry an image, a box collider, a body and the tool component; drags go
// through the pointer input and contacts through the physics system.
#pragma once

#include <string>
#include <vector>

#include "../shell/shell_fixture.hpp"
#include "common/input.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "firefighter/CityView2.hpp"
#include "shell/ScaleTweenHelper.hpp"

namespace lrc {

struct ToolTest : ShellTest {
    using Tool = ApplicatorListener_firefighter2;
    static constexpr float kPx = 108;  ///< canvas pixels per world unit
    GameObject* canvas = nullptr;

    ToolTest() {
        canvas = &e.create("Canvas");
        canvas->add<Canvas>();
        addSoundService();
    }

    /// A UI object with an image at canvas pixel position `px` (local to `parent`).
    GameObject& ui(const std::string& name, Vec2 px, GameObject* parent = nullptr, bool raycast = true) {
        GameObject& o = e.create(name, parent ? parent : canvas);
        o.setAnchoredPosition(px);
        o.add<Image>().raycastTarget = raycast;
        return o;
    }
    GameObject& hidden(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = e.create(name, parent ? parent : canvas);
        o.setActive(false);
        return o;
    }
    /// Something a tool touches: an image with a box collider.
    GameObject& target(const std::string& name, Vec2 px, const std::string& tag = "Untagged",
                       GameObject* parent = nullptr, bool trigger = false) {
        GameObject& o = ui(name, px, parent, false);
        o.setTag(tag);
        o.add<BoxCollider>().isTrigger = trigger;
        return o;
    }
    /// A draggable tool with its hint (hidden) set.
    Tool& tool(const std::string& name, Vec2 px, GameObject* parent = nullptr, const std::string& tag = "Untagged") {
        GameObject& o = ui(name, px, parent);
        o.setTag(tag);
        o.add<BoxCollider>();
        o.add<Rigidbody2D>();
        Tool& t = o.add<Tool>();
        t.hint_Img = &hidden(name + "_hint");
        return t;
    }
    /// A progress bar: child 1 carries the fill image; the bar itself pops.
    GameObject& bar(const std::string& name) {
        GameObject& b = e.create(name, canvas);
        e.create("frame", &b);
        e.create("fill", &b).add<Image>().fillAmount = 0;
        b.add<ScaleTweenHelper>().setEnabled(false);
        return b;
    }
    static float fill(const GameObject& bar) { return bar.child(1)->need<Image>().fillAmount; }
    /// A next tool's button as the washing station leaves it: button and pulse off.
    GameObject& nextButton(const std::string& name) {
        GameObject& b = ui(name, {-800, -450}, nullptr, false);
        b.add<Button>().setEnabled(false);
        b.add<ScaleTweenHelper>().setEnabled(false);
        return b;
    }
    static bool unlocked(const GameObject& b) {
        return b.need<Button>().enabled() && b.need<ScaleTweenHelper>().enabled();
    }

    /// A started CityView2 with its panels, not started through its own flow.
    CityView2& city() {
        GameObject& o = e.create("CityCanvas");
        auto& c = o.add<CityView2>();
        c.setEnabled(false);
        c.GamePanel = &e.create("GamePanel", &o);
        c.WashingPanel = &e.create("WashingPanel", &o);
        c.WashingPanel->setActive(false);
        c.Win_Particle = &hidden("Win_Particle", &o);
        CityView2::instance.set(&c);
        return c;
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            e.frame(Engine::kFixedStep);
            audio().advance(Engine::kFixedStep);
        }
    }
    Vec2 screenOf(const GameObject& o) const { return e.camera.worldToScreen(o.position().xy()); }
    /// Finger down on the object (a frame runs first so fresh objects have started).
    void press(const GameObject& o) {
        step();
        pointer().pointerDown(screenOf(o));
    }
    /// Drags the pressed tool to a world point; one fixed step follows.
    void moveTo(Vec2 world) {
        pointer().pointerMove(e.camera.worldToScreen(world));
        step();
    }
    void moveOnto(const GameObject& o) { moveTo(o.position().xy()); }
    void release() {
        pointer().pointerUp(pointer().position());
        step();
    }
    /// Press, drag out of the way, onto the target, and lift there.
    void dropOnto(const GameObject& toolObj, const GameObject& tgt) {
        press(toolObj);
        moveTo({0, -3});
        moveOnto(tgt);
        release();
    }
    /// Press, drag onto the target, lift, then drag off again so the next visit is a new contact.
    void touchOnce(const GameObject& toolObj, const GameObject& tgt, Vec2 awayWorld) {
        press(toolObj);
        moveOnto(tgt);
        moveTo(awayWorld);
        release();
    }
    int sounds(const std::string& op) const {
        int n = 0;
        for (auto& s : logged("sound")) n += s == op;
        return n;
    }
};

}  // namespace lrc
