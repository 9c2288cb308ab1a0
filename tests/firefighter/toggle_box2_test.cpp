// Equipment toggle box: the machine button opens it, the pipe switch opens the
// shutter for the hose, the ladder switch raises the ladder, and every switch
// press leaves the machine button dead.
#include "firefighter/Toggle_Box2.hpp"
#include "mission_fixture.hpp"
#include "shell/MoveTweenHelper.hpp"

namespace lrc {
namespace {

struct ToggleBoxTest : MissionTest {
    Toggle_Box2* box = nullptr;
    GameObject* waterBar = nullptr;
    GameObject *machine = nullptr, *close = nullptr, *ladderOn = nullptr, *ladderOff = nullptr, *pipeOn = nullptr,
               *pipeOff = nullptr, *pipeTool = nullptr;

    ToggleBoxTest() {
        GameObject& o = e.create("ToggleBox", canvas);
        box = &o.add<Toggle_Box2>();
        box->tool_box = &e.create("tool_box", canvas);
        animator(*box->tool_box, {"toggleBox", "toggleBox_Out"});
        // The box's own buttons are named after the state they are pressed in.
        close = &button("closeButton", {300, 300}, *box, "Onfuncbtn", box->tool_box.get());
        box->Switch_holderladder = sw("Switch_holderladder", -300);
        box->Switch_waterPipe = sw("Switch_waterPipe", 0);
        ladderOff = &button("offButton_ladder", {-300, 100}, *box, "Onfuncbtn", box->tool_box.get());
        ladderOn = &button("onButton_ladder", {-300, -100}, *box, "Onfuncbtn", box->tool_box.get());
        pipeOff = &button("offButton_pipe", {0, 100}, *box, "Onfuncbtn", box->tool_box.get());
        pipeOn = &button("onButton_pipe", {0, -100}, *box, "Onfuncbtn", box->tool_box.get());

        machine = &button("machine", {-700, -400}, *box, "Onfuncbtn");
        e.create("machineHint", machine);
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
        waterBar->add<MoveTweenHelper>().setEnabled(false);
        step();
    }
    GameObject* sw(const std::string& name, float x) {
        GameObject& s = e.create(name, box->tool_box.get());
        s.setAnchoredPosition({x, 0});
        e.create("offLook", &s);
        hidden("onLook", &s);
        e.create("hint", &s);
        return &s;
    }
    static bool on(const Obj& sw) { return !sw->child(0)->activeSelf() && sw->child(1)->activeSelf(); }
};

TEST_F(ToggleBoxTest, TheMachineOpensTheBoxAndHidesItsHintAndCloseClosesIt) {
    click(*machine);
    EXPECT_EQ(state(*box->tool_box), "toggleBox");
    EXPECT_FALSE(machine->child(0)->activeSelf());
    EXPECT_EQ(sounds("PlayPopUpInSound"), 1);
    click(*close);
    EXPECT_EQ(state(*box->tool_box), "toggleBox_Out");
    EXPECT_EQ(sounds("PlayPopUpOutSound"), 1);
    EXPECT_TRUE(machine->need<Button>().enabled()) << "closing is no switch press";
}

TEST_F(ToggleBoxTest, ThePipeSwitchOpensTheShutterAndThePipeButtonBringsTheHoseAndTheBar) {
    click(*machine);
    click(*pipeOff);
    EXPECT_TRUE(on(box->Switch_waterPipe));
    EXPECT_FALSE(box->Switch_waterPipe->child(2)->activeSelf());
    EXPECT_TRUE(pipeTool->child(1)->activeSelf());
    EXPECT_TRUE(pipeTool->need<Button>().enabled());
    EXPECT_EQ(state(*pipeTool->child(0)), "shutterOpen");
    EXPECT_EQ(state(*box->tool_box), "toggleBox_Out") << "the off-buttons close the box themselves";
    EXPECT_EQ(sounds("PlayVehicleItemSound"), 1);

    click(*pipeTool);
    EXPECT_TRUE(box->water_Pipe->activeSelf());
    EXPECT_FALSE(pipeTool->child(1)->activeSelf());
    EXPECT_TRUE(waterBar->need<MoveTweenHelper>().enabled());
    EXPECT_EQ(sounds("PlayVehicleItemSound"), 2);

    click(*pipeOn);
    EXPECT_FALSE(on(box->Switch_waterPipe));
    EXPECT_FALSE(pipeTool->need<Button>().enabled());
    EXPECT_EQ(state(*pipeTool->child(0)), "shutterClose");
    EXPECT_EQ(state(*box->tool_box), "toggleBox_Out");
}

TEST_F(ToggleBoxTest, TheLadderSwitchRaisesAndLowersTheLadderAndPutsTheHoseAway) {
    box->water_Pipe->setActive(true);
    click(*machine);
    click(*ladderOff);
    EXPECT_TRUE(on(box->Switch_holderladder));
    EXPECT_FALSE(box->Switch_holderladder->child(2)->activeSelf());
    EXPECT_EQ(state(*box->ladder), "ladder");
    EXPECT_EQ(state(*box->tool_box), "toggleBox_Out");
    EXPECT_FALSE(box->water_Pipe->activeSelf());
    EXPECT_EQ(sounds("PlayLadderUpSound"), 1);

    box->water_Pipe->setActive(true);
    box->tool_box->need<Animator>().play("toggleBox");
    click(*ladderOn);
    EXPECT_FALSE(on(box->Switch_holderladder));
    EXPECT_EQ(state(*box->ladder), "ladderDefault");
    EXPECT_EQ(state(*box->tool_box), "toggleBox") << "the on-buttons leave the box open";
    EXPECT_FALSE(box->water_Pipe->activeSelf());
    EXPECT_EQ(sounds("PlayLadderDownSound"), 1);
}

TEST_F(ToggleBoxTest, AfterAnySwitchPressTheMachineNoLongerResponds) {
    for (GameObject* s : {ladderOff, ladderOn, pipeOff, pipeOn}) {
        SCOPED_TRACE(s->name());
        machine->need<Button>().setEnabled(true);
        click(*s);
        EXPECT_FALSE(machine->need<Button>().enabled());
        const int opened = sounds("PlayPopUpInSound");
        click(*machine);
        EXPECT_EQ(sounds("PlayPopUpInSound"), opened);
    }
}

TEST_F(ToggleBoxTest, AnUnknownButtonDoesNothing) {
    GameObject& stray = button("otherButton", {700, 300}, *box, "Onfuncbtn");
    click(stray);
    EXPECT_EQ(logged("sound"), std::vector<std::string>{});
    EXPECT_EQ(state(*box->tool_box), "idle");
    EXPECT_TRUE(machine->need<Button>().enabled());
}

}  // namespace
}  // namespace lrc
