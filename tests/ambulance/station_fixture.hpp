// Small treatment-station scenes built in code under a canvas: buttons are
// clicked through the pointer input; the run state starts at its launch values.
#pragma once

#include <string>

#include "../shell/shell_fixture.hpp"
#include "ambulance/ApplicatorListener2.hpp"
#include "common/animator.hpp"
#include "common/input.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/ScaleTweenHelper.hpp"

namespace lrc {

struct StationTest : ShellTest {
    GameObject* canvas = nullptr;

    StationTest() {
        canvas = &e.create("Canvas");
        canvas->add<Canvas>();
        addSoundService();
    }

    GameObject& obj(const std::string& name, GameObject* parent = nullptr, bool shown = true) {
        GameObject& o = e.create(name, parent ? parent : canvas);
        o.setActive(shown);
        return o;
    }
    /// A pressable button at canvas pixel `px` whose click calls `action` on `c`.
    GameObject& button(const std::string& name, Vec2 px, Component& c, const std::string& action,
                       GameObject* parent = nullptr) {
        GameObject& b = obj(name, parent);
        b.setAnchoredPosition(px);
        b.add<Image>();
        Binding x;
        x.target = c.owner();
        x.component = c.type().name;
        x.method = action;
        b.add<Button>().onClick.push_back(x);
        return b;
    }
    /// A tray button as the station lays it out: a pulse (ScaleTweenHelper, off), the
    /// Button on child 0 (or on itself) and hidden children up to `marks`.
    GameObject& trayButton(const std::string& trayName, const std::string& buttonName, Vec2 px, Component& c,
                           const std::string& action, bool onItself, int marks, GameObject* parent = nullptr) {
        GameObject* tray = nullptr;
        if (onItself) {
            tray = &button(buttonName, px, c, action, parent);
        } else {
            tray = &obj(trayName, parent);
            tray->setAnchoredPosition(px);
            button(buttonName, {0, 0}, c, action, tray);
        }
        auto& pulse = tray->add<ScaleTweenHelper>();
        pulse.EndPoint = {1.2f, 1.2f, 1};
        pulse.loopType = kTweenPingPong;
        pulse.setEnabled(false);
        for (int i = tray->childCount(); i <= marks; ++i) {
            GameObject& m = obj("mark" + std::to_string(i), tray, false);
            m.add<ScaleTweenHelper>().setEnabled(false);
        }
        return *tray;
    }
    /// An animator that knows the given states (empty clips), disabled.
    static Animator& animator(GameObject& o, std::initializer_list<const char*> states = {}) {
        std::string clips = R"([{"name": "idle", "length": 1, "tracks": []})";
        for (const char* s : states) clips += std::string(R"(, {"name": ")") + s + R"(", "length": 1, "tracks": []})";
        auto& a = o.add<Animator>();
        a.inlineClips = clips + "]";
        a.defaultState = "idle";
        a.setEnabled(false);
        return a;
    }
    static ParticleSystem& effect(GameObject& o) {
        auto& p = o.add<ParticleSystem>();
        p.playOnAwake = false;
        return p;
    }

    using Tool = ApplicatorListener2;
    /// Something a tool touches: an image with a box collider.
    GameObject& target(const std::string& name, Vec2 px, GameObject* parent = nullptr,
                       const std::string& tag = "Untagged") {
        GameObject& o = obj(name, parent);
        o.setAnchoredPosition(px);
        o.setTag(tag);
        o.add<Image>().raycastTarget = false;
        o.add<BoxCollider>();
        return o;
    }
    /// A draggable tool with its hint (hidden) and `n` empty `items` slots.
    Tool& tool(const std::string& name, Vec2 px, GameObject* parent = nullptr, std::size_t n = 0) {
        GameObject& o = obj(name, parent);
        o.setAnchoredPosition(px);
        o.add<Image>();
        o.add<BoxCollider>();
        o.add<Rigidbody2D>();
        Tool& t = o.add<Tool>();
        t.hint_Img = &obj(name + "_hint", nullptr, false);
        t.items.resize(n);
        return t;
    }
    /// A burst effect: particle effects on children 0 and 1.
    GameObject& burstFx(const std::string& name) {
        GameObject& b = obj(name);
        effect(obj("a", &b));
        effect(obj("b", &b));
        return b;
    }
    Vec2 screenOf(const GameObject& o) const { return e.camera.worldToScreen(o.position().xy()); }
    using ShellTest::press;
    void press(const GameObject& o) {
        step();
        pointer().pointerDown(screenOf(o));
    }
    void moveTo(Vec2 world) {
        pointer().pointerMove(e.camera.worldToScreen(world));
        step();
    }
    void moveOnto(const GameObject& o) { moveTo(o.position().xy()); }
    void release() {
        pointer().pointerUp(pointer().position());
        step();
    }
    /// Press, drag onto the target, off again to `away`, and lift: one new contact.
    void touchOnce(const GameObject& toolObj, const GameObject& tgt, Vec2 away = {0, -4}) {
        press(toolObj);
        moveOnto(tgt);
        moveTo(away);
        release();
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            e.frame(Engine::kFixedStep);
            audio().advance(Engine::kFixedStep);
        }
    }
    /// Runs `seconds` of game time in fixed-step frames.
    void run(float seconds) { step(static_cast<int>(seconds / Engine::kFixedStep + 0.5f)); }
    /// Finger down and up on the object's centre, then a frame.
    void click(const GameObject& o) {
        const Vec2 at = e.camera.worldToScreen(o.position().xy());
        pointer().pointerDown(at);
        pointer().pointerUp(at);
        step();
    }
    int sounds(const std::string& op) const {
        int n = 0;
        for (auto& s : logged("sound")) n += s == op;
        return n;
    }
};

}  // namespace lrc
