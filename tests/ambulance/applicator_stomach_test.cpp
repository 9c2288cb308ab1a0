// Drag tool, stomach and backbone panels: the sucker's done test on a new
// contact, the waste food carried to the bin, the five rubs of a stomach scar
// and the fourth clean scar, the bone pieces in any order, the last bandage.
#include "station_fixture.hpp"

namespace lrc {
namespace {

// Plays the stomach and backbone tools by dragging each onto its targets and checking what the
// contact changes at once and what follows after a wait. nextTray and unlocked belong together:
// one builds a tray button with its three switches off, the other requires the three to be on.
// group lays out targets that the tests reach by child index, since their names may repeat.
// Several results land in the shared MySelection2 and GameManager state, which the tests set
// before the drags and read afterwards.
struct StomachToolTest : StationTest {
    /// A stomach tray button: a pulse on it and on child 1, its Button on child 0 (off).
    GameObject& nextTray(const std::string& name) {
        GameObject& b = obj(name);
        b.add<ScaleTweenHelper>().setEnabled(false);
        // Created before the glow so that it is child 0; unlocked finds the Button there and the
        // second pulse on child 1.
        GameObject& press = obj("button", &b);
        press.add<Image>();
        press.add<Button>().setEnabled(false);
        obj("glow", &b).add<ScaleTweenHelper>().setEnabled(false);
        return b;
    }
    static bool unlocked(const GameObject& b) {
        return b.need<ScaleTweenHelper>().enabled() && b.child(0)->need<Button>().enabled() &&
               b.child(1)->need<ScaleTweenHelper>().enabled();
    }
    GameObject& group(const std::string& name, std::initializer_list<const char*> names) {
        GameObject& g = obj(name);
        // Targets stand 200 apart, so four of them take x = -300, -100, 100 and 300.
        float x = -300;
        for (const char* n : names) {
            target(n, {x, 200}, &g);
            x += 200;
        }
        return g;
    }
};

// Three stages: a contact with water left changes only the hint and the sound, emptying the image
// without a contact changes nothing, and the next contact finishes.
TEST_F(StomachToolTest, TheSuckerFinishesOnlyOnANewContactOnceTheWaterIsGone) {
    Tool& t = tool("sucker", {-600, -300}, nullptr, 6);
    effect(obj("slurp", &t.gameObject()));
    GameObject& water = target("waterImage", {300, 200});
    animator(water);
    GameObject& next = nextTray("killerGun");
    t.items = {&obj("waterPanel"), &obj("hint"), &water, &next, &obj("clean", nullptr, false), &burstFx("burst")};
    touchOnce(t.gameObject(), water);
    EXPECT_FALSE(t.items[1]->activeSelf());
    EXPECT_TRUE(t.gameObject().activeSelf()) << "water is left";
    EXPECT_EQ(sounds("PlayWaterSuckSound"), 1);
    // The fill is set by hand, so the test does not depend on how fast the sucker drains.
    water.need<Image>().fillAmount = 0;  // drained while the sucker was held on it
    step(3);
    EXPECT_TRUE(t.gameObject().activeSelf()) << "the done test needs a new contact";
    touchOnce(t.gameObject(), water);
    EXPECT_FALSE(t.gameObject().activeSelf());
    EXPECT_FALSE(t.items[0]->activeSelf());
    EXPECT_TRUE(t.items[4]->activeSelf());
    EXPECT_FALSE(water.need<BoxCollider>().enabled());
    EXPECT_TRUE(unlocked(next));
    EXPECT_EQ(logged("sound").back(), "StopWaterSuckSound") << "put away mid-drag, its loop is silenced";
}

// The open tweezers pick a piece up and the closed ones, their child, carry it, all within one
// press. The round is repeated for four pieces, and the last one ends the panel.
TEST_F(StomachToolTest, TheTweezersBinEveryWastePieceAndASecondAfterTheLastTheNextToolPulses) {
    GameObject& holder = obj("tweezerPanel");
    Tool& open = tool("stomach_tweezer", {-600, -300}, &holder, 2);
    Tool& closed = tool("closeTweezer", {0, 0}, &open.gameObject(), 4);
    closed.gameObject().setActive(false);
    // The closed tweezers start inactive with the component disabled; every drop in the bin must
    // bring them back to this state, or the next pick-up would begin wrongly.
    closed.setEnabled(false);
    GameObject& food = group("food", {"wastefood", "wastefood", "wastefood", "wastefood"});
    GameObject& bin = target("TrashObject", {600, -300});
    animator(bin, {"trash_In", "trash_Out", "brokenglass"}).setEnabled(true);
    obj("bits", &bin, false);
    GameObject& next = nextTray("cotton bud");
    open.items = {&obj("hint"), &bin};
    closed.jack = &food;
    // The bin fills both slot 2 and slot 3 of the closed tweezers, while the open ones hold it in
    // slot 1.
    closed.items = {&obj("clean", nullptr, false), &next, &bin, &bin};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        press(open.gameObject());
        moveOnto(*food.child(k).get());
        EXPECT_FALSE(food.child(k)->activeSelf());
        EXPECT_TRUE(closed.gameObject().activeSelf());
        // Only the image goes off. The closed tweezers hang under this object, so deactivating it
        // would take them away in the middle of the carry.
        EXPECT_FALSE(open.gameObject().need<Image>().enabled());
        moveTo({0, -4});
        moveOnto(bin);
        release();
        EXPECT_FALSE(closed.gameObject().activeSelf());
        EXPECT_FALSE(closed.enabled());
        EXPECT_EQ(closed.gameObject().anchoredPosition(), closed.anchorPos) << "back in the open tweezers";
        EXPECT_EQ(bin.need<Animator>().currentState(), "brokenglass");
        EXPECT_TRUE(open.gameObject().need<Image>().enabled());
        run(1.1f);
        // True after the first three pieces; 1.1 s after the fourth, the holder or the open
        // tweezers must be inactive.
        EXPECT_EQ(holder.activeSelf() && open.gameObject().activeSelf(), k < 3);
        // Together 1.6 s after the drop, when the bin has closed and its contents are hidden
        // again.
        run(0.5f);
        EXPECT_EQ(bin.need<Animator>().currentState(), "trash_Out");
        EXPECT_FALSE(bin.child(0)->activeSelf());
    }
    EXPECT_TRUE(closed.items[0]->activeSelf());
    EXPECT_TRUE(unlocked(next));
    EXPECT_EQ(sounds("PlayUnlockSound"), 1);
}

// Each scar gets four rubs mixed with touches on its neighbour, then the fifth that removes it.
// The case is finished after the fourth scar, and the flag moves from L1 to L3.
TEST_F(StomachToolTest, AStomachScarTakesFiveRubsAndTheFourthCleanScarFinishesTheStomachCase) {
    MySelection2::SceneName = "stomach";
    GameManager::instance->L1 = true;
    Tool& t = tool("cottonbud", {-600, -300}, &obj("budHolder"), 4);
    t.gameObject().parent()->add<MoveTweenHelper>().setEnabled(false);
    GameObject& scars = group("scars", {"StomachScar", "StomachScar (1)", "StomachScar (2)", "StomachScar (3)"});
    t.jack = &scars;
    GameObject& next = obj("next", nullptr, false);
    // Slot 0 is null on purpose of the layout: the bud's work on these scars has to get by without
    // it.
    t.items = {nullptr, &obj("happyTummy", nullptr, false), &next, &burstFx("burst")};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        GameObject& scar = *scars.child(k).get();
        for (int n = 1; n <= 4; ++n) {
            touchOnce(t.gameObject(), scar);
            // The last scar has no neighbour to the right, hence the guard. For the others, eight
            // contacts are made and only the four on the current scar count.
            if (k < 3) touchOnce(t.gameObject(), *scars.child(k + 1).get());
        }
        EXPECT_TRUE(scar.activeSelf());
        EXPECT_EQ(t.scarCount, 4) << "the other scars ignored the bud";
        touchOnce(t.gameObject(), scar);
        EXPECT_FALSE(scar.activeSelf());
        // The finish is delayed, so the result is read after 1.1 s; for the first three scars it
        // must still be "default".
        run(1.1f);
        EXPECT_EQ(MySelection2::ActionComplete, k == 3 ? "done" : "default");
    }
    EXPECT_TRUE(next.activeSelf());
    EXPECT_TRUE(t.gameObject().parent()->need<MoveTweenHelper>().enabled());
    EXPECT_FALSE(GameManager::instance->L1);
    EXPECT_TRUE(GameManager::instance->L3);
}

