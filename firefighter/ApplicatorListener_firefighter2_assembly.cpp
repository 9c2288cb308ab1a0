// Drag tool: vehicle parts snapping onto their slots, and the fueling nozzles
// plugging into the vehicle's openings.
#include "common/animator.hpp"
#include "common/particles.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "firefighter/CityView2.hpp"
#include "firefighter/JungleView2.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {

// `obj` slots of a part.
namespace part {
constexpr std::size_t kSnapEffect = 0, kSlots = 1;
}
// `obj` slots of the water nozzles.
namespace water {
constexpr std::size_t kInTank = 0, kShown = 1, kWheel = 2, kHint = 3, kSlides = 4, kSlots = 5;
}
// `obj` slots of the fuel nozzles.
namespace fuel {
constexpr std::size_t kInTank = 0, kShown = 1, kHint = 2, kSlides = 3, kPops = 4, kSlots = 5;
}

using A = ApplicatorListener_firefighter2;

// A part needs a home and a snap effect with two particle effects.
void checkPart(const A& a, std::vector<std::string>& problems) {
    if (!a.orgParent || !a.currentParent) problems.push_back("a part needs `orgParent` and `currentParent` set");
    if (a.obj.empty() || !a.obj[part::kSnapEffect]) return;
    const GameObject& fx = *a.obj[part::kSnapEffect];
    for (int i = 0; i < 2; ++i)
        if (i >= fx.childCount() || !fx.children()[static_cast<std::size_t>(i)]->get<ParticleSystem>()) {
            problems.push_back("snap effect `obj` 0 needs particle effects on children 0 and 1");
            return;
        }
}

std::vector<std::string> plainHeliParts() {
    std::vector<std::string> n = numbered("heli_part", 1, 10);
    std::erase_if(n, [](const std::string& s) { return s == "heli_part2" || s == "heli_part9"; });
    return n;
}

}  // namespace

const RuleTable<ApplicatorListener_firefighter2>& ApplicatorListener_firefighter2::assemblyRules() {
    auto snap = [](Reveal reveal, Report report) {
        return [reveal, report](A& a, GameObject& s) { a.snapPart(s, reveal, report); };
    };
    static const RuleTable<A> t{
        .contact =
            {
                {names(numbered("part", 1, 9)), sameName(), snap(Reveal::Slot, Report::City), part::kSlots, checkPart},
                {name("waterNozzelImage"), name("waterHole"), [](A& a, GameObject& o) { a.plugWater(o, true); },
                 water::kSlots},
                {name("FuelNozzelImage"), name("petrolHole"), &A::plugFuel, fuel::kSlots},
                {names(plainHeliParts()), sameName(), snap(Reveal::Slot, Report::Jungle), part::kSlots, checkPart},
                // The cockpit frame is the slot's parent; the doors are the slot's two children.
                {name("heli_part2"), sameName(), snap(Reveal::SlotAndFrame, Report::Jungle), part::kSlots, checkPart},
                {name("heli_part9"), sameName(), snap(Reveal::SlotAndDoors, Report::Jungle), part::kSlots, checkPart},
                {name("waterNozzelImage_helicopter"), name("WaterTank"),
                 [](A& a, GameObject& o) { a.plugWater(o, false); }, water::kSlots},
                {name("FuelNozzelImage_helicopter"), name("fuelhole"), &A::plugFuel, fuel::kSlots},
            },
        .drag =
            {
                // A truck part is shown at double size while dragged; a helicopter part at its own size.
                {tag("parts"), {}, [](A& a) { a.liftPart(true); }, [](A& a) { a.returnPart(true); }},
                {tag("heli_parts"), {}, [](A& a) { a.liftPart(false); }, [](A& a) { a.returnPart(false); }},
            },
    };
    return t;
}

void ApplicatorListener_firefighter2::liftPart(bool scaleUp) {
    GameObject& self = gameObject();
    if (scaleUp) self.localScale = {2, 2, 2};
    self.setParent(currentParent.operator->(), true);
}

void ApplicatorListener_firefighter2::returnPart(bool homeScale) {
    GameObject& self = gameObject();
    self.setParent(orgParent.operator->(), true);
    self.setAnchoredPosition(anchorPos);
    self.setSiblingIndex(MyIndex);
    // Re-parenting keeps the world scale; a part's home scale is fixed whatever the parents hold.
    self.localScale = homeScale ? localScale : Vec3{1, 1, 1};
}

void ApplicatorListener_firefighter2::snapPart(GameObject& slotObj, Reveal reveal, Report report) {
    gameObject().setActive(false);

    if (reveal == Reveal::SlotAndFrame) {
        Obj frame(slotObj.parent());
        frame.label = "parent of slot '" + slotObj.path() + "'";
        enable<Image>(frame);
        pulse(frame);
        enable<Image>(&slotObj);
    } else {
        enable<Image>(&slotObj);
        if (reveal == Reveal::SlotAndDoors) {
            show(slotObj.child(0));
            show(slotObj.child(1));
        }
        pulse(&slotObj);
    }

    hide(hint_Img);
    burst(slot(part::kSnapEffect), slotObj);

    if (report == Report::City) {
        if (auto* city = wellKnown<CityView2>(*this, "to report the snap to")) city->OnAssemblingComplete();
    } else if (auto* jungle = wellKnown<JungleView2>(*this, "to report the snap to")) {
        jungle->OnAssemblingComplete();
    }
    SoundManager2::instance().PlayCorrectSound();
}

void ApplicatorListener_firefighter2::plugWater(GameObject& opening, bool cap) {
    if (cap) {
        if (auto* a = comp<Animator>(opening.child(0))) a->play("cap");
    }
    show(slot(water::kInTank));
    gameObject().setActive(false);
    enable<MoveTweenHelper>(slot(water::kSlides));
    show(slot(water::kShown));
    enable<Button>(slot(water::kWheel));
    hide(slot(water::kHint));
    // Back at its home spot for when the station shows it again.
    gameObject().setAnchoredPosition(anchorPos);
}

void ApplicatorListener_firefighter2::plugFuel(GameObject& opening) {
    if (auto* a = comp<Animator>(opening.child(0))) a->play("cap");
    show(slot(fuel::kInTank));
    gameObject().setActive(false);
    enable<MoveTweenHelper>(slot(fuel::kSlides));
    pulse(slot(fuel::kPops));
    show(slot(fuel::kShown));
    hide(slot(fuel::kHint));
    gameObject().setAnchoredPosition(anchorPos);
}

}  // namespace lrc
