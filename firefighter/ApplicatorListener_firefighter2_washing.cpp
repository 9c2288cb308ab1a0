// Drag tool: the eight washing tools, chained by the station's buttons (blower,
// stain remover, water pipe, sponge, shower brush, polish, towel, finisher),
// and the end of the mission that loads the next level.
#include <algorithm>

#include "common/animator.hpp"
#include "common/engine.hpp"
#include "common/physics.hpp"
#include "common/prefs.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Rotator_firebridge2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/Selection_firefighter2.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {

// `obj` slots, tool by tool.
namespace blower {  // also the stain remover's
constexpr std::size_t kNext = 0, kBar = 1, kSlots = 2;
}
namespace waterPipe {
constexpr std::size_t kNext = 0, kWet = 1, kBar = 2, kSlots = 3;
}
namespace sponge {
// The first slot used here is 2, yet kSlots still counts the two before it, so the sponge's list
// must hold four entries.
constexpr std::size_t kNext = 2, kBar = 3, kSlots = 4;
}
namespace brush {
constexpr std::size_t kNext = 0, kBar = 1, kSlots = 2;
}
namespace polish {
constexpr std::size_t kSpot = 0, kLayer = 1, kNext = 2, kBar = 3, kSlots = 4;
}
namespace towel {
constexpr std::size_t kShine = 0, kNext = 1, kBar = 2, kSlots = 3;
}
namespace finisher {
// kShown is used three times: shown when the bar is full, hidden as the vehicle leaves, and shown
// again with the end panel.
constexpr std::size_t kGone = 0, kGoneToo = 1, kGoneAlso = 2, kVehicle = 3, kShown = 4, kBar = 5, kEndPanel = 6,
                      kSlots = 7;
}

using A = ApplicatorListener_firefighter2;

// Towel and finisher change an opacity only at their 1st, 2nd, 5th and 7th contact.
const std::vector<RubStage> kTowelStages{{1, 50.0f / 255}, {2, 100.0f / 255}, {5, 200.0f / 255}, {7, 1}};
// The finisher runs the towel's idea backwards: the polish layer fades from 250/255 to 0 while the
// towel's shine rises from 50/255 to 1.
const std::vector<RubStage> kFinisherStages{{1, 250.0f / 255}, {2, 200.0f / 255}, {5, 100.0f / 255}, {7, 0}};

// The slot constants are std::size_t, but barAndButton() is also given -1 for the finisher, which
// has no next button, so the indices go in as int.
int idx(std::size_t i) { return static_cast<int>(i); }

}  // namespace

