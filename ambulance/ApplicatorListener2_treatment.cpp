// Drag tool, treatment station: the thermometer of the vital signs and the
// wound-care tools of the four wound panels (cotton bud, antiseptic, tweezers
// and bin, X-ray, bone pieces, bandage strips, ice bag, germ killer). Each tool,
// once done, shows its result and makes the next tray button pulse; the strip
// "ban_6" ends the case.

#include "ambulance/ApplicatorListener2.hpp"
#include "ambulance/ApplicatorListener2_treatment.hpp"
#include "common/lookup.hpp"
#include "common/tween.hpp"
#include "common/animator.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"
#include "shell/GameManager.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/MySelection2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using A = ApplicatorListener2;
using treatment::tint;
using treatment::uses;

namespace {

// Alphas for the rubs scratchRub() counts: contact 1 gives about 0.98, contact 3 about 0.59,
// contact 5 about 0.20. The seventh contact goes to 0.
constexpr float kRubbed1 = 250.0f / 255, kRubbed3 = 150.0f / 255, kRubbed5 = 50.0f / 255;
// antiseptic() both writes this alpha and compares against it to recognise a treated cut, so the
// two uses have to share one value.
constexpr float kAntiseptic = 107.0f / 255;  // the tint of a treated cut
constexpr float kScanDim = 170.0f / 255;

/// Plays `state` on the animator of `o`; false when it has none.
bool playState(const Obj& o, const char* state) {
    auto* a = comp<Animator>(o);
    if (a) a->play(state);
    return a != nullptr;
}

// The tool's image and collider go off and the mouth's image and first two children come on before
// the timed part starts. A missing child ends the step without starting
// WaitforTemprature_Checking().
void thermometer(A& t, GameObject& mouth) {
    GameObject& self = t.gameObject();
    SoundManager2::instance().PlayBpBeepSound();
    if (!enable<Image>(&self, false) || !enable<BoxCollider>(&self, false) || !enable<Image>(&mouth)) return;
    for (int c = 0; c < 2; ++c) {
        Obj part = mouth.child(c);
        if (!present(part)) return;
        show(part);
    }
    t.startSequence(t.WaitforTemprature_Checking());
}

// Each contact treats one cut, then looks at children 0 to 2 of `jack`. The order of treatment
// does not matter: with two cuts tinted, the loop returns at the untinted one, and only the
// contact that completes the three schedules the next tool.
void antiseptic(A& t, GameObject& cut) {
    SoundManager2::instance().PlayCollisionSound();
    playEffect(t.gameObject().child(0));
    if (!tint(cut, kAntiseptic) || !enable<BoxCollider>(&cut, false)) return;
    t.burstAt(3, cut);
    if (!present(t.jack)) return;
    for (int c = 0; c < 3; ++c) {
        auto* im = comp<Image>(t.jack->child(c));
        if (!im || !A::sameColor(im->color, {1, 1, 1, kAntiseptic})) return;
    }
    t.invoke([&t] { t._TweezerActivate(); }, 1.5f, "_TweezerActivate");
}

// Success passes the work to another object: the touched "tweezerclose" becomes visible and its
// parent plays "pullingGlass", while this tool loses its image and collider. The next rule and the
// drag rule both match the name "tweezerclose".
void pickSplinter(A& t, GameObject& closed) {
    GameObject& self = t.gameObject();
    SoundManager2::instance().PlaytweezerSound();
    if (!enable<Image>(&closed) || !playState(Obj(closed.parent()), "pullingGlass")) return;
    if (enable<Image>(&self, false)) enable<BoxCollider>(&self, false);
}

// Hides the tool's parent, and with it the tool, then shows the bin's child 0. _TrashOut() and
// _XRayActivate() are both due one second later; the first puts the bin back, the second goes on
// only when allClear() holds.
void binSplinter(A& t, GameObject& bin) {
    GameObject* splinter = t.gameObject().parent();
    if (!present(Obj(splinter))) return;
    hide(splinter);
    Obj glass = bin.child(0);
    if (!present(glass)) return;
    show(glass);
    if (!playState(&bin, "brokenglass")) return;
    // Slot 4 gets its image and collider back, the same pair pickSplinter() turns off on its own
    // tool. If either is missing, neither delayed step is scheduled.
    if (!enable<Image>(t.at(4)) || !enable<BoxCollider>(t.at(4))) return;
    t.invoke([&t] { t._TrashOut(); }, 1.0f, "_TrashOut");
    t.invoke([&t] { t._XRayActivate(); }, 1.0f, "_XRayActivate");
}

// Only the machine's image goes off, because the sequence still runs from this object. `forearm`
// picks the variant that hides the machine at the end.
void xray(A& t, bool forearm) {
    SoundManager2::instance().PlayXRaySound();
    if (!enable<Image>(&t.gameObject(), false) || !present(t.jack)) return;
    show(t.jack);
    t.startSequence(forearm ? t.waitforScanning() : t.waitforScanning1());
}

// Turning the image off leaves its sprite in place, which boneStep() then copies onto the
// fracture. `first` chooses the follow-up, since the two tools keep their pieces in different
// slots.
void repairBone(A& t, GameObject& fracture, bool first) {
    SoundManager2::instance().PlaybonesRepairSound();
    if (!enable<Image>(&t.gameObject(), false)) return;
    t.boneStep(fracture);
    if (first) t.invoke([&t] { t.Repaired_bone(); }, 1.5f, "Repaired_bone");
    else t.invoke([&t] { t.Repaired_bone1(); }, 1.5f, "Repaired_bone1");
}

/// Every strip: it goes onto its place, whose animation plays.
bool layStrip(A& t, GameObject& place) {
    // The strip disappears before the hint is checked, so a missing hint still leaves the strip
    // hidden. The result tells strip() and lastStrip() whether to go on.
    hide(&t.gameObject());
    if (!present(t.hint_Img)) return false;
    hide(t.hint_Img);
    return enable<Animator>(&place);
}

// Slot 0 starts moving only after the place was found to have an Animator, so a strip that could
// not be laid does not advance the tray.
void strip(A& t, GameObject& place) {
    if (layStrip(t, place)) enable<MoveTweenHelper>(t.at(0));
}

// The flags written here are read by handOver() on the washing screen: "slip" leaves only L2 set,
// which leads to "stomach", and "CarHit" leaves only L4, which leads to the "Selection" scene.
// With another SceneName the flags keep their values.
void lastStrip(A& t, GameObject& place) {
    if (!layStrip(t, place) || !present(t.at(0)) || !present(t.at(1))) return;
    show(t.at(0));
    show(t.at(1));
    MySelection2::ActionComplete = "done";
    const std::string& c = MySelection2::SceneName;
    GameManager& flags = *GameManager::instance;
    if (c == "slip") flags.L1 = false, flags.L2 = true, flags.L3 = false, flags.L4 = false;
    if (c == "CarHit") flags.L1 = false, flags.L2 = false, flags.L3 = false, flags.L4 = true;
}

// The bag's image is switched off rather than the object hidden, because waitforIce() turns that
// image on again six seconds later.
void iceBag(A& t, GameObject& swelling) {
    if (!enable<Animator>(&swelling) || !present(t.at(0)) || !present(t.at(3))) return;
    hide(t.at(0));
    show(t.at(3));
    if (!enable<Image>(&t.gameObject(), false)) return;
    t.startSequence(t.waitforIce());
}

// killGerm() returns false while one of the four germ colliders is still on, so earlier contacts
// only spray and the one that completes the set starts Tools_In().
void germ(A& t, GameObject& g) {
    if (!treatment::killGerm(t, g)) return;
    t.startSequence(t.Tools_In());
}

}  // namespace

