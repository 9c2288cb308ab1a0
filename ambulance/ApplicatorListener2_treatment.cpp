// Drag tool, treatment station: the thermometer of the vital signs and the
// wound-care tools of the four wound panels (cotton bud, antiseptic, tweezers
// and bin, X-ray, bone pieces, bandage strips, ice bag, germ killer). Each tool,
// once done, shows its result and makes the next tray button pulse; the strip
// "ban_6" ends the case.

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

constexpr float kRubbed1 = 250.0f / 255, kRubbed3 = 150.0f / 255, kRubbed5 = 50.0f / 255;
constexpr float kAntiseptic = 107.0f / 255;  // the tint of a treated cut
constexpr float kScanDim = 170.0f / 255;

/// Plays `state` on the animator of `o`; false when it has none.
bool playState(const Obj& o, const char* state) {
    auto* a = need<Animator>(o);
    if (a) a->play(state);
    return a != nullptr;
}

void thermometer(A& t, GameObject& mouth) {
    GameObject& self = t.gameObject();
    SoundManager2::instance().PlayBpBeepSound();
    if (!setOn<Image>(&self, false) || !setOn<BoxCollider>(&self, false) || !setOn<Image>(&mouth)) return;
    for (int c = 0; c < 2; ++c) {
        Obj part = mouth.child(c);
        if (!present(part)) return;
        show(part);
    }
    t.startSequence(t.WaitforTemprature_Checking());
}

void antiseptic(A& t, GameObject& cut) {
    SoundManager2::instance().PlayCollisionSound();
    t.childEffect(0, true);
    if (!A::tint(cut, kAntiseptic) || !setOn<BoxCollider>(&cut, false)) return;
    t.burst(3, cut);
    if (!present(t.jack)) return;
    for (int c = 0; c < 3; ++c) {
        auto* im = need<Image>(t.jack->child(c));
        if (!im || !A::sameColor(im->color, {1, 1, 1, kAntiseptic})) return;
    }
    t.invoke([&t] { t._TweezerActivate(); }, 1.5f, "_TweezerActivate");
}

void pickSplinter(A& t, GameObject& closed) {
    GameObject& self = t.gameObject();
    SoundManager2::instance().PlaytweezerSound();
    if (!setOn<Image>(&closed) || !playState(Obj(closed.parent()), "pullingGlass")) return;
    if (setOn<Image>(&self, false)) setOn<BoxCollider>(&self, false);
}

void binSplinter(A& t, GameObject& bin) {
    GameObject* splinter = t.gameObject().parent();
    if (!present(Obj(splinter))) return;
    hide(splinter);
    Obj glass = bin.child(0);
    if (!present(glass)) return;
    show(glass);
    if (!playState(&bin, "brokenglass")) return;
    if (!setOn<Image>(t.at(4)) || !setOn<BoxCollider>(t.at(4))) return;
    t.invoke([&t] { t._TrashOut(); }, 1.0f, "_TrashOut");
    t.invoke([&t] { t._XRayActivate(); }, 1.0f, "_XRayActivate");
}

void xray(A& t, bool forearm) {
    SoundManager2::instance().PlayXRaySound();
    if (!setOn<Image>(&t.gameObject(), false) || !present(t.jack)) return;
    show(t.jack);
    t.startSequence(forearm ? t.waitforScanning() : t.waitforScanning1());
}

void repairBone(A& t, GameObject& fracture, bool first) {
    SoundManager2::instance().PlaybonesRepairSound();
    if (!setOn<Image>(&t.gameObject(), false)) return;
    t.boneStep(fracture);
    if (first) t.invoke([&t] { t.Repaired_bone(); }, 1.5f, "Repaired_bone");
    else t.invoke([&t] { t.Repaired_bone1(); }, 1.5f, "Repaired_bone1");
}

/// Every strip: it goes onto its place, whose animation plays.
bool layStrip(A& t, GameObject& place) {
    hide(&t.gameObject());
    if (!present(t.hint_Img)) return false;
    hide(t.hint_Img);
    return setOn<Animator>(&place);
}

void strip(A& t, GameObject& place) {
    if (layStrip(t, place)) setOn<MoveTweenHelper>(t.at(0));
}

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

void iceBag(A& t, GameObject& swelling) {
    if (!setOn<Animator>(&swelling) || !present(t.at(0)) || !present(t.at(3))) return;
    hide(t.at(0));
    show(t.at(3));
    if (!setOn<Image>(&t.gameObject(), false)) return;
    t.startSequence(t.waitforIce());
}