// Each piece fits the place of the same name, and the button depends on how many are placed, not
// on which came last.
TEST_F(StomachToolTest, TheBonePiecesGoInAnyOrderAndTheFourthBringsTheBoneButton) {
    GameObject& slots = obj("slots");
    std::vector<Tool*> pieces;
    GameObject& bonebtn = obj("bonebtn", nullptr, false);
    GameObject& indicator = obj("boneindicator", nullptr, false);
    GameObject& fracture = obj("fractureHint");
    for (int k = 0; k < 4; ++k) {
        const std::string n = "repair" + std::to_string(k + 1);
        GameObject& place = target(n, {-300.0f + 200 * k, 200}, &slots);
        place.need<Image>().setEnabled(false);
        animator(place);
        Tool& p = tool(n, {-600.0f + 150 * k, -300}, nullptr, 4);
        p.jack = &obj(n + "_glow");
        p.items = {&bonebtn, &indicator, &fracture, &slots};
        pieces.push_back(&p);
    }
    // Piece index 1 comes last, so the button must stay hidden through 2, 0 and 3; a rule tied to
    // the highest number would show it one step early.
    for (int k : {2, 0, 3, 1}) {
        touchOnce(pieces[static_cast<std::size_t>(k)]->gameObject(), *slots.child(k).get());
        EXPECT_TRUE(slots.child(k)->need<Image>().enabled());
        EXPECT_FALSE(pieces[static_cast<std::size_t>(k)]->jack->activeSelf());
        EXPECT_EQ(bonebtn.activeSelf(), k == 1);
    }
    EXPECT_TRUE(indicator.activeSelf());
    EXPECT_FALSE(fracture.activeSelf());
}

TEST_F(StomachToolTest, TheLastBandageSetsOnlyL1WhateverTheCase) {
    MySelection2::SceneName = "slip";
    // Two wrong flags are set beforehand, so the final check proves that the bandage clears L2 and
    // L4 as well as setting L1.
    GameManager::instance->L2 = GameManager::instance->L4 = true;
    GameObject& next = obj("next", nullptr, false);
    Tool& b = tool("bandage (2)", {-600, -300}, &obj("tools"), 1);
    b.jack = &next;
    b.items = {&burstFx("burst")};
    // The place carries the same name as the tool but lies under another parent.
    GameObject& place = target("bandage (2)", {300, 200}, &obj("places"));
    animator(place);
    touchOnce(b.gameObject(), place);
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_TRUE(place.need<Animator>().enabled());
    EXPECT_TRUE(next.activeSelf());
    EXPECT_EQ(MySelection2::ActionComplete, "done");
    const GameManager& g = *GameManager::instance;
    EXPECT_TRUE(g.L1 && !g.L2 && !g.L3 && !g.L4);
    EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

}  // namespace
}  // namespace lrc
