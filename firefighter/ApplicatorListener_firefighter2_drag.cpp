// Drag tool: the drag lifecycle every tool shares, the per-tool drag effects,
// the contact dispatch and the small helpers the other parts use.
#include <algorithm>

#include "common/animator.hpp"
#include "common/engine.hpp"
#include "common/particles.hpp"
#include "common/physics.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "firefighter/CityView2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {

bool isHose(const std::string& n) {
    return n == "WaterPipe" || n == "WaterPipe_mountain" || n == "WaterPipe_desert";
}

// What each tool kind reads from its `obj` list: how many entries, which is its
// progress bar and which the next tool's button (-1: none).
struct ToolNeeds {
    const char* name;
    std::size_t entries;
    int bar, nextButton;
};
constexpr ToolNeeds kTools[] = {
    {"waterNozzelImage", 5, -1, -1},   {"FuelNozzelImage", 5, -1, -1},
    {"waterNozzelImage_helicopter", 5, -1, -1}, {"FuelNozzelImage_helicopter", 5, -1, -1},
    {"WaterPipe", 7, 6, -1},           {"WaterPipe_mountain", 1, 0, -1}, {"WaterPipe_desert", 1, 0, -1},
    {"blower", 2, 1, 0},               {"stainRemover", 2, 1, 0},        {"waterPipe", 3, 2, 0},
    {"sponge", 4, 3, 2},               {"showerbrush", 2, 1, 0},         {"polish", 4, 3, 2},
    {"towel", 3, 2, 1},                {"finisher (2)", 7, 5, -1},       {"driver", 9, -1, -1},
};

const ToolNeeds* needsOf(const std::string& n) {
    for (auto& t : kTools)
        if (n == t.name) return &t;
    return nullptr;
}

bool entriesSet(const std::vector<Obj>& list, std::size_t n) {
    if (list.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!list[i]) return false;
    return true;
}

template <class T> bool childHas(const GameObject* o, int c) {
    return c < o->childCount() && o->children()[static_cast<std::size_t>(c)]->get<T>() != nullptr;
}

}  // namespace

void ApplicatorListener_firefighter2::describe(Describe<ApplicatorListener_firefighter2>& d) {
    using A = ApplicatorListener_firefighter2;
    d.field("anchorPos", &A::anchorPos)
     .field("MyIndex", &A::MyIndex)
     .field("hint_Img", &A::hint_Img)
     .field("orgParent", &A::orgParent)
     .field("currentParent", &A::currentParent)
     .field("obj", &A::obj)
     .field("bubble", &A::bubble)
     .field("localScale", &A::localScale)
     .field("towelCount", &A::towelCount)
     .field("patient", &A::patient)
     .field("healthValue", &A::healthValue);
    d.action("HealthChange", &A::HealthChange)
     .action("HealthChange_Mountain", &A::HealthChange_Mountain)
     .action("HealthChange_desert", &A::HealthChange_desert)
     .action("HealthChange_blower", &A::HealthChange_blower)
     .action("HealthChange_Stain", &A::HealthChange_Stain)
     .action("HealthChange_Shower", &A::HealthChange_Shower)
     .action("HealthChange_Sponge", &A::HealthChange_Sponge)
     .action("HealthChange_Showerbrush", &A::HealthChange_Showerbrush)
     .action("HealthChange_Polish", &A::HealthChange_Polish)
     .action("HealthChange_Towel", &A::HealthChange_Towel)
     .action("HealthChange_finisher", &A::HealthChange_finisher)
     .action("SceneReplace", &A::SceneReplace);

    d.expect("the object is named after a tool kind (\"part1\".. \"part9\", \"heli_part1\".. \"heli_part10\", "
             "a nozzle, a hose, a washing tool or \"driver\")",
             [](const A& a) {
                 const std::string& n = a.gameObject().name();
                 return isTruckPart(n) || isHeliPart(n) || needsOf(n);
             });
    d.expect("`hint_Img` set", [](const A& a) { return bool(a.hint_Img); });
    d.expect("a part needs `orgParent`, `currentParent` and its snap effect as `obj` entry 0", [](const A& a) {
        const std::string& n = a.gameObject().name();
        if (!isTruckPart(n) && !isHeliPart(n)) return true;
        return a.orgParent && a.currentParent && entriesSet(a.obj, 1);
    });
    for (const ToolNeeds& t : kTools) {
        const std::string name = t.name;
        const std::size_t n = t.entries;
        d.expect("a tool named \"" + name + "\" needs " + std::to_string(n) + " set `obj` entries",
                 [name, n](const A& a) { return a.gameObject().name() != name || entriesSet(a.obj, n); });
    }
}

