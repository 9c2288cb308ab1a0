// Drag tool: fields, the order of the concern tables, and the small steps the
// tables share. The drag lifecycle itself is DragTool's.
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void ApplicatorListener_firefighter2::describe(Describe<A>& d) {
    d.field("anchorPos", &A::anchorPos)
     .field("MyIndex", &A::MyIndex)
     .field("hint_Img", &A::hint_Img).required()
     .field("orgParent", &A::orgParent)
     .field("currentParent", &A::currentParent)
     .field("obj", &A::obj)
     .field("bubble", &A::bubble)
     .field("localScale", &A::localScale)
     .field("towelCount", &A::towelCount)
     .field("patient", &A::patient)
     .field("healthValue", &A::healthValue);
    // Registers the progress steps under their method names. The strings are separate from the C++
    // names, so renaming a method alone leaves its action name as it was.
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
}

// Own names never repeat across the tables, so their order changes no outcome;
// it follows the order of play.
const std::vector<const RuleTable<ApplicatorListener_firefighter2>*>& ApplicatorListener_firefighter2::rules() {
    // Built on the first call and kept. It stores addresses, so each table function must return a
    // reference to a lasting object, as assemblyRules() does with its static table.
    static const std::vector<const RuleTable<A>*> all{&assemblyRules(), &fireRules(), &washingRules(),
                                                      &rescueRules()};
    return all;
}

// Overwrites any value the field held before. returnPart() needs this index to put a part back in
// its old place among its siblings, because re-parenting alone doesn't restore the order.
void ApplicatorListener_firefighter2::start() { MyIndex = gameObject().siblingIndex(); }

void ApplicatorListener_firefighter2::pulse(const Obj& o) { enable<ScaleTweenHelper>(o); }

DragFn<ApplicatorListener_firefighter2> ApplicatorListener_firefighter2::say(void (SoundManager2::*op)()) {
    // The service is looked up when the step runs, so a static rule table can hold the step
    // without holding a service instance.
    return [op](A&) { (SoundManager2::instance().*op)(); };
}

void ApplicatorListener_firefighter2::effectOn(A& a) { a.playChildEffect(0, true); }
void ApplicatorListener_firefighter2::effectOff(A& a) { a.playChildEffect(0, false); }

bool ApplicatorListener_firefighter2::advance(float amount, std::size_t bar, float threshold) {
    // The 1 matches the child on which barAndButton() expects the bar's Image.
    return advanceBar(healthValue, amount, slot(bar), 1, threshold);
}

CheckFn<ApplicatorListener_firefighter2> ApplicatorListener_firefighter2::barAndButton(int bar, int next) {
    return [bar, next](const A& a, std::vector<std::string>& problems) {
        // Gives null for a negative index, one past the end, or an unset entry, and the checks
        // below skip null. With two entries in `obj`, bar 2 yields null and adds no problem here;
        // next -1 does the same.
        auto entry = [&](int i) -> GameObject* {
            return i >= 0 && static_cast<std::size_t>(i) < a.obj.size() ? a.obj[static_cast<std::size_t>(i)].get()
                                                                        : nullptr;
        };
        // The child count is tested first, since children()[1] is valid only with at least two
        // children.
        if (GameObject* b = entry(bar);
            b && !(b->childCount() > 1 && b->children()[1]->get<Image>()))
            problems.push_back("progress bar `obj` " + std::to_string(bar) + " needs an Image on its child 1");
        // One message covers either component being absent; the ScaleTweenHelper is what pulse()
        // enables.
        if (GameObject* b = entry(next); b && (!b->get<Button>() || !b->get<ScaleTweenHelper>()))
            problems.push_back("next tool's button `obj` " + std::to_string(next) +
                               " needs a Button and a ScaleTweenHelper");
    };
}

}  // namespace lrc
