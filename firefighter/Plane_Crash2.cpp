/*
 * Holds the helicopter still by leaving its Animator disabled, and enables that Animator from a
 * timer set at the start. The delay works only if the scene data has the Animator disabled, so the
 * description checks for that.
 */
#include "firefighter/Plane_Crash2.hpp"

#include "common/animator.hpp"

namespace lrc {

void Plane_Crash2::describe(Describe<Plane_Crash2>& d) {
    using P = Plane_Crash2;
    d.field("helicopter", &P::helicopter)
     .field("background", &P::background)
     .action("SetViewContent", &P::SetViewContent);
    d.expect("`helicopter` set", [](const P& p) { return static_cast<bool>(p.helicopter); });
    // An animator already running would fly the helicopter before its wait is over.
    d.expect("`helicopter` carries an Animator that starts disabled", [](const P& p) {
        // An unset field passes here, because the expectation above already reports it.
        if (!p.helicopter) return true;
        auto* a = p.helicopter->get<Animator>();
        return a && !a->enabled();
    });
}

void Plane_Crash2::start() { invoke([this] { SetViewContent(); }, kHelicopterWait, "SetViewContent"); }

void Plane_Crash2::SetViewContent() { helicopter->need<Animator>().setEnabled(true); }

}  // namespace lrc
