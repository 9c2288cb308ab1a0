// The stomach panel's tray and the backbone panel's shirt and bone buttons.
#include "ambulance/BackboneTreatment2.hpp"
#include "ambulance/Stomach_Treatment2.hpp"
#include "station_fixture.hpp"

namespace lrc {
namespace {

// Checks two treatment panels by clicking their buttons and reading back what is shown, enabled
// and heard. The stomach tray is built and tested from the kRows table, whose member pointers link
// a button to its tool and its panel, so a new row is covered without a new test. The backbone
// panel is wired by hand, and its two buttons are tested separately because each starts its own
// delayed follow-up.
struct StomachTrayTest : StationTest {
    Stomach_Treatment2* s = nullptr;
    StomachTrayTest() {
        s = &obj("StomachPanel").add<Stomach_Treatment2>();
        int i = 0;
        for (const auto& r : Stomach_Treatment2::kRows) {
            // Passing 3 fills the children up to index 3, so that a row's usedMark has an object
            // to show.
            s->*r.tool = &trayButton(std::string(r.button) + "_tray", r.button, {-600.0f + 200 * i++, -400}, *s,
                                     "OnToolUI", r.onItself, 3);
            s->*r.panel = &obj(std::string(r.button) + "_panel", nullptr, false);
        }
        step();
    }
};

TEST_F(StomachTrayTest, EachButtonOpensItsWorkAreaOnce) {
    // A running total, since the sound log is not cleared between rows.
    int n = 0;
    for (const auto& r : Stomach_Treatment2::kRows) {
        SCOPED_TRACE(r.button);
        GameObject& tray = *(s->*r.tool).get();
        // Follows trayButton(): the Button sits on the tray itself or on its child 0, depending on
        // the row.
        GameObject& b = r.onItself ? tray : *tray.child(0).get();
        // trayButton() leaves the pulse off, so it is switched on first; otherwise the later check
        // that it stopped would prove nothing.
        tray.need<ScaleTweenHelper>().setEnabled(true);
        step(3);
        click(b);
        EXPECT_EQ(sounds("PlayToolIconSound"), ++n);
        EXPECT_TRUE((s->*r.panel)->activeSelf());
        EXPECT_TRUE(tray.child(r.usedMark)->activeSelf());
        EXPECT_FALSE(b.need<Button>().enabled());
        EXPECT_FALSE(tray.need<ScaleTweenHelper>().enabled());
        // The first click disabled the Button, so this one must not reach the handler and the
        // total stays.
        click(b);
        EXPECT_EQ(sounds("PlayToolIconSound"), n);
    }
    press("sucker", *s, "OnToolUI");
    EXPECT_EQ(sounds("PlayToolIconSound"), n) << "the tool's own name is not a tray button";
}

// Objects that a click should reveal start hidden, and those it should remove start shown, so each
// check sees a real change.
struct BackboneTest : StationTest {
    BackboneTreatment2* b = nullptr;
    GameObject* shirtButton = nullptr;
    GameObject* boneButton = nullptr;
    BackboneTest() {
        GameObject& panel = obj("backboneTreatment");
        b = &panel.add<BackboneTreatment2>();
        b->shirt = &obj("shirt", &panel);
        shirtButton = &button("shirtbtn", {-200, 0}, *b, "OnClickShirt", &panel);
        // Half transparent at first, so the alpha of 1 after the click is a visible change.
        shirtButton->need<Image>().color = {1, 1, 1, 0.5f};
        b->shirtbtn = shirtButton;
        b->indicator = &obj("indicator", &panel);
        b->scanner = &obj("scanner", &panel);
        b->scanner->add<MoveTweenHelper>().setEnabled(false);
        b->scannerindicator = &obj("scannerindicator", &panel, false);
        b->fracturedbone = &obj("fracturedbone", &panel);
        b->repairedbone = &obj("repairedbone", &panel, false);
        b->repairing = &obj("repairing", &panel);
        b->particle = &obj("particle", &panel);
        // These become children 0 and 1 of the particle object, where the test looks for them.
        // effect() turns off play on awake, so their emission comes from the bone button.
        effect(obj("sparkA", b->particle.get()));
        effect(obj("sparkB", b->particle.get()));
        GameObject& popup = obj("bonepopup", &panel);
        b->bonepopup = &popup;
        // The button is a child of the popup, so it has its own active flag besides the popup's;
        // the test checks both.
        boneButton = &button("bonebtn", {200, 0}, *b, "OnClickBone", &popup);
        b->bonebtn = boneButton;
        b->boneindicator = &obj("boneindicator", &popup);
        b->bandage = &obj("bandage", &panel, false);
        step();
    }
};

TEST_F(BackboneTest, TheShirtButtonUncoversTheBackAndTheScannerSlidesInASecondLater) {
    click(*shirtButton);
    EXPECT_EQ(sounds("PlayShirtCuttingSound"), 1);
    EXPECT_FALSE(b->shirt->activeSelf());
    EXPECT_FALSE(b->indicator->activeSelf());
    EXPECT_EQ(shirtButton->need<Image>().color.a, 1.0f);
    click(*shirtButton);
    EXPECT_EQ(sounds("PlayShirtCuttingSound"), 1) << "the shirt comes off once";
    // The checks at 0.9 and 1.1 s enclose the one-second delay. The indicator is still hidden at
    // 1.1 s and shown by 2.1 s, so it follows the scanner's slide and does not start with it.
    run(0.9f);
    EXPECT_FALSE(b->scanner->need<MoveTweenHelper>().enabled());
    run(0.2f);
    EXPECT_TRUE(b->scanner->need<MoveTweenHelper>().enabled());
    EXPECT_FALSE(b->scannerindicator->activeSelf());
    run(1.0f);
    EXPECT_TRUE(b->scannerindicator->activeSelf());
}

TEST_F(BackboneTest, TheBoneButtonRepairsTheBoneAndTheBandagesComeOutASecondLater) {
    click(*boneButton);
    EXPECT_EQ(sounds("PlaybonesRepairSound"), 1);
    EXPECT_FALSE(b->fracturedbone->activeSelf());
    EXPECT_TRUE(b->repairedbone->activeSelf());
    EXPECT_FALSE(b->repairing->activeSelf());
    EXPECT_FALSE(boneButton->activeSelf());
    EXPECT_FALSE(b->boneindicator->activeSelf());
    EXPECT_TRUE(b->particle->child(0)->need<ParticleSystem>().isEmitting());
    EXPECT_TRUE(b->particle->child(1)->need<ParticleSystem>().isEmitting());
    // The same bracket around one second: the bandage is hidden at 0.9 s, and by 1.1 s it is out
    // and the popup is gone.
    run(0.9f);
    EXPECT_FALSE(b->bandage->activeSelf());
    run(0.2f);
    EXPECT_TRUE(b->bandage->activeSelf());
    EXPECT_FALSE(b->bonepopup->activeSelf());
    EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

}  // namespace
}  // namespace lrc
