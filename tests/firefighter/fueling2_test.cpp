// Fueling stations: the vehicle stops, the wheel turns to its five angles and
// fills the water bar, the pump fills the fuel bar, and the station hands the
// mission over to the game; truck and helicopter differ where they should.
#include <type_traits>

#include "firefighter/Fueling2.hpp"
#include "firefighter/Fueling_helicopter2.hpp"
#include "mission_fixture.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {
namespace {

// Plays the truck and helicopter fueling stations from arrival to the hand-over to the game.
// station() builds a station and its controller under a hidden panel, arrive() shows the panel and
// waits until the vehicle has stopped, and turnWheel() and pump() press a button and wait until it
// can be pressed again. They have to run in that order, since five wheel turns bring the fuel
// nozzle and four pump presses end the station. Checks shared by both vehicles are templates over
// the station class and take the expected differences as arguments.
struct FuelingTest : MissionTest {
    GameObject* panel = nullptr;
    GameObject* fuelingPanel = nullptr;
    GameObject* gamePanel = nullptr;
    GameObject* winParticle = nullptr;
    GameObject* nextButton = nullptr;
    GameObject* waterBar = nullptr;
    GameObject* fuelBar = nullptr;
    GameObject* pumpScreen = nullptr;
    std::vector<Rotator_firebridge2*> spinners;

    /// Wires the controller class V the station reports to; Win_Particle starts shown.
    template <class V> void controller() {
        GameObject& o = e.create("Controller", canvas);
        V& v = o.add<V>();
        // The controller is here for the references it holds, and stays disabled to keep its own
        // behaviour out of the test.
        v.setEnabled(false);
        v.FuelingPanel = fuelingPanel = &e.create("FuelingPanel", &o);
        v.GamePanel = gamePanel = &hidden("GamePanel", &o);
        v.Win_Particle = winParticle = &e.create("Win_Particle", &o);
        v.next = nextButton = &e.create("SkipButton", &o);
        // The station is handed no pointer to the controller; registering it as the class's
        // instance is what connects the two.
        V::instance.set(&v);
    }

