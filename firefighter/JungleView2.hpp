// Helicopter mission controller: the four phase panels, the assembly
// completion and the skip button.
#pragma once

#include <vector>

#include "common/component.hpp"

namespace lrc {

class JungleView2 : public Behaviour<JungleView2> {
public:
    static constexpr const char* kTypeName = "JungleView2";

    Obj grid;
    Obj helicopterAssemble, helicopterReady;
    Obj AssemblingPanel, FuelingPanel, GamePanel, WashingPanel;
    Obj ladder_Controller;           ///< ladder crank (has a Button)
    Obj ladder_ControllerIndicator;  ///< hint over the crank
    Obj helicopter_Controller;       ///< held for the scene; no step touches it
    Obj helicopter_ControllerUI;     ///< flight buttons; children 2 and 3 are the forward/backward pair
    Obj indicator;                   ///< hint over the water-tank button
    Obj water;                       ///< water-drop particle effect; child 0 is the visible stream
    Obj girl, boy;                   ///< a child counts as rescued while shown
    Obj next;                        ///< skip button
    Obj Win_Particle;
    std::vector<Obj> parts;          ///< slot images; entries 0..9 must all be filled
    bool movingforward = false, movingbackward = false;
    bool fireRemove = false;         ///< the jungle fire is out

    static inline Instance<JungleView2> instance;

    static void describe(Describe<JungleView2>& d);

    void start() override;
    void OnAssemblingComplete();
    void Onfuncbtn();

private:
    int count = 0;  ///< presses of `next` so far
};

}  // namespace lrc
