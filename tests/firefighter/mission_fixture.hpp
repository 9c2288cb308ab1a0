// Small mission scenes for the controllers, stations, triggers and the toggle
// box, built in code on the drag tool's fixture: buttons are clicked and held
// through the pointer input, contacts come from the physics system.
#pragma once

#include <string>

#include "applicator_fixture.hpp"
#include "common/animator.hpp"
#include "common/tween.hpp"
#include "firefighter/JungleView2.hpp"

namespace lrc {

struct MissionTest : ToolTest {
    /// A button whose click calls `action` on `c`.
    GameObject& button(const std::string& name, Vec2 px, Component& c, const std::string& action,
                       GameObject* parent = nullptr) {
        GameObject& b = ui(name, px, parent);
        b.add<Button>().onClick.push_back(binding(c, action));
        return b;
    }
    /// A hold-to-act button: pointer down and up call the two actions on `c`.
    GameObject& holdButton(const std::string& name, Vec2 px, Component& c, const std::string& down,
                           const std::string& up) {
        GameObject& b = ui(name, px);
        auto& t = b.add<EventTrigger>();
        t.pointerDown.push_back(binding(c, down));
        t.pointerUp.push_back(binding(c, up));
        return b;
    }
    static Binding binding(Component& c, const std::string& action) {
        Binding x;
        x.target = c.owner();
        x.component = c.type().name;
        x.method = action;
        return x;
    }
    /// Finger down and up on the object, then one frame.
    void click(const GameObject& o) {
        const Vec2 at = screenOf(o);
        pointer().pointerDown(at);
        pointer().pointerUp(at);
        step();
    }
    /// Runs `seconds` of game time in fixed-step frames.
    void run(float seconds) { step(static_cast<int>(seconds / Engine::kFixedStep + 0.5f)); }

    /// An animator that knows the given states (empty clips) and starts in none of them.
    static Animator& animator(GameObject& o, std::initializer_list<const char*> states) {
        std::string clips = R"([{"name": "idle", "length": 1, "tracks": []})";
        for (const char* s : states) clips += std::string(R"(, {"name": ")") + s + R"(", "length": 1, "tracks": []})";
        auto& a = o.add<Animator>();
        a.inlineClips = clips + "]";
        a.defaultState = "idle";
        // Enabled again, so a shown object starts in the state just configured.
        a.setEnabled(false);
        a.setEnabled(true);
        return a;
    }
    static std::string state(const GameObject& o) { return o.need<Animator>().currentState(); }

    /// A JungleView2 that has started, with what the jungle sensors use.
    JungleView2& jungle() {
        GameObject& o = e.create("JungleCanvas", canvas);
        auto& j = o.add<JungleView2>();
        j.setEnabled(false);
        j.GamePanel = &e.create("GamePanel", &o);
        j.WashingPanel = &hidden("WashingPanel", &o);
        j.Win_Particle = &hidden("Win_Particle", &o);
        j.ladder_Controller = &hidden("ladder_Controller", &o);
        j.ladder_Controller->add<Button>();
        j.ladder_ControllerIndicator = &hidden("ladder_ControllerIndicator", &o);
        j.helicopter_ControllerUI = &e.create("helicopter_ControllerUI", &o);
        for (int i = 0; i < 4; ++i) e.create("flight" + std::to_string(i), j.helicopter_ControllerUI.get());
        j.indicator = &hidden("indicator", &o);
        j.water = &e.create("water", &o);
        j.water->add<ParticleSystem>().playOnAwake = false;
        e.create("stream", j.water.get());
        j.girl = &hidden("girlAboard", &o);
        j.boy = &hidden("boyAboard", &o);
        JungleView2::instance.set(&j);
        return j;
    }
};

}  // namespace lrc