// A contact rule joins a tool's name with a target's name or tag. The shower brush has two:
// bubbles advance its bar, while the dirt image only starts an animation. Blower and stain remover
// share one slot layout, so a change to it affects both.
const RuleTable<ApplicatorListener_firefighter2>& ApplicatorListener_firefighter2::washingRules() {
    static const RuleTable<A> t{
        .contact =
            {
                {name("blower"), tag("leave"), &A::blowLeaf, blower::kSlots,
                 barAndButton(idx(blower::kBar), idx(blower::kNext))},
                {name("stainRemover"), tag("stain"), &A::removeStain, blower::kSlots,
                 barAndButton(idx(blower::kBar), idx(blower::kNext))},
                {name("waterPipe"), name("dirtImage"), &A::rinse, waterPipe::kSlots,
                 barAndButton(idx(waterPipe::kBar), idx(waterPipe::kNext))},
                {name("sponge"), tag("bubble"), &A::laySoap, sponge::kSlots,
                 barAndButton(idx(sponge::kBar), idx(sponge::kNext))},
                {name("showerbrush"), tag("bubble"), &A::brushBubble, brush::kSlots,
                 barAndButton(idx(brush::kBar), idx(brush::kNext))},
                {name("showerbrush"), name("dirtImage"), &A::brushDirt, brush::kSlots},
                {name("polish"), name("polishImage"), &A::placePolish, polish::kSlots,
                 barAndButton(idx(polish::kBar), idx(polish::kNext))},
                {name("towel"), tag("drop"), &A::wipeDrop, towel::kSlots,
                 barAndButton(idx(towel::kBar), idx(towel::kNext))},
                {name("finisher (2)"), name("polishImage"), &A::buffPolish, finisher::kSlots,
                 barAndButton(idx(finisher::kBar), -1)},
            },
        .drag =
            {
                {name("blower"), say(&SoundManager2::PlayblowrerSound), effectOn,
                 inOrder<A>({effectOff, say(&SoundManager2::StopblowerSound)})},
                {name("stainRemover"), say(&SoundManager2::PlayWaterSpraySound),
                 [](A& a) { show(a.gameObject().child(0)); },
                 inOrder<A>({[](A& a) { hide(a.gameObject().child(0)); }, say(&SoundManager2::StopWaterSpraySound)})},
                {name("waterPipe"), say(&SoundManager2::PlayWaterSpraySound), effectOn,
                 inOrder<A>({effectOff, say(&SoundManager2::StopWaterSpraySound)})},
                {name("sponge"), say(&SoundManager2::PlaySoapSound), effectOn,
                 inOrder<A>({effectOff, say(&SoundManager2::StopSoapSound)})},
                {name("showerbrush"), say(&SoundManager2::PlayWaterSpray1Sound), &A::showerBrushMove,
                 say(&SoundManager2::StopWaterSpray1Sound)},
                {name("polish"), {}, effectOn, effectOff},
                {name("finisher (2)"), {}, [](A& a) { a.finisherPress(true); }, [](A& a) { a.finisherPress(false); }},
            },
    };
    return t;
}

// --- drag effects -------------------------------------------------------------------

void ApplicatorListener_firefighter2::showerBrushMove() {
    // The band keeps the brush over the truck body, where the foam is.
    GameObject& self = gameObject();
    // The pointer is limited to x -5.5..5.5 and y 5..6, while z is kept. A pointer at (7, 2) puts
    // the brush at (5.5, 5).
    const Vec2 p = pointer().world;
    self.setPosition({std::clamp(p.x, -5.5f, 5.5f), std::clamp(p.y, 5.0f, 6.0f), self.position().z});
    // The list is rebuilt on each drag step, so bubbles already destroyed drop out of it.
    // laySoap() switched the bubbles' colliders off; they must come back on here, or the brush
    // would have nothing to touch.
    bubble.clear();
    for (GameObject* b : engine().findAllWithTag("bubble")) {
        bubble.emplace_back(b);
        if (auto* c = b->get<BoxCollider>()) c->setEnabled(true);
    }
}

// Letting go also removes the tweens registered for the finisher, so that the scaling does not go
// on after the press.
void ApplicatorListener_firefighter2::finisherPress(bool on) {
    enable<ScaleTweenHelper>(&gameObject(), on);
    if (!on) tweens().remove(gameObject());
}

// --- contacts ---------------------------------------------------------------------

void ApplicatorListener_firefighter2::blowLeaf(GameObject& leaf) {
    // The collider goes off at once so that one leaf counts once. With steps of 0.2 the fifth leaf
    // brings the bar to 1.0, past the 0.99 mark.
    enable<MoveTweenHelper>(&leaf);
    enable<BoxCollider>(&leaf, false);
    HealthChange_blower();
}

void ApplicatorListener_firefighter2::removeStain(GameObject& stain) {
    auto* im = comp<Image>(&stain);
    if (!im) return;
    // Alpha is kept unclamped: 1 -> 0.5 -> 0 -> -0.5, and the fourth contact finishes the stain.
    const float a = im->color.a;
    // Zero still counts as fading, and halves are exact in floating point, so the third contact
    // reliably sees 0 and leaves -0.5 for the fourth to find.
    if (a >= 0) {
        im->color = {1, 1, 1, a - 0.5f};
        return;
    }
    // This also brings the stored alpha back from -0.5 to 0. Only now does the bar move, by 0.3,
    // so four stains of four contacts each are needed to fill it.
    im->color = {1, 1, 1, 0};
    enable<BoxCollider>(&stain, false);
    HealthChange_Stain();
}

