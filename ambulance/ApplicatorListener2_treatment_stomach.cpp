// Drag tool, stomach and backbone panels: the sucker, the germ-killer gun, the
// tweezers that carry waste food to the bin and the cotton bud on the stomach
// scars (the fourth clean scar ends the case); the scissors, the back scanner,
// the four bone pieces and the bandages ("bandage (2)" ends the case).
#include "ambulance/ApplicatorListener2.hpp"
#include "ambulance/ApplicatorListener2_parts.hpp"
#include "common/animator.hpp"
#include "common/physics.hpp"
#include "common/ui.hpp"
#include "shell/GameManager.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/MySelection2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using namespace toolparts;
using A = ApplicatorListener2;

namespace {

constexpr float kRubbed1 = 250.0f / 255, kRubbed3 = 150.0f / 255;

/// The case is treated: the station may finish it, and `flag` (1..4) alone chooses the next case.
void caseDone(int flag) {
    MySelection2::ActionComplete = "done";
    GameManager& g = *GameManager::instance;
    g.L1 = flag == 1;
    g.L2 = flag == 2;
    g.L3 = flag == 3;
    g.L4 = flag == 4;
}

/// The stomach tray's next button in `items[slot]` becomes pressable and pulses with its child 1.
void nextButton(A& t, std::size_t slot) {
    Obj b = t.at(slot);
    if (!setOn<ScaleTweenHelper>(b) || !setOn<Button>(b->child(0))) return;
    setOn<ScaleTweenHelper>(b->child(1));
}

/// Whether any of children 0..3 of `group` is still shown.
bool anyLeft(const Obj& group) {
    if (!present(group)) return true;
    for (int c = 0; c < 4; ++c) {
        Obj o = group->child(c);
        if (o && o->activeInHierarchy()) return true;
    }
    return false;
}

void suck(A& t, GameObject& water) {
    SoundManager2& sound = SoundManager2::instance();
    t.childEffect(0, true);
    if (present(t.at(1))) {
        hide(t.at(1));
        auto* im = need<Image>(&water);
        if (setOn<Animator>(&water) && im && im->fillAmount == 0) {
            if (setOn<BoxCollider>(&water, false) && present(t.at(0)) && present(t.at(4))) {
                hide(t.at(0));
                show(t.at(4));
                t.burst(5, water);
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

void germGun(A& t, GameObject& g) {
    SoundManager2::instance().PlayGermKillingSound();
    t.childEffect(0, true);
    if (!setOn<Animator>(&g) || !setOn<BoxCollider>(&g, false) || !present(t.jack)) return;
    for (int c = 0; c < 4; ++c) {
        auto* box = need<BoxCollider>(t.jack->child(c));
        if (!box || box->enabled()) return;
    }
    t.burst(2, g);
    hide(&t.gameObject());
    if (!present(t.at(0))) return;
    show(t.at(0));
    nextButton(t, 1);
}

void pickFood(A& t, GameObject& food) {
    GameObject& self = t.gameObject();
    hide(&food);
    if (!present(t.at(0))) return;
    hide(t.at(0));
    Obj closed = self.child(0);
    if (!present(closed)) return;
    show(closed);
    if (!setOn<A>(closed) || !setOn<Image>(&self, false) || !setOn<BoxCollider>(&self, false)) return;
    if (auto* bin = need<Animator>(t.at(1))) bin->play("trash_In");
}

void binFood(A& t, GameObject& bin) {
    GameObject& self = t.gameObject();
    hide(&self);
    t.setEnabled(false);
    self.setAnchoredPosition(t.anchorPos);
    Obj food = bin.child(0);
    if (!present(food)) return;
    show(food);
    if (auto* a = need<Animator>(&bin)) a->play("brokenglass");
    else return;
    Obj open(self.parent());
    if (!setOn<Image>(open) || !setOn<BoxCollider>(open)) return;
    t.invoke([&t] { t._TrashOut(); }, 1.5f, "_TrashOut");
    t.invoke([&t] { t._StomachScarRemoverActivate(); }, 1.0f, "_StomachScarRemoverActivate");
}

// A stomach scar takes five contacts (a scratch of the wound panels takes seven).
void rubScar(A& t, GameObject& scar) {
    if (!present(t.jack)) return;
    const int k = scar.siblingIndex();
    auto others = [&](bool on) {
        for (int c = 0; c < 4; ++c)
            if (c != k) setOn<BoxCollider>(t.jack->child(c), on);
    };
    ++t.scarCount;
    if (t.scarCount == 1) {
        if (A::tint(scar, kRubbed1)) others(false);
    } else if (t.scarCount == 3) {
        A::tint(scar, kRubbed3);
    } else if (t.scarCount == 5) {
        A::tint(scar, 0);
        t.burst(3, scar);
        hide(&scar);
        others(true);
        t.invoke([&t] { t._StomachWashed(); }, 1.0f, "_StomachWashed");
        t.scarCount = 0;
    }
}

void cutShirt(A& t, GameObject& line) {
    GameObject& self = t.gameObject();
    for (int c = 0; c < 2; ++c)
        if (!setOn<Image>(self.child(c), false)) return;
    if (!setOn<Animator>(&line) || !present(t.jack)) return;
    hide(t.jack);
    t.invoke([&t] { t._ShirtCuttingDone(); }, 3.5f, "_ShirtCuttingDone");
}

void scanBack(A& t, GameObject&) {
    GameObject& self = t.gameObject();
    if (!present(t.jack) || !present(t.at(0))) return;
    hide(t.jack);
    show(t.at(0));
    if (!setOn<Image>(&self, false) || !setOn<BoxCollider>(&self, false)) return;
    t.startSequence(t.ScanningBackbone());
}

void setPiece(A& t, GameObject& place) {
    GameObject& self = t.gameObject();
    if (!setOn<Image>(&self, false) || !setOn<BoxCollider>(&self, false)) return;
    if (!setOn<Image>(&place) || !setOn<Animator>(&place) || !setOn<BoxCollider>(&place, false)) return;
    if (!present(t.jack)) return;
    hide(t.jack);
    Obj slots = t.at(3);
    if (!present(slots)) return;
    for (int c = 0; c < 4; ++c) {
        Obj s = slots->child(c);
        auto* im = s ? s->get<Image>() : nullptr;
        if (!im || !im->isActiveAndEnabled()) return;
    }
    for (std::size_t i : {0u, 1u, 2u})
        if (!present(t.at(i))) return;
    show(t.at(0));
    show(t.at(1));
    hide(t.at(2));
}

/// Every bandage: it goes onto its place, whose animation plays.
bool wrap(A& t, GameObject& place) {
    if (!present(t.hint_Img)) return false;
    hide(t.hint_Img);
    hide(&t.gameObject());
    return setOn<Animator>(&place);
}

void bandage(A& t, GameObject& place) {
    if (wrap(t, place) && setOn<MoveTweenHelper>(t.jack)) t.burst(0, place);
}

void lastBandage(A& t, GameObject& place) {
    if (!wrap(t, place) || !present(t.jack)) return;
    show(t.jack);
    t.burst(0, place);
    caseDone(1);
}

}  // namespace

const std::vector<A::Rule>& A::stomachRules() {
    static const std::vector<Rule> rules = {
        {{"sucker"}, Touch::Name, {"waterImage"}, suck, 6, false},
        {{"germKillerGun"}, Touch::Name, {"stomach_germ"}, germGun, 3, true},
        {{"stomach_tweezer"}, Touch::Name, {"wastefood"}, pickFood, 2, false},
        {{"closeTweezer"}, Touch::Name, {"TrashObject"}, binFood, 4, true},
        {{"cottonbud"}, Touch::Name, {"StomachScar", "StomachScar (1)", "StomachScar (2)", "StomachScar (3)"},
         rubScar, 4, true},
        {{"ScissorObject"}, Touch::Name, {"Cutting"}, cutShirt, 3, true},
        {{"backboneScanner"}, Touch::Name, {"shirt (1)"}, scanBack, 4, true},
        {{"repair1", "repair2", "repair3", "repair4"}, Touch::SameName, {}, setPiece, 4, true},
        {{"bandage", "bandage (1)"}, Touch::SameName, {}, bandage, 1, true},
        {{"bandage (2)"}, Touch::SameName, {}, lastBandage, 1, true},
    };
    return rules;
}

const std::vector<A::MoveRule>& A::stomachMoveRules() {
    static const std::vector<MoveRule> rules = {
        {"closeTweezer",
         [](A& t) {
             auto* bin = need<Animator>(t.at(2));
             if (bin && bin->currentState() != "trash_In") bin->play("trash_In");
         }},
    };
    return rules;
}

void A::_StomachScarRemoverActivate() {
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
    MySelection2::ActionComplete = "done";
    if (!present(at(1)) || !present(at(2))) return;
    show(at(1));
    show(at(2));
    setOn<MoveTweenHelper>(Obj(gameObject().parent()));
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

Seq A::ScanningBackbone() {
    co_await lrc::wait(1.5f);
    if (!present(at(1))) co_return;
    show(at(1));
    co_await lrc::wait(2.5f);
    if (!present(at(2)) || !present(at(3))) co_return;
    hide(at(2));
    show(at(3));
    setOn<MoveTweenHelper>(at(0));
}

}  // namespace lrc