    /// A station of class S on a hidden fueling panel, with its objects, bars, openings and pump screen.
    template <class S> S& station() {
        constexpr bool heli = std::is_same_v<S, Fueling_helicopter2>;
        controller<std::conditional_t<heli, JungleView2, CityView2>>();
        // Hidden while the objects are wired up. Showing it later is what starts the station, so a
        // field set after that could come too late.
        fuelingPanel->setActive(false);
        panel = fuelingPanel;
        S& s = panel->add<S>();
        GameObject& vehicle = e.create("vehicle", panel);
        animator(vehicle, {"helicopter_fulingComplete"}).setEnabled(false);
        if constexpr (heli) {
            // The station gets no pointer to the spinning parts and has to find them below the
            // vehicle: the rotor three levels down through first children, the truck's wheels as
            // children 1 to 3 behind the cabin.
            GameObject& rotor = e.create("rotor", &e.create("mast", &e.create("body", &vehicle)));
            // Assigning also drops the truck's wheels when one test builds the truck station first
            // and the helicopter's after it.
            spinners = {&rotor.add<Rotator_firebridge2>()};
            s.helicopter = &vehicle;
            GameObject& level = e.create("water_level", panel);
            s.water_level = &level.add<Image>();
            s.water_level->fillAmount = 0;
        } else {
            e.create("cabin", &vehicle);
            for (int i = 1; i <= 3; ++i)
                spinners.push_back(&e.create("wheel" + std::to_string(i), &vehicle).add<Rotator_firebridge2>());
            s.firebridge = &vehicle;
        }
        for (auto* r : spinners) r->_speed = 90;
        s.waterindicator = &hidden("waterindicator", panel);
        s.waterWheelindicator = &hidden("waterWheelindicator", panel);
        s.fuelindicator = &hidden("fuelindicator", panel);
        s.fuelingindicator = &hidden("fuelingindicator", panel);
        s.waterNozel = &tool("waterNozzelImage", {-600, -300}, panel).gameObject();
        s.waterNozel->template need<Tool>().setEnabled(false);
        s.waterTankNozel = &hidden("waterTankNozel", panel);
        s.fuelNozel = &hidden("fuelNozel", panel);
        s.fuelTankNozel = &hidden("fuelTankNozel", panel);
        s.waterWheel = &button("waterWheel", {-200, -300}, s, "OnWaterWheel", panel);
        s.waterWheel->template need<Button>().setEnabled(false);
        s.fueling = &button("fueling", {200, -300}, s, "OnFueling", panel);
        // Has to be the button's child 0, where the tests look for the flow effect.
        hidden("flowing", s.fueling.get());
        s.needle = &e.create("needle", panel);
        animator(*s.needle, {}).setEnabled(false);
        waterBar = &bar("Progressbarwater");
        fuelBar = &bar("Progressbarfuel");
        float y = 400;
        for (GameObject* b : {waterBar, fuelBar}) {
            // Under the panel the bars show and hide with the station, and a test can find them
            // there by name to destroy them.
            b->setParent(panel);
            b->setAnchoredPosition({700, y -= 100});
            b->child(1)->need<Image>().raycastTarget = false;
            b->need<ScaleTweenHelper>().EndPoint = {1.2f, 1.2f, 1};
        }
        // Both petrolHole and fuelhole exist at each station. The truck closes the first and the
        // helicopter the second, and the tests check that the other cap stays idle. The differing
        // spelling is part of the names.
        for (const char* hole : {"waterHole", "petrolHole", "fuelhole"})
            animator(e.create("cap", &e.create(hole, panel)), {"cap", "capClose"});
        pumpScreen = &e.create("PumpScreen", panel);
        return s;
    }
    GameObject& cap(const char* hole) { return *panel->findChild(hole)->child(0); }

