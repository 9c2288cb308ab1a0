// Mission flow: the intros hand over to the controllers, the assembly's
// completion timing, and the skip button that counts its presses.
#include <type_traits>

#include "firefighter/CityView2.hpp"
#include "firefighter/Demo2.hpp"
#include "firefighter/Demo_Jungle2.hpp"
#include "firefighter/JungleView2.hpp"
#include "mission_fixture.hpp"
#include "common/platform.hpp"
#include "shell/MoveTweenHelper.hpp"

namespace lrc {
namespace {

struct FlowTest : MissionTest {
    GameObject* root = nullptr;

    /// A controller of class V with its panels and slots, disabled as the intro leaves it.
    template <class V> V& mission(int slots) {
        root = &e.create("MissionCanvas", canvas);
        V& v = root->add<V>();
        // This follows the add directly, with no step in between, so the controller has not
        // started and a test decides when it does.
        v.setEnabled(false);
        v.AssemblingPanel = &e.create("AssemblingPanel", root);
        v.FuelingPanel = &hidden("FuelingPanel", root);
        v.GamePanel = &hidden("GamePanel", root);
        v.WashingPanel = &hidden("WashingPanel", root);
        v.grid = &e.create("grid", v.AssemblingPanel.get());
        v.Win_Particle = &hidden("Win_Particle", root);
        GameObject& body = e.create("body", v.AssemblingPanel.get());
        for (int i = 0; i < slots; ++i) {
            GameObject& slot = ui("slot" + std::to_string(i + 1), {0, 0}, &body, false);
            // A slot counts as filled when its image is enabled and its object is active. The
            // slots start active with the image off, so they are empty.
            slot.need<Image>().setEnabled(false);
            v.parts.push_back(&slot);
        }
        v.next = &button("SkipButton", {860, 440}, v, "Onfuncbtn", root);
        // The two controllers have different members, a jack and a truck here, a helicopter there.
        // A plain if would have to compile both branches for both classes, whereas if constexpr
        // drops the one that does not apply.
        if constexpr (std::is_same_v<V, CityView2>) {
            v.jack = &e.create("jack", v.AssemblingPanel.get());
            v.jack->template add<MoveTweenHelper>().setEnabled(false);
            v.firebridgeAssemble = &e.create("firebridgeAssemble", &body);
            v.firebridgeReady = &hidden("firebridgeReady", v.AssemblingPanel.get());
        } else {
            v.helicopterAssemble = &e.create("helicopterAssemble", &body);
            v.helicopterReady = &hidden("helicopterReady", v.AssemblingPanel.get());
        }
        return v;
    }
    // Enabling alone does not run the start code; the step does. Values a test wants the start to
    // see, such as the Skip key, must be set before this call.
    template <class V> void begin(V& v) {
        v.setEnabled(true);
        step();
    }
    // A slot is filled in two parts: the image is shown, then the controller is told to check its
    // slots again. Setting the image alone triggers nothing.
    template <class V> void fill(V& v, int slot) {
        v.parts[static_cast<std::size_t>(slot)]->template need<Image>().setEnabled(true);
        v.OnAssemblingComplete();
    }
    template <class V> static const GameObject& ready(V& v) {
        if constexpr (std::is_same_v<V, CityView2>) return *v.firebridgeReady;
        else return *v.helicopterReady;
    }
    template <class V> static bool shown(const Obj V::*field, V& v) { return (v.*field)->activeSelf(); }

