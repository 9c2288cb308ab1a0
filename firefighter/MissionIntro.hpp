// The intro of a mission: it keeps the mission hidden and its controller off
// for a while, then hands the scene to the controller.
#pragma once

#include "common/component.hpp"
#include "common/engine.hpp"
#include "common/lookup.hpp"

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

    static void describe(Describe<T>& d);

    void start() override {
        this->invoke([this] { SetViewContent(); }, kIntroSeconds, "SetViewContent");
    }

    void SetViewContent() {
        show(Assembling);
        show(UI);
        enable<Controller>(canvas);
        this->gameObject().setActive(false);
    }
};

}  // namespace lrc
