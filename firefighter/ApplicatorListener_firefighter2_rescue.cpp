// Drag tool: the injured driver of the road accident, carried onto the
// stretcher; then the ambulance leaves and the scene's mission flow begins.
#include "common/animator.hpp"
#include "common/physics.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "firefighter/CityView2.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {

void ApplicatorListener_firefighter2::rescue(GameObject& stretcher) {
    patient = true;
    enable<Image>(&gameObject(), false);
    hide(gameObject().child(0));
    show(stretcher.child(0));
    enable<BoxCollider>(&stretcher, false);
    hide(at(0));
    startSequence(wait1());
}

Seq ApplicatorListener_firefighter2::wait1() {
    co_await lrc::wait(1.0f);
    if (GameObject* carriers = at(1).operator->(); !carriers->isInert()) {
        TweenSpec s;
        s.time = 1;
        s.ease = Ease::Spring;
        s.local = true;
        tweens().moveTo(*carriers, {-155, -53}, s);
    }

    co_await lrc::wait(1.0f);
    hide(at(2));

    co_await lrc::wait(1.0f);
    Obj ambulance = at(3);
    enable<Animator>(ambulance);
    enable<Rotator_firebridge2>(ambulance->child(3));
    enable<Rotator_firebridge2>(ambulance->child(4));

    co_await lrc::wait(1.5f);
    hide(at(4));
    hide(at(8));
    show(at(6));
    enable<CityView2>(at(7));
    show(at(5));
}

}  // namespace lrc