    /// Fills every slot in order and checks the completion timing: `celebrate` seconds of celebration after 2 s.
    template <class V> void completesAfter(int slots, float celebrate) {
        V& v = mission<V>(slots);
        begin(v);
        for (int i = 0; i < slots - 1; ++i) fill(v, i);
        // Three seconds is longer than the two-second delay before the finished vehicle appears,
        // so a completion started too early would be visible.
        run(3);
        EXPECT_TRUE(v.grid->activeSelf()) << "the assembly is not complete before the last slot";
        EXPECT_FALSE(ready(v).activeSelf());

        fill(v, slots - 1);
        EXPECT_FALSE(v.grid->activeSelf()) << "the grid goes at once";
        if constexpr (std::is_same_v<V, CityView2>) {
            EXPECT_TRUE(v.jack->template need<MoveTweenHelper>().enabled());
        }
        // The checks stand 0.1 s on either side of each change. For the truck, with 3 s of
        // celebration, they fall at 1.9, 2.1, 4.9 and 5.1 s, around changes at 2 and 5 s. For the
        // helicopter the second change is at 6 s.
        run(1.9f);
        EXPECT_FALSE(ready(v).activeSelf());
        run(0.2f);
        EXPECT_TRUE(ready(v).activeSelf());
        EXPECT_TRUE(v.Win_Particle->activeSelf());
        run(celebrate - 0.2f);
        EXPECT_TRUE(v.AssemblingPanel->activeSelf());
        EXPECT_FALSE(v.FuelingPanel->activeSelf());
        run(0.2f);
        EXPECT_FALSE(v.AssemblingPanel->activeSelf());
        EXPECT_TRUE(v.FuelingPanel->activeSelf());
        EXPECT_FALSE(v.Win_Particle->activeSelf());
    }
};

TEST_F(FlowTest, TheLastSlotCompletesTheTruckAfterTwoAndThreeSeconds) { completesAfter<CityView2>(9, 3); }

TEST_F(FlowTest, TheLastSlotCompletesTheHelicopterAfterTwoAndFourSeconds) { completesAfter<JungleView2>(10, 4); }

TEST_F(FlowTest, CityStartSlidesTheJackInPlaysTheBarSoundAndBecomesTheInstance) {
    CityView2& c = mission<CityView2>(9);
    // The start position is arbitrary, but its depth of 0.5 is not: the slide must set x and y and
    // leave z alone.
    c.jack->setPosition({4, 2, 0.5f});
    // Multi-touch is turned on first, so that finding it off afterwards proves the controller's
    // start did it.
    e.platform().multiTouch = true;
    EXPECT_EQ(CityView2::instance.get(), nullptr) << "a disabled controller has not started";
    begin(c);
    EXPECT_EQ(CityView2::instance.get(), &c);
    EXPECT_FALSE(e.platform().multiTouch);
    EXPECT_EQ(sounds("PlaybackbarSound"), 1);
    run(2.1f);
    EXPECT_NEAR(c.jack->position().x, -0.3f, 1e-4);
    EXPECT_NEAR(c.jack->position().y, -3.5f, 1e-4);
    EXPECT_EQ(c.jack->position().z, 0.5f);
}

TEST_F(FlowTest, SlotsThatAreNotShownOrTooFewNeverComplete) {
    CityView2& c = mission<CityView2>(9);
    begin(c);
    // The images are enabled without telling the controller, so no check runs until slot 5 has
    // been hidden.
    for (int i = 0; i < 9; ++i) c.parts[static_cast<std::size_t>(i)]->need<Image>().setEnabled(true);
    c.parts[4]->setActive(false);
    c.OnAssemblingComplete();
    EXPECT_TRUE(c.grid->activeSelf()) << "an enabled image on a hidden slot is not filled";

    c.parts[4]->setActive(true);
    // All eight remaining slots are filled now, so the length of the list is the only thing left
    // that can prevent completion. The six seconds that follow are longer than the whole
    // five-second sequence.
    c.parts.resize(8);
    c.OnAssemblingComplete();
    run(6);
    EXPECT_TRUE(c.grid->activeSelf()) << "a list shorter than nine slots never completes";
    EXPECT_TRUE(c.AssemblingPanel->activeSelf());
}

TEST_F(FlowTest, TheSkipButtonIsHiddenUnlessAMissionWasFinishedBefore) {
    for (int skip : {0, 1, 2}) {
        SCOPED_TRACE(skip);
        // For 0 the key is not written at all, so that round covers a player with no stored value.
        // The value 2 shows that only exactly 1 reveals the button, not just any nonzero number.
        if (skip) e.prefs().setInt("Skip", skip);
        CityView2& c = mission<CityView2>(9);
        JungleView2& j = mission<JungleView2>(10);
        begin(c);
        begin(j);
        EXPECT_EQ(c.next->activeSelf(), skip == 1);
        EXPECT_EQ(j.next->activeSelf(), skip == 1);
    }
}

TEST_F(FlowTest, TwoSkipPressesGoToFuelingThenToTheGameAndTheButtonIsGone) {
    e.prefs().setInt("Skip", 1);
    CityView2& c = mission<CityView2>(9);
    begin(c);
    click(*c.next);
    EXPECT_FALSE(c.AssemblingPanel->activeSelf());
    EXPECT_TRUE(c.FuelingPanel->activeSelf());
    EXPECT_FALSE(c.grid->activeSelf());
    // The button must survive the first press, because the second one, from fueling to the game,
    // uses the same button.
    EXPECT_TRUE(c.next->activeSelf());
    click(*c.next);
    EXPECT_TRUE(c.GamePanel->activeSelf());
    EXPECT_FALSE(c.FuelingPanel->activeSelf());
    EXPECT_FALSE(c.next->activeSelf());
    EXPECT_EQ(sounds("PlayMenuIconSound"), 2);
}

TEST_F(FlowTest, TheJungleSkipButtonLeavesTheGridAlone) {
    e.prefs().setInt("Skip", 1);
    JungleView2& j = mission<JungleView2>(10);
    begin(j);
    click(*j.next);
    EXPECT_TRUE(j.FuelingPanel->activeSelf());
    // The grid is a child of the assembling panel, so this reads its own flag and not whether it
    // can be seen. The city controller clears that flag on the first press; the jungle one does
    // not.
    EXPECT_TRUE(j.grid->activeSelf());
    click(*j.next);
    EXPECT_TRUE(j.GamePanel->activeSelf());
    EXPECT_FALSE(j.next->activeSelf());
}

TEST_F(FlowTest, AfterAHandBuiltTruckTheFirstPressOnlyRepeatsTheSwapAndTheSecondSkipsFueling) {
    e.prefs().setInt("Skip", 1);
    CityView2& c = mission<CityView2>(9);
    begin(c);
    for (int i = 0; i < 9; ++i) fill(c, i);
    // The truck's sequence takes 2 + 3 seconds, so at 5.2 the fueling panel has been opened
    // without any press.
    run(5.2f);
    ASSERT_TRUE(c.FuelingPanel->activeSelf());
    // The button goes by its number of presses and not by the panel on show. This is press one,
    // which swaps assembling for fueling even though that has already happened, and only press two
    // moves on.
    click(*c.next);
    EXPECT_TRUE(c.FuelingPanel->activeSelf());
    EXPECT_FALSE(c.AssemblingPanel->activeSelf());
    EXPECT_FALSE(c.GamePanel->activeSelf());
    EXPECT_EQ(sounds("PlayMenuIconSound"), 1);
    click(*c.next);
    EXPECT_TRUE(c.GamePanel->activeSelf());
    EXPECT_FALSE(c.FuelingPanel->activeSelf());
}

TEST_F(FlowTest, SkippingToTheGameDuringTheCompletionKeepsTheFuelingPanelAway) {
    e.prefs().setInt("Skip", 1);
    CityView2& c = mission<CityView2>(9);
    begin(c);
    for (int i = 0; i < 9; ++i) fill(c, i);
    // One second is inside the two-second delay, so both presses arrive while the completion is
    // still waiting to continue.
    run(1);
    click(*c.next);
    click(*c.next);
    ASSERT_TRUE(c.GamePanel->activeSelf());
    // This goes past the fifth second, when the pending completion would normally open the fueling
    // panel and so would do it on top of the game.
    run(5);
    EXPECT_TRUE(c.GamePanel->activeSelf());
    EXPECT_FALSE(c.FuelingPanel->activeSelf()) << "the game and the fueling panel would both show";
    EXPECT_FALSE(c.Win_Particle->activeSelf());
}

TEST_F(FlowTest, PausingFreezesTheCompletion) {
    CityView2& c = mission<CityView2>(9);
    begin(c);
    for (int i = 0; i < 9; ++i) fill(c, i);
    e.timeScale = 0;
    run(10);
    EXPECT_FALSE(c.firebridgeReady->activeSelf());
    e.timeScale = 1;
    // The full 5.2 seconds are needed again after the pause, which agrees with the ten paused
    // seconds having counted for nothing.
    run(5.2f);
    EXPECT_TRUE(c.FuelingPanel->activeSelf());
}

// --- intros ----------------------------------------------------------------------

template <class Intro, class V> void introHandsOver(FlowTest& t) {
    V& v = t.mission<V>(10);
    GameObject& assembling = t.hidden("Assembling");
    GameObject& ui = t.hidden("UI");
    GameObject& introObj = t.e.create("intro", t.canvas);
    Intro& intro = introObj.add<Intro>();
    // The intro gets the object that carries the controller, not the controller itself, and has to
    // find the component there.
    intro.canvas = t.root;
    intro.Assembling = &assembling;
    intro.UI = &ui;

    t.run(5.9f);
    EXPECT_FALSE(assembling.activeSelf());
    EXPECT_FALSE(v.enabled());
    // The instance is set by the controller's start, so it stays null as long as the intro keeps
    // the controller disabled. It also needs the extra step at the end, after the controller has
    // been enabled.
    EXPECT_EQ(V::instance.get(), nullptr);
    t.run(0.2f);
    EXPECT_TRUE(assembling.activeSelf());
    EXPECT_TRUE(ui.activeSelf());
    EXPECT_FALSE(introObj.activeSelf());
    EXPECT_TRUE(v.enabled());
    t.step();
    EXPECT_EQ(V::instance.get(), &v) << "the enabled controller starts";
}

TEST_F(FlowTest, TheCityIntroEnablesTheControllerAfterSixSeconds) { introHandsOver<Demo2, CityView2>(*this); }

TEST_F(FlowTest, TheJungleIntroEnablesTheControllerAfterSixSeconds) {
    introHandsOver<Demo_Jungle2, JungleView2>(*this);
}

TEST_F(FlowTest, AnIntroWithoutItsControllerLogsOnceAndStillEnds) {
    GameObject& introObj = e.create("intro", canvas);
    Demo2& intro = introObj.add<Demo2>();
    // This canvas has no controller on it. The intro must report that once and still show its two
    // panels and hide itself, or the player would be stuck in it.
    intro.canvas = &e.create("EmptyCanvas", canvas);
    intro.Assembling = &hidden("Assembling");
    intro.UI = &hidden("UI");
    run(6.1f);
    EXPECT_FALSE(introObj.activeSelf());
    EXPECT_TRUE(intro.Assembling->activeSelf());
    EXPECT_EQ(logged("error").size(), 1u);
}

}  // namespace
}  // namespace lrc
