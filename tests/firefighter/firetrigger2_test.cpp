// Fire sensors: detectors stop the truck once each, the jungle children and
// fire zone bring up their controls and hints, and the water stream fades
// fires and fills the jungle water bar.
#include "common/audio.hpp"
#include "firefighter/FireTrigger2.hpp"
#include "mission_fixture.hpp"

namespace lrc {
namespace {

// Puts a FireTrigger2 on a moving trigger body, brings it into contact with targets through real
// physics steps, and checks what changes around it. The name of the sensor's object matters as
// well as the target's: fires fade under one called fireRemove and not under one called
// waterStream. The city fixture adds the truck drive and the equipment button, the jungle fixture
// the jungle view and the water bar. Tests of the stream count physics steps, because a fire loses
// a fixed amount of alpha in each step of contact.
struct SensorTest : MissionTest {
    /// A trigger sensor with a body, carrying a FireTrigger2.
    FireTrigger2& sensor(const std::string& name, Vec2 px) {
        GameObject& o = ui(name, px, nullptr, false);
        o.add<BoxCollider>().isTrigger = true;
        o.add<Rigidbody2D>();
        return o.add<FireTrigger2>();
    }
    /// Moves `o` onto `onto` (or away) and lets one physics step report it.
    void moveOnto(GameObject& o, const GameObject& onto) {
        // Copies the target's own position, which makes the two centres coincide whatever units
        // the target was placed in.
        o.setPosition(onto.position());
        step();
    }
    void moveAway(GameObject& o) {
        // Ends the contact, which lets a later moveOnto() count as a new entry instead of a
        // continued overlap.
        o.setPosition({-20, -20, 0});
        step();
    }
    /// A fire: tag "fire", a collider, a crackle and two effects at full alpha.
    GameObject& fire(const std::string& name, Vec2 px) {
        GameObject& f = target(name, px, "fire");
        f.add<AudioSource>();
        for (int i = 0; i < 2; ++i) {
            // The flames have to be the first two children, because alpha() picks them by child
            // index.
            auto& p = e.create("flame" + std::to_string(i), &f).add<ParticleSystem>();
            p.playOnAwake = false;
            // Full alpha is what the step counts in the tests rest on: at 0.1 a step, ten steps
            // take it from 1 to 0.
            p.setStartColor({1, 0.5f, 0, 1});
        }
        return f;
    }
    static float alpha(const GameObject& f, int i) { return f.child(i)->need<ParticleSystem>().startColor().a; }
};

struct CitySensorTest : SensorTest {
    FireTrigger2* trigger = nullptr;
    Firebridge_Handler2* drive = nullptr;
    GameObject* machine = nullptr;
    GameObject* underTruck = nullptr;