void germ(A& t, GameObject& g) {
    SoundManager2::instance().PlayGermKillingSound();
    t.childEffect(0, true);
    if (!setOn<Animator>(&g) || !setOn<BoxCollider>(&g, false) || !present(t.jack)) return;
    for (int c = 0; c < 4; ++c) {
        auto* box = need<BoxCollider>(t.jack->child(c));
        if (!box || box->enabled()) return;
    }
    t.startSequence(t.Tools_In());
}

}  // namespace

const std::vector<A::Rule>& A::treatmentRules() {
    static const std::vector<Rule> rules = {
        {{"Temprature_cheker"}, Touch::Name, {"Temprature_cheking"}, thermometer, 3, false},
        {{"cottonbud"}, Touch::Name, {"scratch", "scratch (1)", "scratch (2)", "scratch (3)"},
         [](A& t, GameObject& o) { t.scratchRub(o); }, 4, true},
        {{"antiseptic"}, Touch::Tag, {"cut"}, antiseptic, 4, true},
        {{"tweezer"}, Touch::Name, {"tweezerclose"}, pickSplinter, 0, false},
        {{"tweezerclose"}, Touch::Name, {"TrashObject"}, binSplinter, 5, true},
        {{"X-Ray_Machine"}, Touch::Name, {"foreArm"}, [](A& t, GameObject&) { xray(t, true); }, 5, true},
        {{"X-Ray_Machine (1)"}, Touch::Name, {"Arm"}, [](A& t, GameObject&) { xray(t, false); }, 5, true},
        {{"repairbone"}, Touch::Name, {"fracture 1"}, [](A& t, GameObject& o) { repairBone(t, o, true); }, 5, true},
        {{"repairbone1"}, Touch::Name, {"fracture 2"}, [](A& t, GameObject& o) { repairBone(t, o, false); }, 5,
         true},
        {{"ban_1", "ban_2", "ban_3", "ban_4", "ban_5", "ban_7", "ban_8", "ban_9", "ban_10", "ban_11"},
         Touch::SameName, {}, strip, 1, false},
        {{"ban_6"}, Touch::Name, {"ban_6"}, lastStrip, 2, false},
        {{"ice_bag"}, Touch::Name, {"swelling"}, iceBag, 4, false},
        {{"germKiller"}, Touch::Name, {"germ"}, germ, 1, true},
    };
    return rules;
}

const std::vector<A::MoveRule>& A::treatmentMoveRules() {
    static const std::vector<MoveRule> rules = {
        {"tweezerclose",
         [](A& t) {
             auto* im = t.gameObject().get<Image>();
             if (!im || !im->isActiveAndEnabled()) return;
             // Asked on every movement: the lid keeps opening instead of starting over each frame.
             auto* lid = need<Animator>(t.at(3));
             if (!lid) return;
             if (lid->currentState() != "trash_In") lid->play("trash_In");
             setOn<Animator>(Obj(t.gameObject().parent()), false);
         }},
    };
    return rules;
}

// --- shared treatment pieces -------------------------------------------------------

void A::revealStep() {
    SoundManager2::instance().PlayUnlockSound();
    if (!present(at(1))) return;
    show(at(1));
    Obj next = at(2);
    if (!setOn<ScaleTweenHelper>(next)) return;
    setOn<ScaleTweenHelper>(next->child(1));
}

bool A::allClear() const {
    if (!present(jack)) return false;
    for (int c = 0; c < 4; ++c) {
        Obj o = jack->child(c);
        if (o && o->activeInHierarchy()) return false;
    }
    return true;
}

void A::scratchRub(GameObject& scratch) {
    if (!present(jack)) return;
    const int k = scratch.siblingIndex();
    auto others = [&](bool on) {
        for (int c = 0; c < 4; ++c)
            if (c != k) setOn<BoxCollider>(jack->child(c), on);
    };
    ++scarCount;
    if (scarCount == 1) {
        if (tint(scratch, kRubbed1)) others(false);
    } else if (scarCount == 3) {
        tint(scratch, kRubbed3);
    } else if (scarCount == 5) {
        tint(scratch, kRubbed5);
    } else if (scarCount == 7) {
        burst(3, scratch);
        tint(scratch, 0);
        hide(&scratch);
        others(true);
        invoke([this] { _AntisepticActivate(); }, 1.0f, "_AntisepticActivate");
        scarCount = 0;
    }
}

