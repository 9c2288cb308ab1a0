// Helicopter mission controller: the four phase panels, the assembly
// completion and the skip button.
#pragma once

#include <vector>

#include "firefighter/MissionView.hpp"

namespace lrc {

class JungleView2 : public MissionView<JungleView2> {
public:
    static constexpr const char* kTypeName = "JungleView2";

    // The panels, grid, parts (ten slots), next and Win_Particle come from MissionView.
    Obj helicopterAssemble, helicopterReady;
    Obj ladder_Controller;           ///< ladder crank (has a Button)
    Obj ladder_ControllerIndicator;  ///< hint over the crank
    Obj helicopter_Controller;       ///< held for the scene; no step touches it
    Obj helicopter_ControllerUI;     ///< flight buttons; children 2 and 3 are the forward/backward pair
    Obj indicator;                   ///< hint over the water-tank button
    Obj water;                       ///< water-drop particle effect; child 0 is the visible stream
    Obj girl, boy;                   ///< a child counts as rescued while shown
    bool movingforward = false, movingbackward = false;
    bool fireRemove = false;         ///< the jungle fire is out

    static void describe(Describe<JungleView2>& d);

    void start() override;
    void OnAssemblingComplete();
    void Onfuncbtn();
};

}  // namespace lrc
