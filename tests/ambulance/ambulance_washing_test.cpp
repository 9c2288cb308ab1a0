// The washing screen: the ambulance settles, the tray hands out each tool once,
// the polish comes 9 s after the brush; the brush scrubs bubbles and dust.
#include "ambulance/AmbulanceWashing2.hpp"
#include "ambulance/brushHandler2.hpp"
#include "applicator2_fixture.hpp"
#include "common/animator.hpp"
#include "common/platform.hpp"
#include "shell/Rotator.hpp"

namespace lrc {
namespace {

// A washing screen with six tray buttons and their hidden tools, all kept in one index order:
// blower 0, soap 1, water 2, brush 3, polish 4, towel 5.
struct AmbWashScreen : AmbToolTest {
    AmbulanceWashing2* w = nullptr;
    GameObject *car = nullptr, *tray = nullptr;

    AmbWashScreen() {
        GameObject& ctl = e.create("Washing", canvas);
        w = &ctl.add<AmbulanceWashing2>();
        car = &e.create("AmbulanceObject", canvas);
        pulse(*car).setEnabled(true);
        for (const char* n : {"tyreImage", "tyreImage (1)"}) e.create(n, car).add<Rotator>()._speed = 120;
        tray = &hidden("tools");
        w->tools = tray;
        const char* names[] = {"blower", "soapGun", "waterGun", "brush", "polish", "towel"};
        // Pointers to members let one loop fill twelve separate fields. The names, icons and tools
        // arrays run in parallel, so an entry moved in one must be moved in the others and in
        // icon() and tool() below.
        Obj AmbulanceWashing2::*icons[] = {&AmbulanceWashing2::blower_Icon, &AmbulanceWashing2::soapGun_Icon,
                                           &AmbulanceWashing2::waterGun_Icon, &AmbulanceWashing2::brush_Icon,
                                           &AmbulanceWashing2::polisher_Icon, &AmbulanceWashing2::towel_Icon};
        Obj AmbulanceWashing2::*tools[] = {&AmbulanceWashing2::blowerObj, &AmbulanceWashing2::soapObj,
                                           &AmbulanceWashing2::showerObj, &AmbulanceWashing2::brushObj,
                                           &AmbulanceWashing2::polishObj, &AmbulanceWashing2::towelObj};
        for (int i = 0; i < 6; ++i) {
            // The six buttons share the action OnToolUI and stand 300 apart, from x = -750 to 750.
            // Their names matter: the validator test below expects a renamed button to be
            // reported.
            GameObject& b = button(names[i], {-750.0f + 300 * i, -400}, *w, "OnToolUI", tray);
            // Polish, index 4, starts locked: neither its pulse nor its Button is on, unlike the
            // other five.
            pulse(b).setEnabled(i != 4);
            // Child order is fixed for the tests: icon is 0, done is 1 and tick is 2.
            pulse(e.create("icon", &b));
            hidden("done", &b);
            hidden("tick", &b);
            if (i == 4) b.need<Button>().setEnabled(false);
            w->*icons[i] = &b;
            w->*tools[i] = &hidden(std::string(names[i]) + "Tool");
        }
    }
    // Follows the order of the arrays above; any index outside 0 to 4 yields the towel.
    GameObject& icon(int i) const {
        return *(i == 0 ? w->blower_Icon : i == 1 ? w->soapGun_Icon : i == 2 ? w->waterGun_Icon
                 : i == 3 ? w->brush_Icon : i == 4 ? w->polisher_Icon : w->towel_Icon);
    }
    GameObject& tool(int i) const {
        return *(i == 0 ? w->blowerObj : i == 1 ? w->soapObj : i == 2 ? w->showerObj
                 : i == 3 ? w->brushObj : i == 4 ? w->polishObj : w->towelObj);
    }
    // Runs just past the 4 s after which the tray appears, so its buttons can be clicked.
    void settle() { run(4.1f); }
};

TEST_F(AmbWashScreen, TheAmbulanceSettlesAndTheTrayComesAfterFourSeconds) {
    run(3.9f);
    EXPECT_FALSE(tray->activeSelf());
    EXPECT_TRUE(tweens().isTweening(*car));
    run(0.2f);
    EXPECT_TRUE(tray->activeSelf());
    EXPECT_FALSE(car->need<ScaleTweenHelper>().enabled());
    // Checked apart from the component, because a tween once sent belongs to the service and
    // disabling the helper does not stop it.
    EXPECT_FALSE(tweens().isTweening(*car));
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(car->child(i)->need<Rotator>().enabled()) << i;
    EXPECT_FALSE(e.platform().multiTouch);
}

TEST_F(AmbWashScreen, EachTrayButtonHandsOutItsToolOnce) {
    settle();
    icon(4).need<Button>().setEnabled(true);  // as the brush's time being over leaves it
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Emptied on each pass, so the sound count at the end covers only this button's two clicks
        // and must be 1.
        eventLog().clear();
        click(icon(i));
        EXPECT_TRUE(tool(i).activeSelf());
        EXPECT_FALSE(icon(i).need<Button>().enabled());
        EXPECT_FALSE(icon(i).need<ScaleTweenHelper>().enabled());
        EXPECT_FALSE(tweens().isTweening(icon(i)));
        EXPECT_TRUE(icon(i).child(2)->activeSelf());
        // Only the tools after this one are compared, since those before it have already had their
        // turn.
        for (int j = 0; j < 6; ++j)
            if (j > i) {

                EXPECT_FALSE(tool(j).activeSelf()) << "only its own tool, not " << j;

            }
        // Hiding the tool first makes the second click meaningful: had it handed the tool out
        // again, the tool would be shown.
        tool(i).setActive(false);
        click(icon(i));
        EXPECT_FALSE(tool(i).activeSelf()) << "a second tap does nothing";
        EXPECT_EQ(sounds("PlayToolIconSound"), 1);
    }
}

TEST_F(AmbWashScreen, ThePolishComesNineSecondsAfterTheBrushWasPicked) {
    settle();
    click(icon(3));
    // At 8.9 s the polish is still locked and the brush has no done mark; at 9.1 s both have
    // changed. The click at the end shows that the polish was truly unlocked and not just set
    // pulsing.
    run(8.9f);
    EXPECT_FALSE(icon(4).need<Button>().enabled());
    EXPECT_FALSE(icon(3).child(1)->activeSelf());
    run(0.2f);
    EXPECT_TRUE(icon(3).child(1)->activeSelf());
    EXPECT_TRUE(pulsing(icon(4)));
    EXPECT_EQ(sounds("PlayUnlockSound"), 1);
    click(icon(4));
    EXPECT_TRUE(tool(4).activeSelf());
}

TEST_F(AmbWashScreen, HomeForgetsTheCaseAndGoesBackToTheCases) {
    // Any value other than "default" would do here; it makes the reset visible.
    MySelection2::SceneName = "slip";
    w->OnClickhome();
    EXPECT_EQ(MySelection2::SceneName, "default");
    EXPECT_EQ(logged("load"), (std::vector<std::string>{"MySelection"}));
    EXPECT_EQ(sounds("PlayMenuIconSound"), 1);
}

TEST_F(AmbWashScreen, TheValidatorNamesATrayButtonCalledOtherwiseAndAMissingWheel) {
    std::vector<std::string> problems;
    w->validate(problems);
    // The untouched fixture must pass first, so that the problems found later come from the two
    // renames alone. The front() in the message is evaluated only when the check fails, when the
    // list has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    icon(1).setName("soap");
    car->child(1)->setName("wheel");
    w->validate(problems);
    // An ASSERT, not an EXPECT, because the lines below index both entries. The tray button is
    // reported before the wheel.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("must be named \"soapGun\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"tyreImage (1)\""), std::string::npos) << problems[1];
}

// Nests the brush inside a holder and the shine inside the brush. The holder starts hidden, so the
// brush's timing begins when a test shows it.
struct AmbBrush : AmbToolTest {
    brushHandler2* brush = nullptr;
    GameObject *holder = nullptr, *self = nullptr, *out = nullptr;