void A::boneStep(GameObject& fracture) {
    auto* own = need<Image>(&gameObject());
    auto* im = need<Image>(&fracture);
    if (!own || !im) return;
    im->sprite = own->sprite;
    if (!setOn<ScaleTweenHelper>(&fracture, false)) return;
    pauseTween(fracture);
    burst(4, fracture);
}

// --- scheduled steps ------------------------------------------------------------------

void A::_AntisepticActivate() {
    if (!allClear()) return;
    revealStep();
    setOn<MoveTweenHelper>(Obj(gameObject().parent()));
}

void A::_TweezerActivate() {
    revealStep();
    setOn<MoveTweenHelper>(Obj(gameObject().parent()));
}

void A::_TrashOut() {
    if (!playState(at(3), "trash_Out")) return;
    Obj glass = at(3)->child(0);
    if (present(glass)) hide(glass);
}

void A::_XRayActivate() {
    if (!allClear()) return;
    revealStep();
    setOn<MoveTweenHelper>(at(0));
}

void A::Repaired_bone() {
    auto* im = need<Image>(at(2));
    if (!im) return;
    im->color = {1, 1, 1, 1};
    if (!present(at(1)) || !present(jack) || !present(at(3))) return;
    show(at(1));
    hide(jack);
    show(at(3));
}

void A::Repaired_bone1() {
    auto* im = need<Image>(at(1));
    if (!im) return;
    im->color = {1, 1, 1, 1};
    if (!present(jack) || !present(at(2))) return;
    hide(jack);
    show(at(2));
    SoundManager2::instance().PlayUnlockSound();
    if (setOn<ScaleTweenHelper>(at(3))) setOn<ScaleTweenHelper>(at(3)->child(1));
}

// --- timed sequences --------------------------------------------------------------------

Seq A::WaitforTemprature_Checking() {
    co_await lrc::wait(7.5f);
    Obj reading = at(0);
    if (!setOn<MoveTweenHelper>(reading, false)) co_return;
    pauseTween(*reading);
    co_await lrc::wait(0.5f);
    resumeTween(*reading);
    if (!setOn<ScaleTweenHelper>(reading)) co_return;
    co_await lrc::wait(0.7f);
    hide(reading);
    revealStep();
}

namespace {

// The two X-ray scans differ only in their end: "X-Ray_Machine" leaves, "X-Ray_Machine (1)" stays.
Seq scan(A& t, bool machineLeaves) {
    co_await lrc::wait(1.5f);
    if (!present(t.at(0)) || !present(t.at(1))) co_return;
    show(t.at(0));
    show(t.at(1));
    co_await lrc::wait(1.5f);
    if (!setOn<ScaleTweenHelper>(t.at(0), false)) co_return;
    pauseTween(*t.at(0));
    if (!setOn<Animator>(t.jack, false) || !setOn<MoveTweenHelper>(t.jack)) co_return;
    if (!present(t.at(2)) || !A::tint(*t.at(2), kScanDim)) co_return;
    co_await lrc::wait(0.5f);
    hide(t.at(1));
    if (!setOn<MoveTweenHelper>(t.at(3))) co_return;
    co_await lrc::wait(0.5f);
    if (machineLeaves) hide(&t.gameObject());
    if (present(t.at(4))) show(t.at(4));
}

}  // namespace

Seq A::waitforScanning() { return scan(*this, true); }
Seq A::waitforScanning1() { return scan(*this, false); }

Seq A::Tools_In() {
    co_await lrc::wait(2.0f);
    if (!present(at(0))) co_return;
    show(at(0));
    setOn<MoveTweenHelper>(&gameObject());
}

Seq A::waitforIce() {
    GameObject& self = gameObject();
    co_await lrc::wait(6.0f);
    if (!setOn<Image>(&self) || !setOn<BoxCollider>(&self, false) || !present(at(3))) co_return;
    hide(at(3));
    co_await lrc::wait(1.0f);
    if (!present(at(1))) co_return;
    show(at(1));
    if (!setOn<MoveTweenHelper>(Obj(self.parent()))) co_return;
    if (setOn<ScaleTweenHelper>(at(2))) setOn<ScaleTweenHelper>(at(2)->child(1));
    SoundManager2::instance().PlayUnlockSound();
}

}  // namespace lrc
