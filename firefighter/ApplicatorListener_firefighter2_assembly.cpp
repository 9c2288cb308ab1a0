// Drag tool: vehicle parts snapping onto their slots, and the fueling nozzles
// plugging into the vehicle's openings.
#include "common/animator.hpp"
#include "common/particles.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "firefighter/CityView2.hpp"
#include "firefighter/JungleView2.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {

// "prefix1" .. "prefix<last>" exactly (no leading zeros, nothing after the number).
bool isNumbered(const std::string& n, const std::string& prefix, int last) {
    if (n.size() <= prefix.size() || n.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string num = n.substr(prefix.size());
    if (num.size() > 2 || num[0] == '0') return false;
    int v = 0;
    for (char c : num) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= last;
}

}  // namespace

bool ApplicatorListener_firefighter2::isTruckPart(const std::string& n) { return isNumbered(n, "part", 9); }
bool ApplicatorListener_firefighter2::isHeliPart(const std::string& n) { return isNumbered(n, "heli_part", 10); }

void ApplicatorListener_firefighter2::snapPart(GameObject& slot) {
    GameObject& self = gameObject();
    const std::string& n = self.name();
    self.setActive(false);

    if (n == "heli_part2") {
        Obj frame(slot.parent());
        frame.label = "parent of slot '" + slot.path() + "'";
        enable<Image>(frame);
        enable<ScaleTweenHelper>(frame);
        enable<Image>(&slot);
    } else if (n == "heli_part9") {
        enable<Image>(&slot);
        show(slot.child(0));
        show(slot.child(1));
        enable<ScaleTweenHelper>(&slot);
    } else {
        enable<Image>(&slot);
        enable<ScaleTweenHelper>(&slot);
    }

    hide(hint_Img);
    if (GameObject* burst = at(0).operator->(); !burst->isInert()) {
        Vec3 p = slot.position();
        burst->setPosition({p.x, p.y, 0});
        for (int i = 0; i < 2; ++i)
            if (auto* ps = comp<ParticleSystem>(burst->child(i))) ps->play();
    }

    if (isTruckPart(n)) {
        if (CityView2* city = CityView2::instance.get()) city->OnAssemblingComplete();
        else complainOnce("no CityView2 started to report the snap to");
    } else {
        if (JungleView2* jungle = JungleView2::instance.get()) jungle->OnAssemblingComplete();
        else complainOnce("no JungleView2 started to report the snap to");
    }
    SoundManager2::instance().PlayCorrectSound();
}

void ApplicatorListener_firefighter2::plugWater(GameObject& opening, bool cap) {
    if (cap) {
        if (auto* a = comp<Animator>(opening.child(0))) a->play("cap");
    }
    show(at(0));
    gameObject().setActive(false);
    enable<MoveTweenHelper>(at(4));
    show(at(1));
    enable<Button>(at(2));
    hide(at(3));
    // Back at its home spot for when the station shows it again.
    gameObject().setAnchoredPosition(anchorPos);
}

void ApplicatorListener_firefighter2::plugFuel(GameObject& opening) {
    if (auto* a = comp<Animator>(opening.child(0))) a->play("cap");
    show(at(0));
    gameObject().setActive(false);
    enable<MoveTweenHelper>(at(3));
    pop(at(4));
    show(at(1));
    hide(at(2));
    gameObject().setAnchoredPosition(anchorPos);
}

}  // namespace lrc