const RuleTable<A>& A::treatmentRules() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. "ban_6" is left out of the strip list because it has its own rule, lastStrip; with
    // sameName() a strip such as "ban_3" fits only the place called "ban_3".
    static const Table t{
        .contact = {
            {name("Temprature_cheker"), name("Temprature_cheking"), thermometer, 3},
            {name("cottonbud"), names({"scratch", "scratch (1)", "scratch (2)", "scratch (3)"}),
             [](A& t, GameObject& o) { t.scratchRub(o); }, 0, uses({1, 2, 3})},
            {name("antiseptic"), tag("cut"), antiseptic, 0, uses({1, 2, 3})},
            {name("tweezer"), name("tweezerclose"), pickSplinter},
            {name("tweezerclose"), name("TrashObject"), binSplinter, 5, &A::needsJack},
            {name("X-Ray_Machine"), name("foreArm"), [](A& t, GameObject&) { xray(t, true); }, 5, &A::needsJack},
            {name("X-Ray_Machine (1)"), name("Arm"), [](A& t, GameObject&) { xray(t, false); }, 5, &A::needsJack},
            {name("repairbone"), name("fracture 1"), [](A& t, GameObject& o) { repairBone(t, o, true); }, 0,
             uses({1, 2, 3, 4})},
            {name("repairbone1"), name("fracture 2"), [](A& t, GameObject& o) { repairBone(t, o, false); }, 0,
             uses({1, 2, 3, 4})},
            {names({"ban_1", "ban_2", "ban_3", "ban_4", "ban_5", "ban_7", "ban_8", "ban_9", "ban_10", "ban_11"}),
             sameName(), strip, 1},
            {name("ban_6"), name("ban_6"), lastStrip, 2},
            {name("ice_bag"), name("swelling"), iceBag, 4},
            {name("germKiller"), name("germ"), germ, 1, &A::needsJack},
        },
        .drag = {
            {name("tweezerclose"), {},
             [](A& t) {
                 // The closed tweezers count as carrying something only while their image is on,
                 // which pickSplinter() brings about. Before that, dragging leaves the bin lid
                 // alone.
                 auto* im = t.gameObject().get<Image>();
                 if (!im || !im->isActiveAndEnabled()) return;
                 // Asked on every movement: the lid keeps opening instead of starting over each frame.
                 auto* lid = comp<Animator>(t.at(3));
                 if (!lid) return;
                 if (lid->currentState() != "trash_In") lid->play("trash_In");
                 enable<Animator>(Obj(t.gameObject().parent()), false);
             },
             {}, 4},
        },
    };
    return t;
}

