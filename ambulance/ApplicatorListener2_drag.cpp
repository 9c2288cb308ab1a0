// Drag tool: fields, the drag steps every tool shares with its name-specific
// ones, the rule dispatch over the concern files' tables, and the shared steps.
#include <algorithm>

#include "ambulance/ApplicatorListener2.hpp"
#include "ambulance/ApplicatorListener2_parts.hpp"
#include "common/animator.hpp"
#include "common/engine.hpp"
#include "common/particles.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/RotateTweenHelper.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using namespace toolparts;

void ApplicatorListener2::describe(Describe<ApplicatorListener2>& d) {
    using A = ApplicatorListener2;
    d.field("anchorPos", &A::anchorPos)
     .field("hint_Img", &A::hint_Img)
     .field("jack", &A::jack)
     .field("items", &A::items)
     .field("scarCount", &A::scarCount)
     .field("blowerCount", &A::blowerCount)
     .field("healthValue", &A::healthValue);
    d.action("De_Activate", &A::De_Activate)
     .action("HealthChange", &A::HealthChange)
     .action("_AntisepticActivate", &A::_AntisepticActivate)
     .action("_TweezerActivate", &A::_TweezerActivate)
     .action("_TrashOut", &A::_TrashOut)
     .action("_XRayActivate", &A::_XRayActivate)
     .action("Repaired_bone", &A::Repaired_bone)
     .action("Repaired_bone1", &A::Repaired_bone1)
     .action("_StomachScarRemoverActivate", &A::_StomachScarRemoverActivate)
     .action("_StomachWashed", &A::_StomachWashed)
     .action("_ShirtCuttingDone", &A::_ShirtCuttingDone);
    d.expect("`hint_Img` set (every drag shows it)", [](const A& a) { return bool(a.hint_Img); });
}

void ApplicatorListener2::validate(std::vector<std::string>& problems) const {
    const std::string& own = gameObject().name();
    bool named = false;
    for (const Rule* r : rules()) {
        if (std::find(r->own.begin(), r->own.end(), own) == r->own.end()) continue;
        named = true;
        for (std::size_t i = 0; i < r->items; ++i)
            if (i >= items.size() || !items[i])
                problems.push_back("a tool named \"" + own + "\" needs `items` " + std::to_string(i) + " set");
        if (r->jack && !jack) problems.push_back("a tool named \"" + own + "\" needs `jack` set");
    }
    if (!named) problems.push_back("no rule acts for a tool named \"" + own + "\"");
}

void ApplicatorListener2::start() { rect = Obj(&gameObject()); }

// --- drag steps -------------------------------------------------------------------

void ApplicatorListener2::onBeginDrag(const PointerEvent&) {
    GameObject& self = gameObject();
    self.localScale = {1, 1, 1};
    anchorPos = self.anchoredPosition();
    if (!present(hint_Img)) return;
    show(hint_Img);
    dragBeginSteps();
}

void ApplicatorListener2::dragBeginSteps() {
    GameObject& self = gameObject();
    const std::string& n = self.name();
    SoundManager2& sound = SoundManager2::instance();
    if (self.tag() == "tool") {
        if (!present(at(0))) return;
        hide(at(0));
    }
    if (n == "soapGun" || n == "watergun" || n == "towel") {
        if (!setOn<ScaleTweenHelper>(&self, false)) return;
        pauseTween(self);
        if (n == "watergun") sound.PlayWaterSpraySound();
    }
    if (n == "blower" || n == "polish") {
        if (!setOn<ScaleTweenHelper>(&self, false)) return;
        childEffect(0, true);
        pauseTween(self);
    }
    if (n == "soapGun") {
        sound.PlaySoapSound();
        if (!setOn<MoveTweenHelper>(at(4))) return;
    }
    if (n == "patient") {
        if (!present(at(2))) return;
        self.setParent(at(2).get(), true);
    }
}

void ApplicatorListener2::onDrag(const PointerEvent& e) {
    GameObject& self = gameObject();
    // No clamping: the tool follows the finger anywhere, even off the screen.
    self.setPosition({e.world.x, e.world.y, 0});
    self.setAsLastSibling();
    if (self.name() == "patient" && present(at(2))) self.setParent(at(2).get(), true);
    for (auto* table : {&treatmentMoveRules(), &stomachMoveRules()})
        for (const MoveRule& r : *table)
            if (r.own == self.name() && r.run) r.run(*this);
}

void ApplicatorListener2::onEndDrag(const PointerEvent&) {
    GameObject& self = gameObject();
    self.localScale = {1, 1, 1};
    self.setAnchoredPosition(anchorPos);
    if (!present(hint_Img)) return;
    hide(hint_Img);
    dragEndSteps();
}

