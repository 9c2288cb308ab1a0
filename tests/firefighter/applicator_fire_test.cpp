// Drag tool, fire hoses: fires fade a hundredth per physics step of spraying,
// each hose's progress lets the truck drive on and completes at its own fire.
#include "applicator_fixture.hpp"

#include "common/audio.hpp"
#include "firefighter/Firebridge_Handler2.hpp"

namespace lrc {
namespace {

// Sprays fires with three differently named hoses and checks how flame, sound, progress bar and
// mission respond. A fire holds its state in the alpha of its two effects and in its collider,
// which is switched off when it goes out. Each extinguished fire adds to the hose's healthValue
// and bar, and certain counts restart the truck or finish the job. Time is counted in fixed steps,
// and each move helper already contains one.
struct FireTest : ToolTest {
    /// A fire: trigger tagged "fire", two child effects whose start colours carry the flame, a crackle.
    GameObject& fire(Vec2 px, float alpha = 1) {
        GameObject& f = target("fire", px, "fire", nullptr, true);
        for (int i = 0; i < 2; ++i) e.create("flame", &f).add<ParticleSystem>().setStartColor({1, 0.5f, 0, alpha});
        f.add<AudioSource>();
        return f;
    }
    static float alpha(const GameObject& f, int i) { return f.child(i)->need<ParticleSystem>().startColor().a; }
    // The collider stands for the fire's state: putting a fire out disables it, which also ends
    // further contact.
    static bool burning(const GameObject& f) { return f.need<BoxCollider>().enabled(); }

    /// A hose with the obj entries its name uses; the bar is the one its progress shows on.
    Tool& hose(const std::string& name) {
        Tool& h = tool(name, {-800, -400});
        if (name == "WaterPipe") {
            // WaterPipe needs seven entries with the bar at index 6; the other hoses have only the
            // bar, at index 0.
            h.obj = {&hidden("ladderSwitch"), &hidden("ladderHint"), &e.create("b2", canvas), &e.create("c3", canvas),
                     &e.create("b4", canvas), &e.create("b5", canvas), &bar("ProgressbarFire")};
            // Entries 2 to 5 start in the opposite state to the one completion leaves: 2, 3 and 5
            // are switched on, 4 is switched off.
            h.obj[2]->add<Button>().setEnabled(false);
            h.obj[3]->add<BoxCollider>().setEnabled(false);
            h.obj[4]->add<Button>();
            h.obj[5]->add<Button>().setEnabled(false);
        } else {
            h.obj = {&bar("ProgressbarFire")};
        }
        return h;
    }
    GameObject& progressBar(const Tool& h) { return *h.obj[h.gameObject().name() == "WaterPipe" ? 6 : 0]; }
};

TEST_F(FireTest, AFireGoesOutOnThe101stStepOfContactEvenWhenSprayedInTwoGoes) {
    city();
    Tool& h = hose("WaterPipe");
    GameObject& f = fire({300, 0});

    press(h.gameObject());
    moveTo({0, -3});
    moveOnto(f);
    // The move onto the fire was step 1, so this makes 50 steps: 1 - 50 x 0.01 = 0.50.
    step(49);
    EXPECT_NEAR(alpha(f, 0), 0.50f, 1e-4f);
    EXPECT_NEAR(alpha(f, 1), 0.49f, 1e-4f) << "the second effect runs one step below the first";

    moveTo({0, -3});
    step(20);
    EXPECT_NEAR(alpha(f, 0), 0.50f, 1e-4f) << "away from the water the fire keeps its reduced flame";
    moveOnto(f);
    // Again 1 + 49 steps, 100 in total. The first effect is then at about zero, yet the fire only
    // goes out on the step after that.
    step(49);
    EXPECT_TRUE(burning(f)) << "100 steps of contact";
    EXPECT_EQ(h.healthValue, 0.0f);
    step();
    EXPECT_FALSE(burning(f)) << "101 steps of contact";
    EXPECT_EQ(alpha(f, 0), 0.0f);
    EXPECT_EQ(alpha(f, 1), 0.0f);
    EXPECT_FLOAT_EQ(h.healthValue, 0.09f);
    EXPECT_FLOAT_EQ(fill(progressBar(h)), 0.09f);
    step(20);
    EXPECT_FLOAT_EQ(h.healthValue, 0.09f) << "a fire that is out counts once";
    release();
    // Two visits to the fire still give one start and one stop of the sound.
    EXPECT_EQ(sounds("PlayfireOutSound"), 1);
    EXPECT_EQ(sounds("StopfireOutSound"), 1);
}

TEST_F(FireTest, EachHoseSilencesTheFireAtItsOwnMoment) {
    struct Case {
        const char* hose;
        bool soundAfterFirstStep, soundWhenOut;
    };
    // WaterPipe leaves the crackle on, the desert hose cuts it on the first step of contact, and
    // the mountain hose cuts it when the fire is out.
    const Case cases[] = {
        {"WaterPipe", true, true},
        {"WaterPipe_desert", false, false},
        {"WaterPipe_mountain", true, false},
    };
    city();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hose);
        Tool& h = hose(c.hose);
        GameObject& f = fire({300, 0});
        press(h.gameObject());
        moveTo({0, -3});
        moveOnto(f);
        EXPECT_EQ(f.need<AudioSource>().enabled(), c.soundAfterFirstStep);
        // Together with the step inside moveOnto this is the 101st, the one that puts a full fire
        // out.
        step(100);
        EXPECT_FALSE(burning(f));
        EXPECT_EQ(f.need<AudioSource>().enabled(), c.soundWhenOut);
        release();
        e.destroy(&h.gameObject());
        e.destroy(&f);
        step();
    }
}