    /// Shows the panel and lets the vehicle stop; the water nozzle is then draggable.
    template <class S> void arrive(S& s) {
        panel->setActive(true);
        // Covers the 3 s until the vehicle stops and the further second until the nozzle can be
        // dragged, with 0.1 s to spare.
        run(4.1f);
        // A failed ASSERT leaves arrive() but not the calling test, which then runs on with the
        // wheel still disabled.
        ASSERT_TRUE(s.waterNozel->template need<Tool>().enabled());
        // Plugging the water nozzle in makes the wheel turnable (the connector's obj[2]).
        s.waterWheel->template need<Button>().setEnabled(true);
    }
    template <class S> void turnWheel(S& s, int times) {
        for (int i = 0; i < times; ++i) {
            click(*s.waterWheel);
            // Just past the 2.5 s for which the wheel's button is off; an earlier click would meet
            // a disabled button and not count.
            run(2.6f);
        }
    }
    template <class S> void pump(S& s, int times) {
        for (int i = 0; i < times; ++i) {
            click(*s.fueling);
            // The same for the pump, whose button is off for 1.5 s after a press.
            run(1.6f);
        }
    }
};

template <class S> void arrivesStopsAndOffersTheWaterNozzle(FuelingTest& t, bool hidesCelebration) {
    S& s = t.station<S>();
    t.panel->setActive(true);
    t.step();
    // The celebration starts out shown. Arriving hides it at the truck's station and leaves it
    // alone at the helicopter's.
    EXPECT_EQ(t.winParticle->activeSelf(), !hidesCelebration);
    // With the step above this ends just under 3 s. The next 0.2 s crosses 3 s but not 4, which
    // proves that stopping and freeing the nozzle are two separate moments.
    t.run(2.8f);
    for (auto* r : t.spinners) EXPECT_TRUE(r->enabled()) << "still rolling before 3 s";
    t.run(0.2f);
    for (auto* r : t.spinners) EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(s.waterindicator->activeSelf());
    EXPECT_FALSE(s.waterNozel->template need<FuelingTest::Tool>().enabled());
    t.run(1.05f);
    EXPECT_TRUE(s.waterindicator->activeSelf());
    EXPECT_TRUE(s.waterNozel->template need<FuelingTest::Tool>().enabled());
}

TEST_F(FuelingTest, TheTruckStopsAfterThreeSecondsAndTheNozzleIsFreeOneSecondLater) {
    arrivesStopsAndOffersTheWaterNozzle<Fueling2>(*this, true);
}

TEST_F(FuelingTest, TheHelicopterRotorStopsTooButTheCelebrationIsLeftAlone) {
    arrivesStopsAndOffersTheWaterNozzle<Fueling_helicopter2>(*this, false);
}

TEST_F(FuelingTest, EachWheelPressTurnsToItsAngleFillsTheBarAndTheWheelComesBackAfterTwoAndAHalfSeconds) {
    Fueling2& s = station<Fueling2>();
    arrive(s);
    // Absolute angles that are not wrapped at 360. The second press, for example, turns the wheel
    // from -120 to -337, which is 217 degrees further, and the fifth ends almost two full turns
    // from the start.
    const float angles[] = {-120, -337, -507, -606, -693};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        click(*s.waterWheel);
        EXPECT_EQ(s.wheelCount, n);
        EXPECT_FALSE(s.waterWheel->need<Button>().enabled());
        EXPECT_FALSE(s.waterWheelindicator->activeSelf());
        // Checked right after the click: the bar jumps by 0.2 at once and does not wait for the
        // wheel to arrive.
        EXPECT_FLOAT_EQ(fill(*waterBar), 0.2f * static_cast<float>(n));
        EXPECT_EQ(sounds("PlayWaterFilledSound"), n);
        EXPECT_EQ(sounds("PlayWaterFillingSound"), n);
        run(2.4f);
        EXPECT_FALSE(s.waterWheel->need<Button>().enabled());
        run(0.2f);
        EXPECT_EQ(s.waterWheel->need<Button>().enabled(), n < 5) << "the last turn keeps the wheel off";
        EXPECT_EQ(s.waterWheelindicator->activeSelf(), n < 5);
        // The turn takes 3 s but the button returns after 2.5 s, so a quick player, like
        // turnWheel() with its 2.6 s, can press again while the wheel is still moving.
        run(0.4f);
        EXPECT_NEAR(s.waterWheel->localRotation, angles[n - 1], 1e-3) << "reached in 3 s";
    }
    EXPECT_EQ(fill(*waterBar), 1.0f);
}

TEST_F(FuelingTest, TheHelicopterWaterLevelFollowsTheWheel) {
    Fueling_helicopter2& s = station<Fueling_helicopter2>();
    arrive(s);
    for (int n = 1; n <= 5; ++n) {
        turnWheel(s, 1);
        EXPECT_FLOAT_EQ(s.water_level->fillAmount, 0.2f * static_cast<float>(n));
    }
    EXPECT_EQ(s.water_level->fillAmount, 1.0f);
    EXPECT_EQ(fill(*waterBar), 1.0f);
}

TEST_F(FuelingTest, FullWaterPutsTheNozzleBackUndraggableAndBringsTheFuelNozzle) {
    for (bool heli : {false, true}) {
        SCOPED_TRACE(heli ? "helicopter" : "truck");
        // A generic lambda, because the two station classes are separate types that offer the same
        // member names.
        auto check = [&](auto& s) {
            arrive(s);
            turnWheel(s, 5);
            EXPECT_TRUE(s.waterNozel->activeSelf());
            EXPECT_FALSE(s.waterNozel->template need<Tool>().enabled());
            EXPECT_FALSE(s.waterTankNozel->activeSelf());
            // Of the two, the truck alone closes its water opening.
            EXPECT_EQ(state(cap("waterHole")), heli ? "idle" : "capClose");
            EXPECT_TRUE(waterBar->need<ScaleTweenHelper>().enabled());
            EXPECT_TRUE(s.fuelNozel->activeSelf());
            EXPECT_TRUE(s.fuelindicator->activeSelf());
        };
        if (heli) check(station<Fueling_helicopter2>());
        else check(station<Fueling2>());
        // The first station stays in the scene when the second is built, and hiding its panel
        // takes it out of play. station() then points the fixture's fields at the new one.
        panel->setActive(false);
    }
}

