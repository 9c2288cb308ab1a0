// Small treatment-station scenes built in code on the mission fixture: tray
// buttons, panels and the ambulance drag tools; buttons are clicked and tools
// dragged through the pointer input, contacts come from the physics system.
#pragma once

#include <string>

#include "../firefighter/mission_fixture.hpp"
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

struct StationTest : MissionTest {
    GameObject& obj(const std::string& name, GameObject* parent = nullptr, bool shown = true) {
        GameObject& o = e.create(name, parent ? parent : canvas);
        o.setActive(shown);
        return o;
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
    /// An animator that knows the given states (empty clips), disabled as scenes leave them.
    static Animator& animator(GameObject& o, std::initializer_list<const char*> states = {}) {
        Animator& a = MissionTest::animator(o, states);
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
    using MissionTest::touchOnce;
    using MissionTest::press;
    using ShellTest::press;
    /// One new contact: onto the target and off again, then lifted.
    void touchOnce(const GameObject& toolObj, const GameObject& tgt) { MissionTest::touchOnce(toolObj, tgt, {0, -4}); }
};

}  // namespace lrc
