// The truck's fueling station: the shared procedure, with the truck's wheels
// to stop, the water cap to close and the drive-off.
#pragma once

#include "firefighter/CityView2.hpp"
#include "firefighter/FuelingStation.hpp"

namespace lrc {

class Fueling2 : public FuelingStation<Fueling2, CityView2> {
public:
    static constexpr const char* kTypeName = "Fueling2";
    static constexpr float kFuelStep = 0.2f;
    static constexpr const char* kFuelHole = "petrolHole";
    static constexpr float kHandOverSeconds = 2.5f;

    Obj firebridge;  ///< the truck: children 1..3 carry wheel spinners; it has an Animator (the drive-off)

    static void describe(Describe<Fueling2>& d);
    void start() override;

    void stopSpinners();
    void wheelTurned(int) {}
    void waterDone();
    void vehicleReady();
};

extern template class FuelingStation<Fueling2, CityView2>;

}  // namespace lrc
