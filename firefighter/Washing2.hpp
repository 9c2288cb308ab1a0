// The washing station: the vehicle parks, then eight tool buttons hand out the
// washing tools one after another. It also records which level comes next.
#pragma once

#include "common/component.hpp"

namespace lrc {

class Washing2 : public Behaviour<Washing2> {
public:
    static constexpr const char* kTypeName = "Washing2";

    Obj firebridge;  ///< vehicle: child 0 arrives by tween (its child 0 hidden when parked), children 1..3 the wheels
    Obj tools;       ///< the row of tool buttons, shown once the vehicle has parked
    // Tool buttons, each with a Button, a pulsing ScaleTweenHelper and its running tween.
    Obj blowerbtn, stainbtn, waterMachinebtn, spongebtn, showerbtn, polishbtn, towelbtn, finisherbtn;
    // The tools, hidden until their button is pressed.
    Obj blowertool, staintool, waterMachinetool, spongetool, showertool, polishtool, toweltool, finishertool;
    bool helicopterWashing = false;  ///< the helicopter's panel: nothing to park, the scene shows the tools
    /// The true flag names the level this panel belongs to (1..5).
    bool level_1 = false, level_2 = false, level_3 = false, level_4 = false, level_5 = false;

    /// Seconds of scaled time the truck takes to park.
    static constexpr float kParkSeconds = 3.5f;

    static void describe(Describe<Washing2>& d);

    void start() override;
    void SetViewContent();
    /// Every tool button; acts by the pressed button's name.
    void Onfuncbtn();

private:
    struct Row {
        const char* button;    ///< pressed button's name
        Obj Washing2::*btn;
        Obj Washing2::*tool;
        const char* bar;       ///< progress bar, found by name among the shown objects
    };
    static const Row kRows[8];
};

}  // namespace lrc
