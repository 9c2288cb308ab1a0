// Equipment toggle box: the machine button opens it, the pipe switch opens the
// shutter for the hose, the ladder switch raises the ladder. Built as the city
// scene builds it: the switch's two looks are its buttons and share one spot, and
// the panel shows while the box opens and hides a quarter second into its close.
#include "firefighter/Toggle_Box2.hpp"
#include "mission_fixture.hpp"
#include "shell/MoveTweenHelper.hpp"

namespace lrc {
namespace {

// The clips do nothing but switch Panel: idle hides it, toggleBox shows it at once, toggleBox_Out
// keeps it shown for 0.25 s and then hides it. Within that quarter second the panel can still be
// tapped; the tests wait 0.4 s to get past it.
constexpr const char* kBoxClips = R"([
  {"name": "idle", "tracks": [{"property": "active", "path": "Panel", "keys": [[0, false]]}]},
  {"name": "toggleBox", "tracks": [{"property": "active", "path": "Panel", "keys": [[0, true]]}]},
  {"name": "toggleBox_Out", "tracks": [{"property": "active", "path": "Panel", "keys": [[0, true], [0.25, false]]}]}
])";

struct ToggleBoxTest : MissionTest {
    Toggle_Box2* box = nullptr;
    GameObject* panel = nullptr;
    GameObject* waterBar = nullptr;
    GameObject *machine = nullptr, *close = nullptr, *ladderOn = nullptr, *ladderOff = nullptr, *pipeOn = nullptr,
               *pipeOff = nullptr, *pipeTool = nullptr;

    // Starts with both switches off and the machine, ladder and pipe buttons disabled, so a test
    // must first bring the phase about with atFire or atRescue. Children are found by number: the
    // hint is child 0 of machine, while pipeTool has the shutter at 0 and the hint at 1.
    ToggleBoxTest() {
        GameObject& o = e.create("tool_box", canvas);
        box = &o.add<Toggle_Box2>();
        box->tool_box = &o;
        auto& a = o.add<Animator>();
        a.inlineClips = kBoxClips;
        a.defaultState = "idle";
        panel = &hidden("Panel", &o);
        close = &button("closeButton", {300, 300}, *box, "Onfuncbtn", panel);
        box->Switch_holderladder = sw("Switch_holderladder", -300, ladderOff, ladderOn);
        box->Switch_waterPipe = sw("Switch_waterPipe", 0, pipeOff, pipeOn);
        // Until the fire is out the ladder switch cannot be pressed.
        ladderOff->need<Button>().setEnabled(false);

        machine = &button("machine", {-700, -400}, *box, "Onfuncbtn");
        machine->need<Button>().setEnabled(false);
        hidden("machineHint", machine);
        box->machine = machine;
        pipeTool = &button("waterpipe", {700, -400}, *box, "Onfuncbtn");
        pipeTool->need<Button>().setEnabled(false);
        animator(e.create("shutter", pipeTool), {"shutterOpen", "shutterClose"});
        hidden("pipeHint", pipeTool);
        box->water_PipeTool = pipeTool;
        box->water_Pipe = &hidden("WaterPipe");
        box->ladder = &e.create("ladder", canvas);
        animator(*box->ladder, {"ladder", "ladderDefault"});
        waterBar = &e.create("Progressbarwater", canvas);
        // Off until the hose is brought out; the pipe test takes its being enabled as the sign
        // that the bar was called in.
        waterBar->add<MoveTweenHelper>().setEnabled(false);
        step();
    }
    // Builds one switch and hands its two buttons back through the reference parameters. The order
    // of creation fixes child 0 as the off look, 1 as the on look and 2 as the hint. Both buttons
    // lie at {0, 0}, so after a press the other look is under the same finger.
    GameObject* sw(const std::string& name, float x, GameObject*& offButton, GameObject*& onButton) {
        GameObject& s = e.create(name, panel);
        s.setAnchoredPosition({x, 0});
        offButton = &button(name == "Switch_waterPipe" ? "offButton_pipe" : "offButton_ladder", {0, 0}, *box,
                            "Onfuncbtn", &s);
        onButton = &button(name == "Switch_waterPipe" ? "onButton_pipe" : "onButton_ladder", {0, 0}, *box,
                           "Onfuncbtn", &s);
        onButton->setActive(false);
        e.create("hint", &s);
        return &s;
    }
    // A switch counts as on only when the looks have fully changed places; both shown or both
    // hidden gives false.
    static bool on(const Obj& sw) { return !sw->child(0)->activeSelf() && sw->child(1)->activeSelf(); }
    bool machineWorks() const { return machine->need<Button>().enabled(); }

