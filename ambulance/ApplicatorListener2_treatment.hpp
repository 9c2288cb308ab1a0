// What the treatment concern files of the drag tool share: the validator's
// check of the slots a rule reads, a white tint that says whether it took,
// and the germ killers' spray.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ambulance/ApplicatorListener2.hpp"
#include "common/animator.hpp"
#include "common/lookup.hpp"
#include "common/physics.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc::treatment {

/// For the validator: the `items` slots a rule reads when it leaves slot 0 unused, and `jack`.
inline CheckFn<ApplicatorListener2> uses(std::vector<std::size_t> slots) {
    return [slots](const ApplicatorListener2& t, std::vector<std::string>& problems) {
        for (std::size_t i : slots)
            if (i >= t.items.size() || !t.items[i])
                problems.push_back("a tool named \"" + t.gameObject().name() + "\" needs `items` " + std::to_string(i) +
                                   " set");
        ApplicatorListener2::needsJack(t, problems);
    };
}

/// White with alpha `a` on the image of `o`; false when it has none.
inline bool tint(GameObject& o, float a) {
    if (!comp<Image>(&o)) return false;
    setWhiteAlpha(&o, a);
    return true;
}

/// A germ killer's spray on one germ (wound panels and stomach alike); true
/// once the colliders of all four germs in `jack` are off.
inline bool killGerm(ApplicatorListener2& t, GameObject& germ) {
    SoundManager2::instance().PlayGermKillingSound();
    playEffect(t.gameObject().child(0));
    if (!enable<Animator>(&germ) || !enable<BoxCollider>(&germ, false) || !present(t.jack)) return false;
    for (int c = 0; c < 4; ++c) {
        auto* box = comp<BoxCollider>(t.jack->child(c));
        if (!box || box->enabled()) return false;
    }
    return true;
}

}  // namespace lrc::treatment
