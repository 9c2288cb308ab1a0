#include "shell/InvitePulse.hpp"

#include <cmath>

#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/tween.hpp"
#include "shell/ScaleTweenHelper.hpp"

namespace lrc {

void InvitePulse::describe(Describe<InvitePulse>& d) {
    d.field("pulseFor", &InvitePulse::pulseFor).field("restFor", &InvitePulse::restFor);
    d.expect("a looping ScaleTweenHelper on its own object", [](const InvitePulse& p) {
        auto* t = p.gameObject().get<ScaleTweenHelper>();
        return t && t->loopType != kTweenOnce;
    });
}

void InvitePulse::start() {
    // The helper has asked for its pulse but no tween has stepped yet: this is the resting scale.
    rest_ = gameObject().localScale.xy();
    presses_ = pointer().presses();
}

void InvitePulse::update() {
    auto* pulse = gameObject().get<ScaleTweenHelper>();
    if (!pulse) return;
    if (pulsing_) {
        // Tweens run on scaled time; stopping after whole pulses leaves the object where it rests.
        clock_ += deltaTime();
        float cycle = (pulse->time + pulse->delay) * (pulse->loopType == kTweenPingPong ? 2 : 1);
        float end = cycle > 0 ? std::ceil(pulseFor / cycle) * cycle : 0;
        if (clock_ < end) return;
        TweenSpec jump;
        jump.time = 0;  // within a frame of its resting scale already; replaces the loop
        tweens().scaleTo(gameObject(), rest_, jump);
        pulsing_ = false;
        clock_ = 0;
        return;
    }
    if (pointer().presses() != presses_) {
        presses_ = pointer().presses();
        clock_ = 0;
    }
    if (engine().timeScale > 0) clock_ += engine().unscaledDeltaTime();
    if (clock_ < restFor) return;
    pulse->PlayTween();
    pulsing_ = true;
    clock_ = 0;
}

}  // namespace lrc
