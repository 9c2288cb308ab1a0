/*
 * Handles the presses of the equipment box by comparing the pressed button's name with a chain of
 * cases. The state is kept in the scene itself: which child of a switch is shown, which Buttons
 * are enabled and which state the box's Animator is in. Each switch press changes the look first
 * and then asks whether the box's opening button may be retired, an answer that is read back from
 * those looks.
 */
#include "firefighter/Toggle_Box2.hpp"

#include <string>

#include "common/animator.hpp"
#include "common/engine.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {

void play(const Obj& o, const char* state) { o->need<Animator>().play(state); }

}  // namespace

void Toggle_Box2::describe(Describe<Toggle_Box2>& d) {
    using T = Toggle_Box2;
    d.field("tool_box", &T::tool_box)
     .field("machine", &T::machine)
     .field("Switch_holderladder", &T::Switch_holderladder)
     .field("Switch_waterPipe", &T::Switch_waterPipe)
     .field("water_PipeTool", &T::water_PipeTool)
     .field("water_Pipe", &T::water_Pipe)
     .field("ladder", &T::ladder)
     .action("Onfuncbtn", &T::Onfuncbtn);
    d.expect("every field set", [](const T& t) {
        return t.tool_box && t.machine && t.Switch_holderladder && t.Switch_waterPipe && t.water_PipeTool &&
               t.water_Pipe && t.ladder;
    });
    d.expect("`tool_box` and `ladder` carry an Animator", [](const T& t) {
        return (!t.tool_box || t.tool_box->get<Animator>()) && (!t.ladder || t.ladder->get<Animator>());
    });
    d.expect("`machine` carries a Button and has a child 0 (its hint)",
             [](const T& t) { return !t.machine || (t.machine->get<Button>() && t.machine->childCount() >= 1); });
    d.expect("both switches have children 0, 1 and 2 (off, on, hint)", [](const T& t) {
        // Unset switches are skipped, since the expectation on the fields reports them.
        for (const Obj* s : {&t.Switch_holderladder, &t.Switch_waterPipe})
            if (*s && (*s)->childCount() < 3) return false;
        return true;
    });
    d.expect("`water_PipeTool` carries a Button, a shutter child 0 with an Animator and a hint child 1",
             [](const T& t) {
                 const Obj& p = t.water_PipeTool;
                 return !p || (p->get<Button>() && p->childCount() >= 2 && p->children()[0]->get<Animator>());
             });
}

// The two looks are set as opposites, so one call leaves exactly one of them active, which is the
// state `switchOn` looks for.
void Toggle_Box2::switchLook(const Obj& sw, bool on) {
    show(sw->child(0), !on);
    show(sw->child(1), on);
}

bool Toggle_Box2::closing() const {
    const Animator* a = tool_box->get<Animator>();
    // The state name remains after the animation has ended, so this stays true until "toggleBox"
    // is played again.
    return a && a->currentState() == "toggleBox_Out";
}

// Both children are tested, so a switch with both looks shown, or neither, counts as off.
bool Toggle_Box2::switchOn(const Obj& sw) { return !sw->child(0)->activeSelf() && sw->child(1)->activeSelf(); }

bool Toggle_Box2::phaseSwitchOn() const {
    // Once the ladder switch can be pressed the rescue is on; before, the fire needs the pipe.
    const Button* ladderSwitch = Switch_holderladder->child(0)->get<Button>();
    // The enabled Button on the ladder switch's off look serves as the phase marker; without a
    // Button there, the pipe switch is the one that counts.
    const bool rescue = ladderSwitch && ladderSwitch->enabled();
    return switchOn(rescue ? Switch_holderladder : Switch_waterPipe);
}

void Toggle_Box2::Onfuncbtn() {
    // "machine" must pass while the box is shut, since it is what opens it. "waterpipe" must pass
    // too, because its button is enabled by the same press that closes the box.
    const std::string& name = engine().pressedName;
    // A second tap while the box shuts lands on the switch's other look, which shares its spot.
    if (name != "machine" && name != "waterpipe" && closing()) return;
    SoundManager2& sound = SoundManager2::instance();
    // The box must stay openable until the switch this phase needs is where it needs to be.
    auto machineOff = [this] {
        // Call this after `switchLook`, because it reads the new look. For example, turning the
        // pipe on before the rescue makes the pipe switch count as on, and the machine button is
        // disabled. During the rescue the same press leaves it enabled until the ladder is on.
        if (phaseSwitchOn()) machine->need<Button>().setEnabled(false);
    };

    if (name == "machine") {
        play(tool_box, "toggleBox");
        hide(machine->child(0));
        sound.PlayPopUpInSound();
    }
    if (name == "closeButton") {
        play(tool_box, "toggleBox_Out");
        sound.PlayPopUpOutSound();
    }
    // The off look is what gets pressed to turn a switch on, so the "offButton" names raise the
    // ladder or open the shutter, and the "onButton" names undo it.
    if (name == "offButton_ladder") {
        switchLook(Switch_holderladder, true);
        hide(Switch_holderladder->child(2));
        play(ladder, "ladder");
        play(tool_box, "toggleBox_Out");
        hide(water_Pipe);
        machineOff();
        sound.PlayLadderUpSound();
    }
    // Turning a switch off leaves the box open, so the other look can be pressed again straight
    // away.
    if (name == "onButton_ladder") {
        switchLook(Switch_holderladder, false);
        play(ladder, "ladderDefault");
        hide(water_Pipe);
        machineOff();
        sound.PlayLadderDownSound();
    }
    if (name == "offButton_pipe") {
        switchLook(Switch_waterPipe, true);
        hide(Switch_waterPipe->child(2));
        show(water_PipeTool->child(1));
        // The pipe button works only while the shutter is open; the matching "onButton_pipe" case
        // disables it again.
        water_PipeTool->need<Button>().setEnabled(true);
        play(water_PipeTool->child(0), "shutterOpen");
        play(tool_box, "toggleBox_Out");
        machineOff();
        sound.PlayVehicleItemSound();
    }
    if (name == "onButton_pipe") {
        switchLook(Switch_waterPipe, false);
        hide(water_PipeTool->child(1));
        water_PipeTool->need<Button>().setEnabled(false);
        play(water_PipeTool->child(0), "shutterClose");
        machineOff();
        sound.PlayVehicleItemSound();
    }
    if (name == "waterpipe") {
        show(water_Pipe);
        hide(water_PipeTool->child(1));
        Obj bar(engine().find("Progressbarwater"));
        bar.label = "shown object 'Progressbarwater'";
        // The helper on the progress bar is started only now, when the hose comes out.
        bar->need<MoveTweenHelper>().setEnabled(true);
        sound.PlayVehicleItemSound();
    }
}

}  // namespace lrc
