// The stomach panel's tool tray: sucker, germ-killer gun, tweezers and cotton
// bud, each button handing out its work area once.
#pragma once

#include "common/component.hpp"

namespace lrc {

class Stomach_Treatment2 : public Behaviour<Stomach_Treatment2> {
public:
    static constexpr const char* kTypeName = "Stomach_Treatment2";

    Obj suckerTool;      ///< "SuckerIcon": Button on itself, used mark child 1
    Obj germKillerTool;  ///< "killerGun": Button on child 0, used mark child 3
    Obj tweezerTool;     ///< "tweezer": Button on child 0, used mark child 3
    Obj scratcherTool;   ///< "cotton bud": Button on child 0, used mark child 3
    Obj suckerPanel, germKillerPanel, tweezerPanel, scratcherPanel;  ///< each tool's work area

    static void describe(Describe<Stomach_Treatment2>& d);

    /// The four stomach tray buttons; acts by the pressed button's name.
    void OnToolUI();

    struct Row {
        const char* button;
        Obj Stomach_Treatment2::*tool;
        Obj Stomach_Treatment2::*panel;
        bool onItself;  ///< the Button is on the tray object itself, not on its child 0
        int usedMark;
    };
    static const Row kRows[4];
};

}  // namespace lrc