    /// The truck at a fire: the fire trigger has made the machine pressable.
    void atFire() {
        machine->need<Button>().setEnabled(true);
        show(machine->child(0));
    }
    /// The last fire out with the pipe on: the hose has readied the box for the ladder.
    void atRescue() {
        atFire();
        openBox();
        click(*pipeOff);
        run(0.4f);
        // Pressing the pipe switch has disabled the machine, so it is enabled again here, the
        // ladder switch is released and the pipe button is blocked. The pipe switch itself stays
        // on.
        machine->need<Button>().setEnabled(true);
        ladderOff->need<Button>().setEnabled(true);
        pipeTool->need<Button>().setEnabled(false);
    }
    void openBox() {
        click(*machine);
        run(0.4f);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(panel->activeInHierarchy());
    }
    /// Two taps on one spot, as a quick child's finger makes them.
    void doubleTap(const GameObject& o, float gap = 0.15f) {
        // The spot is taken once, before the first tap. With the default gap of 0.15 s the second
        // tap comes inside the 0.25 s in which the closing panel is still shown, where the other
        // look of the switch has taken the place of the pressed one.
        const Vec2 at = screenOf(o);
        pointer().pointerDown(at);
        pointer().pointerUp(at);
        run(gap);
        pointer().pointerDown(at);
        pointer().pointerUp(at);
        step();
    }
};

TEST_F(ToggleBoxTest, TheMachineOpensTheBoxAndHidesItsHintAndCloseClosesIt) {
    atFire();
    openBox();
    EXPECT_EQ(state(*box->tool_box), "toggleBox");
    EXPECT_FALSE(machine->child(0)->activeSelf());
    EXPECT_EQ(sounds("PlayPopUpInSound"), 1);
    click(*close);
    EXPECT_EQ(state(*box->tool_box), "toggleBox_Out");
    EXPECT_EQ(sounds("PlayPopUpOutSound"), 1);
    run(0.4f);
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_TRUE(machineWorks()) << "closing is no switch press";
}

TEST_F(ToggleBoxTest, ThePipeSwitchOpensTheShutterAndThePipeButtonBringsTheHoseAndTheBar) {
    atFire();
    openBox();
    click(*pipeOff);
    EXPECT_TRUE(on(box->Switch_waterPipe));
    EXPECT_FALSE(box->Switch_waterPipe->child(2)->activeSelf());
    EXPECT_TRUE(pipeTool->child(1)->activeSelf());
    EXPECT_TRUE(pipeTool->need<Button>().enabled());
    EXPECT_EQ(state(*pipeTool->child(0)), "shutterOpen");
    EXPECT_EQ(state(*box->tool_box), "toggleBox_Out") << "the off-buttons close the box themselves";
    EXPECT_EQ(sounds("PlayVehicleItemSound"), 1);
    EXPECT_FALSE(machineWorks()) << "the fire has what it needs";

    run(0.4f);
    click(*pipeTool);
    EXPECT_TRUE(box->water_Pipe->activeSelf());
    EXPECT_FALSE(pipeTool->child(1)->activeSelf());
    EXPECT_TRUE(waterBar->need<MoveTweenHelper>().enabled());
    EXPECT_EQ(sounds("PlayVehicleItemSound"), 2);
}

TEST_F(ToggleBoxTest, TheLadderSwitchRaisesAndLowersTheLadderAndPutsTheHoseAway) {
    atRescue();
    // Shown by hand, since atRescue does not click the pipe button, so that its disappearance can
    // be seen.
    box->water_Pipe->setActive(true);
    openBox();
    click(*ladderOff);
    EXPECT_TRUE(on(box->Switch_holderladder));
    EXPECT_FALSE(box->Switch_holderladder->child(2)->activeSelf());
    EXPECT_EQ(state(*box->ladder), "ladder");
    EXPECT_EQ(state(*box->tool_box), "toggleBox_Out");
    EXPECT_FALSE(box->water_Pipe->activeSelf());
    EXPECT_EQ(sounds("PlayLadderUpSound"), 1);
    EXPECT_FALSE(machineWorks()) << "the rescue has what it needs";

    // Lowered again with the box open (as another part may reopen it): the box stays open.
    run(0.4f);
    // The raised ladder has retired the machine; without this the box could not be opened a second
    // time.
    machine->need<Button>().setEnabled(true);
    openBox();
    box->water_Pipe->setActive(true);
    click(*ladderOn);
    EXPECT_FALSE(on(box->Switch_holderladder));
    EXPECT_EQ(state(*box->ladder), "ladderDefault");
    EXPECT_EQ(state(*box->tool_box), "toggleBox") << "the on-buttons leave the box open";
    EXPECT_FALSE(box->water_Pipe->activeSelf());
    EXPECT_EQ(sounds("PlayLadderDownSound"), 1);
    EXPECT_TRUE(machineWorks()) << "the ladder is down again: the box must still open";
}