void ApplicatorListener_firefighter2::rinse(GameObject&) {
    show(slot(waterPipe::kWet));
    HealthChange_Shower();
}

// The bubble is already in the scene and is only made visible. Its collider goes off so that the
// sponge counts it once; showerBrushMove() turns it on again for the brush.
void ApplicatorListener_firefighter2::laySoap(GameObject& bubbleObj) {
    enable<Image>(&bubbleObj);
    enable<BoxCollider>(&bubbleObj, false);
    enable<Animator>(&bubbleObj);
    HealthChange_Sponge();
}

// Destruction is deferred, so a bubble can be reported twice in one frame. The pending test keeps
// it from adding its 0.023 a second time.
void ApplicatorListener_firefighter2::brushBubble(GameObject& bubbleObj) {
    if (bubbleObj.destroyPending()) return;  // already brushed away this frame
    engine().destroy(&bubbleObj);
    HealthChange_Showerbrush();
    hide(hint_Img);
}

// Dirt adds nothing to the brush's bar; only bubbles do.
void ApplicatorListener_firefighter2::brushDirt(GameObject& dirt) { enable<Animator>(&dirt); }

// Progress follows the copies really made: when spray() returns null, the bar stays where it is.
// Twenty-five copies at 0.04 fill it.
void ApplicatorListener_firefighter2::placePolish(GameObject&) {
    GameObject* copy = spray(slot(polish::kSpot), gameObject().child(1), slot(polish::kLayer));
    if (!copy) return;
    if (auto* im = comp<Image>(copy)) im->setNativeSize();
    HealthChange_Polish();
}

void ApplicatorListener_firefighter2::wipeDrop(GameObject& drop) {
    if (drop.destroyPending()) return;  // already wiped this frame
    // rub() gives a value only at a listed stage, so between stages the shine keeps its last
    // opacity: 200/255 at the fifth drop, the same at the sixth, and 1 from the seventh. The bar
    // still needs 25 drops.
    const std::optional<float> alpha = rub(towelCount, kTowelStages);
    engine().destroy(&drop);
    if (alpha) setWhiteAlpha(slot(towel::kShine), *alpha);
    HealthChange_Towel();
    SoundManager2::instance().PlayPolishRemoverSound();
}

// The polish is fully transparent at the seventh contact, but the bar takes 20 steps of 0.05. The
// later contacts only fill the bar.
void ApplicatorListener_firefighter2::buffPolish(GameObject& polishImage) {
    if (const std::optional<float> alpha = rub(towelCount, kFinisherStages)) setWhiteAlpha(&polishImage, *alpha);
    HealthChange_finisher();
}

// --- progress steps -----------------------------------------------------------------

void ApplicatorListener_firefighter2::washStep(float amount, std::size_t bar, float threshold, std::size_t next,
                                               void (SoundManager2::*stop)()) {
    // Until the threshold is reached, a step only moves the bar. The finishing step puts the tool
    // away and unlocks the next button. The sound is stopped here as well as in the drag rule,
    // because the tool goes inactive while it may still be held. Polish and towel pass null,
    // having no drag sound in the table.
    if (!advance(amount, bar, threshold)) return;
    pulse(slot(bar));
    gameObject().setActive(false);
    unlock(slot(next));
    if (stop) (SoundManager2::instance().*stop)();
}

