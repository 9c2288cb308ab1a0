/*
 * Parks the truck on a timer, then hands out a washing tool for each button pressed. A table ties
 * each button's name to its object, its tool and its progress bar, so a single handler serves the
 * whole row and the description checks the same entries. The helicopter's panel skips the parking
 * and goes straight to the buttons. The start also writes the next level into a number shared with
 * the level selection.
 */
#include "firefighter/Washing2.hpp"

#include <string>

#include "common/engine.hpp"
#include "common/lookup.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Rotator_firebridge2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/Selection_firefighter2.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using W = Washing2;

// Members are stored as pointers to members, so the table is shared and is applied to an instance
// with `this->*r.btn`. A new tool needs a row here, its two fields in the description and a new
// array size.
const W::Row W::kRows[8] = {
    {"blowerButton", &W::blowerbtn, &W::blowertool, "Progressbarblower"},
    {"stainButton", &W::stainbtn, &W::staintool, "ProgressbarStain"},
    {"waterMachineButton", &W::waterMachinebtn, &W::waterMachinetool, "ProgressbarWaterPipe"},
    {"spongeButton", &W::spongebtn, &W::spongetool, "ProgressbarSponge"},
    {"showerBrushButton", &W::showerbtn, &W::showertool, "Progressbarbrush"},
    {"polishButton", &W::polishbtn, &W::polishtool, "ProgressbarPolish"},
    {"towelButton", &W::towelbtn, &W::toweltool, "Progressbartowel"},
    {"finisherButton", &W::finisherbtn, &W::finishertool, "Progressbarfinisher"},
};

void Washing2::describe(Describe<Washing2>& d) {
    d.field("firebridge", &W::firebridge)
     .field("tools", &W::tools)
     .field("blowerbtn", &W::blowerbtn)
     .field("stainbtn", &W::stainbtn)
     .field("waterMachinebtn", &W::waterMachinebtn)
     .field("spongebtn", &W::spongebtn)
     .field("showerbtn", &W::showerbtn)
     .field("polishbtn", &W::polishbtn)
     .field("towelbtn", &W::towelbtn)
     .field("finisherbtn", &W::finisherbtn)
     .field("blowertool", &W::blowertool)
     .field("staintool", &W::staintool)
     .field("waterMachinetool", &W::waterMachinetool)
     .field("spongetool", &W::spongetool)
     .field("showertool", &W::showertool)
     .field("polishtool", &W::polishtool)
     .field("toweltool", &W::toweltool)
     .field("finishertool", &W::finishertool)
     .field("helicopterWashing", &W::helicopterWashing)
     .field("level_1", &W::level_1)
     .field("level_2", &W::level_2)
     .field("level_3", &W::level_3)
     .field("level_4", &W::level_4)
     .field("level_5", &W::level_5)
     .action("SetViewContent", &W::SetViewContent)
     .action("Onfuncbtn", &W::Onfuncbtn);
    d.expect("one of `level_1` .. `level_5` set", [](const W& w) {
        return w.level_1 || w.level_2 || w.level_3 || w.level_4 || w.level_5;
    });
    d.expect("the eight tool buttons, each with a Button and a ScaleTweenHelper, and the eight tools set",
             [](const W& w) {
                 // Going through the table keeps this check in step with the rows the handler
                 // uses.
                 for (const Row& r : kRows) {
                     const Obj& b = w.*r.btn;
                     if (!b || !b->get<Button>() || !b->get<ScaleTweenHelper>() || !(w.*r.tool)) return false;
                 }
                 return true;
             });
    d.expect("on the truck's panel, `firebridge` (child 0 with a MoveTweenHelper and a child of its own, "
             "children 1..3 with a Rotator_firebridge2) and `tools` set",
             [](const W& w) {
                 // The helicopter's panel never runs the parking step, so it may leave
                 // `firebridge` and `tools` unset.
                 if (w.helicopterWashing) return true;
                 if (!w.firebridge || !w.tools || w.firebridge->childCount() < 4) return false;
                 const auto& body = w.firebridge->children()[0];
                 if (!body->get<MoveTweenHelper>() || body->childCount() < 1) return false;
                 // Children 1 to 3 exist because at least four were required above.
                 for (int i = 1; i <= 3; ++i)
                     if (!w.firebridge->children()[i]->get<Rotator_firebridge2>()) return false;
                 return true;
             });
}

void Washing2::start() {
    // The parking step reads `firebridge` and `tools`, so the timer is set only where the
    // description demands both.
    if (!helicopterWashing) invoke([this] { SetViewContent(); }, kParkSeconds, "SetViewContent");
    // Tested in this order, so with several flags the last true one wins.
    int& next = Selection_firefighter2::level_Num;
    // Each level leads to the next and level 5 wraps round to 1. With `level_2` and `level_5` both
    // true, 3 is written first and then replaced by 1. With no flag true, the shared number keeps
    // its old value.
    if (level_1) next = 2;
    if (level_2) next = 3;
    if (level_3) next = 4;
    if (level_4) next = 5;
    if (level_5) next = 1;
}

void Washing2::SetViewContent() {
    Obj body = firebridge->child(0);
    // The helper is disabled and its tween removed, so the body stops where it stands; the wheels
    // are stopped in the same step so that they don't turn under a parked truck.
    enable<MoveTweenHelper>(body, false);
    tweens().remove(*body);
    hide(body->child(0));
    for (int i = 1; i <= 3; ++i) enable<Rotator_firebridge2>(firebridge->child(i), false);
    // Shown last, once the vehicle is at rest.
    show(tools);
}

void Washing2::Onfuncbtn() {
    const std::string& name = engine().pressedName;
    for (const Row& r : kRows) {
        // This compares the text, not the pointers, since one side is a `std::string`. A name that
        // matches no row falls out of the loop with no effect.
        if (name != r.button) continue;
        const Obj& button = this->*r.btn;
        // Disabled first, so each button hands out its tool once.
        enable<Button>(button, false);
        enable<ScaleTweenHelper>(button, false);
        // Disabling the helper leaves the running tween in the list, and the used button would go
        // on pulsing.
        tweens().remove(*button);
        show(this->*r.tool);
        // The bar is not a field of this class; it is looked up by name at the press, so its scene
        // name must match the row.
        enable<MoveTweenHelper>(shownNamed(r.bar));
        SoundManager2::instance().PlayToolIconSound();
        return;
    }
}

}  // namespace lrc
