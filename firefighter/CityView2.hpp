// Fire-truck mission controller: the four phase panels, the assembly
// completion and the skip button.
#pragma once

#include <vector>

#include "common/component.hpp"
#include "common/engine.hpp"
#include "firefighter/MissionPhases.hpp"

namespace lrc {

class CityView2 : public Behaviour<CityView2> {
public:
    static constexpr const char* kTypeName = "CityView2";

    Obj jack;                ///< platform carrying the truck body; its MoveTweenHelper takes it away
    Obj grid;                ///< parts grid of the assembling phase
    Obj firebridgeAssemble;  ///< the truck while being assembled
    Obj firebridgeReady;     ///< the finished truck
    Obj AssemblingPanel, FuelingPanel, GamePanel, WashingPanel;
    Obj UIPanel;             ///< held for the scene; no step touches it
    Obj Win_Particle;        ///< celebration effect
    Obj next;                ///< skip button
    std::vector<Obj> parts;  ///< slot images; entries 0..8 must all be filled

    static inline Instance<CityView2> instance;

    static void describe(Describe<CityView2>& d);

    void start() override;
    void OnAssemblingComplete();
    void Onfuncbtn();

private:
    int count = 0;  ///< presses of `next` so far
};

}  // namespace lrc
