/*
 * Turns holding a button into two direction flags, which update() passes to scrollBackground on
 * each call. All four press and release handlers go through hold(), which keeps the flag, wheels,
 * button look and smoke in step. start() brings the buttons in after a delay if neither is shown
 * yet.
 */
#include "ambulance/Ambulance_Handler2.hpp"

#include "common/engine.hpp"
#include "common/particles.hpp"
#include "common/platform.hpp"
#include "common/ui.hpp"
#include "common/scroll_drive.hpp"
#include "shell/Rotator.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void Ambulance_Handler2::describe(Describe<Ambulance_Handler2>& d) {
    using A = Ambulance_Handler2;
    d.field("Ambulance", &A::Ambulance)
     .field("backgound", &A::backgound)
     .field("Accelerator_Right", &A::Accelerator_Right)
     .field("Accelerator_Left", &A::Accelerator_Left)
     .field("smoke", &A::smoke)
     .field("movementSpeed", &A::movementSpeed)
     .field("movingforward", &A::movingforward)
     .field("movingbackward", &A::movingbackward)
     .action("onPressDown", &A::onPressDown)
     .action("onPressUp", &A::onPressUp)
     .action("onPressDown1", &A::onPressDown1)
     .action("onPressUp1", &A::onPressUp1);
    // These are preconditions: start(), update() and hold() use the references directly, without a
    // presence check.
    d.expect("`Ambulance`, `backgound`, `Accelerator_Right`, `Accelerator_Left` and `smoke` set", [](const A& a) {
        return a.Ambulance && a.backgound && a.Accelerator_Right && a.Accelerator_Left && a.smoke;
    });
    d.expect("`Ambulance` children 3 and 4 carry a Rotator", [](const A& a) {
        if (!a.Ambulance) return true;
        if (a.Ambulance->childCount() < 5) return false;
        return a.Ambulance->children()[3]->get<Rotator>() && a.Ambulance->children()[4]->get<Rotator>();
    });
    d.expect("both drive buttons carry an Image and a child 0 (the pressed look)", [](const A& a) {
        for (const Obj* b : {&a.Accelerator_Left, &a.Accelerator_Right})
            if (*b && (!(*b)->get<Image>() || (*b)->childCount() < 1)) return false;
        return true;
    });
    d.expect("`smoke` is the object named \"smoke\", which the arrival stops by name",
             [](const A& a) { return !a.smoke || a.smoke.obj->name() == "smoke"; });
}

void Ambulance_Handler2::start() {
    engine().platform().setResolution(1920, 1080, true);
    // Both buttons must be hidden for the intro to run; if either is already shown, the sequence
    // is skipped.
    if (!Accelerator_Left->activeInHierarchy() && !Accelerator_Right->activeInHierarchy()) startSequence(wait());
}

// `Ambulance` child 1 goes at 2.5 s and the buttons come at 3.0 s, as the two waits add up.
Seq Ambulance_Handler2::wait() {
    co_await lrc::wait(kBubbleSeconds);
    hide(Ambulance->child(1));
    co_await lrc::wait(kButtonsSeconds);
    show(Accelerator_Left);
    show(Accelerator_Right);
}

void Ambulance_Handler2::update() {
    // A button hidden while held (the arrival hides both) never hears its release: count it as let go,
    // or the street would scroll on under an ambulance that has stopped.
    if (movingforward && !Accelerator_Left->activeInHierarchy()) onPressUp();
    if (movingbackward && !Accelerator_Right->activeInHierarchy()) onPressUp1();
    // Runs after the release checks, so a button hidden since the last update no longer scrolls
    // the street in this one.
    scrollBackground(backgound, movingforward, movingbackward, movementSpeed, {kForwardBound, kBackwardBound});
}

// The plain names belong to the left button and forward; the ones ending in 1 belong to the right
// button and backward.
void Ambulance_Handler2::onPressDown() { hold(movingforward, Accelerator_Left, true); }
void Ambulance_Handler2::onPressUp() { hold(movingforward, Accelerator_Left, false); }
void Ambulance_Handler2::onPressDown1() { hold(movingbackward, Accelerator_Right, true); }
void Ambulance_Handler2::onPressUp1() { hold(movingbackward, Accelerator_Right, false); }

// Taking the flag by reference lets one body serve both directions. The sound plays on the way
// down only.
void Ambulance_Handler2::hold(bool& flag, const Obj& button, bool down) {
    if (down) SoundManager2::instance().PlayPaddleSound();
    flag = down;
    // Both directions share the same spinners and the same smoke.
    for (int i = 3; i <= 4; ++i) Ambulance->child(i)->need<Rotator>().setEnabled(down);
    // The Image is switched off instead of hiding the button, because child 0 holds the pressed
    // look and would vanish too, and update() treats a hidden button as released.
    button->need<Image>().setEnabled(!down);
    show(button->child(0), down);
    if (down) smoke->play();
    else smoke->stop();
}

}  // namespace lrc