void ApplicatorListener2::dragEndSteps() {
    GameObject& self = gameObject();
    const std::string& n = self.name();
    SoundManager2& sound = SoundManager2::instance();
    if (self.tag() == "tool") sound.PlayWrongItemSound();
    if (n == "watergun") sound.StopWaterSpraySound();
    if (n == "soapGun") sound.StopSoapSound();
    if (n == "sucker") sound.StopWaterSuckSound();
    if (n == "blower") {
        childEffect(0, false);
        // The blower's loop starts on its first dirt; nothing else would ever stop it.
        sound.StopblowerSound();
    }
    if (n == "polish") {
        childEffect(0, false);
        Obj pad = self.child(2);
        if (!setOn<RotateTweenHelper>(pad, false)) return;
        pauseTween(*pad);
    }
    if (n == "sponge") {
        if (!setOn<Animator>(at(0), false)) return;
        sound.StopblowerSound();
    }
    if (n == "sucker") {
        if (!setOn<Animator>(at(2), false)) return;
        childEffect(0, false);
    }
    if (n == "patient") {
        if (!present(at(4)) || !present(at(5))) return;
        self.setParent(at(4).get(), true);
        self.setPosition(at(5)->position());
    }
}

// --- rule dispatch ------------------------------------------------------------------

void ApplicatorListener2::onCollisionEnter(GameObject& other) { contact(other); }
void ApplicatorListener2::onTriggerEnter(GameObject& other) { contact(other); }

const std::vector<const ApplicatorListener2::Rule*>& ApplicatorListener2::rules() {
    static const std::vector<const Rule*> all = [] {
        std::vector<const Rule*> v;
        for (auto* table : {&assemblyRules(), &patientRules(), &fuelRules(), &treatmentRules(), &washingRules(),
                            &stomachRules()})
            for (const Rule& r : *table) v.push_back(&r);
        return v;
    }();
    return all;
}

bool ApplicatorListener2::matches(const Rule& r, const std::string& own, const GameObject& other) {
    if (std::find(r.own.begin(), r.own.end(), own) == r.own.end()) return false;
    switch (r.by) {
        case Touch::SameName: return other.name() == own;
        case Touch::Name: return std::find(r.touched.begin(), r.touched.end(), other.name()) != r.touched.end();
        case Touch::Tag: return std::find(r.touched.begin(), r.touched.end(), other.tag()) != r.touched.end();
    }
    return false;
}

// Every rule is tested in turn, with no early exit: all that match run.
void ApplicatorListener2::contact(GameObject& other) {
    const std::string own = gameObject().name();  // a rule may rename nothing, but keep a copy to be safe
    for (const Rule* r : rules())
        if (r->run && matches(*r, own, other)) r->run(*this, other);
}

// --- shared steps ---------------------------------------------------------------------

Obj ApplicatorListener2::at(std::size_t i) const {
    Obj o = i < items.size() ? items[i] : Obj();
    if (!o && o.label.empty())
        o.label = "items[" + std::to_string(i) + "] of ApplicatorListener2 on '" + gameObject().path() + "'" +
                  (i < items.size() ? "" : " (the list has " + std::to_string(items.size()) + " entries)");
    return o;
}

void ApplicatorListener2::placement(GameObject& touched) {
    SoundManager2::instance().PlayCorrectSound();
    if (!setOn<Image>(&touched)) return;
    hide(&gameObject());
    hide(hint_Img);
}

void ApplicatorListener2::burst(std::size_t slot, GameObject& touched) {
    Obj fx = at(slot);
    if (!present(fx)) return;
    Vec3 p = touched.position();
    fx->setPosition({p.x, p.y, 0});
    for (int c = 0; c < 2; ++c) {
        auto* ps = need<ParticleSystem>(fx->child(c));
        if (!ps) return;
        ps->play();
    }
}

void ApplicatorListener2::nextTool() {
    if (!present(at(2))) return;
    show(at(2));
    Obj button = at(1);
    if (!setOn<Button>(button) || !setOn<ScaleTweenHelper>(button)) return;
    setOn<ScaleTweenHelper>(button->child(0));
}

GameObject* ApplicatorListener2::spray(int child) {
    Obj nozzle = gameObject().child(child);
    if (!present(jack) || !present(at(0)) || !nozzle) return nullptr;
    GameObject& copy = engine().instantiate(*jack, nullptr);
    copy.setPosition(nozzle->position());
    copy.setRotation(0);
    copy.setParent(at(0).get(), true);
    copy.localScale = {1, 1, 1};
    // The template waits hidden in the scene; its copies are what the child sees.
    copy.setActive(true);
    return &copy;
}

void ApplicatorListener2::childEffect(int child, bool on) const {
    if (auto* ps = need<ParticleSystem>(gameObject().child(child))) {
        if (on) ps->play();
        else ps->stop();
    }
}

bool ApplicatorListener2::sameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

bool ApplicatorListener2::tint(GameObject& o, float a) {
    auto* im = need<Image>(&o);
    if (im) im->color = {1, 1, 1, a};
    return im != nullptr;
}

void ApplicatorListener2::De_Activate() { hide(&gameObject()); }

}  // namespace lrc