void ApplicatorListener_firefighter2::validate(std::vector<std::string>& problems) const {
    const std::string& n = gameObject().name();
    auto entry = [&](int i) -> GameObject* {
        return i >= 0 && static_cast<std::size_t>(i) < obj.size() ? obj[static_cast<std::size_t>(i)].get() : nullptr;
    };
    if (isTruckPart(n) || isHeliPart(n)) {
        if (GameObject* burst = entry(0))
            if (!childHas<ParticleSystem>(burst, 0) || !childHas<ParticleSystem>(burst, 1))
                problems.push_back("snap effect `obj` 0 needs particle effects on children 0 and 1");
        return;
    }
    const ToolNeeds* t = needsOf(n);
    if (!t) return;
    if (GameObject* bar = entry(t->bar); bar && !childHas<Image>(bar, 1))
        problems.push_back("progress bar `obj` " + std::to_string(t->bar) + " needs an Image on its child 1");
    if (GameObject* b = entry(t->nextButton); b && (!b->get<Button>() || !b->get<ScaleTweenHelper>()))
        problems.push_back("next tool's button `obj` " + std::to_string(t->nextButton) +
                           " needs a Button and a ScaleTweenHelper");
    if (n == "driver")
        if (GameObject* flow = entry(7); flow && !flow->get<CityView2>())
            problems.push_back("`obj` 7 of the driver must carry the scene's CityView2");
}

void ApplicatorListener_firefighter2::start() { MyIndex = gameObject().siblingIndex(); }

// --- drag lifecycle ------------------------------------------------------------

void ApplicatorListener_firefighter2::onBeginDrag(const PointerEvent&) {
    GameObject& self = gameObject();
    self.localScale = {1, 1, 1};
    anchorPos = self.anchoredPosition();
    show(hint_Img);
    dragBeginEffects();
}

void ApplicatorListener_firefighter2::onDrag(const PointerEvent& e) {
    GameObject& self = gameObject();
    self.setPosition({e.world.x, e.world.y, 0});
    if (self.tag() == "parts") {
        self.localScale = {2, 2, 2};
        self.setParent(currentParent.operator->(), true);
    }
    if (self.tag() == "heli_parts") self.setParent(currentParent.operator->(), true);
    dragMoveEffects(e);
}

void ApplicatorListener_firefighter2::onEndDrag(const PointerEvent&) {
    GameObject& self = gameObject();
    self.localScale = {1, 1, 1};
    self.setAnchoredPosition(anchorPos);
    hide(hint_Img);
    const bool part = self.tag() == "parts", heliPart = self.tag() == "heli_parts";
    if (part || heliPart) {
        self.setParent(orgParent.operator->(), true);
        self.setAnchoredPosition(anchorPos);
        self.setSiblingIndex(MyIndex);
        // Re-parenting keeps the world scale; a part's home scale is fixed whatever the parents hold.
        self.localScale = part ? localScale : Vec3{1, 1, 1};
    }
    dragEndEffects();
}

// --- per-tool drag effects ------------------------------------------------------

void ApplicatorListener_firefighter2::dragBeginEffects() {
    const std::string& n = gameObject().name();
    SoundManager2& sound = SoundManager2::instance();
    if (isHose(n)) sound.PlayfireOutSound();
    else if (n == "blower") sound.PlayblowrerSound();
    else if (n == "stainRemover" || n == "waterPipe") sound.PlayWaterSpraySound();
    else if (n == "sponge") sound.PlaySoapSound();
    else if (n == "showerbrush") sound.PlayWaterSpray1Sound();
}

void ApplicatorListener_firefighter2::dragMoveEffects(const PointerEvent& e) {
    GameObject& self = gameObject();
    const std::string& n = self.name();
    if (n == "blower" || n == "waterPipe" || n == "sponge" || n == "polish") playChildEffect(0, true);
    else if (n == "stainRemover") show(self.child(0));
    else if (n == "showerbrush") showerBrushMove(e);
    else if (n == "finisher (2)") enable<ScaleTweenHelper>(&self);
    else if (n == "driver" && !patient) {
        enable<Image>(&self, false);
        show(self.child(0));
    }
}

