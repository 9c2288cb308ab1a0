// Ladder rescue: the city person is taken onto the ladder and the washing
// follows 4.5 s later; in the jungle each child climbs aboard while the
// helicopter holds, and the washing follows once both are aboard and the fire
// is out, whichever check finds it first (both finding it is harmless).
#include "firefighter/FireTrigger2.hpp"
#include "firefighter/Washing2.hpp"
#include "firefighter/ladderTrigger2.hpp"
#include "mission_fixture.hpp"

namespace lrc {
namespace {

// The ladder is both the trigger under test and the thing that moves, so the rescue code is
// entered through a physics contact and not called directly. makeLadder must run before reach,
// because ladder is null until then.
struct LadderTest : MissionTest {
    GameObject* ladder = nullptr;

    /// The ladder: a trigger with a body, child 0 and child 1 hidden, child 0 with an animator that is off.
    ladderTrigger2& makeLadder() {
        ladder = &ui("ladder", {-600, 0}, nullptr, false);
        ladder->add<BoxCollider>().isTrigger = true;
        ladder->add<Rigidbody2D>();
        GameObject& first = hidden("onLadder0", ladder);
        // Off at the start, so the later check that it is enabled proves that the rescue turned it
        // on.
        animator(first, {"climb"}).setEnabled(false);
        hidden("onLadder1", ladder);
        return ladder->add<ladderTrigger2>();
    }
    // Puts the ladder at the person's position and runs one frame, in which the contact is found
    // and handled. Checks made right after it see the immediate effects, before any wait has
    // passed.
    void reach(const GameObject& person) {
        ladder->setPosition(person.position());
        step();
    }
};

TEST_F(LadderTest, TheCityRescueTakesThePersonOnAndHandsOverToWashingFourAndAHalfSecondsLater) {
    CityView2& view = city();
    makeLadder();
    GameObject& person = target("boyImage", {400, 300});
    step();
    reach(person);
    EXPECT_FALSE(person.activeSelf());
    EXPECT_TRUE(ladder->child(0)->activeSelf());
    EXPECT_TRUE(ladder->child(0)->need<Animator>().enabled());
    EXPECT_FALSE(ladder->child(1)->activeSelf());
    EXPECT_TRUE(view.Win_Particle->activeSelf());
    // 4.4 s is still short of the 4.5 s hand-over and the next 0.2 s carries the time to 4.6 s, so
    // the two groups of checks bracket the swap.
    run(4.4f);
    EXPECT_TRUE(view.GamePanel->activeSelf());
    run(0.2f);
    EXPECT_FALSE(view.GamePanel->activeSelf());
    EXPECT_TRUE(view.WashingPanel->activeSelf());
    EXPECT_FALSE(view.Win_Particle->activeSelf());
}

struct JungleLadderTest : LadderTest {
    JungleView2* view = nullptr;
    GameObject *girl = nullptr, *boy = nullptr;

