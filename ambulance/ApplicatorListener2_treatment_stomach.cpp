// Drag tool, stomach and backbone panels: the sucker, the germ-killer gun, the
// tweezers that carry waste food to the bin and the cotton bud on the stomach
// scars (the fourth clean scar ends the case); the scissors, the back scanner,
// the four bone pieces and the bandages ("bandage (2)" ends the case).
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

// Alphas for contacts 1 and 3 in rubScar(); its fifth contact goes straight to 0.
constexpr float kRubbed1 = 250.0f / 255, kRubbed3 = 150.0f / 255;

/// The case is treated: the station may finish it, and `flag` (1..4) alone chooses the next case.
void caseDone(int flag) {
    // All four flags are written, so one left over from the previous case cannot survive. Of the
    // callers here, lastBandage() passes 1 and _StomachWashed() passes 3; handOver() later turns
    // these into "slip" and "CarHit".
    MySelection2::ActionComplete = "done";
    GameManager& g = *GameManager::instance;
    g.L1 = flag == 1;
    g.L2 = flag == 2;
    g.L3 = flag == 3;
    g.L4 = flag == 4;
}

/// The stomach tray's next button in `items[slot]` becomes pressable and pulses with its child 1.
void nextButton(A& t, std::size_t slot) {
    // The slot needs its own ScaleTweenHelper, a Button on child 0 and a ScaleTweenHelper on child
    // 1. Testing the slot first keeps an empty one from being dereferenced.
    Obj b = t.at(slot);
    if (!enable<ScaleTweenHelper>(b) || !enable<Button>(b->child(0))) return;
    enable<ScaleTweenHelper>(b->child(1));
}

/// Whether any of children 0..3 of `group` is still shown.
bool anyLeft(const Obj& group) {
    // A missing group counts as "something left", so the step waiting on it does not finish; a
    // missing child counts as gone.
    if (!present(group)) return true;
    for (int c = 0; c < 4; ++c) {
        Obj o = group->child(c);
        if (o && o->activeInHierarchy()) return true;
    }
    return false;
}

// Each contact keeps the effect going and slot 1 hidden. This code only reads fillAmount: at 0.4 a
// contact just starts the Animator and the sound, and at exactly 0 the water's collider goes off
// and slot 4 replaces slot 0.
void suck(A& t, GameObject& water) {
    SoundManager2& sound = SoundManager2::instance();
    playEffect(t.gameObject().child(0));
    if (present(t.at(1))) {
        hide(t.at(1));
        auto* im = comp<Image>(&water);
        // The order of the conditions matters: the Animator is enabled on every contact that gets
        // here, before the fill level is tested.
        if (enable<Animator>(&water) && im && im->fillAmount == 0) {
            if (enable<BoxCollider>(&water, false) && present(t.at(0)) && present(t.at(4))) {
                hide(t.at(0));
                show(t.at(4));
                t.burstAt(5, water);
                nextButton(t, 3);
                hide(&t.gameObject());
                // Put away during the drag, the sucker gets no drag end to silence its loop.
                sound.PlayWaterSuckSound();
                sound.StopWaterSuckSound();
                return;
            }
        }
    }
    sound.PlayWaterSuckSound();
}

// Uses the same germ check as germ() on the wound panels, but finishes at once: the gun is hidden
// in the contact that switches off the last collider, and no sequence follows.
void germGun(A& t, GameObject& g) {
    if (!treatment::killGerm(t, g)) return;
    t.burstAt(2, g);
    hide(&t.gameObject());
    if (!present(t.at(0))) return;
    show(t.at(0));
    nextButton(t, 1);
}

// First half of a cycle that binFood() closes. The open tweezers lose image and collider but stay
// active, because the closed pair is their child 0 and would vanish with them.
void pickFood(A& t, GameObject& food) {
    GameObject& self = t.gameObject();
    hide(&food);
    if (!present(t.at(0))) return;
    hide(t.at(0));
    Obj closed = self.child(0);
    if (!present(closed)) return;
    show(closed);
    // The closed pair's component has to be enabled here because binFood() disables it after each
    // trip.
    if (!enable<A>(closed) || !enable<Image>(&self, false) || !enable<BoxCollider>(&self, false)) return;
    if (auto* bin = comp<Animator>(t.at(1))) bin->play("trash_In");
}