    CitySensorTest() {
        city();
        GameObject& panel = e.create("GamePanel", canvas);
        drive = &panel.add<Firebridge_Handler2>();
        // The truck's parts down to child path 0, 1, 2, 1.
        drive->firebridge = &e.create("firebridge", &panel);
        GameObject& body = e.create("body", drive->firebridge.get());
        // The objects a, b, c and d are placeholders that push the next sibling to its index: body
        // is child 0, cabin child 1 of body, deck child 2 of cabin and underTruck child 1 of deck.
        // Removing or reordering one changes the path to underTruck.
        e.create("a", &body);
        GameObject& cabin = e.create("cabin", &body);
        e.create("b", &cabin);
        e.create("c", &cabin);
        GameObject& deck = e.create("deck", &cabin);
        e.create("d", &deck);
        underTruck = &hidden("underTruck", &deck);
        machine = &ui("machine", {0, -400});
        // Starts off, which makes an enabled button proof that the detector switched it on.
        machine->add<Button>().setEnabled(false);
        hidden("machineHint", machine);
        trigger = &sensor("sensor", {0, 0});
        trigger->machine = machine;
        trigger->firebridge = drive;
        step();
    }
};

TEST_F(CitySensorTest, TheFireDetectorStopsTheTruckOnceAndOffersTheEquipmentButton) {
    GameObject& detector = target("fireDetect", {600, 0});
    moveOnto(trigger->gameObject(), detector);
    EXPECT_FALSE(drive->enabled());
    EXPECT_TRUE(machine->need<Button>().enabled());
    EXPECT_TRUE(machine->child(0)->activeSelf());
    EXPECT_FALSE(detector.need<BoxCollider>().enabled());

    // The hose lets the truck drive on; passing the same detector again does nothing.
    drive->setEnabled(true);
    // Both results of the first contact are undone by hand. A second reaction would show as a
    // stopped drive or an enabled button; the detector's disabled collider is what prevents it.
    machine->need<Button>().setEnabled(false);
    moveAway(trigger->gameObject());
    moveOnto(trigger->gameObject(), detector);
    EXPECT_TRUE(drive->enabled());
    EXPECT_FALSE(machine->need<Button>().enabled());
}

TEST_F(CitySensorTest, TheLaterDetectorsStopTheTruckAndShowWhatLiesUnderIt) {
    for (const char* name : {"fireDetect (1)", "fireDetect (2)"}) {
        SCOPED_TRACE(name);
        // The drive and underTruck keep their state between rounds, and without this reset the
        // second name would pass on the work of the first.
        drive->setEnabled(true);
        underTruck->setActive(false);
        GameObject& detector = target(name, {600, 0});
        moveOnto(trigger->gameObject(), detector);
        EXPECT_FALSE(drive->enabled());
        EXPECT_TRUE(underTruck->activeSelf());
        EXPECT_FALSE(detector.need<BoxCollider>().enabled());
        EXPECT_FALSE(machine->need<Button>().enabled()) << "only the first detector offers the box";
        // The next detector is created at the same spot, and a sensor still standing there would
        // touch it before moveOnto() runs.
        moveAway(trigger->gameObject());
    }
}

TEST_F(CitySensorTest, OtherNamesDoNothing) {
    // The first two are near misses, one in letter case and one in its number, and would catch a
    // match that ignores case or looks at the prefix alone.
    for (const char* name : {"firedetect", "fireDetect (3)", "boyImage"})
        moveOnto(trigger->gameObject(), target(name, {600, 0}));
    EXPECT_TRUE(drive->enabled());
    EXPECT_FALSE(underTruck->activeSelf());
    EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

struct JungleSensorTest : SensorTest {
    JungleView2* view = nullptr;
    GameObject* waterBar = nullptr;

    JungleSensorTest() {
        view = &jungle();
        view->water->need<ParticleSystem>().play();
        waterBar = &bar("Progressbarwater");
    }
};

TEST_F(JungleSensorTest, MeetingAChildShowsTheLadderControlsAndStopsTheWater) {
    float x = -500;
    for (const char* child : {"boyImage_jungle", "girlImage_jungle"}) {
        SCOPED_TRACE(child);
        FireTrigger2& t = sensor("heliSensor", {0, 0});
        // Each object is first put in the opposite of its expected state, because both rounds
        // share one view.
        for (const Obj* o : {&view->ladder_Controller, &view->ladder_ControllerIndicator}) hide(*o);
        show(view->indicator);
        view->water->need<ParticleSystem>().play();
        show(view->water->child(0));
        step();
        // The first child stands at x -100 and the second at 300, which keeps the second sensor
        // clear of the child left over from the first round.
        moveOnto(t.gameObject(), target(child, {x += 400, 200}));
        EXPECT_TRUE(view->ladder_Controller->activeSelf());
        EXPECT_TRUE(view->ladder_ControllerIndicator->activeSelf());
        EXPECT_FALSE(view->water->need<ParticleSystem>().isEmitting());
        EXPECT_FALSE(view->water->child(0)->activeSelf());
        EXPECT_FALSE(view->indicator->activeSelf());
        e.destroy(&t.gameObject());
    }
    EXPECT_EQ(sounds("StopfireOutSound"), 2);
}

TEST_F(JungleSensorTest, TheFireZonePointsAtTheWaterTankOnce) {
    FireTrigger2& t = sensor("heliSensor", {0, 0});
    // Here "fire" is the object's name. The burning fires made by fire() carry the word as their
    // tag, and the two lead to different reactions.
    GameObject& zone = target("fire", {500, 0});
    moveOnto(t.gameObject(), zone);
    EXPECT_TRUE(view->indicator->activeSelf());
    EXPECT_FALSE(zone.need<BoxCollider>().enabled());
}

TEST_F(JungleSensorTest, TheStreamFadesAFireUntilItGoesOutOnTheTenthStep) {
    FireTrigger2& stream = sensor("fireRemove", {-600, 0});
    GameObject& f = fire("burning", {0, 0});
    step();
    stream.gameObject().setPosition(f.position());
    // Nine steps bring the first effect from 1 to 0.1 and the second, 0.1 lower, to about 0. The
    // fire still counts as burning, since its sound is on and nothing has been added to
    // healthValue.
    step(9);
    EXPECT_NEAR(alpha(f, 0), 0.1f, 1e-5);
    EXPECT_NEAR(alpha(f, 1), alpha(f, 0) - 0.1f, 1e-6) << "the second effect runs one step below";
    EXPECT_EQ(stream.healthValue, 0);
    EXPECT_TRUE(f.need<AudioSource>().enabled());
    step();
    // Compared without tolerance: after ten steps plain subtraction would leave a rounding rest
    // here and about -0.1 in the second effect, so both must end at exactly 0.
    EXPECT_EQ(alpha(f, 0), 0);
    EXPECT_EQ(alpha(f, 1), 0);
    EXPECT_FALSE(f.need<BoxCollider>().enabled());
    EXPECT_FALSE(f.need<AudioSource>().enabled());
    EXPECT_FLOAT_EQ(stream.healthValue, 0.03f);
    EXPECT_FLOAT_EQ(fill(*waterBar), 0.03f);
    step(5);
    EXPECT_FLOAT_EQ(stream.healthValue, 0.03f) << "a fire that is out counts once";
}

TEST_F(JungleSensorTest, LeavingAFireKeepsItsFadeAndSprayingLaterGoesOnFromThere) {
    FireTrigger2& stream = sensor("fireRemove", {-600, 0});
    GameObject& f = fire("burning", {0, 0});
    step();
    stream.gameObject().setPosition(f.position());
    step(4);
    stream.gameObject().setPosition({-5, 0, 0});
    step(3);
    EXPECT_NEAR(alpha(f, 0), 0.6f, 1e-5);
    stream.gameObject().setPosition(f.position());
    // Four steps before the break and six after it make the ten a fire needs. The fade therefore
    // lives on in the fire and does not restart with a new contact.
    step(6);
    EXPECT_FALSE(f.need<BoxCollider>().enabled());
}

TEST_F(JungleSensorTest, OnlyAStreamNamedFireRemoveOverAFireTaggedFireFillsTheBar) {
    FireTrigger2& other = sensor("waterStream", {0, 0});
    GameObject& f = fire("burning", {0, 0});
    FireTrigger2& stream = sensor("fireRemove", {600, 0});
    // Same name as the real fire and also two effects, which leaves the tag as the difference
    // under test. Twenty steps are twice what a real fire would need.
    GameObject& plain = target("burning", {600, 0}, "Untagged");
    for (int i = 0; i < 2; ++i) e.create("flame", &plain).add<ParticleSystem>().playOnAwake = false;
    step(20);
    EXPECT_EQ(alpha(f, 0), 1);
    EXPECT_EQ(other.healthValue, 0);
    EXPECT_EQ(stream.healthValue, 0);
    EXPECT_EQ(fill(*waterBar), 0);
}

TEST_F(JungleSensorTest, TheWaterBarCompletesOnTheThirtyFourthFireAndWinsWhenBothChildrenAreAboard) {
    struct Case {
        bool girl, boy, wins;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.girl << c.boy);
        view->fireRemove = false;
        show(view->GamePanel);
        hide(view->WashingPanel);
        show(view->girl, c.girl);
        show(view->boy, c.boy);
        waterBar->need<ScaleTweenHelper>().setEnabled(false);
        FireTrigger2& stream = sensor("fireRemove", {-600, 0});
        step();
        // Calls the handler directly instead of burning 33 fires. On paper 33 x 0.03 is 0.99, but
        // the float sum ends just below it, which is why the bar completes on call 34. Another
        // step size or number type would shift that count.
        for (int i = 0; i < 33; ++i) act(stream, "HealthChange");
        EXPECT_LT(stream.healthValue, 0.99f) << "33 steps of 0.03 stay below 0.99";
        EXPECT_FALSE(view->fireRemove);
        EXPECT_TRUE(stream.gameObject().activeSelf());
        act(stream, "HealthChange");
        EXPECT_TRUE(view->fireRemove);
        EXPECT_FALSE(stream.gameObject().activeSelf());
        EXPECT_TRUE(waterBar->need<ScaleTweenHelper>().enabled());
        EXPECT_EQ(fill(*waterBar), 1.0f);
        EXPECT_EQ(view->Win_Particle->activeSelf(), c.wins);
        // 1.9 s and then 2.1 s enclose the 2 s delay before the panels change. The stream's object
        // is already inactive by then, so the delay has to outlive its deactivation.
        run(1.9f);
        EXPECT_TRUE(view->GamePanel->activeSelf());
        run(0.2f);
        EXPECT_EQ(view->GamePanel->activeSelf(), !c.wins);
        EXPECT_EQ(view->WashingPanel->activeSelf(), c.wins);
        EXPECT_FALSE(view->Win_Particle->activeSelf());
        e.destroy(&stream.gameObject());
    }
}

TEST_F(JungleSensorTest, JungleBranchesWithoutAJungleControllerLogOnce) {
    e.destroy(&view->gameObject());
    step();
    FireTrigger2& t = sensor("heliSensor", {0, 0});
    GameObject& zone = target("fire", {600, 0});
    moveOnto(t.gameObject(), zone);
    moveOnto(t.gameObject(), target("girlImage_jungle", {-600, 0}));
    EXPECT_FALSE(zone.need<BoxCollider>().enabled()) << "the fire zone's own step still happens";
    // One error for the fire zone and one for the child: each branch reports the absent controller
    // once.
    EXPECT_EQ(logged("error").size(), 2u);
}

}  // namespace
}  // namespace lrc