    // The order counts: makeLadder fills ladder, whose children are then set as the view's girl
    // and boy. Flight is set to forward and the water is playing, so that the tests can see a
    // contact stop both.
    JungleLadderTest() {
        view = &jungle();
        makeLadder();
        // The children count as aboard while the ladder shows them.
        view->girl = ladder->child(0);
        view->boy = ladder->child(1);
        girl = &target("girlImage_jungle", {200, 300});
        boy = &target("boyImage_jungle", {600, 300});
        view->movingforward = true;
        view->water->need<ParticleSystem>().play();
        step();
    }
    bool flightPairShown() const {
        return view->helicopter_ControllerUI->child(2)->activeSelf() &&
               view->helicopter_ControllerUI->child(3)->activeSelf();
    }
    bool crankEnabled() const { return view->ladder_Controller->need<Button>().enabled(); }
};

TEST_F(JungleLadderTest, AChildClimbsAboardWhileTheHelicopterHoldsForFiveSeconds) {
    struct Case {
        bool girlFirst;
        int shownChild;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.girlFirst ? "girl" : "boy");
        GameObject& child = c.girlFirst ? *girl : *boy;
        view->movingforward = view->movingbackward = true;
        view->ladder_Controller->need<Button>().setEnabled(true);
        reach(child);
        EXPECT_FALSE(child.activeSelf());
        EXPECT_TRUE(ladder->child(c.shownChild)->activeSelf());
        EXPECT_FALSE(ladder->child(1 - c.shownChild)->activeSelf());
        EXPECT_FALSE(crankEnabled());
        EXPECT_FALSE(flightPairShown());
        EXPECT_FALSE(view->movingforward);
        EXPECT_FALSE(view->movingbackward);
        EXPECT_FALSE(view->water->need<ParticleSystem>().isEmitting());
        EXPECT_FALSE(view->water->child(0)->activeSelf());
        EXPECT_EQ(sounds("StopfireOutSound"), 1);
        run(4.9f);
        EXPECT_FALSE(crankEnabled());
        run(0.2f);
        EXPECT_TRUE(crankEnabled());
        EXPECT_TRUE(flightPairShown());
        EXPECT_TRUE(view->ladder_ControllerIndicator->activeSelf());
        EXPECT_FALSE(view->Win_Particle->activeSelf()) << "one child aboard does not win";
        // A win at the 5 s check would swap the panels 2 s later, at 7 s. This run ends at about
        // 8.1 s, so the game panel still showing rules out a late swap too.
        run(3);
        EXPECT_TRUE(view->GamePanel->activeSelf());
        // Back to the start for the other order.
        child.setActive(true);
        // The hidden child no longer counts as aboard, so the second pass again starts with nobody
        // on the ladder.
        ladder->child(c.shownChild)->setActive(false);
        // Away from both children, so the old contact can end in the step below and the next reach
        // makes a new one.
        ladder->setPosition({-20, -20, 0});
        audio().calls.clear();
        eventLog().clear();
        step();
    }
}

TEST_F(JungleLadderTest, BothChildrenAboardWithTheFireOutHandOverTwoSecondsAfterTheSecondClimbsWait) {
    view->fireRemove = true;
    reach(*girl);
    run(5.1f);
    EXPECT_FALSE(view->Win_Particle->activeSelf()) << "the girl's check found the boy missing";
    reach(*boy);
    // The boy's own 5 s wait starts at his contact: no win at 4.9 s, a win by 5.1 s. The swap is
    // due 2 s after that check, so it has not come at 6.9 s and has at 7.1 s.
    run(4.9f);
    EXPECT_FALSE(view->Win_Particle->activeSelf());
    run(0.2f);
    EXPECT_TRUE(view->Win_Particle->activeSelf());
    EXPECT_FALSE(view->ladder_ControllerIndicator->activeSelf());
    run(1.8f);
    EXPECT_TRUE(view->GamePanel->activeSelf());
    run(0.2f);
    EXPECT_FALSE(view->GamePanel->activeSelf());
    EXPECT_TRUE(view->WashingPanel->activeSelf());
    EXPECT_FALSE(view->Win_Particle->activeSelf());
}

TEST_F(JungleLadderTest, WithTheFireStillBurningBothChildrenAboardDoNotWin) {
    reach(*girl);
    reach(*boy);
    // The boy boards one frame after the girl, so the two 5 s waits overlap. 8 s passes both
    // checks and the 2 s that a swap would take after them.
    run(8);
    EXPECT_TRUE(view->GamePanel->activeSelf());
    EXPECT_FALSE(view->Win_Particle->activeSelf());
    EXPECT_TRUE(view->ladder_ControllerIndicator->activeSelf());
}

TEST_F(JungleLadderTest, TheFireOutWithOneChildAboardWaitsForTheSecondChildsClimb) {
    FireTrigger2& stream = ui("fireRemove", {0, -300}, nullptr, false).add<FireTrigger2>();
    bar("Progressbarwater");
    reach(*girl);
    run(5.2f);
    for (int i = 0; i < 34; ++i) act(stream, "HealthChange");
    ASSERT_TRUE(view->fireRemove);
    run(3);
    EXPECT_FALSE(view->Win_Particle->activeSelf());
    EXPECT_TRUE(view->GamePanel->activeSelf());
    reach(*boy);
    run(5.1f);
    EXPECT_TRUE(view->Win_Particle->activeSelf());
    run(2.1f);
    EXPECT_TRUE(view->WashingPanel->activeSelf());
}

TEST_F(JungleLadderTest, TheFireOutJustAfterTheSecondClimbRequestsTheSwapTwiceHarmlessly) {
    // The helicopter's washing panel records the next level when it first shows.
    Washing2& wash = view->WashingPanel->add<Washing2>();
    wash.helicopterWashing = true;
    wash.level_3 = true;
    FireTrigger2& stream = ui("fireRemove", {0, -300}, nullptr, false).add<FireTrigger2>();
    bar("Progressbarwater");
    reach(*girl);
    run(5.1f);
    reach(*boy);
    // Counted from the boy's contact: the fire goes out at 2 s and wins at once, the first swap
    // comes at 4 s, his own check wins again at 5 s and the second swap comes at 7 s. The runs
    // below look at about 4.1, 5.1 and 7.2 s.
    run(2);
    for (int i = 0; i < 34; ++i) act(stream, "HealthChange");
    EXPECT_TRUE(view->Win_Particle->activeSelf()) << "the water bar's check wins at once";
    run(2.1f);
    EXPECT_TRUE(view->WashingPanel->activeSelf()) << "first swap";
    EXPECT_FALSE(view->Win_Particle->activeSelf());
    run(1);
    EXPECT_TRUE(view->Win_Particle->activeSelf()) << "the boy's check wins again";
    run(2.1f);
    EXPECT_FALSE(view->GamePanel->activeSelf());
    EXPECT_TRUE(view->WashingPanel->activeSelf());
    EXPECT_FALSE(view->Win_Particle->activeSelf());
    EXPECT_EQ(Selection_firefighter2::level_Num, 4);
    EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

TEST_F(JungleLadderTest, OtherNamesDoNothing) {
    // The name lacks the _jungle ending of the fixture's own children: a contact alone is not
    // enough, the name must match too.
    GameObject& stranger = target("girlImage", {-200, 300});
    reach(stranger);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_FALSE(ladder->child(0)->activeSelf());
    EXPECT_TRUE(crankEnabled());
    EXPECT_EQ(sounds("StopfireOutSound"), 0);
}

}  // namespace
}  // namespace lrc