TEST_F(FuelingTest, ThePumpRunsTheNeedleWhileFuelFlowsAndComesBackAfterASecondAndAHalf) {
    Fueling2& s = station<Fueling2>();
    arrive(s);
    turnWheel(s, 5);
    click(*s.fueling);
    EXPECT_FALSE(s.fueling->need<Image>().enabled());
    EXPECT_FALSE(s.fueling->need<Button>().enabled());
    EXPECT_TRUE(s.fueling->child(0)->activeSelf());
    EXPECT_TRUE(s.needle->need<Animator>().enabled());
    EXPECT_EQ(sounds("PlayRefuelSound"), 1);
    // Pressed while the button is disabled, so the click must not reach the handler and the count
    // stays at 1.
    click(*s.fueling);
    EXPECT_EQ(s.fuelCount, 1) << "the pump cannot be pressed while fuel flows";
    run(1.4f);
    EXPECT_FALSE(s.fueling->need<Button>().enabled());
    run(0.2f);
    EXPECT_TRUE(s.fueling->need<Image>().enabled());
    EXPECT_TRUE(s.fueling->need<Button>().enabled());
    EXPECT_FALSE(s.fueling->child(0)->activeSelf());
    EXPECT_FALSE(s.needle->need<Animator>().enabled());
    EXPECT_TRUE(s.fuelingindicator->activeSelf());
}

template <class S> void fuelsAndHandsOver(FuelingTest& t, float fullBar, const char* fuelHole, float handOver) {
    S& s = t.station<S>();
    t.arrive(s);
    t.turnWheel(s, 5);
    // Four presses finish both stations although the bars end differently: the truck's stops at 4
    // x 0.2 = 0.8, the helicopter's is full.
    t.pump(s, 4);
    EXPECT_EQ(s.fuelCount, 4);
    EXPECT_EQ(FuelingTest::fill(*t.fuelBar), fullBar);
    EXPECT_FALSE(s.fuelTankNozel->activeSelf());
    EXPECT_EQ(MissionTest::state(t.cap(fuelHole)), "capClose");
    EXPECT_TRUE(t.fuelBar->template need<ScaleTweenHelper>().enabled());
    EXPECT_TRUE(s.fueling->template need<Image>().enabled());
    EXPECT_FALSE(s.fueling->template need<Button>().enabled()) << "the pump stays off";
    EXPECT_FALSE(s.fueling->child(0)->activeSelf());
    EXPECT_TRUE(s.needle->template need<Animator>().enabled()) << "the needle is left running";
    EXPECT_FALSE(t.pumpScreen->activeSelf());
    EXPECT_TRUE(t.winParticle->activeSelf());

    // The truck drives off on its animator; the helicopter plays its own state.
    GameObject& vehicle = *t.panel->findChild("vehicle");
    if constexpr (std::is_same_v<S, Fueling2>) {
        EXPECT_TRUE(vehicle.need<Animator>().enabled());
    } else {
        EXPECT_EQ(MissionTest::state(vehicle), "helicopter_fulingComplete");
    }

    // The delay runs from the end of the last flow, not from the press. pump() has already used
    // about 0.1 s of it, so the truck, with 2.5 s, is checked at about 2.4 s and again at about
    // 2.8 s.
    t.run(handOver - 0.2f);
    EXPECT_TRUE(t.fuelingPanel->activeSelf());
    t.run(0.4f);
    EXPECT_FALSE(t.fuelingPanel->activeSelf());
    EXPECT_TRUE(t.gamePanel->activeSelf());
    EXPECT_FALSE(t.winParticle->activeSelf());
    EXPECT_FALSE(t.nextButton->activeSelf()) << "the skip button goes whatever the skip setting";
}

