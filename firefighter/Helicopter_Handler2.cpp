/*
 * Turns presses on the helicopter's game panel into flight, water and ladder steps. The flight
 * buttons set or clear flags held by JungleView2, and update() reads them back to scroll the
 * background, while the helicopter picture itself is only mirrored, placed and tilted. The crank
 * runs a ten-press cycle kept in ladderCount and ladderActivate, five presses down and five up.
 * Work that needs JungleView2 is skipped as long as its instance is null.
 */
#include "firefighter/Helicopter_Handler2.hpp"

#include <string>

#include "common/animator.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "firefighter/Firebridge_Handler2.hpp"
#include "firefighter/JungleView2.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {

// Where each flight button puts the helicopter, in the panel's pixels, and the tilt while held.
constexpr float kFlightY = -211.0f;
// Forward flight puts the helicopter on the left and backward flight on the right.
constexpr float kForwardX = -323.0f, kBackwardX = 324.0f;
constexpr float kTilt = -2.0f;

// Crank angle and ladder fill after each press of a cycle (press n is entry n - 1):
// five presses lower the ladder, five raise it again.
struct CrankStep {
    float z, fill;
};
// Angles are absolute, not increments. Press 5 reads entry 4 (-360 degrees, fill 1.0), press 6
// reads entry 5 (-280, 0.8), and press 10 returns the crank to 0 with an empty fill, ready for the
// next cycle.
constexpr CrankStep kCrank[2 * Helicopter_Handler2::kLadderSteps] = {
    {-90, 0.2f}, {-137, 0.4f}, {-213, 0.6f}, {-280, 0.8f}, {-360, 1.0f},
    {-280, 0.8f}, {-213, 0.6f}, {-137, 0.4f}, {-90, 0.2f}, {0, 0.0f},
};

bool hasStates(const Obj& o, std::initializer_list<const char*> states) {
    auto* a = o ? o->get<Animator>() : nullptr;
    // An object that is unset or has no Animator counts as lacking the states; callers that accept
    // an unset object must test for that first.
    if (!a) return false;
    for (const char* s : states)
        if (!a->hasState(s)) return false;
    return true;
}

/// The water bar, searched among hidden objects too, for the validator.
bool waterBarIn(const GameObject& o) {
    // The name decides: an object so named settles its branch, and its own children are not
    // searched further. Two children are needed because child 1 must exist.
    if (o.name() == "Progressbarwater") return o.get<MoveTweenHelper>() && o.childCount() >= 2;
    for (auto& c : o.children())
        if (waterBarIn(*c)) return true;
    return false;
}

}  // namespace

void Helicopter_Handler2::describe(Describe<Helicopter_Handler2>& d) {
    using H = Helicopter_Handler2;
    d.field("helicopter", &H::helicopter)
     .field("backgound", &H::backgound)
     .field("ladder_Controller", &H::ladder_Controller)
     .field("helicopter_Controller", &H::helicopter_Controller)
     .field("ladder", &H::ladder)
     .field("door", &H::door)
     .field("movementSpeed", &H::movementSpeed)
     .field("ladderCount", &H::ladderCount)
     .field("ladderActivate", &H::ladderActivate)
     .action("onPressforwardDown", &H::onPressforwardDown)
     .action("onPressforwardUp", &H::onPressforwardUp)
     .action("onPressbackwardDown", &H::onPressbackwardDown)
     .action("onPressbackwardUp", &H::onPressbackwardUp)
     .action("OnTank", &H::OnTank)
     .action("OnLadderController", &H::OnLadderController)
     .action("SetViewContent", &H::SetViewContent);
    // None of these fields is marked required(), so this check covers all six together.
    d.expect("`helicopter`, `backgound`, `ladder_Controller`, `helicopter_Controller`, `ladder` and `door` set",
             [](const H& h) {
                 return h.helicopter && h.backgound && h.ladder_Controller && h.helicopter_Controller && h.ladder &&
                        h.door;
             });
    // The ladder trigger takes the children aboard; its collider must start off so
    // that only the fully lowered ladder picks anyone up.
    d.expect("`ladder` carries an Image and a BoxCollider that starts disabled", [](const H& h) {
        if (!h.ladder) return true;
        auto* box = h.ladder->get<BoxCollider>();
        return h.ladder->get<Image>() && box && !box->enabled();
    });
    d.expect("`door` carries an Animator with the states \"doorOpen\" and \"doorClose\"",
             [](const H& h) { return !h.door || hasStates(h.door, {"doorOpen", "doorClose"}); });
    d.expect("`helicopter` starts hidden (it shows 8 s after the panel)",
             [](const H& h) { return !h.helicopter || !h.helicopter->activeSelf(); });
}

