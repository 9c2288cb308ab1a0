// Fire-truck mission controller: the four phase panels, the assembly
// completion and the skip button.
#pragma once

#include <vector>

#include "common/component.hpp"
#include "common/engine.hpp"
#include "firefighter/MissionView.hpp"

namespace lrc {

class CityView2 : public MissionView<CityView2> {
public:
    static constexpr const char* kTypeName = "CityView2";

    Obj jack;                ///< platform carrying the truck body; its MoveTweenHelper takes it away
    Obj firebridgeAssemble;  ///< the truck while being assembled
    Obj firebridgeReady;     ///< the finished truck
    Obj UIPanel;             ///< held for the scene; no step touches it
    // The panels, grid, parts (nine slots), next and Win_Particle come from MissionView.

    static void describe(Describe<CityView2>& d);

    void start() override;
    void OnAssemblingComplete();
    void Onfuncbtn();
};

}  // namespace lrc
