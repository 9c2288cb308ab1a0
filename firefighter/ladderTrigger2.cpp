/*
 * Reacts to a person touching the ladder by hiding the one on the ground and showing the matching
 * child of the ladder. The name of the touching object selects the city or the jungle path. The
 * city path goes from the touch to washing on a single timer. The jungle path stops the
 * helicopter, waits, gives the controls back and then tests whether the mission is won, so it runs
 * once for each child taken aboard.
 */
#include "firefighter/ladderTrigger2.hpp"

#include <string>

#include "common/animator.hpp"
#include "common/lookup.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"
#include "firefighter/CityView2.hpp"
#include "firefighter/JungleView2.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void ladderTrigger2::describe(Describe<ladderTrigger2>& d) {
    d.action("SceneReplace", &ladderTrigger2::SceneReplace)
     .action("SceneReplace_jungle", &ladderTrigger2::SceneReplace_jungle);
    d.expect("the ladder has a BoxCollider and a child 0 with an Animator (the person taken on)",
             [](const ladderTrigger2& t) {
                 // Without an owner there is no ladder object to examine, so the check passes.
                 if (!t.owner()) return true;
                 const GameObject& l = t.gameObject();
                 return l.get<BoxCollider>() && l.childCount() >= 1 && l.children()[0]->get<Animator>();
             });
    // A child shown from the start would count as aboard at once.
    d.expect("the ladder's children 0 and 1 start hidden", [](const ladderTrigger2& t) {
        if (!t.owner()) return true;
        const GameObject& l = t.gameObject();
        for (int i = 0; i < 2 && i < l.childCount(); ++i)
            if (l.children()[static_cast<std::size_t>(i)]->activeSelf()) return false;
        return true;
    });
}

void ladderTrigger2::onTriggerEnter(GameObject& other) {
    const std::string& name = other.name();
    if (name == "boyImage") {
        // The person on the ground is deactivated first, so the same one can't be taken aboard
        // twice.
        other.setActive(false);
        Obj person = gameObject().child(0);
        show(person);
        enable<Animator>(person);
        if (auto* city = wellKnown<CityView2>(*this, "to celebrate the rescue")) show(city->Win_Particle);
        // The timer is set even if no city view was found; the hand-over looks the view up again
        // for itself.
        invoke([this] { SceneReplace(); }, kCityHandOverSeconds, "SceneReplace");
        return;
    }
    const bool boy = name == "boyImage_jungle", girl = name == "girlImage_jungle";
    if (!boy && !girl) return;
    other.setActive(false);
    // The boy is the ladder's child 1 and the girl its child 0, the place the city's person uses.
    show(gameObject().child(boy ? 1 : 0));
    JungleView2* j = wellKnown<JungleView2>(*this, "to take the children aboard");
    if (!j) return;
    // Locks the ladder during the climb; the sequence started below enables it again.
    enable<Button>(j->ladder_Controller, false);
    holdHelicopter(*j);
    startSequence(wait());
}

void ladderTrigger2::holdHelicopter(JungleView2& j) {
    hide(j.helicopter_ControllerUI->child(2));
    hide(j.helicopter_ControllerUI->child(3));
    // Hiding the buttons alone might leave a movement flag set from a press still held, so both
    // are cleared here.
    j.movingforward = false;
    j.movingbackward = false;
    playEffect(j.water, false);
    hide(j.water->child(0));
    SoundManager2::instance().StopfireOutSound();
}

Seq ladderTrigger2::wait() {
    // The qualifier is needed, because inside the class the plain name `wait` means this member
    // function.
    co_await lrc::wait(kJungleHoldSeconds);
    // Looked up afresh after the pause rather than kept across it.
    JungleView2* j = wellKnown<JungleView2>(*this, "to free the ladder again");
    if (!j) co_return;
    enable<Button>(j->ladder_Controller);
    show(j->helicopter_ControllerUI->child(2));
    show(j->helicopter_ControllerUI->child(3));
    show(j->ladder_ControllerIndicator);
    // After the first child this fails and play goes on. When it holds after the second, washing
    // follows 7 s after the touch: 5 s of holding and 2 s of celebration.
    if (j->girl->activeInHierarchy() && j->boy->activeInHierarchy() && j->fireRemove) {
        invoke([this] { SceneReplace_jungle(); }, kJungleHandOverSeconds, "SceneReplace_jungle");
        // Takes back the hint shown just above, as the ladder is no longer needed.
        hide(j->ladder_ControllerIndicator);
        show(j->Win_Particle);
    }
}

void ladderTrigger2::SceneReplace() {
    if (auto* city = wellKnown<CityView2>(*this, "to hand over to washing")) handOverToWashing(*city);
}

void ladderTrigger2::SceneReplace_jungle() {
    if (auto* j = wellKnown<JungleView2>(*this, "to hand over to washing")) handOverToWashing(*j);
}

}  // namespace lrc
