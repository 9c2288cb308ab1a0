// The intro of a fire-truck mission: after 6 seconds it hands the scene to
// the mission controller.
#pragma once

#include <string>

#include "common/component.hpp"
#include "common/engine.hpp"
#include "firefighter/CityView2.hpp"

namespace lrc {

/// An intro that keeps the mission hidden and its controller off, then shows
/// the assembling content, enables `Controller` on `canvas` and hides itself.
template <class T, class Controller> class MissionIntro : public Behaviour<T> {
public:
    Obj canvas;      ///< carries the mission controller, disabled until the intro ends
    Obj Assembling;  ///< kept hidden during the intro
    Obj UI;          ///< kept hidden during the intro

    /// Seconds of scaled time the intro plays.
    static constexpr float kIntroSeconds = 6.0f;

    static void describe(Describe<T>& d) {
        d.field("canvas", static_cast<Obj T::*>(&MissionIntro::canvas))
         .field("Assembling", static_cast<Obj T::*>(&MissionIntro::Assembling))
         .field("UI", static_cast<Obj T::*>(&MissionIntro::UI))
         .action("SetViewContent", static_cast<void (T::*)()>(&MissionIntro::SetViewContent));
        d.expect("`canvas`, `Assembling` and `UI` set", [](const T& t) { return t.canvas && t.Assembling && t.UI; });
        d.expect(std::string("`canvas` carries a ") + Controller::kTypeName + " that starts disabled",
                 [](const T& t) {
                     if (!t.canvas) return true;
                     auto* c = t.canvas->template get<Controller>();
                     return c && !c->enabled();
                 });
    }

    void start() override {
        this->invoke([this] { SetViewContent(); }, kIntroSeconds, "SetViewContent");
    }

    void SetViewContent() {
        show(Assembling);
        show(UI);
        canvas->template need<Controller>().setEnabled(true);
        this->gameObject().setActive(false);
    }
};

class Demo2 : public MissionIntro<Demo2, CityView2> {
public:
    static constexpr const char* kTypeName = "Demo2";
};

extern template class MissionIntro<Demo2, CityView2>;

}  // namespace lrc
