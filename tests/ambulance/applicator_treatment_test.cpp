// Drag tool, treatment station: the thermometer and the wound tools, dragged
// through the pointer onto their targets, with the counts, the chain to the
// next tray button and the strip that finishes a case.
#include "station_fixture.hpp"

namespace lrc {
namespace {

// Drags the treatment tools onto their targets and follows each one's chain: the contact, a
// delayed reveal, then the pulsing button or object that comes next. Delays are mostly checked
// from both sides, with one run ending just before the change and another just after it. nextTray
// builds a button whose pulses are off and pulsing confirms that they are on, while group makes
// rows of targets reached by index. Where a test loops over cases, it hides its panel at the end
// of a pass, because the next pass reuses the same positions. Case results go through the static
// MySelection2 and GameManager state.
struct WoundToolTest : StationTest {
    /// A tray button the reveal step makes pulse: a ScaleTweenHelper on it and on its child 1.
    GameObject& nextTray(const std::string& name) {
        GameObject& b = obj(name);
        b.add<ScaleTweenHelper>().setEnabled(false);
        // Takes up child 0 so that the glow becomes child 1, where pulsing looks for it.
        obj("button", &b);
        obj("glow", &b).add<ScaleTweenHelper>().setEnabled(false);
        return b;
    }
    static bool pulsing(const GameObject& b) {
        return b.need<ScaleTweenHelper>().enabled() && b.child(1)->need<ScaleTweenHelper>().enabled();
    }
    /// A group of `n` targets in a row, named by `names`.
    GameObject& group(const std::string& name, std::initializer_list<const char*> names, const char* tag = "Untagged") {
        // The tag goes to each member, which lets a test use names of its own, as the cuts do with
        // cutA to cutC.
        GameObject& g = obj(name);
        float x = -300;
        for (const char* n : names) {
            target(n, {x, 200}, &g, tag);
            x += 200;
        }
        return g;
    }
};

// After the contact the reading moves until about 8 s, then pulses, then gives way to the done
// mark. The checks fall at 7.6, 8.1 and 8.8 s.
TEST_F(WoundToolTest, TheThermometerChecksForEightSecondsThenTheBloodPressureButtonPulses) {
    Tool& t = tool("Temprature_cheker", {-600, -300}, nullptr, 3);
    GameObject& mouth = target("Temprature_cheking", {300, 200});
    // Switched off first, so that the contact can be seen to show it.
    mouth.need<Image>().setEnabled(false);
    // Created before the bubble: the reading is child 0 of the mouth and the bubble child 1.
    GameObject& reading = obj("reading", &mouth, false);
    reading.add<MoveTweenHelper>();
    reading.add<ScaleTweenHelper>().setEnabled(false);
    obj("bubble", &mouth, false);
    t.items = {&reading, &obj("done", nullptr, false), &nextTray("BP_mac")};
    touchOnce(t.gameObject(), mouth);
    EXPECT_EQ(sounds("PlayBpBeepSound"), 1);
    EXPECT_FALSE(t.gameObject().need<Image>().enabled());
    EXPECT_FALSE(t.gameObject().need<BoxCollider>().enabled());
    EXPECT_TRUE(mouth.need<Image>().enabled());
    EXPECT_TRUE(reading.activeSelf());
    EXPECT_TRUE(mouth.child(1)->activeSelf());
    run(7.6f);
    // This tween starts enabled, so finding it off means that the tool stopped it.
    EXPECT_FALSE(reading.need<MoveTweenHelper>().enabled());
    run(0.5f);
    EXPECT_TRUE(reading.need<ScaleTweenHelper>().enabled());
    // The reading's pulse starts before the next button's, which has to wait until the reading is
    // gone.
    EXPECT_FALSE(pulsing(*t.items[2].get()));
    run(0.7f);
    EXPECT_FALSE(reading.activeSelf());
    EXPECT_TRUE(t.items[1]->activeSelf());
    EXPECT_TRUE(pulsing(*t.items[2].get()));
    EXPECT_EQ(sounds("PlayUnlockSound"), 1);
}

// The first scratch is rubbed in turn with the second to show that the bud stays with the one it
// began. The other three are then cleaned one after another, and only the last brings the reveal.
TEST_F(WoundToolTest, TheCottonBudCleansOneScratchInSevenContactsWhileTheOthersIgnoreIt) {
    Tool& t = tool("cottonbud", {-600, -300}, &obj("budHolder"), 4);
    t.gameObject().parent()->add<MoveTweenHelper>().setEnabled(false);
    GameObject& scratches = group("scratches", {"scratch", "scratch (1)", "scratch (2)", "scratch (3)"});
    t.jack = &scratches;
    t.items = {nullptr, &obj("clean", nullptr, false), &nextTray("antiseptic"), &burstFx("burst")};
    GameObject& first = *scratches.child(0).get();
    GameObject& second = *scratches.child(1).get();
    // Twelve contacts are made, six on each scratch, but the count reaches 6 and the second
    // scratch keeps its full alpha.
    for (int n = 1; n <= 6; ++n) {
        touchOnce(t.gameObject(), first);
        touchOnce(t.gameObject(), second);
    }
    EXPECT_EQ(t.scarCount, 6) << "the second scratch did not count";
    EXPECT_NEAR(first.need<Image>().color.a, 50.0f / 255, 1e-6);
    EXPECT_EQ(second.need<Image>().color.a, 1.0f);
    // The seventh contact hides the scratch and sets the count back to 0, which frees the bud to
    // start on another one.
    touchOnce(t.gameObject(), first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(t.scarCount, 0);
    EXPECT_EQ(t.items[3]->position().xy(), first.position().xy()) << "the burst shows where the scratch was";
    run(1.1f);
    EXPECT_FALSE(t.items[1]->activeSelf()) << "three scratches are left: the reveal does nothing";
    for (int k = 1; k < 4; ++k) {
        for (int n = 0; n < 7; ++n) touchOnce(t.gameObject(), *scratches.child(k).get());
        // Checked before the wait, so even the fourth scratch must not bring the reveal at the
        // moment it vanishes.
        EXPECT_FALSE(t.items[1]->activeSelf());
        run(1.1f);
    }
    EXPECT_TRUE(t.items[1]->activeSelf());
    EXPECT_TRUE(pulsing(*t.items[2].get()));
    EXPECT_TRUE(t.gameObject().parent()->need<MoveTweenHelper>().enabled());
    EXPECT_EQ(sounds("PlayUnlockSound"), 1);
}

// The count goes by different cuts: the repeat on the first one adds nothing, and the third cut
// starts the delay.
TEST_F(WoundToolTest, TheAntisepticRevealsTheNextToolOneAndAHalfSecondsAfterTheThirdCut) {
    Tool& t = tool("antiseptic", {-600, -300}, &obj("bottleHolder"), 4);
    t.gameObject().parent()->add<MoveTweenHelper>().setEnabled(false);
    effect(obj("drops", &t.gameObject()));
    GameObject& cuts = group("cuts", {"cutA", "cutB", "cutC"}, "cut");
    t.jack = &cuts;
    t.items = {nullptr, &obj("soothed", nullptr, false), &nextTray("bandage"), &burstFx("burst")};
    touchOnce(t.gameObject(), *cuts.child(0).get());
    touchOnce(t.gameObject(), *cuts.child(1).get());
    // Comes before the third cut on purpose of the order: if a repeat counted, the sound check
    // below would find 3 and the reveal would start early.
    touchOnce(t.gameObject(), *cuts.child(0).get());
    EXPECT_EQ(sounds("PlayCollisionSound"), 2) << "a treated cut's collider is off";
    touchOnce(t.gameObject(), *cuts.child(2).get());
    EXPECT_NEAR(cuts.child(2)->need<Image>().color.a, 107.0f / 255, 1e-6);
    // 1.4 s is just short of the delay, and the 0.2 s below takes the total to 1.6, just past it.
    run(1.4f);
    EXPECT_FALSE(t.items[1]->activeSelf());
    run(0.2f);
    EXPECT_TRUE(t.items[1]->activeSelf());
    EXPECT_TRUE(pulsing(*t.items[2].get()));
}

// Two drags per splinter: the open tweezers touch the closed pair lying on it, then the closed
// pair is pressed and dragged to the bin. Four rounds follow, and the last one reveals the next
// tool.
TEST_F(WoundToolTest, TheTweezersCarryEachSplinterToTheBinAndTheLastOneRevealsTheNextTool) {
    Tool& open = tool("tweezer", {-600, -300});
    GameObject& splinters = obj("splinters");
    GameObject& bin = target("TrashObject", {600, -300});
    animator(bin, {"trash_In", "trash_Out", "brokenglass"}).setEnabled(true);
    obj("glass", &bin, false);
    GameObject& leaving = obj("binHolder");
    leaving.add<MoveTweenHelper>().setEnabled(false);
    GameObject& done = obj("clean", nullptr, false);
    GameObject& next = nextTray("cotton budhand");
    std::vector<Tool*> closed;
    for (int k = 0; k < 4; ++k) {
        GameObject& s = obj("splinter" + std::to_string(k), &splinters);
        s.setAnchoredPosition({-300.0f + 200 * k, 200});
        animator(s, {"pullingGlass"}).setEnabled(true);
        // Each closed pair is a child of its splinter, so it goes away with the splinter in the
        // bin. Just its image is off, since the open tweezers must still be able to touch it.
        Tool& c = tool("tweezerclose", {0, 0}, &s, 5);
        c.gameObject().need<Image>().setEnabled(false);
        c.jack = &splinters;
        // The four pairs share the same objects and the same splinter group, so whichever pair is
        // used last can carry out the finish.
        c.items = {&leaving, &done, &next, &bin, &open.gameObject()};
        closed.push_back(&c);
    }
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        GameObject& s = *splinters.child(k).get();
        GameObject& c = closed[static_cast<std::size_t>(k)]->gameObject();
        touchOnce(open.gameObject(), c);
        EXPECT_TRUE(c.need<Image>().enabled());
        EXPECT_EQ(s.need<Animator>().currentState(), "pullingGlass");
        EXPECT_FALSE(open.gameObject().need<Image>().enabled());
        // The closed pair needs a press of its own, as the drag with the open tweezers has already
        // ended.
        press(c);
        moveTo({0, -4});
        // The bin opens with the first movement of the drag, before the splinter gets there.
        EXPECT_EQ(bin.need<Animator>().currentState(), "trash_In");
        EXPECT_FALSE(s.need<Animator>().enabled()) << "the pulling stops once the splinter is out";
        moveOnto(bin);
        release();
        EXPECT_FALSE(s.activeSelf());
        EXPECT_TRUE(bin.child(0)->activeSelf());
        EXPECT_EQ(bin.need<Animator>().currentState(), "brokenglass");
        EXPECT_TRUE(open.gameObject().need<Image>().enabled()) << "the open tweezers can pick again";
        run(1.1f);
        EXPECT_EQ(bin.need<Animator>().currentState(), "trash_Out");
        EXPECT_FALSE(bin.child(0)->activeSelf());
        // 1.1 s after the drop the done mark is still hidden for the first three splinters and
        // shown for the fourth.
        EXPECT_EQ(done.activeSelf(), k == 3);
    }
    EXPECT_TRUE(pulsing(next));
    EXPECT_TRUE(leaving.need<MoveTweenHelper>().enabled());
}

// Both machines go through the same timed scan, and the test tells them apart at the end: the one
// named without a number is put away and the other stays active.
TEST_F(WoundToolTest, OnlyTheForearmsXRayMachineLeavesAtTheEndOfItsScan) {
    for (const char* name : {"X-Ray_Machine", "X-Ray_Machine (1)"}) {
        SCOPED_TRACE(name);
        const bool forearm = std::string(name) == "X-Ray_Machine";
        GameObject& panel = obj(std::string("panel ") + name);
        Tool& t = tool(name, {-600, -300}, &panel, 5);
        GameObject& arm = target(forearm ? "foreArm" : "Arm", {300, 200}, &panel);
        GameObject& film = obj("film", &panel, false);
        animator(film).setEnabled(true);
        film.add<MoveTweenHelper>().setEnabled(false);
        GameObject& beam = obj("beam", &panel, false);
        beam.add<ScaleTweenHelper>();
        GameObject& slide = obj("slide", &panel);
        slide.add<MoveTweenHelper>().setEnabled(false);
        t.jack = &film;
        // The tool reaches its parts by slot: beam 0, glow 1, arm 2, slide 3 and pieces 4, with
        // the film in jack.
        t.items = {&beam, &obj("glow", &panel, false), &arm, &slide, &obj("pieces", &panel, false)};
        touchOnce(t.gameObject(), arm);
        // The sound log is not cleared between passes, so the second machine's sound makes the
        // total 2.
        EXPECT_EQ(sounds("PlayXRaySound"), forearm ? 1 : 2);
        EXPECT_TRUE(film.activeSelf());
        // The waits add up to 1.6 s for the beam, 3.1 for the faded arm and the moving film, 3.6
        // for the slide, and 4.1 for the pieces and the machine's own exit.
        run(1.6f);
        EXPECT_TRUE(beam.activeSelf());
        run(1.5f);
        EXPECT_NEAR(arm.need<Image>().color.a, 170.0f / 255, 1e-6);
        EXPECT_TRUE(film.need<MoveTweenHelper>().enabled());
        run(0.5f);
        EXPECT_FALSE(t.items[1]->activeSelf());
        EXPECT_TRUE(slide.need<MoveTweenHelper>().enabled());
        EXPECT_FALSE(t.items[4]->activeSelf());
        run(0.5f);
        EXPECT_TRUE(t.items[4]->activeSelf());
        EXPECT_EQ(t.gameObject().activeSelf(), !forearm);
        // Both panels use the same coordinates, so the first must be inactive before the second
        // machine is dragged.
        panel.setActive(false);
    }
}

// The first piece sets its fracture and brings in the second piece; the second sets the other
// fracture and unlocks the tray button.
TEST_F(WoundToolTest, TheTwoBonePiecesSetTheFracturesAndTheSecondMakesTheNextToolPulse) {
    GameObject& film = obj("film");
    film.need<Image>();
    film.add<Image>().color = {1, 1, 1, 0.6f};
    Tool& one = tool("repairbone", {-600, -300}, nullptr, 5);
    Tool& two = tool("repairbone1", {-400, -300}, nullptr, 5);
    two.gameObject().setActive(false);
    // A recognisable path, so the check after the contact can tell that the fracture took over the
    // piece's sprite.
    one.gameObject().need<Image>().sprite.path = "sprites/piece.svg";
    GameObject& f1 = target("fracture 1", {200, 200});
    GameObject& f2 = target("fracture 2", {500, 200});
    for (GameObject* f : {&f1, &f2}) f->add<ScaleTweenHelper>();
    GameObject& fixed = obj("fixed", nullptr, false);
    GameObject& next = nextTray("strips");
    one.jack = &obj("glow1");
    one.items = {nullptr, &obj("spark1", nullptr, false), &film, &two.gameObject(), &burstFx("burst1")};
    two.jack = &obj("glow2");
    // The slots differ from the first piece's: the film moves from 2 to 1, and the fixed mark
    // takes 2. Slot 3 holds what comes next for both, the second piece there and the tray button
    // here.
    two.items = {nullptr, &film, &fixed, &next, &burstFx("burst2")};
    touchOnce(one.gameObject(), f1);
    EXPECT_EQ(f1.need<Image>().sprite.path, "sprites/piece.svg");
    EXPECT_FALSE(f1.need<ScaleTweenHelper>().enabled());
    run(1.6f);
    EXPECT_TRUE(two.gameObject().activeSelf());
    EXPECT_FALSE(one.jack->activeSelf());
    EXPECT_EQ(film.need<Image>().color.a, 1.0f);
    touchOnce(two.gameObject(), f2);
    EXPECT_EQ(sounds("PlaybonesRepairSound"), 2);
    run(1.6f);
    EXPECT_TRUE(fixed.activeSelf());
    EXPECT_TRUE(pulsing(next));
    // Two pieces were set but one unlock sound is logged, so the first piece must not play it.
    EXPECT_EQ(sounds("PlayUnlockSound"), 1);
}

// Two strips stand for the chain: ban_1 must bring ban_6 in without ending the case, and ban_6
// must end it. The scene name then decides which flag is set.
TEST_F(WoundToolTest, TheStripsGoOnInOrderAndBan6FinishesTheCaseWithItsCasesFlag) {
    struct Case {
        const char* name;
        bool L2, L4;
    };
    // The two booleans are the flags expected afterwards: "slip" turns L2 on, "CarHit" turns L4
    // on, and "stomach" leaves both off.
    for (const Case& c : {Case{"slip", true, false}, Case{"CarHit", false, true}, Case{"stomach", false, false}}) {
        SCOPED_TRACE(c.name);
        MySelection2::SceneName = c.name;
        // Static state outlives a pass. Without this reset the "done" of the case before would
        // fail the check made after ban_1.
        MySelection2::ActionComplete = "default";
        GameManager::instance->L1 = true;
        GameManager::instance->L2 = GameManager::instance->L4 = false;
        GameObject& panel = obj(std::string("panel ") + c.name);
        GameObject& tools = obj("tools", &panel);
        GameObject& places = obj("places", &panel);
        Tool& s1 = tool("ban_1", {-600, -300}, &tools, 1);
        Tool& s6 = tool("ban_6", {-400, -300}, &tools, 2);
        s6.gameObject().add<MoveTweenHelper>().setEnabled(false);
        // A strip's slot 0 is what it brings next: the following strip here, the happy result for
        // ban_6.
        s1.items = {&s6.gameObject()};
        GameObject& p1 = target("ban_1", {200, 200}, &places);
        GameObject& p6 = target("ban_6", {500, 200}, &places);
        animator(p1);
        animator(p6);
        GameObject& result = obj("happy", &panel, false);
        GameObject& next = obj("next", &panel, false);
        s6.items = {&result, &next};
        // The wrong place is tried first, while ban_1 is still active; after a match the strip is
        // gone and could not be tested.
        touchOnce(s1.gameObject(), p6);
        EXPECT_TRUE(s1.gameObject().activeSelf()) << "a strip goes only on its own place";
        touchOnce(s1.gameObject(), p1);
        EXPECT_FALSE(s1.gameObject().activeSelf());
        EXPECT_TRUE(p1.need<Animator>().enabled());
        EXPECT_TRUE(s6.gameObject().need<MoveTweenHelper>().enabled()) << "the next strip comes in";
        EXPECT_EQ(MySelection2::ActionComplete, "default");
        touchOnce(s6.gameObject(), p6);
        EXPECT_FALSE(s6.gameObject().activeSelf());
        EXPECT_TRUE(result.activeSelf());
        EXPECT_TRUE(next.activeSelf());
        EXPECT_EQ(MySelection2::ActionComplete, "done");
        const bool flagged = c.L2 || c.L4;
        // L1 starts true. For "slip" and "CarHit" it is cleared when the other flag is set, and
        // for "stomach" it stays true.
        EXPECT_EQ(GameManager::instance->L1, !flagged) << "another case name leaves the flags";
        EXPECT_EQ(GameManager::instance->L2, c.L2);
        EXPECT_EQ(GameManager::instance->L4, c.L4);
        panel.setActive(false);
    }
}

// Cooling starts at the contact and hides the bag. The bag is still hidden at 5.9 s and back at
// 6.1, and by 7.1 s the next tool pulses and the holder moves.
TEST_F(WoundToolTest, TheIceBagCoolsForSixSecondsThenComesBackUnableToTouchTheSwellingAgain) {
    Tool& t = tool("ice_bag", {-600, -300}, &obj("iceHolder"), 4);
    t.gameObject().parent()->add<MoveTweenHelper>().setEnabled(false);
    GameObject& swelling = target("swelling", {300, 200});
    animator(swelling);
    GameObject& hint = obj("hint");
    GameObject& cooling = obj("cooling", nullptr, false);
    GameObject& next = nextTray("germKillerHolder");
    t.items = {&hint, &obj("cooled", nullptr, false), &next, &cooling};
    touchOnce(t.gameObject(), swelling);
    EXPECT_TRUE(swelling.need<Animator>().enabled());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(cooling.activeSelf());
    EXPECT_FALSE(t.gameObject().need<Image>().enabled());
    run(5.9f);
    EXPECT_FALSE(t.gameObject().need<Image>().enabled());
    run(0.2f);
    EXPECT_TRUE(t.gameObject().need<Image>().enabled());
    // The image returns but the collider stays off, which is what keeps the later touch on the
    // swelling from starting another cooling.
    EXPECT_FALSE(t.gameObject().need<BoxCollider>().enabled());
    EXPECT_FALSE(cooling.activeSelf());
    run(1.0f);
    EXPECT_TRUE(t.items[1]->activeSelf());
    EXPECT_TRUE(pulsing(next));
    EXPECT_TRUE(t.gameObject().parent()->need<MoveTweenHelper>().enabled());
    touchOnce(t.gameObject(), swelling);
    run(6.5f);
    EXPECT_EQ(sounds("PlayUnlockSound"), 1) << "no second cooling";
}

// The four germs share one name, so the tool has to tell them apart as objects, each adding one to
// the total that starts the delay.
TEST_F(WoundToolTest, TheGermKillerBringsTheNextToolTwoSecondsAfterTheFourthGerm) {
    Tool& t = tool("germKiller", {-600, -300}, nullptr, 1);
    t.gameObject().add<MoveTweenHelper>().setEnabled(false);
    effect(obj("spray", &t.gameObject()));
    GameObject& germs = group("germs", {"germ", "germ", "germ", "germ"});
    for (int k = 0; k < 4; ++k) animator(*germs.child(k).get());
    t.jack = &germs;
    GameObject& strips = obj("strips", nullptr, false);
    t.items = {&strips};
    // No waiting between the touches, so the delay is measured from the fourth one: nothing at 1.9
    // s, the strips at 2.1.
    for (int k = 0; k < 4; ++k) touchOnce(t.gameObject(), *germs.child(k).get());
    EXPECT_EQ(sounds("PlayGermKillingSound"), 4);
    EXPECT_TRUE(germs.child(3)->need<Animator>().enabled());
    run(1.9f);
    EXPECT_FALSE(strips.activeSelf());
    run(0.2f);
    EXPECT_TRUE(strips.activeSelf());
    EXPECT_TRUE(t.gameObject().need<MoveTweenHelper>().enabled());
    EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

}  // namespace
}  // namespace lrc
