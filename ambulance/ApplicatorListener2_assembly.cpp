// Drag tool, assembly screen: the six ambulance parts on their silhouettes and
// the fuel nozzle in the open tank lid.
#include "ambulance/AmbulanceAssemble2.hpp"
#include "ambulance/ApplicatorListener2.hpp"
#include "ambulance/ApplicatorListener2_parts.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/ScaleTweenHelper.hpp"

namespace lrc {

using namespace toolparts;

namespace {

// Slots of a part tool: 0..2 the first group, 3..5 the second, 6 the burst effect.
constexpr std::size_t kBurst = 6;

bool allHidden(const ApplicatorListener2& t, std::size_t from) {
    for (std::size_t i = from; i < from + 3; ++i) {
        Obj o = t.at(i);
        if (!present(o)) return false;
        if (o->activeInHierarchy()) return false;
    }
    return true;
}

}  // namespace

const std::vector<ApplicatorListener2::Rule>& ApplicatorListener2::assemblyRules() {
    static const std::vector<Rule> rules = {
        {{"part1Image", "part2Image", "part3Image"}, Touch::SameName, {},
         [](ApplicatorListener2& t, GameObject& s) { t.placeFirstGroup(s); }, 7, false},
        {{"part4Image", "part5Image", "part6Image"}, Touch::SameName, {},
         [](ApplicatorListener2& t, GameObject& s) { t.placeSecondGroup(s); }, 7, true},
    };
    return rules;
}

const std::vector<ApplicatorListener2::Rule>& ApplicatorListener2::fuelRules() {
    static const std::vector<Rule> rules = {
        {{"nozel"}, Touch::Name, {"lidopen"}, [](ApplicatorListener2& t, GameObject& lid) { t.seatNozzle(lid); }, 4,
         true},
    };
    return rules;
}

void ApplicatorListener2::placeFirstGroup(GameObject& silhouette) {
    placement(silhouette);
    burst(kBurst, silhouette);
    if (!allHidden(*this, 0)) return;
    for (std::size_t i = 3; i < 6; ++i) show(at(i));
}

void ApplicatorListener2::placeSecondGroup(GameObject& silhouette) {
    placement(silhouette);
    burst(kBurst, silhouette);
    if (!allHidden(*this, 3)) return;
    if (!setOn<MoveTweenHelper>(jack)) return;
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
    setOn<ScaleTweenHelper>(at(2));
}

}  // namespace lrc
