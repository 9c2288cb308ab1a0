// The helicopter's fueling station: the shared procedure, with the rotor to
// stop, a water level on the helicopter and a four-step fuel bar.
#pragma once

#include "firefighter/Fueling2.hpp"
#include "firefighter/JungleView2.hpp"

namespace lrc {

class Fueling_helicopter2 : public FuelingStation<Fueling_helicopter2, JungleView2> {
public:
    static constexpr const char* kTypeName = "Fueling_helicopter2";
    static constexpr float kFuelStep = 0.25f;
    static constexpr const char* kFuelHole = "fuelhole";
    static constexpr float kHandOverSeconds = 5.0f;

    Obj helicopter;            ///< child 0 -> child 0 -> child 0 carries the rotor's spinner; it has an Animator
    CRef<Image> water_level;   ///< the helicopter's water level, by its fill amount

    /// Fill of `water_level` after each wheel press.
    static constexpr float kWaterLevels[kWheelTurns] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

    static void describe(Describe<Fueling_helicopter2>& d);

    void stopSpinners();
    void wheelTurned(int n);
    void waterDone() {}
    void vehicleReady();
};

extern template class FuelingStation<Fueling_helicopter2, JungleView2>;

}  // namespace lrc