TEST_F(FuelingTest, TheTruckFuelBarStopsAtPointEightAndTheGameFollowsTwoAndAHalfSecondsLater) {
    fuelsAndHandsOver<Fueling2>(*this, 0.8f, "petrolHole", 2.5f);
    EXPECT_EQ(state(cap("fuelhole")), "idle");
}

TEST_F(FuelingTest, TheHelicopterFuelBarIsFullAndTheGameFollowsFiveSecondsLater) {
    fuelsAndHandsOver<Fueling_helicopter2>(*this, 1.0f, "fuelhole", 5.0f);
    EXPECT_EQ(state(cap("petrolHole")), "idle");
}

TEST_F(FuelingTest, PressesBeyondTheLastOnlyPlayTheirSound) {
    Fueling2& s = station<Fueling2>();
    arrive(s);
    turnWheel(s, 5);
    pump(s, 4);
    // The wheel is at rest by now: its last 3 s turn ended during the 6.4 s of pumping.
    const float rotation = s.waterWheel->localRotation;
    // act() calls the handlers directly, past the disabled buttons. Each extra call adds one
    // sound, from 5 to 6 for filling and from 4 to 5 for refueling, while angle and bars stay as
    // they are.
    act(s, "OnWaterWheel");
    act(s, "OnFueling");
    run(3);
    EXPECT_EQ(s.waterWheel->localRotation, rotation);
    EXPECT_EQ(fill(*waterBar), 1.0f);
    EXPECT_EQ(fill(*fuelBar), 0.8f);
    EXPECT_EQ(sounds("PlayWaterFillingSound"), 6);
    EXPECT_EQ(sounds("PlayWaterFilledSound"), 5);
    EXPECT_EQ(sounds("PlayRefuelSound"), 5);
    EXPECT_FALSE(s.fueling->need<Button>().enabled());
}

TEST_F(FuelingTest, PausingFreezesTheStation) {
    Fueling2& s = station<Fueling2>();
    arrive(s);
    click(*s.waterWheel);
    // Five seconds at time scale 0 are twice the wheel's wait and still leave it locked. After the
    // pause it returns within 2.6 s, which shows that the wait runs on scaled time.
    e.timeScale = 0;
    run(5);
    EXPECT_FALSE(s.waterWheel->need<Button>().enabled());
    e.timeScale = 1;
    run(2.6f);
    EXPECT_TRUE(s.waterWheel->need<Button>().enabled());
}

TEST_F(FuelingTest, MissingBarsAndOpeningsLeaveTheirStepsOutAndTheStationGoesOn) {
    Fueling2& s = station<Fueling2>();
    for (const char* name : {"Progressbarwater", "Progressbarfuel", "waterHole", "petrolHole", "PumpScreen"})
        e.destroy(panel->findChild(name));
    // Lets the destruction take effect while the panel is still hidden, so the station starts up
    // without these objects.
    step();
    arrive(s);
    turnWheel(s, 5);
    pump(s, 4);
    // The amounts live in the station and not in the bars: five turns still add up to 1.0 and four
    // presses to 0.8, and the hand-over still follows.
    EXPECT_FLOAT_EQ(s.healthValue, 1.0f);
    EXPECT_FLOAT_EQ(s.healthValue1, 0.8f);
    run(2.6f);
    EXPECT_TRUE(gamePanel->activeSelf());
    EXPECT_FALSE(logged("error").empty());
}

}  // namespace
}  // namespace lrc