// --- shared treatment pieces -------------------------------------------------------

void A::revealStep() {
    // Shared hand-over: slot 1 is shown, then slot 2 and its child 1 start to pulse. Every tool
    // that ends here needs that slot layout. The sound plays first, even if slot 1 turns out to be
    // missing.
    SoundManager2::instance().PlayUnlockSound();
    if (!present(at(1))) return;
    show(at(1));
    Obj next = at(2);
    if (!enable<ScaleTweenHelper>(next)) return;
    enable<ScaleTweenHelper>(next->child(1));
}

// A missing child counts as cleared, but a missing `jack` counts as not cleared, so an incomplete
// setup cannot unlock the next tool.
bool A::allClear() const {
    if (!present(jack)) return false;
    for (int c = 0; c < 4; ++c) {
        Obj o = jack->child(c);
        if (o && o->activeInHierarchy()) return false;
    }
    return true;
}

// Seven contacts clean one scratch; contacts 2, 4 and 6 only count. The first contact switches off
// the other three colliders, so the single scarCount belongs to one scratch until it is reset. `k`
// is a sibling index, so the scratches have to be children 0 to 3 of `jack`.
void A::scratchRub(GameObject& scratch) {
    if (!present(jack)) return;
    const int k = scratch.siblingIndex();
    auto others = [&](bool on) {
        for (int c = 0; c < 4; ++c)
            if (c != k) enable<BoxCollider>(jack->child(c), on);
    };
    ++scarCount;
    if (scarCount == 1) {
        if (tint(scratch, kRubbed1)) others(false);
    } else if (scarCount == 3) {
        tint(scratch, kRubbed3);
    } else if (scarCount == 5) {
        tint(scratch, kRubbed5);
    } else if (scarCount == 7) {
        burstAt(3, scratch);
        tint(scratch, 0);
        hide(&scratch);
        // The neighbours were locked out at contact 1 and have to come back here, or the remaining
        // scratches could not be rubbed.
        others(true);
        // Scheduled after each finished scratch. The allClear() test inside lets only a call made
        // with all four hidden go through.
        invoke([this] { _AntisepticActivate(); }, 1.0f, "_AntisepticActivate");
        scarCount = 0;
    }
}

// The fracture takes over the tool's own sprite, then its pulsing stops: the helper is disabled
// and the tween already running is paused as well. Both images are looked up before anything
// changes.
void A::boneStep(GameObject& fracture) {
    auto* own = comp<Image>(&gameObject());
    auto* im = comp<Image>(&fracture);
    if (!own || !im) return;
    im->sprite = own->sprite;
    if (!enable<ScaleTweenHelper>(&fracture, false)) return;
    tweens().pause(fracture);
    burstAt(4, fracture);
}

// --- scheduled steps ------------------------------------------------------------------

void A::_AntisepticActivate() {
    if (!allClear()) return;
    revealStep();
    enable<MoveTweenHelper>(Obj(gameObject().parent()));
}

// There is no allClear() test here: treated cuts stay visible with a faint tint, so that test
// would fail. antiseptic() has already checked them.
void A::_TweezerActivate() {
    revealStep();
    enable<MoveTweenHelper>(Obj(gameObject().parent()));
}

// Also used by binFood(), so for both tools slot 3 has to be the bin with the waste as child 0. A
// successful playState() proves slot 3 exists before it is dereferenced.
void A::_TrashOut() {
    if (!playState(at(3), "trash_Out")) return;
    Obj glass = at(3)->child(0);
    if (present(glass)) hide(glass);
}

