// Small scenes for the ambulance drag tool and its two screens, built in code
// under a canvas: tools carry an image, a box collider, a body and the tool;
// drags go through the pointer input and contacts through the physics system.
#pragma once

#include <string>
#include <vector>

#include "../firefighter/mission_fixture.hpp"
#include "ambulance/ApplicatorListener2.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/RotateTweenHelper.hpp"

namespace lrc {

struct AmbToolTest : MissionTest {
    using Amb = ApplicatorListener2;

    /// A draggable ambulance tool with its hint (hidden) set.
    Amb& amb(const std::string& name, Vec2 px, GameObject* parent = nullptr, const std::string& tag = "Untagged") {
        GameObject& o = ui(name, px, parent);
        o.setTag(tag);
        o.add<BoxCollider>();
        o.add<Rigidbody2D>();
        Amb& t = o.add<Amb>();
        t.hint_Img = &hidden(name + "_hint");
        return t;
    }
    /// A burst effect: particle effects on children 0 and 1, not playing.
    GameObject& burstFx(const std::string& name) {
        GameObject& b = e.create(name, canvas);
        for (const char* c : {"fx0", "fx1"}) e.create(c, &b).add<ParticleSystem>().playOnAwake = false;
        return b;
    }
    static bool bursting(const GameObject& b) {
        return b.child(0)->need<ParticleSystem>().isEmitting() && b.child(1)->need<ParticleSystem>().isEmitting();
    }
    /// A pulse that keeps the object pressable (the helper's default end scale is 0).
    static ScaleTweenHelper& pulse(GameObject& o) {
        auto& s = off<ScaleTweenHelper>(o);
        s.EndPoint = {1.1f, 1.1f, 1};
        s.loopType = kTweenPingPong;
        return s;
    }
    /// A component of type T on `o`, disabled, as scenes leave the helpers that rules switch on.
    template <class T> static T& off(GameObject& o) {
        T& c = o.add<T>();
        c.setEnabled(false);
        return c;
    }
    /// The next tool's tray button: button and pulse off, child 0 with its own pulse.
    GameObject& trayButton(const std::string& name, Vec2 px = {-800, -450}) {
        GameObject& b = ui(name, px, nullptr, false);
        off<Button>(b);
        pulse(b);
        pulse(e.create("glow", &b));
        return b;
    }
    static bool pulsing(const GameObject& b) {
        return b.need<Button>().enabled() && b.need<ScaleTweenHelper>().enabled() &&
               b.child(0)->need<ScaleTweenHelper>().enabled();
    }
    static Vec2 away() { return {0, -4}; }
};

}  // namespace lrc
