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

namespace {

// `obj` slots of the city hose: the objects of the phase that follows, and its bar.
namespace city {
constexpr std::size_t kShown = 0, kShownToo = 1, kOn = 2, kCollider = 3, kOff = 4, kOnToo = 5, kBar = 6, kSlots = 7;
}
// `obj` slots of the mountain and desert hoses.
namespace hose {
constexpr std::size_t kBar = 0, kSlots = 1;
}

using A = ApplicatorListener_firefighter2;

}  // namespace

const RuleTable<ApplicatorListener_firefighter2>& ApplicatorListener_firefighter2::fireRules() {
    auto spray = [](void (A::*progress)(), Silence silence) {
        return [progress, silence](A& a, GameObject& fire) { a.sprayFire(fire, progress, silence); };
    };
    static const RuleTable<A> t{
        .stay =
            {
                {name("WaterPipe"), tag("fire"), spray(&A::HealthChange, Silence::Never), city::kSlots,
                 barAndButton(city::kBar, -1)},
                {name("WaterPipe_mountain"), tag("fire"), spray(&A::HealthChange_Mountain, Silence::WhenOut),
                 hose::kSlots, barAndButton(hose::kBar, -1)},
                // In the desert the fire falls silent as soon as the water reaches it.
                {name("WaterPipe_desert"), tag("fire"), spray(&A::HealthChange_desert, Silence::AtOnce), hose::kSlots,
                 barAndButton(hose::kBar, -1)},
            },
        .drag = {{names({"WaterPipe", "WaterPipe_mountain", "WaterPipe_desert"}),
                  say(&SoundManager2::PlayfireOutSound), {}, say(&SoundManager2::StopfireOutSound)}},
    };
    return t;
}

void ApplicatorListener_firefighter2::sprayFire(GameObject& fire, void (A::*progress)(), Silence silence) {
    auto* e1 = comp<ParticleSystem>(fire.child(0));
    auto* e2 = comp<ParticleSystem>(fire.child(1));
    auto* collider = comp<BoxCollider>(&fire);
    if (!e1 || !e2 || !collider) return;
    // A fire that is out never counts again, even if a stay notice for it is still on its way.
    if (!collider->enabled()) return;

    if (silence == Silence::AtOnce) enable<AudioSource>(&fire, false);

    const float a1 = e1->startColor().a, a2 = e2->startColor().a;
    if (a1 >= 0 && a2 >= 0) {
        e1->setStartColor({1, 1, 1, a1 - 0.01f});
        e2->setStartColor({1, 1, 1, e1->startColor().a - 0.01f});
        return;
    }
    e1->setStartColor({1, 1, 1, 0});
    e2->setStartColor({1, 1, 1, 0});
    collider->setEnabled(false);
    if (silence == Silence::WhenOut) enable<AudioSource>(&fire, false);
    (this->*progress)();
}

void ApplicatorListener_firefighter2::HealthChange() {
    const bool done = advance(0.09f, city::kBar, 0.99f);
    // Single-precision sums of 0.09: exactly 0.54 at the 6th fire and 0.72 at the 8th.
    if (healthValue == 0.54f || healthValue == 0.72f) driveOn();
    if (!done) return;
    pulse(slot(city::kBar));
    show(slot(city::kShown));
    show(slot(city::kShownToo));
    enable<Button>(slot(city::kOn));
    enable<Button>(slot(city::kOff), false);
    enable<Button>(slot(city::kOnToo));
    enable<BoxCollider>(slot(city::kCollider));
    gameObject().setActive(false);
    SoundManager2::instance().StopfireOutSound();
    driveOn();
}

void ApplicatorListener_firefighter2::HealthChange_Mountain() {
    if (!advance(0.125f, hose::kBar, 0.99f)) return;
    pulse(slot(hose::kBar));
    gameObject().setActive(false);
    if (auto* c = wellKnown<CityView2>(*this, "to celebrate the last fire")) show(c->Win_Particle);
    SoundManager2::instance().StopfireOutSound();
    invoke([this] { SceneReplace(); }, 3.0f, "SceneReplace");
}

void ApplicatorListener_firefighter2::HealthChange_desert() {
    const bool done = advance(0.09f, hose::kBar, 0.99f);
    // Exactly 0.09 at the 1st fire and 0.63 at the 7th.
    if (healthValue == 0.09f || healthValue == 0.63f) driveOn();
    if (!done) return;
    pulse(slot(hose::kBar));
    if (auto* c = wellKnown<CityView2>(*this, "to celebrate the last fire")) show(c->Win_Particle);
    gameObject().setActive(false);
    SoundManager2::instance().StopfireOutSound();
    invoke([this] { SceneReplace(); }, 3.0f, "SceneReplace");
    driveOn();
}

void ApplicatorListener_firefighter2::SceneReplace() {
    if (auto* c = wellKnown<CityView2>(*this, "to hand over to washing")) handOverToWashing(*c);
}

void ApplicatorListener_firefighter2::driveOn() {
    if (auto* c = wellKnown<CityView2>(*this, "whose truck could drive on")) enable<Firebridge_Handler2>(c->GamePanel);
}

}  // namespace lrc
