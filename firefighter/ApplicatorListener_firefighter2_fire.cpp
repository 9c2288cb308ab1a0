// Drag tool: the fire hoses. Each physics step of spraying fades a fire's two
// effects; a fire that has faded out counts one step of the hose's progress.
#include "common/audio.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "firefighter/CityView2.hpp"
#include "firefighter/Firebridge_Handler2.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void ApplicatorListener_firefighter2::onTriggerStay(GameObject& other) {
    const std::string& n = gameObject().name();
    if ((n == "WaterPipe" || n == "WaterPipe_mountain" || n == "WaterPipe_desert") && other.tag() == "fire")
        sprayFire(other);
}

void ApplicatorListener_firefighter2::sprayFire(GameObject& fire) {
    auto* e1 = comp<ParticleSystem>(fire.child(0));
    auto* e2 = comp<ParticleSystem>(fire.child(1));
    auto* collider = comp<BoxCollider>(&fire);
    if (!e1 || !e2 || !collider) return;
    // A fire that is out never counts again, even if a stay notice for it is still on its way.
    if (!collider->enabled()) return;

    const std::string& n = gameObject().name();
    if (n == "WaterPipe_desert") enable<AudioSource>(&fire, false);

    const float a1 = e1->startColor().a, a2 = e2->startColor().a;
    if (a1 >= 0 && a2 >= 0) {
        e1->setStartColor({1, 1, 1, a1 - 0.01f});
        e2->setStartColor({1, 1, 1, e1->startColor().a - 0.01f});
        return;
    }
    e1->setStartColor({1, 1, 1, 0});
    e2->setStartColor({1, 1, 1, 0});
    collider->setEnabled(false);
    if (n == "WaterPipe") HealthChange();
    else if (n == "WaterPipe_mountain") {
        enable<AudioSource>(&fire, false);
        HealthChange_Mountain();
    } else HealthChange_desert();
}

void ApplicatorListener_firefighter2::HealthChange() {
    const bool done = advance(0.09f, 6, 0.99f);
    // Single-precision sums of 0.09: exactly 0.54 at the 6th fire and 0.72 at the 8th.
    if (healthValue == 0.54f || healthValue == 0.72f) driveOn();
    if (!done) return;
    pop(at(6));
    show(at(0));
    show(at(1));
    enable<Button>(at(2));
    enable<Button>(at(4), false);
    enable<Button>(at(5));
    enable<BoxCollider>(at(3));
    gameObject().setActive(false);
    SoundManager2::instance().StopfireOutSound();
    driveOn();
}

void ApplicatorListener_firefighter2::HealthChange_Mountain() {
    if (!advance(0.125f, 0, 0.99f)) return;
    pop(at(0));
    gameObject().setActive(false);
    if (CityView2* c = city("to celebrate the last fire")) show(c->Win_Particle);
    SoundManager2::instance().StopfireOutSound();
    invoke([this] { SceneReplace(); }, 3.0f, "SceneReplace");
}

void ApplicatorListener_firefighter2::HealthChange_desert() {
    const bool done = advance(0.09f, 0, 0.99f);
    // Exactly 0.09 at the 1st fire and 0.63 at the 7th.
    if (healthValue == 0.09f || healthValue == 0.63f) driveOn();
    if (!done) return;
    pop(at(0));
    if (CityView2* c = city("to celebrate the last fire")) show(c->Win_Particle);
    gameObject().setActive(false);
    SoundManager2::instance().StopfireOutSound();
    invoke([this] { SceneReplace(); }, 3.0f, "SceneReplace");
    driveOn();
}

void ApplicatorListener_firefighter2::SceneReplace() {
    CityView2* c = city("to hand over to washing");
    if (!c) return;
    hide(c->GamePanel);
    show(c->WashingPanel);
    hide(c->Win_Particle);
}

void ApplicatorListener_firefighter2::driveOn() const {
    if (CityView2* c = city("whose truck could drive on")) enable<Firebridge_Handler2>(c->GamePanel);
}

}  // namespace lrc