// Second half of the cycle: the closed pair is hidden, disabled and put back at anchorPos, and its
// parent, the open tweezers, regains image and collider, ready for the next piece of food.
void binFood(A& t, GameObject& bin) {
    GameObject& self = t.gameObject();
    hide(&self);
    t.setEnabled(false);
    self.setAnchoredPosition(t.anchorPos);
    Obj food = bin.child(0);
    if (!present(food)) return;
    show(food);
    if (auto* a = comp<Animator>(&bin)) a->play("brokenglass");
    else return;
    Obj open(self.parent());
    if (!enable<Image>(open) || !enable<BoxCollider>(open)) return;
    t.invoke([&t] { t._TrashOut(); }, 1.5f, "_TrashOut");
    // Due half a second before the bin closes. It is scheduled for each piece binned and does
    // nothing while anyLeft() is true.
    t.invoke([&t] { t._StomachScarRemoverActivate(); }, 1.0f, "_StomachScarRemoverActivate");
}

// A stomach scar takes five contacts (a scratch of the wound panels takes seven).
void rubScar(A& t, GameObject& scar) {
    if (!present(t.jack)) return;
    const int k = scar.siblingIndex();
    auto others = [&](bool on) {
        for (int c = 0; c < 4; ++c)
            if (c != k) enable<BoxCollider>(t.jack->child(c), on);
    };
    // One counter serves all the scars, so contact 1 locks the other three until contact 5 resets
    // it. Contacts 2 and 4 only count.
    ++t.scarCount;
    if (t.scarCount == 1) {
        if (tint(scar, kRubbed1)) others(false);
    } else if (t.scarCount == 3) {
        tint(scar, kRubbed3);
    } else if (t.scarCount == 5) {
        tint(scar, 0);
        t.burstAt(3, scar);
        hide(&scar);
        others(true);
        t.invoke([&t] { t._StomachWashed(); }, 1.0f, "_StomachWashed");
        t.scarCount = 0;
    }
}

// The images of children 0 and 1 go off while the tool stays active; _ShirtCuttingDone() follows
// 3.5 s later, once the cutting line's Animator has been started.
void cutShirt(A& t, GameObject& line) {
    GameObject& self = t.gameObject();
    for (int c = 0; c < 2; ++c)
        if (!enable<Image>(self.child(c), false)) return;
    if (!enable<Animator>(&line) || !present(t.jack)) return;
    hide(t.jack);
    t.invoke([&t] { t._ShirtCuttingDone(); }, 3.5f, "_ShirtCuttingDone");
}

void scanBack(A& t, GameObject&) {
    GameObject& self = t.gameObject();
    if (!present(t.jack) || !present(t.at(0))) return;
    hide(t.jack);
    show(t.at(0));
    if (!enable<Image>(&self, false) || !enable<BoxCollider>(&self, false)) return;
    t.startSequence(t.ScanningBackbone());
}

void setPiece(A& t, GameObject& place) {
    GameObject& self = t.gameObject();
    if (!enable<Image>(&self, false) || !enable<BoxCollider>(&self, false)) return;
    // The place's image comes on before the loop below reads the slots, so a place among those
    // children already counts as filled.
    if (!enable<Image>(&place) || !enable<Animator>(&place) || !enable<BoxCollider>(&place, false)) return;
    if (!present(t.jack)) return;
    hide(t.jack);
    Obj slots = t.at(3);
    if (!present(slots)) return;
    // Slot 3 needs four children with visible images. With three pieces set, the loop returns at
    // the empty one; the piece that fills the last place goes on.
    for (int c = 0; c < 4; ++c) {
        Obj s = slots->child(c);
        auto* im = s ? s->get<Image>() : nullptr;
        if (!im || !im->isActiveAndEnabled()) return;
    }
    // All three slots are checked before one is changed, so the final swap happens completely or
    // not at all.
    for (std::size_t i : {0u, 1u, 2u})
        if (!present(t.at(i))) return;
    show(t.at(0));
    show(t.at(1));
    hide(t.at(2));
}

