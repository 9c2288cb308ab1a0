// Treatment station: the tray hands out each tool once, the vital signs open
// one another in order, the pump's three readings, and the next button that
// opens the case's panel and, once the treatment is done, leaves for the drive back.
#include <cstdlib>

#include "ambulance/Treatment_Handler2.hpp"
#include "common/audio.hpp"
#include "shell/Number_Counter.hpp"
#include "station_fixture.hpp"

namespace lrc {
namespace {

// Every test gets a clinic built by hand around one Treatment_Handler2, whose public fields are
// wired to plain objects, and then plays it through clicks and simulated time. The waits are
// checked from both sides: a run that stops just short of a step, then a short one that passes it.
// Results are read from active flags, enabled components and running totals of named sounds. The
// case name and the done mark travel through the strings of MySelection2, so a test sets them
// before it clicks the next button.
struct TreatmentTest : StationTest {
    Treatment_Handler2* t = nullptr;
    GameObject* offButton = nullptr;
    GameObject* rotateButton = nullptr;

    TreatmentTest() {
        GameObject& host = obj("Station");
        t = &host.add<Treatment_Handler2>();
        GameObject& clinic = obj("clinic");
        t->clinic = &clinic;
        t->track = &obj("track", nullptr, false);
        t->Treatment_Obj = &obj("Treatment_Obj", &clinic);
        int i = 0;
        // The rows carry pointers to members, so this loop fills the tray and tool fields without
        // naming them. The lines below that reach into Oxygen_macbtn, Oxygen_mac and BP_Checker
        // must therefore come after it.
        for (const auto& r : Treatment_Handler2::trayRows()) {
            const bool self = std::string(r.button) == "Oxygen_mask";
            // Trays stand 120 apart: the first at x -840, the second at -720, the third at -600.
            // Only the oxygen mask's tray is its own button, which buttonOf() relies on.
            t->*r.tray = &trayButton(std::string(r.button) + "_tray", r.button, {-840.0f + 120 * i++, -420}, *t,
                                     "OnToolUI", self, 3, &clinic);
            t->*r.tool = &obj(std::string(r.button) + "_tool", &clinic, false);
        }
        // Starts hidden so that its appearance near the end of the oxygen sequence can be
        // observed.
        t->Oxygen_macbtn->child(0)->setActive(false);
        // Both slide tweens start disabled, because the tests read "enabled" as the sign that the
        // handler has sent the machine away.
        t->Oxygen_mac->add<MoveTweenHelper>().setEnabled(false);
        t->BP_Checker->add<MoveTweenHelper>().setEnabled(false);
        t->oxygenOnbtn_indicator = &obj("oxygenOnbtn_indicator", &clinic, false);
        t->oxygenRotatebtn_indicator = &obj("oxygenRotatebtn_indicator", &clinic, false);
        t->_oxygenOnbtn = &obj("_oxygenOnbtn", &clinic, false);
        offButton = &button("offButton", {-300, 200}, *t, "OxygenUI", &clinic);
        rotateButton = &button("rotateButton", {-100, 200}, *t, "OxygenUI", &clinic);
        // The knob starts disabled; pressing offButton first is what makes it usable.
        rotateButton->get<Button>()->setEnabled(false);
        animator(*rotateButton);
        t->_oxygeRotatebtn = rotateButton;
        t->Oxygen_needle = &obj("Oxygen_needle", &clinic);
        animator(*t->Oxygen_needle);
        GameObject& mask = obj("mask", &clinic);
        animator(mask);
        // The steam hangs under the mask because the oxygen test looks for the running animator on
        // the steam's parent.
        t->steam = &obj("steam", &mask);
        // The object's name matters here: the handler acts on a press from BP_Checker and ignores
        // the same call from an object named pump.
        GameObject& pump = button("BP_Checker", {300, 200}, *t, "BP_Checking", &clinic);
        animator(pump);
        effect(obj("puff", &pump));
        t->pump = &pump;
        t->BP_indicator = &obj("BP_indicator", &clinic);
        struct Reading {
            Obj* field;
            const char* name;
            float value;
        };
        // Each counter starts disabled with the text 0, so an enabled counter tells which of the
        // three readings a press has started.
        for (const Reading& rd : {Reading{&t->SYS_Range, "SYS_Range", 120}, Reading{&t->DIA_Range, "DIA_Range", 80},
                                  Reading{&t->PUL_Range, "PUL_Range", 90}}) {
            Obj* field = rd.field;
            const char* name = rd.name;
            const float value = rd.value;
            GameObject& text = obj(name, &clinic);
            text.add<Text>().text = "0";
            auto& counter = text.add<Number_Counter>();
            counter.countText = text.get<Text>();
            counter.countdownValue = value;
            counter.setEnabled(false);
            *field = &text;
        }
        t->next = &button("next", {700, 0}, *t, "OnNextClick");
        t->next->setActive(false);
        // Four panels, to match the handler's draw of 0 to 3.
        for (int k = 0; k < 4; ++k)
            t->RandomTreatment.push_back(&obj("wound" + std::to_string(k), &clinic, false));
        t->stomachTreatment = &obj("stomachTreatment", &clinic, false);
        t->backboneTreatment = &obj("backboneTreatment", &clinic, false);
        t->winParticle = &obj("winParticle", nullptr, false);
        GameObject& fx = obj("treatmentParticle");
        effect(fx);
        fx.add<AudioSource>().clip.path = "sounds/itemUnlock";
        t->treatmentParticle = &fx;
        // The first frame runs only now, with all the fields above wired, so nothing in it meets a
        // half-built station.
        step();
    }
    // Finds the tray by its button's name through the same rows the constructor used. An unknown
    // name gives the inert object instead of a null reference.
    GameObject& tray(const char* button) {
        for (const auto& r : Treatment_Handler2::trayRows())
            if (std::string(r.button) == button) return *(t->*r.tray).get();
        return inertObject();
    }
    // For the mask the tray itself is pressed; for the other tools it is the tray's first child.
    GameObject& buttonOf(const char* name) {
        GameObject& tr = tray(name);
        return std::string(name) == "Oxygen_mask" ? tr : *tr.child(0).get();
    }
    static bool pulsing(const GameObject& o) { return o.need<ScaleTweenHelper>().enabled(); }
    /// Oxygen switched on and turned up, its 12 s sequence run.
    void oxygen() {
        // The order is fixed: the knob ignores clicks until offButton has been pressed. The 12.1 s
        // run then ends just after the thermometer's tray starts to pulse.
        click(buttonOf("Oxygen_mask"));
        click(*offButton);
        click(*rotateButton);
        run(12.1f);
    }
    // Shows the next button directly, which spares a test the whole round of vital signs. The case
    // name has to be in place before the click, since the click is what picks the panel.
    void openPanel(const std::string& c) {
        MySelection2::SceneName = c;
        t->next->setActive(true);
        click(*t->next);
    }
};

TEST_F(TreatmentTest, EachTrayButtonShowsItsToolAndMarkAndCannotBePressedTwice) {
    int n = 0;
    for (const auto& r : Treatment_Handler2::trayRows()) {
        SCOPED_TRACE(r.button);
        GameObject& tr = tray(r.button);
        // The earlier steps are not played here, so the pulse is switched on by hand. The five
        // frames after it let the scale move before the click stops it.
        tr.need<ScaleTweenHelper>().setEnabled(true);  // its turn has come: it pulses
        step(5);
        EXPECT_FALSE((t->*r.tool)->activeSelf());
        click(buttonOf(r.button));
        // sounds() gives a running total, so the expected number grows by one per tray: 1 for the
        // first, 2 for the second.
        EXPECT_EQ(sounds("PlayToolIconSound"), ++n);
        EXPECT_TRUE((t->*r.tool)->activeSelf());
        EXPECT_TRUE(tr.child(r.usedMark)->activeSelf());
        EXPECT_FALSE(buttonOf(r.button).need<Button>().enabled());
        EXPECT_FALSE(pulsing(tr));
        // Taken after the click. Ten more frames must leave it unchanged, which shows the tween
        // has stopped and not merely slowed.
        const Vec3 s = tr.localScale;
        step(10);
        EXPECT_EQ(tr.localScale.x, s.x) << "the pulse is paused where it was";
        // The button is disabled by now, so this click must leave the total at n.
        click(buttonOf(r.button));
        EXPECT_EQ(sounds("PlayToolIconSound"), n);
    }
    EXPECT_TRUE(t->oxygenOnbtn_indicator->activeSelf()) << "only the mask points at the machine's switch";
}

TEST_F(TreatmentTest, TheOxygenOpensTheThermometerTwelveSecondsAfterTheKnobIsTurned) {
    click(buttonOf("Oxygen_mask"));
    // Pressed too early on purpose: the beep total has to stay 0 until the machine is on.
    click(*rotateButton);
    EXPECT_EQ(sounds("PlayBeepSound"), 0) << "the knob works only once the machine is on";
    click(*offButton);
    EXPECT_EQ(sounds("PlayBeepSound"), 1);
    EXPECT_FALSE(t->oxygenOnbtn_indicator->activeSelf());
    EXPECT_TRUE(t->oxygenRotatebtn_indicator->activeSelf());
    EXPECT_TRUE(t->_oxygenOnbtn->activeSelf());
    click(*rotateButton);
    EXPECT_EQ(sounds("PlayBeepSound"), 2);
    EXPECT_FALSE(t->oxygenRotatebtn_indicator->activeSelf());
    EXPECT_TRUE(rotateButton->need<Animator>().enabled());
    // Time counts from the knob's click. At 2.9 s the needle is still at rest; at 3.1 s both the
    // needle and the mask move.
    run(2.9f);
    EXPECT_FALSE(t->Oxygen_needle->need<Animator>().enabled());
    run(0.2f);
    EXPECT_TRUE(t->Oxygen_needle->need<Animator>().enabled());
    EXPECT_TRUE(t->steam->parent()->need<Animator>().enabled());
    // Now at 11.4 s, with the machine still in place. The next 0.2 s reach 11.6 s, by which time
    // it slides off and its button's mark is shown.
    run(8.3f);
    EXPECT_FALSE(t->Oxygen_mac->need<MoveTweenHelper>().enabled());
    run(0.2f);
    EXPECT_TRUE(t->Oxygen_mac->need<MoveTweenHelper>().enabled());
    EXPECT_TRUE(t->Oxygen_macbtn->child(0)->activeSelf());
    EXPECT_FALSE(pulsing(tray("Temprature_gun")));
    // This brings the total to 12.1 s. The thermometer's tray was still quiet at 11.6 s, so its
    // turn comes between those two moments.
    run(0.5f);
    EXPECT_TRUE(pulsing(tray("Temprature_gun")));
    EXPECT_TRUE(pulsing(*tray("Temprature_gun").child(1).get()));
    EXPECT_EQ(sounds("PlayUnlockSound"), 1);
}

TEST_F(TreatmentTest, ThreePumpPressesGiveTheThreeReadingsEachHeldOffUntilThePumpIsBack) {
    GameObject& pump = *t->pump.get();
    // An enabled counter means its reading has been started; the handler never has to be asked
    // which one is running.
    auto counting = [](const Obj& o) { return o->need<Number_Counter>().enabled(); };
    click(pump);
    EXPECT_EQ(t->BP_Count, 1);
    EXPECT_EQ(sounds("PlayPumpSound"), 1);
    EXPECT_EQ(sounds("PlayBpBeepSound"), 1);
    EXPECT_TRUE(counting(t->SYS_Range));
    EXPECT_FALSE(counting(t->DIA_Range));
    EXPECT_FALSE(t->BP_indicator->activeSelf());
    EXPECT_TRUE(pump.need<Animator>().enabled());
    // Falls within the first reading, so neither the count nor the total of pump sounds may move.
    click(pump);
    EXPECT_EQ(t->BP_Count, 1) << "the pump is held off during the reading";
    // The first reading holds the pump for about 8 s: still disabled at 7.9 s, free again at 8.1
    // s.
    run(7.9f);
    EXPECT_FALSE(pump.need<Button>().enabled());
    run(0.2f);
    EXPECT_TRUE(pump.need<Button>().enabled());
    EXPECT_FALSE(pump.need<Animator>().enabled());
    // With a countdownValue of 120 the text ends at 121, so the count-up stops one past its value.
    EXPECT_EQ(t->SYS_Range->need<Text>().text, "121") << "the count-up has finished in time";
    // The indicator returns after the pump is usable again, at the latest 8.6 s after the press.
    run(0.5f);
    EXPECT_TRUE(t->BP_indicator->activeSelf());

    click(pump);
    EXPECT_TRUE(counting(t->DIA_Range));
    // The second reading is shorter: 5.1 s are enough to free the pump, where the first needed
    // more than 7.9 s.
    run(5.1f);
    EXPECT_TRUE(pump.need<Button>().enabled());
    run(0.5f);
    click(pump);
    EXPECT_TRUE(counting(t->PUL_Range));
    EXPECT_FALSE(t->next->activeSelf());
    run(5.6f);
    EXPECT_TRUE(pump.need<Button>().enabled());
    // The ending comes in steps after the third press: the tray's mark is there at 6.1 s while
    // next is still hidden, and next is shown at 6.6 s.
    run(0.5f);
    EXPECT_TRUE(tray("BP_mac").child(2)->activeSelf());
    EXPECT_FALSE(t->next->activeSelf());
    run(0.5f);
    EXPECT_TRUE(t->next->activeSelf());
    EXPECT_TRUE(t->BP_Checker->need<MoveTweenHelper>().enabled());
    EXPECT_TRUE(t->treatmentParticle->need<ParticleSystem>().isEmitting());
    EXPECT_TRUE(t->treatmentParticle->need<AudioSource>().isPlaying());
    EXPECT_FALSE(t->BP_indicator->activeSelf()) << "no fourth press is asked for";

    click(pump);
    // The count still goes up to 4, but no reading belongs to it, so the pump's animator stays
    // off. The sound total is also 4, because the blocked press earlier added nothing.
    EXPECT_EQ(t->BP_Count, 4);
    EXPECT_EQ(sounds("PlayPumpSound"), 4) << "a fourth press only sounds";
    EXPECT_FALSE(pump.need<Animator>().enabled());
}

TEST_F(TreatmentTest, APumpPressUnderAnotherNameDoesNothing) {
    // The press is sent under a name that no scene button has to carry; the handler goes by that
    // name and not by its pump field.
    press("pump", *t, "BP_Checking");
    EXPECT_EQ(t->BP_Count, 0);
    EXPECT_EQ(sounds("PlayPumpSound"), 0);
}

TEST_F(TreatmentTest, TheNextButtonOpensTheCasesPanel) {
    struct Case {
        const char* name;
        const char* shown;    // null: no panel
        bool woundsHidden;    // slots 0..2 hidden explicitly
    };
    for (const Case& c : {Case{"BikeCarCrash", "backboneTreatment", true}, Case{"stomach", "stomachTreatment", true},
                          Case{"default", nullptr, false}, Case{"Slipping", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        // Each case undoes what the one before it closed, since the same station serves all four.
        t->Treatment_Obj->setActive(true);
        t->stomachTreatment->setActive(false);
        t->backboneTreatment->setActive(false);
        // Slots 0 to 2 are shown beforehand; otherwise a panel that was hidden all along would
        // pass for one the handler hid.
        for (auto& w : t->RandomTreatment) w->setActive(true);
        t->RandomTreatment[3]->setActive(false);
        const int before = sounds("PlayMenuIconSound");
        openPanel(c.name);
        EXPECT_EQ(sounds("PlayMenuIconSound"), before + 1);
        // A name without a panel still plays the click sound but closes nothing, so the player
        // stays at the vital signs with next in view.
        if (!c.shown) {
            EXPECT_TRUE(t->Treatment_Obj->activeSelf());
            EXPECT_TRUE(t->next->activeSelf());
            EXPECT_TRUE(t->RandomTreatment[0]->activeSelf());
            continue;
        }
        EXPECT_TRUE(e.findPath("Canvas/clinic/" + std::string(c.shown), true)->activeSelf());
        EXPECT_FALSE(t->Treatment_Obj->activeSelf());
        EXPECT_FALSE(t->next->activeSelf());
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(t->RandomTreatment[static_cast<std::size_t>(k)]->activeSelf());
    }
}

TEST_F(TreatmentTest, SlipAndCarHitDrawEveryWoundPanelAndTheClosingPressHidesTheOneDrawn) {
    bool drawn[4] = {};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Clears the panel left by the previous seed, so exactly one active slot can be expected
        // after the press.
        for (auto& w : t->RandomTreatment) w->setActive(false);
        std::srand(seed);
        // Odd seeds play slip and even ones CarHit, so both names go through the same draw.
        openPanel(seed % 2 ? "slip" : "CarHit");
        const int k = t->refRandomNo;
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        drawn[k] = true;
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(t->RandomTreatment[static_cast<std::size_t>(j)]->activeSelf(), j == k) << "seed " << seed;
        // Reseeding and drawing once here gives the handler's number only if its own draw is the
        // first rand() after the seed, reduced modulo 4.
        std::srand(seed);
        const int again = std::rand() % 4;
        EXPECT_EQ(again, k) << "the same seed draws the same panel";
    }
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(drawn[k]) << "slot " << k;

    // The done mark turns the next press from opening a panel into closing one.
    MySelection2::ActionComplete = "done";
    const int k = t->refRandomNo;
    // All four are shown so that the press can be seen to hide the drawn slot and leave the other
    // three alone.
    for (auto& w : t->RandomTreatment) w->setActive(true);
    t->next->setActive(true);
    click(*t->next);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(t->RandomTreatment[static_cast<std::size_t>(j)]->activeSelf(), j != k);
}

TEST_F(TreatmentTest, AfterDoneTheNextPressCelebratesAndTwoSecondsLaterTheDriveBackReplacesTheClinic) {
    openPanel("stomach");
    ASSERT_TRUE(t->stomachTreatment->activeSelf());
    MySelection2::ActionComplete = "done";  // the panel's last tool
    t->next->setActive(true);
    click(*t->next);
    EXPECT_FALSE(t->stomachTreatment->activeSelf());
    EXPECT_FALSE(t->backboneTreatment->activeSelf());
    EXPECT_FALSE(t->next->activeSelf());
    EXPECT_TRUE(t->winParticle->activeSelf());
    // The mark is used up by the press. Left at "done", it would make the next case's first press
    // count as a closing one.
    EXPECT_EQ(MySelection2::ActionComplete, "default");
    EXPECT_TRUE(t->Treatment_Obj->activeSelf() == false) << "the vital signs stay closed";
    // The clinic stays for the celebration: still there at 1.9 s, replaced by the track at 2.1 s.
    run(1.9f);
    EXPECT_TRUE(t->clinic->activeSelf());
    run(0.2f);
    EXPECT_FALSE(t->clinic->activeSelf());
    EXPECT_TRUE(t->track->activeSelf());
    // One sound for the press that opened the panel and one for the press that closed it.
    EXPECT_EQ(sounds("PlayMenuIconSound"), 2);
}

TEST_F(TreatmentTest, HomeLoadsTheMainMenu) {
    act(*t, "OnClickhome");
    step();
    EXPECT_EQ(sounds("PlayMenuIconSound"), 1);
    EXPECT_EQ(logged("load"), std::vector<std::string>{"MainView"});
}

TEST_F(TreatmentTest, TheVitalSignsInOrderBringTheNextButton) {
    oxygen();
    ASSERT_TRUE(pulsing(tray("Temprature_gun")));
    click(buttonOf("Temprature_gun"));
    EXPECT_TRUE(t->Temprature_Checker->activeSelf());
    GameObject& pump = *t->pump.get();
    for (int i = 0; i < 3; ++i) {
        click(pump);
        // 8.6 s outlast the longest hold, the first reading's 8 s, so each click finds the pump
        // free. After the third press it also covers the 6.6 s until next appears.
        run(8.6f);
    }
    EXPECT_TRUE(t->next->activeSelf());
    EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

}  // namespace
}  // namespace lrc
