// Drag tool, accident site: the patient laid on the stretcher, which then goes
// into the ambulance with the siren on.
#include "ambulance/ApplicatorListener2.hpp"
#include "ambulance/ApplicatorListener2_parts.hpp"
#include "common/animator.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using namespace toolparts;

const std::vector<ApplicatorListener2::Rule>& ApplicatorListener2::patientRules() {
    static const std::vector<Rule> rules = {
        {{"patient"}, Touch::Name, {"strature"},
         [](ApplicatorListener2& t, GameObject& s) { t.layPatient(s); }, 6, true},
    };
    return rules;
}

void ApplicatorListener2::layPatient(GameObject& stretcher) {
    GameObject& self = gameObject();
    SoundManager2::instance().PlayCollisionSound();
    if (!setOn<Image>(&self, false)) return;
    Obj look = self.child(0);
    if (!present(look)) return;
    hide(look);
    if (!setOn<BoxCollider>(&self, false)) return;
    Obj laid = stretcher.child(0);
    if (!present(laid)) return;
    show(laid);
    if (!present(at(3))) return;
    hide(at(3));
    startSequence(wait());
}

Seq ApplicatorListener2::wait() {
    co_await lrc::wait(1.0f);
    auto* anim = need<Animator>(jack);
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