/// Every bandage: it goes onto its place, whose animation plays.
bool wrap(A& t, GameObject& place) {
    // Unlike layStrip(), the hint is checked first, so a missing hint leaves the bandage in view.
    if (!present(t.hint_Img)) return false;
    hide(t.hint_Img);
    hide(&t.gameObject());
    return enable<Animator>(&place);
}

void bandage(A& t, GameObject& place) {
    if (wrap(t, place) && enable<MoveTweenHelper>(t.jack)) t.burstAt(0, place);
}

// Here `jack` is shown, where bandage() makes it move, and the case flags are set.
void lastBandage(A& t, GameObject& place) {
    if (!wrap(t, place) || !present(t.jack)) return;
    show(t.jack);
    t.burstAt(0, place);
    caseDone(1);
}

}  // namespace

const RuleTable<A>& A::stomachRules() {
    // "cottonbud" and "TrashObject" also appear in the treatment rules; the pairing of tool and
    // target tells the rules apart. "bandage (2)" is kept out of the bandage list so that it alone
    // ends the case.
    static const Table t{
        .contact = {
            {name("sucker"), name("waterImage"), suck, 6},
            {name("germKillerGun"), name("stomach_germ"), germGun, 3, &A::needsJack},
            {name("stomach_tweezer"), name("wastefood"), pickFood, 2},
            {name("closeTweezer"), name("TrashObject"), binFood, 4, &A::needsJack},
            {name("cottonbud"), names({"StomachScar", "StomachScar (1)", "StomachScar (2)", "StomachScar (3)"}),
             rubScar, 0, uses({1, 2, 3})},
            {name("ScissorObject"), name("Cutting"), cutShirt, 0, uses({1, 2})},
            {name("backboneScanner"), name("shirt (1)"), scanBack, 4, &A::needsJack},
            {names({"repair1", "repair2", "repair3", "repair4"}), sameName(), setPiece, 4, &A::needsJack},
            {names({"bandage", "bandage (1)"}), sameName(), bandage, 1, &A::needsJack},
            {name("bandage (2)"), sameName(), lastBandage, 1, &A::needsJack},
        },
        .drag = {
            {name("closeTweezer"), {},
             [](A& t) {
                 // The bin is slot 2 for this tool. Testing the state first keeps repeated drag
                 // movements from restarting the opening animation.
                 auto* bin = comp<Animator>(t.at(2));
                 if (bin && bin->currentState() != "trash_In") bin->play("trash_In");
             },
             {}, 3},
        },
    };
    return t;
}

void A::_StomachScarRemoverActivate() {
    // Only after the last piece of food is gone does the tray change: the open tweezers are
    // hidden, slot 0 is shown and the button in slot 1 wakes up.
    if (anyLeft(jack)) return;
    Obj open(gameObject().parent());
    if (!present(open) || !present(at(0))) return;
    hide(open);
    show(at(0));
    nextButton(*this, 1);
    SoundManager2::instance().PlayUnlockSound();
}

void A::_StomachWashed() {
    if (anyLeft(jack)) return;
    // Set before the slots are checked, so the case counts as done even if slot 1 or 2 is missing;
    // the flags are written only at the end.
    MySelection2::ActionComplete = "done";
    if (!present(at(1)) || !present(at(2))) return;
    show(at(1));
    show(at(2));
    enable<MoveTweenHelper>(Obj(gameObject().parent()));
    SoundManager2::instance().PlayUnlockSound();
    caseDone(3);
}

void A::_ShirtCuttingDone() {
    Obj holder(gameObject().parent());
    if (!present(holder) || !present(at(1)) || !present(at(2))) return;
    hide(holder);
    show(at(1));
    show(at(2));
}

// Slot 1 appears at 1.5 s; at 4.0 s slot 3 replaces slot 2 and slot 0 moves.
Seq A::ScanningBackbone() {
    co_await lrc::wait(1.5f);
    if (!present(at(1))) co_return;
    show(at(1));
    co_await lrc::wait(2.5f);
    if (!present(at(2)) || !present(at(3))) co_return;
    hide(at(2));
    show(at(3));
    enable<MoveTweenHelper>(at(0));
}

}  // namespace lrc