void Helicopter_Handler2::validate(std::vector<std::string>& problems) const {
    // Searches the scene's roots because JungleView2::instance is filled only by that class's
    // start().
    JungleView2* j = nullptr;
    const Engine* en = gameObject().engine();
    if (!en) return;
    bool bar = false;
    for (auto& r : en->roots()) {
        if (!j)
            if (auto* v = r->getInChildren<JungleView2>(true)) j = v;
        // Once the bar is found, the short-circuit skips searching the remaining roots, while the
        // loop may still go on for the controller.
        bar = bar || waterBarIn(*r);
    }
    if (!bar) problems.push_back("the scene needs an object \"Progressbarwater\" with a MoveTweenHelper and a child 1");
    if (!j) {
        problems.push_back("the scene needs a JungleView2");
        return;
    }
    // The crank this handler turns is the button the sensors show, hide and disable.
    if (ladder_Controller && j->ladder_Controller && !(ladder_Controller == j->ladder_Controller))
        problems.push_back("`ladder_Controller` must be the JungleView2's `ladder_Controller`");
}

void Helicopter_Handler2::start() {
    // The panel starts without the helicopter; this timer brings it in together with its controls.
    invoke([this] { SetViewContent(); }, kShowSeconds, "SetViewContent");
}

void Helicopter_Handler2::update() {
    JungleView2* j = JungleView2::instance.get();
    // Returns silently rather than through jungle(), since this runs on every update and the
    // controller may simply not have started yet.
    if (!j) return;
    // Uses the same stopping bounds as the fire truck, so changing kBounds there changes the
    // helicopter's range too.
    scrollBackground(backgound, j->movingforward, j->movingbackward, movementSpeed, Firebridge_Handler2::kBounds);
}

JungleView2* Helicopter_Handler2::jungle(const char* purpose) const {
    JungleView2* j = JungleView2::instance.get();
    // The purpose completes the sentence, as in "no JungleView2 started to fly forward".
    if (!j) complainOnce(std::string("no JungleView2 started ") + purpose);
    return j;
}

void Helicopter_Handler2::SetViewContent() {
    show(helicopter);
    show(helicopter_Controller);
    if (JungleView2* j = jungle("whose flight buttons to show")) show(j->helicopter_ControllerUI);
}

// --- flight ----------------------------------------------------------------

void Helicopter_Handler2::fly(bool& flag, float facing, float x) {
    // The flag belongs to JungleView2 and stays set until the matching release handler clears it,
    // which keeps the background scrolling while the button is held.
    flag = true;
    // A facing of -1 mirrors the picture horizontally. A forward press gives scale (-1, 1, 1) at
    // (-323, -211) with a tilt of -2.
    helicopter->localScale = {facing, 1, 1};
    helicopter->localPosition = {x, kFlightY, 0};
    helicopter->localRotation = kTilt;
}

void Helicopter_Handler2::onPressforwardDown() {
    if (JungleView2* j = jungle("to fly forward")) fly(j->movingforward, -1, kForwardX);
}

void Helicopter_Handler2::onPressbackwardDown() {
    if (JungleView2* j = jungle("to fly backward")) fly(j->movingbackward, 1, kBackwardX);
}

