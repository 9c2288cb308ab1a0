// Drag tool: the eight washing tools, chained by the station's buttons (blower,
// stain remover, water pipe, sponge, shower brush, polish, towel, finisher),
// and the end of the mission that loads the next level.
#include <array>

#include "common/animator.hpp"
#include "common/engine.hpp"
#include "common/physics.hpp"
#include "common/prefs.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Rotator_firebridge2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/Selection_firefighter2.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {

// Towel and finisher change an opacity only at their 1st, 2nd, 5th and 7th contact.
bool opacityStep(int count, const std::array<int, 4>& alphas255, float& alpha) {
    constexpr int kCounts[] = {1, 2, 5, 7};
    for (int i = 0; i < 4; ++i)
        if (count == kCounts[i]) {
            alpha = static_cast<float>(alphas255[static_cast<std::size_t>(i)]) / 255;
            return true;
        }
    return false;
}

}  // namespace

// --- contacts ---------------------------------------------------------------------

void ApplicatorListener_firefighter2::blowLeaf(GameObject& leaf) {
    enable<MoveTweenHelper>(&leaf);
    enable<BoxCollider>(&leaf, false);
    HealthChange_blower();
}

void ApplicatorListener_firefighter2::removeStain(GameObject& stain) {
    auto* im = comp<Image>(&stain);
    if (!im) return;
    // Alpha is kept unclamped: 1 -> 0.5 -> 0 -> -0.5, and the fourth contact finishes the stain.
    const float a = im->color.a;
    if (a >= 0) {
        im->color = {1, 1, 1, a - 0.5f};
        return;
    }
    im->color = {1, 1, 1, 0};
    enable<BoxCollider>(&stain, false);
    HealthChange_Stain();
}

void ApplicatorListener_firefighter2::laySoap(GameObject& bubbleObj) {
    enable<Image>(&bubbleObj);
    enable<BoxCollider>(&bubbleObj, false);
    enable<Animator>(&bubbleObj);
    HealthChange_Sponge();
}

void ApplicatorListener_firefighter2::brushBubble(GameObject& bubbleObj) {
    if (bubbleObj.destroyPending()) return;  // already brushed away this frame
    engine().destroy(&bubbleObj);
    HealthChange_Showerbrush();
    hide(hint_Img);
}

void ApplicatorListener_firefighter2::placePolish() {
    GameObject* spot = at(0).operator->();
    GameObject* layer = at(1).operator->();
    Obj nozzle = gameObject().child(1);
    if (spot->isInert() || layer->isInert() || !nozzle) return;
    GameObject& copy = engine().instantiate(*spot, nullptr);
    copy.setPosition(nozzle->position());
    copy.localRotation = 0;
    copy.setParent(layer, true);
    copy.localScale = {1, 1, 1};
    if (auto* im = comp<Image>(&copy)) im->setNativeSize();
    HealthChange_Polish();
}

void ApplicatorListener_firefighter2::wipeDrop(GameObject& drop) {
    if (drop.destroyPending()) return;  // already wiped this frame
    ++towelCount;
    engine().destroy(&drop);
    if (float a; opacityStep(towelCount, {50, 100, 200, 255}, a))
        if (auto* im = comp<Image>(at(0))) im->color = {1, 1, 1, a};
    HealthChange_Towel();
    SoundManager2::instance().PlayPolishRemoverSound();
}

void ApplicatorListener_firefighter2::buffPolish(GameObject& polishImage) {
    ++towelCount;
    if (float a; opacityStep(towelCount, {250, 200, 100, 0}, a))
        if (auto* im = comp<Image>(&polishImage)) im->color = {1, 1, 1, a};
    HealthChange_finisher();
}

// --- progress steps -----------------------------------------------------------------

void ApplicatorListener_firefighter2::unlockNext(std::size_t button) const {
    Obj b = at(button);
    enable<Button>(b);
    pop(b);
}

void ApplicatorListener_firefighter2::finishTool(std::size_t bar, std::size_t nextButton) {
    pop(at(bar));
    gameObject().setActive(false);
    unlockNext(nextButton);
}

void ApplicatorListener_firefighter2::HealthChange_blower() {
    if (!advance(0.2f, 1, 0.99f)) return;
    finishTool(1, 0);
    SoundManager2::instance().StopblowerSound();
}

void ApplicatorListener_firefighter2::HealthChange_Stain() {
    if (!advance(0.3f, 1, 0.99f)) return;
    finishTool(1, 0);
    SoundManager2::instance().StopWaterSpraySound();
}

void ApplicatorListener_firefighter2::HealthChange_Shower() {
    if (!advance(0.05f, 2, 0.99f)) return;
    finishTool(2, 0);
    SoundManager2::instance().StopWaterSpraySound();
}

void ApplicatorListener_firefighter2::HealthChange_Sponge() {
    if (!advance(0.023f, 3, 0.98f)) return;
    finishTool(3, 2);
    SoundManager2::instance().StopSoapSound();
}

// The brush stays in the hand, so further bubbles repeat this completion harmlessly.
void ApplicatorListener_firefighter2::HealthChange_Showerbrush() {
    if (!advance(0.023f, 1, 0.98f)) return;
    pop(at(1));
    unlockNext(0);
    enable<Animator>(&gameObject());
}

void ApplicatorListener_firefighter2::HealthChange_Polish() {
    if (advance(0.04f, 3, 0.99f)) finishTool(3, 2);
}

void ApplicatorListener_firefighter2::HealthChange_Towel() {
    if (advance(0.04f, 2, 0.99f)) finishTool(2, 1);
}

void ApplicatorListener_firefighter2::HealthChange_finisher() {
    if (!advance(0.05f, 5, 0.99f) || endStarted_) return;
    endStarted_ = true;
    pop(at(5));
    enable<Image>(&gameObject(), false);
    hide(gameObject().child(0));
    show(at(4));
    const int level = Selection_firefighter2::level_Num;
    if (level >= 1 && level <= 5) engine().prefs().setInt("Skip", 1);
    startSequence(wait());
}

// The vehicle drives off, the end panel slides in, then the next level loads.
Seq ApplicatorListener_firefighter2::wait() {
    co_await lrc::wait(1.0f);
    hide(at(0));
    hide(at(1));
    hide(at(2));

    co_await lrc::wait(2.0f);
    Obj truck = at(3);
    enable<Animator>(truck);
    show(truck->child(0)->child(0));
    for (int i = 1; i <= 3; ++i) enable<Rotator_firebridge2>(truck->child(i));
    hide(at(4));

    co_await lrc::wait(3.0f);
    Obj panel = at(6);
    show(panel->child(0));
    enable<MoveTweenHelper>(panel->child(1));

    co_await lrc::wait(0.5f);
    pop(panel->child(1)->child(0));
    pop(panel->child(1)->child(1));
    show(at(4));

    co_await lrc::wait(2.5f);
    static const char* const kScenes[] = {"SelectionScene", "DesertScene", "JungleScene", "MountainScene",
                                          "NightScene"};
    const int level = Selection_firefighter2::level_Num;
    if (level >= 1 && level <= 5) engine().loadScene(kScenes[level - 1]);
}

}  // namespace lrc
