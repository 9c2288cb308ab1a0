/*
 * Acts on the tag of whatever enters the ambulance's trigger. A known tag runs arrive() at once,
 * then starts a sequence for the steps that must wait. "floor" stays in the scene and brings out
 * the stretcher, while "hospital" and "home" share coverAndLoad() and differ only in the scene
 * name. describe() and validate() state what the scene must supply for these steps.
 */
#include "ambulance/TriggerObject.hpp"

#include "common/animator.hpp"
#include "common/engine.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "shell/Rotator.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void TriggerObject::describe(Describe<TriggerObject>& d) {
    using T = TriggerObject;
    d.field("Accelerator_Right", &T::Accelerator_Right)
     .field("Accelerator_Left", &T::Accelerator_Left)
     .field("_Strature", &T::_Strature)
     .field("_DoorImg", &T::_DoorImg)
     .field("next", &T::next)
     .field("splash", &T::splash);
    d.expect("`Accelerator_Right`, `Accelerator_Left`, `next` and `splash` set",
             [](const T& t) { return t.Accelerator_Right && t.Accelerator_Left && t.next && t.splash; });
    d.expect("its object carries a trigger BoxCollider and a Rigidbody2D", [](const T& t) {
        // With no owning object there is nothing to inspect, so the expectation counts as met.
        if (!t.owner()) return true;
        auto* box = t.gameObject().get<BoxCollider>();
        return box && box->isTrigger && t.gameObject().get<Rigidbody2D>();
    });
    d.expect("its object's children 3 and 4 (the wheels) carry a Rotator", [](const T& t) {
        if (!t.owner()) return true;
        const GameObject& o = t.gameObject();
        return o.childCount() >= 5 && o.children()[3]->get<Rotator>() && o.children()[4]->get<Rotator>();
    });
}

void TriggerObject::validate(std::vector<std::string>& problems) const {
    // Only a scene with a patient's place needs the stretcher.
    bool hasFloor = false;
    // One object tagged "floor" is enough. With no engine the flag stays false and nothing is
    // reported.
    if (owner() && owner()->engine())
        owner()->engine()->forEach([&](GameObject& o) { hasFloor = hasFloor || o.tag() == "floor"; });
    if (!hasFloor) return;
    if (!_DoorImg) problems.push_back("TriggerObject expects `_DoorImg` set in a scene with a place tagged \"floor\"");
    auto* anim = _Strature ? _Strature->get<Animator>() : nullptr;
    if (!anim || !const_cast<Animator*>(anim)->hasState("strature"))
        problems.push_back("TriggerObject expects `_Strature` to carry an Animator with the state \"strature\"");
}

void TriggerObject::onTriggerEnter(GameObject& other) {
    const std::string& tag = other.tag();
    if (tag == "floor") {
        arrive();
        startSequence(wait());
    } else if (tag == "hospital") {
        arrive();
        show(next);
        startSequence(ReplaceScene());
    } else if (tag == "home") {
        arrive();
        show(next);
        startSequence(ReplaceScene1());
    }
}

void TriggerObject::arrive() {
    hide(Accelerator_Right);
    hide(Accelerator_Left);
    // The wheels are found by position, the same two indices describe() checks, so reordering the
    // children would stop the wrong parts.
    for (int i = 3; i <= 4; ++i) gameObject().child(i)->need<Rotator>().setEnabled(false);
    // A missing "smoke" only logs a line, and the sounds below still play.
    if (GameObject* s = engine().find("smoke")) s->need<ParticleSystem>().stop();
    else complainOnce("no shown object named \"smoke\" to stop");
    SoundManager2& sound = SoundManager2::instance();
    sound.StopAmbulanceSirenSound();
    sound.PlayAmbulanceSkidSound();
}

Seq TriggerObject::wait() {
    // The qualifier is needed: inside the class a plain wait finds the member, which takes no
    // seconds.
    co_await lrc::wait(kSettleSeconds);
    show(_DoorImg);
    _Strature->need<Animator>().play("strature");
    show(next);
}

Seq TriggerObject::ReplaceScene() { return coverAndLoad("Hospital"); }
Seq TriggerObject::ReplaceScene1() { return coverAndLoad("AmbulanceWashing"); }

// Takes the name by value so that the coroutine keeps its own copy; a reference to the caller's
// temporary would dangle after the first wait. The load comes 0.5 + 1.0 = 1.5 seconds after
// arrival.
Seq TriggerObject::coverAndLoad(std::string scene) {
    co_await lrc::wait(kSettleSeconds);
    show(splash);
    co_await lrc::wait(kCoverSeconds);
    engine().loadScene(scene);
}

}  // namespace lrc
