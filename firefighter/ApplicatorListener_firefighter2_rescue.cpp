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

namespace {

// `obj` slots of the driver.
namespace driver {
// Slots 0 to 8 are all used by rescue() and wait1(), so the rule asks for nine.
constexpr std::size_t kHint = 0, kCarriers = 1, kCrowd = 2, kAmbulance = 3, kAccident = 4, kAssembling = 5, kUI = 6,
                      kMission = 7, kIntro = 8, kSlots = 9;
}

using A = ApplicatorListener_firefighter2;

// A short list or an empty slot 7 passes here. Only an object that is set but lacks the controller
// is reported, since wait1() ends by enabling that component.
void checkMission(const A& a, std::vector<std::string>& problems) {
    if (a.obj.size() > driver::kMission && a.obj[driver::kMission] && !a.obj[driver::kMission]->get<CityView2>())
        problems.push_back("`obj` 7 of the driver must carry the scene's CityView2");
}

}  // namespace

const RuleTable<ApplicatorListener_firefighter2>& ApplicatorListener_firefighter2::rescueRules() {
    static const RuleTable<A> t{
        .contact = {{name("driver"), name("stretcher"), &A::rescue, driver::kSlots, checkMission}},
        .drag = {{name("driver"), {}, [](A& a) { a.carry(true); }, [](A& a) { a.carry(false); }}},
    };
    return t;
}

// Until the driver lies on the stretcher, the dragged driver shows as carried.
void ApplicatorListener_firefighter2::carry(bool on) {
    // After the rescue the drag may still be in progress; without this test its end would call
    // carry(false) and turn the driver's Image back on.
    if (patient) return;
    enable<Image>(&gameObject(), !on);
    show(gameObject().child(0), on);
}

void ApplicatorListener_firefighter2::rescue(GameObject& stretcher) {
    // From here on carry() does nothing, so the picture on the stretcher is the only driver shown.
    patient = true;
    enable<Image>(&gameObject(), false);
    hide(gameObject().child(0));
    show(stretcher.child(0));
    // A second contact would start wait1() again, so the stretcher's collider goes off with the
    // first one.
    enable<BoxCollider>(&stretcher, false);
    hide(slot(driver::kHint));
    startSequence(wait1());
}

// Counted from the rescue, the carriers move at 1 second, the crowd goes at 2, the ambulance
// starts at 3 and the mission takes over at 4.5.
Seq ApplicatorListener_firefighter2::wait1() {
    co_await lrc::wait(1.0f);
    if (GameObject* carriers = slot(driver::kCarriers).operator->(); !carriers->isInert()) {
        TweenSpec s;
        s.time = 1;
        s.ease = Ease::Spring;
        s.local = true;
        tweens().moveTo(*carriers, {-155, -53}, s);
    }

    co_await lrc::wait(1.0f);
    hide(slot(driver::kCrowd));

    co_await lrc::wait(1.0f);
    // The ambulance needs at least five children, because 3 and 4 carry the rotators.
    Obj ambulance = slot(driver::kAmbulance);
    enable<Animator>(ambulance);
    enable<Rotator_firebridge2>(ambulance->child(3));
    enable<Rotator_firebridge2>(ambulance->child(4));

    co_await lrc::wait(1.5f);
    hide(slot(driver::kAccident));
    hide(slot(driver::kIntro));
    show(slot(driver::kUI));
    // The controller comes on after the accident and intro are hidden, so the mission starts on a
    // cleared scene.
    enable<CityView2>(slot(driver::kMission));
    show(slot(driver::kAssembling));
}

}  // namespace lrc