void ApplicatorListener_firefighter2::dragEndEffects() {
    GameObject& self = gameObject();
    const std::string& n = self.name();
    SoundManager2& sound = SoundManager2::instance();
    if (isHose(n)) sound.StopfireOutSound();
    else if (n == "blower") {
        playChildEffect(0, false);
        sound.StopblowerSound();
    } else if (n == "stainRemover") {
        hide(self.child(0));
        sound.StopWaterSpraySound();
    } else if (n == "waterPipe") {
        playChildEffect(0, false);
        sound.StopWaterSpraySound();
    } else if (n == "sponge") {
        playChildEffect(0, false);
        sound.StopSoapSound();
    } else if (n == "showerbrush") sound.StopWaterSpray1Sound();
    else if (n == "polish") playChildEffect(0, false);
    else if (n == "finisher (2)") {
        enable<ScaleTweenHelper>(&self, false);
        tweens().remove(self);
    } else if (n == "driver" && !patient) {
        enable<Image>(&self);
        hide(self.child(0));
    }
}

void ApplicatorListener_firefighter2::showerBrushMove(const PointerEvent& e) {
    // The band keeps the brush over the truck body, where the foam is.
    GameObject& self = gameObject();
    self.setPosition({std::clamp(e.world.x, -5.5f, 5.5f), std::clamp(e.world.y, 5.0f, 6.0f), self.position().z});
    bubble.clear();
    for (GameObject* b : engine().findAllWithTag("bubble")) {
        bubble.emplace_back(b);
        if (auto* c = b->get<BoxCollider>()) c->setEnabled(true);
    }
}

// --- contacts ---------------------------------------------------------------------

void ApplicatorListener_firefighter2::onCollisionEnter(GameObject& other) { contact(other); }
void ApplicatorListener_firefighter2::onTriggerEnter(GameObject& other) { contact(other); }

// Every rule is examined in turn; more than one may apply to the same contact.
void ApplicatorListener_firefighter2::contact(GameObject& other) {
    const std::string& n = gameObject().name();
    const std::string& on = other.name();
    const std::string& ot = other.tag();
    if (isTruckPart(n) && on == n) snapPart(other);
    if (n == "waterNozzelImage" && on == "waterHole") plugWater(other, true);
    if (n == "FuelNozzelImage" && on == "petrolHole") plugFuel(other);
    if (n == "blower" && ot == "leave") blowLeaf(other);
    if (n == "stainRemover" && ot == "stain") removeStain(other);
    if (n == "waterPipe" && on == "dirtImage") {
        show(at(1));
        HealthChange_Shower();
    }
    if (n == "sponge" && ot == "bubble") laySoap(other);
    if (n == "showerbrush" && ot == "bubble") brushBubble(other);
    if (n == "showerbrush" && on == "dirtImage") enable<Animator>(&other);
    if (n == "polish" && on == "polishImage") placePolish();
    if (n == "towel" && ot == "drop") wipeDrop(other);
    if (n == "finisher (2)" && on == "polishImage") buffPolish(other);
    if (isHeliPart(n) && on == n) snapPart(other);
    if (n == "waterNozzelImage_helicopter" && on == "WaterTank") plugWater(other, false);
    if (n == "FuelNozzelImage_helicopter" && on == "fuelhole") plugFuel(other);
    if (n == "driver" && on == "stretcher") rescue(other);
}

// --- helpers ----------------------------------------------------------------------

Obj ApplicatorListener_firefighter2::at(std::size_t i) const {
    if (i < obj.size()) {
        Obj o = obj[i];
        if (!o && o.label.empty()) o.label = "obj[" + std::to_string(i) + "] of '" + gameObject().path() + "'";
        return o;
    }
    Obj none;
    none.label = "obj[" + std::to_string(i) + "] of '" + gameObject().path() + "' (the list has " +
                 std::to_string(obj.size()) + " entries)";
    return none;
}

bool ApplicatorListener_firefighter2::advance(float amount, std::size_t bar, float threshold) {
    healthValue += amount;
    if (auto* im = comp<Image>(at(bar)->child(1))) im->setFill(healthValue);
    return healthValue >= threshold;
}

void ApplicatorListener_firefighter2::pop(const Obj& o) const { enable<ScaleTweenHelper>(o); }

void ApplicatorListener_firefighter2::playChildEffect(int child, bool on) const {
    if (auto* ps = comp<ParticleSystem>(gameObject().child(child))) {
        if (on) ps->play();
        else ps->stop();
    }
}

CityView2* ApplicatorListener_firefighter2::city(const char* purpose) const {
    CityView2* c = CityView2::instance.get();
    if (!c) complainOnce(std::string("no CityView2 started ") + purpose);
    return c;
}

}  // namespace lrc
