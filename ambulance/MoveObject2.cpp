/*
 * Plays a timed accident scene: `start` sets the resolution, begins a constant-speed slide of the
 * backdrop and launches the `Wait` coroutine beside it. `Wait` then shows the car, swaps the two
 * bikes and halts the car's moving parts, relying on the child layout that `validate` checks. The
 * phone fields and handler come from the base template and are only registered here.
 */
#include "ambulance/MoveObject2.hpp"

#include "common/engine.hpp"
#include "common/platform.hpp"
#include "common/tween.hpp"
#include "shell/Rotator.hpp"
#include "shell/ScaleTweenHelper.hpp"

namespace lrc {

void MoveObject2::describe(Describe<MoveObject2>& d) {
    using M = MoveObject2;
    d.field("_background", &M::_background)
     .field("_car", &M::_car)
     .field("_bike", &M::_bike)
     .field("_Accidentbike", &M::_Accidentbike)
     .field("cellPhone", static_cast<Obj M::*>(&M::cellPhone))
     .field("EndPoint", &M::EndPoint)
     .field("_CellUI", static_cast<std::vector<Obj> M::*>(&M::_CellUI))
     .field("cellText", static_cast<CRef<Text> M::*>(&M::cellText))
     .field("pressCount", static_cast<int M::*>(&M::pressCount))
     .action("OnCellUI", static_cast<void (M::*)()>(&M::OnCellUI));
    d.expect("`_background`, `_car`, `_bike` and `_Accidentbike` set",
             [](const M& m) { return m._background && m._car && m._bike && m._Accidentbike; });
    describePhoneExpectations(d);
}

void MoveObject2::validate(std::vector<std::string>& problems) const {
    // An unset car already fails an expectation in `describe`, so it isn't reported again.
    if (!_car) return;
    if (_car->childCount() < 3) {
        problems.push_back("MoveObject2 expects `_car` to have children 0 (body), 1 and 2 (wheels)");
        // Returning here keeps the checks below from indexing children that don't exist.
        return;
    }
    if (!_car->children()[0]->get<ScaleTweenHelper>())
        problems.push_back("MoveObject2 expects `_car` child 0 to carry a ScaleTweenHelper");
    for (int i = 1; i <= 2; ++i)
        if (!_car->children()[i]->get<Rotator>())
            problems.push_back("MoveObject2 expects `_car` child " + std::to_string(i) + " to carry a Rotator");
}

void MoveObject2::start() {
    engine().platform().setResolution(1920, 1080, true);
    if (GameObject* bg = _background.get()) {
        TweenSpec s;
        // The slide lasts 6 s, and the crash falls at 5 + 1 = 6 s, just as the backdrop comes to
        // rest.
        s.time = kSlideSeconds;
        s.ease = Ease::Linear;
        s.local = true;
        tweens().moveTo(*bg, {EndPoint, 0}, s);
    } else {
        complainOnce("no `_background` to slide");
    }
    startSequence(Wait());
}

Seq MoveObject2::Wait() {
    co_await wait(kCarSeconds);
    show(_car);
    co_await wait(kCrashSeconds);
    hide(_bike);
    show(_Accidentbike);
    co_await wait(kStopSeconds);
    _car->child(1)->need<Rotator>().setEnabled(false);
    _car->child(2)->need<Rotator>().setEnabled(false);
    GameObject& body = *_car->child(0);
    body.need<ScaleTweenHelper>().setEnabled(false);
    // Turning the helper off is separate from removing the body's tweens from the tween system, so
    // both are done.
    if (!body.isInert()) tweens().remove(body);
}

}  // namespace lrc
