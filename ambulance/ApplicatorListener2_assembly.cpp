// Drag tool, assembly screen: the six ambulance parts on their silhouettes and
// the fuel nozzle in the open tank lid.
#include "ambulance/AmbulanceAssemble2.hpp"
#include "ambulance/ApplicatorListener2.hpp"
#include "common/lookup.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/ScaleTweenHelper.hpp"

namespace lrc {

namespace {

// Slots of a part tool: 0..2 the first group, 3..5 the second, 6 the burst effect.
constexpr std::size_t kBurst = 6;

bool allHidden(const ApplicatorListener2& t, std::size_t from) {
    for (std::size_t i = from; i < from + 3; ++i) {
        Obj o = t.at(i);
        if (!present(o) || o->activeInHierarchy()) return false;
    }
    return true;
}

}  // namespace

const RuleTable<ApplicatorListener2>& ApplicatorListener2::assemblyRules() {
    using A = ApplicatorListener2;
    static const Table t{
        .contact = {
            {names(numbered("part", 1, 3, "Image")), sameName(), &A::placeFirstGroup, kBurst + 1},
            {names(numbered("part", 4, 6, "Image")), sameName(), &A::placeSecondGroup, kBurst + 1, &A::needsJack},
        },
    };
    return t;
}

const RuleTable<ApplicatorListener2>& ApplicatorListener2::fuelRules() {
    using A = ApplicatorListener2;
    static const Table t{
        .contact = {{name("nozel"), name("lidopen"), &A::seatNozzle, 4, &A::needsJack}},
    };
    return t;
}

void ApplicatorListener2::placeFirstGroup(GameObject& silhouette) {
    placement(silhouette);
    burstAt(kBurst, silhouette);
    if (!allHidden(*this, 0)) return;
    for (std::size_t i = 3; i < 6; ++i) show(at(i));
}

void ApplicatorListener2::placeSecondGroup(GameObject& silhouette) {
    placement(silhouette);
    burstAt(kBurst, silhouette);
    if (!allHidden(*this, 3)) return;
    if (!enable<MoveTweenHelper>(jack)) return;
    if (!present(at(0)) || !at(0)->parent()) return;
    hide(at(0)->parent());
    if (AmbulanceAssemble2* a = AmbulanceAssemble2::instance()) a->OnCompleteAssemblng();
    else complainOnce("no AmbulanceAssemble2 in the scene to finish the assembly");
}

void ApplicatorListener2::seatNozzle(GameObject&) {
    // No sound here: the fuel button takes over with its own.
    if (!present(at(3))) return;
    show(at(3));
    hide(&gameObject());
    if (!present(jack)) return;
    show(jack);
    enable<ScaleTweenHelper>(at(2));
}

}  // namespace lrc
