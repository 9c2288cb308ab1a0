// Drag tool, accident site: the patient laid on the stretcher, which then goes
// into the ambulance with the siren on.
#include "ambulance/ApplicatorListener2.hpp"
#include "common/lookup.hpp"
#include "common/animator.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

const RuleTable<ApplicatorListener2>& ApplicatorListener2::patientRules() {
    using A = ApplicatorListener2;
    static const Table t{
        .contact = {{name("patient"), name("strature"), &A::layPatient, 6, &A::needsJack}},
    };
    return t;
}

// Only the tool's image, child 0 and collider go off; the object itself stays active, and wait()
// carries on from it. Each missing piece stops the method there, so without slot 3 the sequence
// never starts.
void ApplicatorListener2::layPatient(GameObject& stretcher) {
    GameObject& self = gameObject();
    SoundManager2::instance().PlayCollisionSound();
    if (!enable<Image>(&self, false)) return;
    Obj look = self.child(0);
    if (!present(look)) return;
    hide(look);
    if (!enable<BoxCollider>(&self, false)) return;
    Obj laid = stretcher.child(0);
    if (!present(laid)) return;
    show(laid);
    if (!present(at(3))) return;
    hide(at(3));
    startSequence(wait());
}

// Counted from the start: "stratureIn" plays at 1.0 s, slot 1 goes at 3.0 s, and at 3.5 s the
// siren sounds while slot 0 replaces slot 2. Without an Animator on `jack`, none of this happens.
Seq ApplicatorListener2::wait() {
    co_await lrc::wait(1.0f);
    auto* anim = comp<Animator>(jack);
    if (!anim) co_return;
    anim->play("stratureIn");
    co_await lrc::wait(2.0f);
    hide(at(1));
    co_await lrc::wait(0.5f);
    SoundManager2::instance().PlayAmbulanceSirenSound();
    show(at(0));
    hide(at(2));
}

}  // namespace lrc