void A::_XRayActivate() {
    if (!allClear()) return;
    revealStep();
    enable<MoveTweenHelper>(at(0));
}

// Runs 1.5 s after the piece was set. Slot 2 becomes opaque white, slot 1 appears, `jack` goes and
// slot 3 appears.
void A::Repaired_bone() {
    auto* im = comp<Image>(at(2));
    if (!im) return;
    im->color = {1, 1, 1, 1};
    if (!present(at(1)) || !present(jack) || !present(at(3))) return;
    show(at(1));
    hide(jack);
    show(at(3));
}

// Same idea as Repaired_bone() with another layout: the image to make opaque is in slot 1, slot 2
// appears, and slot 3 with its child 1 starts to pulse.
void A::Repaired_bone1() {
    auto* im = comp<Image>(at(1));
    if (!im) return;
    im->color = {1, 1, 1, 1};
    if (!present(jack) || !present(at(2))) return;
    hide(jack);
    show(at(2));
    SoundManager2::instance().PlayUnlockSound();
    if (enable<ScaleTweenHelper>(at(3))) enable<ScaleTweenHelper>(at(3)->child(1));
}

// --- timed sequences --------------------------------------------------------------------

Seq A::WaitforTemprature_Checking() {
    // The reading is halted at 7.5 s, resumes and pulses from 8.0 s, and at 8.7 s is hidden while
    // revealStep() offers the next tool.
    co_await lrc::wait(7.5f);
    Obj reading = at(0);
    if (!enable<MoveTweenHelper>(reading, false)) co_return;
    tweens().pause(*reading);
    co_await lrc::wait(0.5f);
    tweens().resume(*reading);
    if (!enable<ScaleTweenHelper>(reading)) co_return;
    co_await lrc::wait(0.7f);
    hide(reading);
    revealStep();
}

namespace {

// The two X-ray scans differ only in their end: "X-Ray_Machine" leaves, "X-Ray_Machine (1)" stays.
Seq scan(A& t, bool machineLeaves) {
    // Slots 0 and 1 appear at 1.5 s. At 3.0 s slot 0 stops pulsing, `jack` changes from its
    // Animator to a move and slot 2 is dimmed. Slot 1 goes and slot 3 moves at 3.5 s; slot 4
    // appears at 4.0 s. A missing piece ends the scan at that point.
    co_await lrc::wait(1.5f);
    if (!present(t.at(0)) || !present(t.at(1))) co_return;
    show(t.at(0));
    show(t.at(1));
    co_await lrc::wait(1.5f);
    if (!enable<ScaleTweenHelper>(t.at(0), false)) co_return;
    tweens().pause(*t.at(0));
    if (!enable<Animator>(t.jack, false) || !enable<MoveTweenHelper>(t.jack)) co_return;
    if (!present(t.at(2)) || !tint(*t.at(2), kScanDim)) co_return;
    co_await lrc::wait(0.5f);
    hide(t.at(1));
    if (!enable<MoveTweenHelper>(t.at(3))) co_return;
    co_await lrc::wait(0.5f);
    if (machineLeaves) hide(&t.gameObject());
    if (present(t.at(4))) show(t.at(4));
}

}  // namespace

// scan() holds the tool by reference across its waits, so the component has to outlive the
// sequence.
Seq A::waitforScanning() { return scan(*this, true); }
Seq A::waitforScanning1() { return scan(*this, false); }

Seq A::Tools_In() {
    co_await lrc::wait(2.0f);
    if (!present(at(0))) co_return;
    show(at(0));
    enable<MoveTweenHelper>(&gameObject());
}

// At 6.0 s the bag's image returns, with its collider off, and slot 3 goes. At 7.0 s slot 1
// appears, the bag's parent moves, and slot 2 with its child 1 starts to pulse.
Seq A::waitforIce() {
    GameObject& self = gameObject();
    co_await lrc::wait(6.0f);
    if (!enable<Image>(&self) || !enable<BoxCollider>(&self, false) || !present(at(3))) co_return;
    hide(at(3));
    co_await lrc::wait(1.0f);
    if (!present(at(1))) co_return;
    show(at(1));
    if (!enable<MoveTweenHelper>(Obj(self.parent()))) co_return;
    if (enable<ScaleTweenHelper>(at(2))) enable<ScaleTweenHelper>(at(2)->child(1));
    SoundManager2::instance().PlayUnlockSound();
}

}  // namespace lrc