void ApplicatorListener_firefighter2::HealthChange_blower() {
    washStep(0.2f, blower::kBar, 0.99f, blower::kNext, &SoundManager2::StopblowerSound);
}
void ApplicatorListener_firefighter2::HealthChange_Stain() {
    washStep(0.3f, blower::kBar, 0.99f, blower::kNext, &SoundManager2::StopWaterSpraySound);
}
void ApplicatorListener_firefighter2::HealthChange_Shower() {
    washStep(0.05f, waterPipe::kBar, 0.99f, waterPipe::kNext, &SoundManager2::StopWaterSpraySound);
}
void ApplicatorListener_firefighter2::HealthChange_Sponge() {
    // 42 bubbles give 0.966 and the 43rd gives 0.989, which is why the threshold is 0.98 here and
    // for the brush.
    washStep(0.023f, sponge::kBar, 0.98f, sponge::kNext, &SoundManager2::StopSoapSound);
}
void ApplicatorListener_firefighter2::HealthChange_Polish() {
    washStep(0.04f, polish::kBar, 0.99f, polish::kNext, nullptr);
}
void ApplicatorListener_firefighter2::HealthChange_Towel() { washStep(0.04f, towel::kBar, 0.99f, towel::kNext, nullptr); }

// The brush stays in the hand, so further bubbles repeat this completion harmlessly.
void ApplicatorListener_firefighter2::HealthChange_Showerbrush() {
    // washStep() does not fit here because it would deactivate the brush. The brush's sound
    // therefore ends with the drag.
    if (!advance(0.023f, brush::kBar, 0.98f)) return;
    pulse(slot(brush::kBar));
    unlock(slot(brush::kNext));
    enable<Animator>(&gameObject());
}

void ApplicatorListener_firefighter2::HealthChange_finisher() {
    // advance() comes first, so the bar is still updated by contacts after the end has begun. The
    // flag is needed because the finisher stays active and could otherwise start wait() again.
    if (!advance(0.05f, finisher::kBar, 0.99f) || endStarted_) return;
    endStarted_ = true;
    pulse(slot(finisher::kBar));
    // Only the finisher's picture and child 0 vanish; the object stays active while wait() runs on
    // it.
    enable<Image>(&gameObject(), false);
    hide(gameObject().child(0));
    show(slot(finisher::kShown));
    const int level = Selection_firefighter2::level_Num;
    // CityView2::start() reads this value and keeps its `next` button only when it is 1.
    if (level >= 1 && level <= 5) engine().prefs().setInt("Skip", 1);
    startSequence(wait());
}

// The vehicle drives off, the end panel slides in, then the next level loads.
Seq ApplicatorListener_firefighter2::wait() {
    // Counted from the full bar, the steps fall at 1, 3, 6, 6.5 and 9 seconds. The waits add up,
    // so changing one moves all that follow.
    co_await lrc::wait(1.0f);
    hide(slot(finisher::kGone));
    hide(slot(finisher::kGoneToo));
    hide(slot(finisher::kGoneAlso));

    co_await lrc::wait(2.0f);
    // The vehicle needs children 0 to 3: child 0 has a child of its own to show, and 1 to 3 carry
    // the rotators.
    Obj truck = slot(finisher::kVehicle);
    enable<Animator>(truck);
    show(truck->child(0)->child(0));
    for (int i = 1; i <= 3; ++i) enable<Rotator_firebridge2>(truck->child(i));
    hide(slot(finisher::kShown));

    co_await lrc::wait(3.0f);
    Obj panel = slot(finisher::kEndPanel);
    show(panel->child(0));
    enable<MoveTweenHelper>(panel->child(1));

    // This pause gives the panel's child 1 time to move before its two children start to pulse.
    co_await lrc::wait(0.5f);
    pulse(panel->child(1)->child(0));
    pulse(panel->child(1)->child(1));
    show(slot(finisher::kShown));

    co_await lrc::wait(2.5f);
    // Indexed by level - 1, so level 2 loads DesertScene. A level outside 1..5 loads nothing,
    // which also keeps the index inside the array.
    static const char* const kScenes[] = {"SelectionScene", "DesertScene", "JungleScene", "MountainScene",
                                          "NightScene"};
    const int level = Selection_firefighter2::level_Num;
    if (level >= 1 && level <= 5) engine().loadScene(kScenes[level - 1]);
}

}  // namespace lrc
