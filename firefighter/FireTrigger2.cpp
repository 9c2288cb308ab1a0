/*
 * Turns trigger contacts into steps of the mission. Entering colliders are sorted by object name,
 * while a lasting contact matters only for the object named "fireRemove". There fadeFire() drains
 * a fire step by step and calls HealthChange() once when it is out. When the bar is full, the
 * jungle controller is told and, if both children are active, the scene goes on to washing.
 */
#include "firefighter/FireTrigger2.hpp"

#include <string>

#include "common/audio.hpp"
#include "common/lookup.hpp"
#include "common/progress.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"
#include "firefighter/CityView2.hpp"
#include "firefighter/JungleView2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void FireTrigger2::describe(Describe<FireTrigger2>& d) {
    d.field("machine", &FireTrigger2::machine)
     .field("firebridge", &FireTrigger2::firebridge)
     .field("healthValue", &FireTrigger2::healthValue)
     .action("HealthChange", &FireTrigger2::HealthChange)
     .action("SceneReplace", &FireTrigger2::SceneReplace);
    // `machine` may stay empty on a sensor that never meets "fireDetect", the only branch that
    // uses it.
    d.expect("`machine`, when set, carries a Button and has a child 0 (its hint)", [](const FireTrigger2& t) {
        return !t.machine || (t.machine->get<Button>() && t.machine->childCount() >= 1);
    });
    d.expect("its object carries a BoxCollider",
             [](const FireTrigger2& t) { return t.owner() == nullptr || t.gameObject().get<BoxCollider>(); });
}

void FireTrigger2::onTriggerEnter(GameObject& other) {
    const std::string& name = other.name();
    if (name == "fireDetect") {
        enable<Button>(machine);
        show(machine->child(0));
        stopAt(other);
    } else if (name == "fireDetect (1)" || name == "fireDetect (2)") {
        stopAt(other);
        show(firebridge->firebridge->child(0)->child(1)->child(2)->child(1));
    } else if (name == "boyImage_jungle" || name == "girlImage_jungle") {
        JungleView2* j = wellKnown<JungleView2>(*this, "to show the ladder controls");
        if (!j) return;
        show(j->ladder_Controller);
        show(j->ladder_ControllerIndicator);
        playEffect(j->water, false);
        hide(j->water->child(0));
        hide(j->indicator);
        SoundManager2::instance().StopfireOutSound();
    } else if (name == "fire") {
        // The zone's collider goes off even when no controller is found, so the hint is triggered
        // once.
        if (JungleView2* j = wellKnown<JungleView2>(*this, "to point at the water tank")) show(j->indicator);
        enable<BoxCollider>(&other, false);
    }
}

// The detector is used up even if no drive is set. Disabling the drive ends its update() and so
// the scrolling; ApplicatorListener_firefighter2::driveOn() enables a drive again after certain
// fires.
void FireTrigger2::stopAt(GameObject& detector) {
    enable<BoxCollider>(&detector, false);
    if (Firebridge_Handler2* drive = firebridge.get()) drive->setEnabled(false);
    else complainOnce("no Firebridge_Handler2 set in `firebridge` to stop");
}

// Here "fire" is a tag, whereas onTriggerEnter() compares it with the object's name.
void FireTrigger2::onTriggerStay(GameObject& other) {
    if (gameObject().name() == "fireRemove" && other.tag() == "fire") fadeFire(other);
}

void FireTrigger2::fadeFire(GameObject& fire) {
    // A missing child gives null instead of a bad index, so the check below can report the fire by
    // its path.
    auto effect = [&fire](int i) { return fire.childCount() > i ? fire.children()[i]->get<ParticleSystem>() : nullptr; };
    ParticleSystem* a = effect(0);
    ParticleSystem* b = effect(1);
    auto* collider = fire.get<BoxCollider>();
    if (!a || !b || !collider) {
        complainOnce("fire '" + fire.path() + "' needs a BoxCollider and particle effects on children 0 and 1");
        return;
    }
    // A fire that is out never counts again, even if a stay notice for it is still on its way.
    if (!collider->enabled()) return;
    // The second effect takes its alpha from the first one's lowered value: from 1 and 1, one step
    // gives 0.9 and 0.8. It therefore drops below zero first and ends the fade, which relies on
    // alpha being allowed to go negative.
    if (a->startColor().a >= 0 && b->startColor().a >= 0) {
        a->setStartColor({1, 1, 1, a->startColor().a - kFadeStep});
        b->setStartColor({1, 1, 1, a->startColor().a - kFadeStep});
        return;
    }
    a->setStartColor({1, 1, 1, 0});
    b->setStartColor({1, 1, 1, 0});
    collider->setEnabled(false);
    if (auto* crackle = fire.get<AudioSource>()) crackle->setEnabled(false);
    HealthChange();
}

void FireTrigger2::HealthChange() {
    // In single precision 33 steps stay just below the threshold: the 34th puts the fire out.
    if (!advanceBar(healthValue, kWaterStep, shownNamed("Progressbarwater"), 1, kWaterDone)) return;
    enable<ScaleTweenHelper>(shownNamed("Progressbarwater"));
    SoundManager2::instance().StopfireOutSound();
    gameObject().setActive(false);
    JungleView2* j = wellKnown<JungleView2>(*this, "to report the fire out");
    if (!j) return;
    // The flag is set even when a child is not active yet; in that case neither the celebration
    // nor the hand-over starts here.
    j->fireRemove = true;
    if (j->girl->activeInHierarchy() && j->boy->activeInHierarchy()) {
        show(j->Win_Particle);
        invoke([this] { SceneReplace(); }, 2.0f, "SceneReplace");
    }
}

void FireTrigger2::SceneReplace() {
    if (JungleView2* j = wellKnown<JungleView2>(*this, "to hand over to washing")) handOverToWashing(*j);
}

}  // namespace lrc
