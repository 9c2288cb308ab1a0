// Drag tool: fields, the table of every tool's own drag steps, the dispatch
// order of the concern files' tables, and the shared steps.
#include "ambulance/ApplicatorListener2.hpp"
#include "common/animator.hpp"
#include "common/lookup.hpp"
#include "common/tween.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/RotateTweenHelper.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

// Only `hint_Img` is marked required. Which of the other fields a tool needs depends on the tool,
// so that is stated rule by rule, through slot counts and checks such as needsJack.
void ApplicatorListener2::describe(Describe<ApplicatorListener2>& d) {
    using A = ApplicatorListener2;
    d.field("anchorPos", &A::anchorPos)
     .field("hint_Img", &A::hint_Img).required()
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
}

const std::vector<const RuleTable<ApplicatorListener2>*>& ApplicatorListener2::rules() {
    // Built once, on the first call. Keeping pointers is sound because each table is a static
    // inside its own function. The order matters: every matching rule runs, so a tool's drag steps
    // come before the rules of the other tables.
    static const std::vector<const Table*> all{&dragRules(),      &assemblyRules(), &patientRules(), &fuelRules(),
                                               &treatmentRules(), &washingRules(),  &stomachRules()};
    return all;
}

void ApplicatorListener2::pulse(const Obj& o) { enable<ScaleTweenHelper>(o); }

void ApplicatorListener2::start() { rect = Obj(&gameObject()); }

// --- every tool's own drag steps, in the order they run --------------------------

void ApplicatorListener2::pauseOwnPulse() {
    enable<ScaleTweenHelper>(&gameObject(), false);
    // The tween is paused, not removed, after the helper that drives it has been switched off.
    tweens().pause(gameObject());
}

const RuleTable<ApplicatorListener2>& ApplicatorListener2::dragRules() {
    using A = ApplicatorListener2;
    // Wrapping the lookup in a lambda fetches the sound manager when a rule runs, not when this
    // static table is first built.
    auto sound = [] { return &SoundManager2::instance(); };
    // A row gives the tool, its steps at the start, during and at the end of a drag, and the
    // number of `items` slots it needs. Rows add up: "soapGun" matches the first row and two of
    // its own, so its pulse is paused before its sound starts.
    static const Table t{
        .drag = {
            // Drawn above its siblings while it moves.
            {anyObject(), {}, [](A& a) { a.gameObject().setAsLastSibling(); }, {}},
            {tag("tool"), [](A& a) { hide(a.at(0)); }, {}, [sound](A&) { sound()->PlayWrongItemSound(); }, 1},
            {name("soapGun"), [](A& a) { a.pauseOwnPulse(); }, {}, [sound](A&) { sound()->StopSoapSound(); }},
            {name("watergun"),
             [sound](A& a) {
                 a.pauseOwnPulse();
                 sound()->PlayWaterSpraySound();
             },
             {}, [sound](A&) { sound()->StopWaterSpraySound(); }},
            {name("sucker"), {}, {}, [sound](A&) { sound()->StopWaterSuckSound(); }},
            {names({"blower", "polish"}),
             [](A& a) {
                 enable<ScaleTweenHelper>(&a.gameObject(), false);
                 a.playChildEffect(0);
                 tweens().pause(a.gameObject());
             },
             {}, [](A& a) { a.playChildEffect(0, false); }},
            // Its loop starts on the first dirt; nothing else would ever stop it.
            {name("blower"), {}, {}, [sound](A&) { sound()->StopblowerSound(); }},
            {name("polish"), {}, {},
             [](A& a) {
                 // The pad is the polish tool's own child 2. Its rotation is stopped in the same
                 // way as a pulse: helper off first, then the tween paused.
                 Obj pad = a.gameObject().child(2);
                 if (!enable<RotateTweenHelper>(pad, false)) return;
                 tweens().pause(*pad);
             }},
            {name("towel"), [](A& a) { a.pauseOwnPulse(); }, {}, {}},
            {name("soapGun"),
             [sound](A& a) {
                 sound()->PlaySoapSound();
                 // Uses slot 4, hence the 5 at the end of this row. The earlier "soapGun" row uses
                 // no slot and asks for none.
                 enable<MoveTweenHelper>(a.at(4));
             },
             {}, {}, 5},
            {name("sponge"), {}, {},
             [sound](A& a) {
                 // The blower sound is stopped here for the sponge as well, once the Animator on
                 // `items[0]` has been switched off.
                 if (!enable<Animator>(a.at(0), false)) return;
                 sound()->StopblowerSound();
             },
             1},
            {name("sucker"), {}, {},
             [](A& a) {
                 // The sucker's sound is stopped by its own row above, so it does not depend on
                 // this Animator being found.
                 if (!enable<Animator>(a.at(2), false)) return;
                 a.playChildEffect(0, false);
             },
             3},
            // The stretcher carries the patient while it is dragged; it lies at its spot after.
            {name("patient"), &A::rideOnStretcher, &A::rideOnStretcher,
             [](A& a) {
                 if (!present(a.at(4)) || !present(a.at(5))) return;
                 // The parent changes first and the position is set after it, so the patient ends
                 // exactly at `items[5]` whatever the new parent does to its placement. Both slots
                 // are checked beforehand, so the patient is never moved halfway.
                 a.gameObject().setParent(a.at(4).get(), true);
                 a.gameObject().setPosition(a.at(5)->position());
             },
             6},
        },
    };
    return t;
}

// Runs at the start and again during the drag, so the patient stays under `items[2]` throughout.
// With that slot unset, the parent is left alone.
void ApplicatorListener2::rideOnStretcher() {
    if (present(at(2))) gameObject().setParent(at(2).get(), true);
}

// --- shared steps ----------------------------------------------------------------------

void ApplicatorListener2::placement(GameObject& touched) {
    // The sound belongs to this shared step, which is why seatNozzle, which must stay silent,
    // hides the tool itself instead of calling placement().
    SoundManager2::instance().PlayCorrectSound();
    placeOn(touched);
}

// `items[2]` is shown first, so it still appears when the button in `items[1]` is missing; only
// the unlocking and the pulse are then skipped.
void ApplicatorListener2::nextTool() {
    if (!present(at(2))) return;
    show(at(2));
    Obj button = at(1);
    if (!present(button)) return;
    unlock(button);
    pulse(button->child(0));
}

GameObject* ApplicatorListener2::sprayFrom(int child) {
    // The copy can be null, so callers must check the result before using it.
    GameObject* copy = spray(jack, gameObject().child(child), at(0));
    // The template waits hidden in the scene; its copies are what the child sees.
    if (copy) copy->setActive(true);
    return copy;
}

bool ApplicatorListener2::sameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The limit equals a distance of about 0.00001. One step of an 8-bit channel, 1/255 or about
    // 0.0039, squares to about 0.000015 and counts as different, while a rounding error of
    // 0.000001 still counts as equal. Alpha is compared too.
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

// Given to a rule as its extra check, as for parts 4 to 6 and the fuel nozzle. It names the tool,
// since many objects share this class.
void ApplicatorListener2::needsJack(const ApplicatorListener2& t, std::vector<std::string>& problems) {
    if (!t.jack) problems.push_back("a tool named \"" + t.gameObject().name() + "\" needs `jack` set");
}

void ApplicatorListener2::De_Activate() { hide(&gameObject()); }

}  // namespace lrc