TEST_F(FireTest, HoseProgressDrivesOnAndCompletesAtTheGivenFires) {
    struct Case {
        const char* hose;
        float step;  ///< what each fire put out adds to the bar
        std::vector<int> drivesOnAt;
        int completesAt;
        bool handsOver;
    };
    // Completion goes by the number of fires, not by a full bar: eleven fires at 0.09 reach 0.99,
    // eight at 0.125 reach exactly 1.
    const Case cases[] = {
        {"WaterPipe", 0.09f, {6, 8, 11}, 11, false},
        {"WaterPipe_desert", 0.09f, {1, 7, 11}, 11, true},
        {"WaterPipe_mountain", 0.125f, {}, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hose);
        // Each case gets its own mission, because a hand-over switches the panels for good.
        CityView2& cv = city();
        auto& drive = cv.GamePanel->add<Firebridge_Handler2>();
        drive.setEnabled(false);
        Tool& h = hose(c.hose);
        std::vector<GameObject*> fires;
        // Fires already faded below zero go out at their first step of contact.
        for (int k = 0; k < c.completesAt; ++k) fires.push_back(&fire({-750.0f + 150 * k, 300}, -0.5f));

        press(h.gameObject());
        moveTo({0, -3});
        float expected = 0;  // summed in single precision, as the hose sums it
        for (int k = 1; k <= c.completesAt; ++k) {
            SCOPED_TRACE(k);
            // A hose that finishes early would already be hidden, and this stops the case at the
            // fire where it happened.
            ASSERT_TRUE(h.gameObject().activeSelf());
            moveOnto(*fires[static_cast<std::size_t>(k - 1)]);
            ASSERT_FALSE(burning(*fires[static_cast<std::size_t>(k - 1)]));
            expected += c.step;
            EXPECT_FLOAT_EQ(fill(progressBar(h)), std::min(expected, 1.0f));
            // The handler is switched off after each fire, so finding it enabled means that this
            // very fire restarted the truck.
            const bool drives = std::count(c.drivesOnAt.begin(), c.drivesOnAt.end(), k) > 0;
            EXPECT_EQ(drive.enabled(), drives);
            drive.setEnabled(false);  // the next fire detector stops the truck again
        }
        GameObject& self = h.gameObject();
        EXPECT_FALSE(self.activeSelf()) << "the hose is put away when done";
        EXPECT_TRUE(progressBar(h).need<ScaleTweenHelper>().enabled());
        EXPECT_EQ(sounds("StopfireOutSound"), 1);
        release();
        EXPECT_EQ(sounds("StopfireOutSound"), 1) << "a hidden hose gets no drag end";

        if (std::string(c.hose) == "WaterPipe") {
            EXPECT_TRUE(h.obj[0]->activeSelf());
            EXPECT_TRUE(h.obj[1]->activeSelf());
            EXPECT_TRUE(h.obj[2]->need<Button>().enabled());
            EXPECT_TRUE(h.obj[3]->need<BoxCollider>().enabled());
            EXPECT_FALSE(h.obj[4]->need<Button>().enabled());
            EXPECT_TRUE(h.obj[5]->need<Button>().enabled());
        }
        if (c.handsOver) {
            EXPECT_TRUE(cv.Win_Particle->activeSelf());
            // The hand-over comes about 3 s after the last fire: still pending at 2.9 s, done at
            // 3.1 s.
            runFor(2.9f);
            EXPECT_TRUE(cv.GamePanel->activeSelf());
            runFor(0.2f);
            EXPECT_FALSE(cv.GamePanel->activeSelf());
            EXPECT_TRUE(cv.WashingPanel->activeSelf());
            EXPECT_FALSE(cv.Win_Particle->activeSelf());
        } else {
            // Waits well beyond the 3 s after which the other hoses would have switched panels.
            runFor(4);
            EXPECT_TRUE(cv.GamePanel->activeSelf()) << "this hose leaves the hand-over to the ladder rescue";
        }
        e.destroy(&cv.gameObject());
        e.destroy(&self);
        for (GameObject* f : fires) e.destroy(f);
        step();
        // The sound counts are per case, so the log must start empty.
        eventLog().clear();
    }
}

}  // namespace
}  // namespace lrc
