/*
 * Plays the accident as one timed sequence and then waits for a press on the car door. The
 * sequence swaps looks by showing and hiding children of the car and the ambulance, so the child
 * order checked in the description must match the indices used in the staging. Its last step
 * enables the door's Button, and the press then moves the hint from the door to the driver.
 */
#include "firefighter/Road_Accident2.hpp"

#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {

void Road_Accident2::describe(Describe<Road_Accident2>& d) {
    using R = Road_Accident2;
    d.field("accident_car", &R::accident_car)
     .field("accident_car1", &R::accident_car1)
     .field("ambulance", &R::ambulance)
     .field("indicator_door", &R::indicator_door)
     .field("indicator_driver", &R::indicator_driver)
     .field("close_door", &R::close_door)
     .field("open_door", &R::open_door)
     .action("OnDoorOpen", &R::OnDoorOpen);
    d.expect("every field set", [](const R& r) {
        return r.accident_car && r.accident_car1 && r.ambulance && r.indicator_door && r.indicator_driver &&
               r.close_door && r.open_door;
    });
    d.expect("`accident_car` carries a MoveTweenHelper and has children 0 (intact) and 1 (the wreck)",
             [](const R& r) {
                 // Unset passes, so a missing car is reported once, by the expectation above.
                 return !r.accident_car ||
                        (r.accident_car->get<MoveTweenHelper>() && r.accident_car->childCount() >= 2);
             });
    d.expect("`ambulance` has child 0 with a MoveTweenHelper, child 1, and children 3 and 4 with a "
             "Rotator_firebridge2",
             [](const R& r) {
                 if (!r.ambulance) return true;
                 const GameObject& a = *r.ambulance;
                 // The count is tested first, so the indices 0, 3 and 4 are in range when they are
                 // read.
                 return a.childCount() >= 5 && a.children()[0]->get<MoveTweenHelper>() &&
                        a.children()[3]->get<Rotator_firebridge2>() && a.children()[4]->get<Rotator_firebridge2>();
             });
    // The staging enables the door once the ambulance stands.
    d.expect("`close_door` carries a Button that starts disabled",
             [](const R& r) {
                 auto* b = r.close_door ? r.close_door->get<Button>() : nullptr;
                 return !r.close_door || (b && !b->enabled());
             });
    d.expect("`accident_car1`, `ambulance`, `open_door` and both hints start hidden", [](const R& r) {
        for (const Obj* o : {&r.accident_car1, &r.ambulance, &r.open_door, &r.indicator_door, &r.indicator_driver})
            if (*o && (*o)->activeSelf()) return false;
        return true;
    });
}

void Road_Accident2::start() { startSequence(staging()); }

Seq Road_Accident2::staging() {
    // The waits add up: the second car shows at 6.3 s, the crash comes at 7.3 s, the ambulance at
    // 8.8 s, its stop at 10.8 s and the usable door at 11.3 s.
    co_await wait(6.3f);
    show(accident_car1);
    co_await wait(1.0f);

    // The crash: the car stays where it is and shows its wreck.
    accident_car->need<MoveTweenHelper>().setEnabled(false);
    // The running tween is held apart from the helper that is disabled above, so it is removed as
    // well; otherwise the wreck could go on sliding.
    tweens().remove(*accident_car);
    hide(accident_car->child(0));
    show(accident_car->child(1));
    co_await wait(1.5f);

    show(ambulance);
    co_await wait(2.0f);

    show(ambulance->child(1));
    ambulance->child(3)->need<Rotator_firebridge2>().setEnabled(false);
    ambulance->child(4)->need<Rotator_firebridge2>().setEnabled(false);
    co_await wait(0.5f);

    ambulance->child(0)->need<MoveTweenHelper>().setEnabled(true);
    show(indicator_door);
    // Enabled together with the hint, so the door can't be opened before the ambulance has
    // stopped.
    close_door->need<Button>().setEnabled(true);
}

// The Button sits on `close_door`, so hiding that object also takes the door out of reach of a
// second press.
void Road_Accident2::OnDoorOpen() {
    hide(close_door);
    show(open_door);
    hide(indicator_door);
    show(indicator_driver);
}

}  // namespace lrc