// Releasing only levels the helicopter: it keeps the side and facing of the last press.
void Helicopter_Handler2::onPressforwardUp() {
    if (JungleView2* j = jungle("to stop flying forward")) j->movingforward = false;
    // Levelling does not depend on the controller, so the tilt goes even when there was no flag to
    // clear.
    helicopter->localRotation = 0;
}

void Helicopter_Handler2::onPressbackwardUp() {
    if (JungleView2* j = jungle("to stop flying backward")) j->movingbackward = false;
    helicopter->localRotation = 0;
}

// --- water tank ------------------------------------------------------------

void Helicopter_Handler2::OnTank() {
    if (JungleView2* j = jungle("whose water to release")) {
        j->water->need<ParticleSystem>().play();
        show(j->water->child(0));
        hide(j->indicator);
    }
    // Sits outside the controller test, so the water bar slides in even if JungleView2 has not
    // started.
    if (GameObject* bar = engine().find("Progressbarwater")) bar->need<MoveTweenHelper>().setEnabled(true);
    else complainOnce("no shown water bar 'Progressbarwater' to slide in");
    SoundManager2::instance().PlayfireOutSound();
}

// --- ladder crank ----------------------------------------------------------

void Helicopter_Handler2::crank(float z, float fill) {
    TweenSpec s;
    s.time = kCrankSeconds;
    s.ease = Ease::OutQuad;
    s.local = true;
    // Turns to an absolute local angle over one second, slowing towards the end; the ladder's fill
    // is set directly, without a tween.
    tweens().rotateTo(*ladder_Controller, z, s);
    ladder->need<Image>().setFill(fill);
}

void Helicopter_Handler2::OnLadderController() {
    ++ladderCount;
    // A count from the scene outside the phase's range is taken as its nearest step.
    const int lo = ladderActivate ? kLadderSteps + 1 : 1, hi = ladderActivate ? 2 * kLadderSteps : kLadderSteps;
    // Lowering accepts 1 to 5 and raising 6 to 10, which also keeps the table index in range. A
    // scene count of 7 with ladderActivate false becomes 8 here, is reported, and is set to 5, so
    // that press brings the ladder fully down.
    if (ladderCount < lo || ladderCount > hi) {
        complainOnce("ladderCount " + std::to_string(ladderCount) + " does not fit the ladder's state");
        ladderCount = ladderCount < lo ? lo : hi;
    }
    // May be null; the crank, ladder and door still work then, and only the hint and the final
    // hiding of the crank are skipped.
    JungleView2* j = jungle("whose crank hint to show");
    if (!ladderActivate) {
        // Played on each of the five lowering presses, not just the first.
        door->need<Animator>().play("doorOpen");
        crank(kCrank[ladderCount - 1].z, kCrank[ladderCount - 1].fill);
        if (ladderCount < kLadderSteps) return;
        // From the next press on, the raising half below runs, with ladderCount going on from 5 to
        // 6.
        ladderActivate = true;
        ladder->need<BoxCollider>().setEnabled(true);
        if (j) hide(j->ladder_ControllerIndicator);
        return;
    }
    // Shown on every raising press; the tenth hides it again further down.
    if (j) show(j->ladder_ControllerIndicator);
    crank(kCrank[ladderCount - 1].z, kCrank[ladderCount - 1].fill);
    // The first raising press switches the trigger off, so nobody is picked up by a ladder on its
    // way up.
    if (ladderCount == kLadderSteps + 1) ladder->need<BoxCollider>().setEnabled(false);
    if (ladderCount < 2 * kLadderSteps) return;
    ladderActivate = false;
    // The next press increments this to 1 and reads entry 0 again. Resetting the flag without the
    // count would make that press 11 and out of range.
    ladderCount = 0;
    door->need<Animator>().play("doorClose");
    if (!j) return;
    hide(j->ladder_ControllerIndicator);
    // Both children aboard: no new cycle.
    if (j->girl->activeInHierarchy() && j->boy->activeInHierarchy()) hide(j->ladder_Controller);
}

}  // namespace lrc