// The three ways the box used to lock the mission for good, each played to the end.
TEST_F(ToggleBoxTest, ADoubleTapOnThePipeSwitchAtTheFireLeavesThePipeOn) {
    atFire();
    openBox();
    doubleTap(*pipeOff);
    EXPECT_TRUE(on(box->Switch_waterPipe)) << "the second tap fell on the closing box";
    EXPECT_EQ(sounds("PlayVehicleItemSound"), 1);
    run(0.4f);
    EXPECT_FALSE(panel->activeInHierarchy());
    click(*pipeTool);
    EXPECT_TRUE(box->water_Pipe->activeSelf()) << "the hose comes out";
}

TEST_F(ToggleBoxTest, ADoubleTapOnTheLadderSwitchAtTheRescueLeavesTheLadderRaised) {
    atRescue();
    openBox();
    doubleTap(*ladderOff);
    EXPECT_TRUE(on(box->Switch_holderladder));
    EXPECT_EQ(state(*box->ladder), "ladder");
    EXPECT_EQ(sounds("PlayLadderDownSound"), 0);
}

TEST_F(ToggleBoxTest, ThePipeSwitchedOffAtTheRescueKeepsTheBoxOpenableForTheLadder) {
    atRescue();
    openBox();
    // The pipe is on after atRescue, so its on look is the one to press. That press leaves the box
    // open, hence the click on close.
    click(*pipeOn);
    EXPECT_FALSE(on(box->Switch_waterPipe));
    click(*close);
    run(0.4f);
    EXPECT_FALSE(panel->activeInHierarchy());
    ASSERT_TRUE(machineWorks());
    openBox();
    click(*ladderOff);
    EXPECT_EQ(state(*box->ladder), "ladder");
}

// Which switch presses leave the machine pressable, by phase: only the switch the
// phase needs, put where the phase needs it, retires the box.
struct MachineCase {
    const char* what;
    bool rescue;
    // Pointers to members, because the buttons are created anew for each test while the cases are
    // listed before a fixture exists.
    std::vector<GameObject* ToggleBoxTest::*> presses;  // the box opened before each
    bool machineAfter;
};

void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.what; }

struct MachineRule : ToggleBoxTest, ::testing::WithParamInterface<MachineCase> {};

TEST_P(MachineRule, TheMachineStaysPressableUntilThePhaseSwitchIsOn) {
    const MachineCase& c = GetParam();
    if (c.rescue) atRescue();
    else atFire();
    // Each press but the last must leave the machine enabled, or the next openBox fails its
    // ASSERT.
    for (auto b : c.presses) {
        openBox();
        click(*(this->*b));
        run(0.4f);
    }
    EXPECT_EQ(machineWorks(), c.machineAfter);
    // Opening sounds are counted as a difference, since setup and presses have made some already.
    // RescuePipeOff has 2 by now, one from atRescue and one from the loop, and must reach 3;
    // FirePipeOn has 1 and must stay at 1.
    const int opened = sounds("PlayPopUpInSound");
    click(*machine);
    EXPECT_EQ(sounds("PlayPopUpInSound"), opened + (c.machineAfter ? 1 : 0));
}

// The same press counts differently by phase: pipeOff ends with the machine disabled at the fire
// but leaves it enabled at the rescue. The what text becomes the suffix of the test name, so each
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Phases, MachineRule,
    ::testing::Values(MachineCase{"FirePipeOn", false, {&ToggleBoxTest::pipeOff}, false},
                      MachineCase{"RescuePipeOff", true, {&ToggleBoxTest::pipeOn}, true},
                      MachineCase{"RescuePipeOffAndOn", true, {&ToggleBoxTest::pipeOn, &ToggleBoxTest::pipeOff}, true},
                      MachineCase{"RescueLadderUp", true, {&ToggleBoxTest::ladderOff}, false},
                      MachineCase{"RescuePipeOffLadderUp", true, {&ToggleBoxTest::pipeOn, &ToggleBoxTest::ladderOff},
                                  false}),
    [](const ::testing::TestParamInfo<MachineCase>& i) { return std::string(i.param.what); });

TEST_F(ToggleBoxTest, AnUnknownButtonDoesNothing) {
    atFire();
    // Wired to the same Onfuncbtn action as the real buttons, so the handler is reached and has to
    // ignore it.
    GameObject& stray = button("otherButton", {700, 300}, *box, "Onfuncbtn");
    click(stray);
    EXPECT_EQ(logged("sound"), std::vector<std::string>{});
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_TRUE(machineWorks());
}

}  // namespace
}  // namespace lrc
