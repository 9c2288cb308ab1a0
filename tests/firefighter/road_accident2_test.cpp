// Road accident: the staged crash shows and stops each object at its time,
// and the car door works only once the staging has enabled it.
#include "firefighter/Road_Accident2.hpp"
#include "mission_fixture.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {
namespace {

struct AccidentTest : MissionTest {
    Road_Accident2* staging = nullptr;
    GameObject *car = nullptr, *ambulance = nullptr, *door = nullptr;

    // Built inactive so that the staging starts only with its fields filled in. The order of the
    // created children is part of the setup: the car has intact at 0 and wreck at 1, the ambulance
    // has body, stopped and cross at 0 to 2 and the wheels at 3 and 4, and the tests look them up
    // by these numbers.
    AccidentTest() {
        GameObject& scene = e.create("Accident", canvas);
        scene.setActive(false);
        staging = &scene.add<Road_Accident2>();
        car = &ui("accident_car", {-900, -200}, &scene, false);
        auto& drive = car->add<MoveTweenHelper>();
        drive.EndPoint = {-100, -200, 0};
        // The drive lasts 8 s but the wreck shows by 7.4 s, so the car is stopped before it gets
        // to x = -100; the checks on its position rely on this gap.
        drive.time = 8;
        drive.refislocal = true;
        e.create("intact", car);
        hidden("wreck", car);
        staging->accident_car = car;
        staging->accident_car1 = &hidden("accident_car1", &scene);
        ambulance = &hidden("ambulance", &scene);
        e.create("body", ambulance).add<MoveTweenHelper>().setEnabled(false);
        hidden("stopped", ambulance);
        e.create("cross", ambulance);
        for (int i = 3; i <= 4; ++i) e.create("wheel", ambulance).add<Rotator_firebridge2>();
        staging->ambulance = ambulance;
        staging->indicator_door = &hidden("indicator_door", &scene);
        staging->indicator_driver = &hidden("indicator_driver", &scene);
        door = &button("close_door", {300, -100}, *staging, "OnDoorOpen", &scene);
        door->need<Button>().setEnabled(false);
        staging->close_door = door;
        staging->open_door = &hidden("open_door", &scene);
        scene.setActive(true);
        step();
    }
    bool shown(const Obj& o) const { return o->activeSelf(); }
};

TEST_F(AccidentTest, TheCrashPlaysOutInItsOrderAndTheDoorWorksFromElevenPointThreeSeconds) {
    struct Moment {
        float at;  ///< seconds since the scene started
        bool secondCar, wreck, ambulanceIn, stopped, door;
    };
    // The rows come in pairs, 0.1 s on either side of a change: 6.3 s for the second car, 7.3 for
    // the wreck, 8.8 for the ambulance, 10.8 for its stop and 11.3 for the door. The two rows of a
    // pair differ in one column.
    const Moment moments[] = {
        {6.2f, false, false, false, false, false}, {6.4f, true, false, false, false, false},
        {7.2f, true, false, false, false, false},  {7.4f, true, true, false, false, false},
        {8.7f, true, true, false, false, false},   {8.9f, true, true, true, false, false},
        {10.7f, true, true, true, false, false},   {10.9f, true, true, true, true, false},
        {11.2f, true, true, true, true, false},    {11.4f, true, true, true, true, true},
    };
    // The constructor has already run one frame. Each pass then runs just the difference to its
    // row, for instance 6.4 - 6.2 = 0.2 s, so the row times stay measured from the start of the
    // scene.
    float now = Engine::kFixedStep;
    float carX = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        run(m.at - now);
        now = m.at;
        EXPECT_EQ(shown(staging->accident_car1), m.secondCar);
        EXPECT_EQ(shown(car->child(1)), m.wreck);
        EXPECT_EQ(shown(car->child(0)), !m.wreck);
        EXPECT_EQ(shown(staging->ambulance), m.ambulanceIn);
        EXPECT_EQ(shown(ambulance->child(1)), m.stopped);
        EXPECT_EQ(ambulance->child(3)->need<Rotator_firebridge2>().enabled(), !m.stopped);
        EXPECT_EQ(ambulance->child(4)->need<Rotator_firebridge2>().enabled(), !m.stopped);
        EXPECT_EQ(ambulance->child(0)->need<MoveTweenHelper>().enabled(), m.door);
        EXPECT_EQ(shown(staging->indicator_door), m.door);
        EXPECT_EQ(door->need<Button>().enabled(), m.door);
        if (m.wreck) {
            // 0 means not recorded yet; the car's path runs from -900 to -100 and does not touch
            // 0. The position at 7.4 s is kept and each later row is compared with it.
            if (carX == 0) carX = car->localPosition.x;
            EXPECT_FLOAT_EQ(car->localPosition.x, carX) << "the wrecked car stays where it crashed";
            EXPECT_FALSE(car->need<MoveTweenHelper>().enabled());
        } else {
            EXPECT_LT(car->localPosition.x, -100) << "still driving in";
        }
    }
}

TEST_F(AccidentTest, TheDoorDoesNothingBeforeTheStagingEndsAndOpensOnceAfter) {
    run(11.0f);
    click(*door);
    EXPECT_TRUE(door->activeSelf());
    EXPECT_FALSE(shown(staging->open_door));
    EXPECT_FALSE(shown(staging->indicator_driver));
    run(0.5f);
    click(*door);
    EXPECT_FALSE(door->activeSelf());
    EXPECT_TRUE(shown(staging->open_door));
    EXPECT_FALSE(shown(staging->indicator_door));
    EXPECT_TRUE(shown(staging->indicator_driver));
}

TEST_F(AccidentTest, PausingHoldsTheStaging) {
    e.timeScale = 0;
    // 20 s is longer than the whole staging, so a wait that ignored the pause would have shown the
    // second car.
    runFor(20);
    EXPECT_FALSE(shown(staging->accident_car1));
    e.timeScale = 1;
    run(6.4f);
    EXPECT_TRUE(shown(staging->accident_car1));
}

}  // namespace
}  // namespace lrc