    AmbBrush() {
        holder = &hidden("BrushTool");
        off<MoveTweenHelper>(*holder).EndPoint = {0, -6};
        self = &e.create("Brush", holder);
        self->setAnchoredPosition({-700, 0});
        self->size = {120, 500};
        auto& box = self->add<BoxCollider>();
        box.isTrigger = true;
        self->add<Rigidbody2D>();
        off<Animator>(*self);
        // The end point is the brush's own starting place, so an unmoved brush stays put when this
        // tween is switched on.
        off<MoveTweenHelper>(*self).EndPoint = self->position();
        out = &e.create("shine", self);
        animator(*out, {"brushout"});
        brush = &self->add<brushHandler2>();
        brush->Brush = self;
    }
    // Places the brush and then runs one step, so that the contact at the new place is handled
    // before the caller checks anything.
    void moveBrushTo(float px) {
        self->setAnchoredPosition({px, 0});
        step();
    }
};

TEST_F(AmbBrush, TheBrushSetsOffTwoSecondsAfterItShows) {
    holder->setActive(true);
    run(1.9f);
    EXPECT_FALSE(self->need<MoveTweenHelper>().enabled());
    run(0.2f);
    EXPECT_TRUE(self->need<MoveTweenHelper>().enabled());
}

TEST_F(AmbBrush, EveryBubbleItMeetsIsScrubbedAwayAndStartsItsOwnCleaning) {
    GameObject& dust = target("dust", {-200, 0});
    off<Animator>(dust);
    std::vector<GameObject*> bubbles;
    // Two bubbles with one name, tagged "bubble" unlike the dust; the tag is what sets the
    // scrubbing going.
    for (float x : {0.0f, 150.0f}) bubbles.push_back(&target("foam", {x, 0}, "bubble"));
    holder->setActive(true);
    step();
    moveBrushTo(-200);
    EXPECT_TRUE(dust.need<Animator>().enabled()) << "the dust starts fading";
    EXPECT_TRUE(dust.activeSelf());
    EXPECT_FALSE(self->need<Animator>().enabled()) << "dust is no bubble: no scrubbing";
    moveBrushTo(0);
    moveBrushTo(150);
    EXPECT_EQ(sounds("PlayWaterSpray1Sound"), 2);
    EXPECT_TRUE(self->need<Animator>().enabled());
    step();
    // Both bubbles are called foam, so a single failed lookup proves that neither is left.
    EXPECT_EQ(e.find("foam"), nullptr);
    // Counted from here, the holder is still waiting at 2.9 s and leaves by 3.1 s, the scrubbing
    // has stopped by 5.1 s, and the shine plays by 5.6 s.
    run(2.9f);
    EXPECT_FALSE(holder->need<MoveTweenHelper>().enabled());
    run(0.2f);
    EXPECT_TRUE(holder->need<MoveTweenHelper>().enabled());
    run(2.0f);
    EXPECT_FALSE(self->need<Animator>().enabled());
    EXPECT_NE(state(*out), "brushout");
    run(0.5f);
    EXPECT_EQ(state(*out), "brushout");
}

}  // namespace
}  // namespace lrc
