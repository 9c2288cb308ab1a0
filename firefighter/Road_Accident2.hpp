// The road accident that opens the night mission: a car drives in and crashes,
// the ambulance arrives, and the child opens the car door so that the injured
// driver can be carried to the stretcher (the drag tool's driver rule).
#pragma once

#include "common/component.hpp"

namespace lrc {

class Road_Accident2 : public Behaviour<Road_Accident2> {
public:
    static constexpr const char* kTypeName = "Road_Accident2";

    Obj accident_car;     ///< drives in by its MoveTweenHelper; child 0 intact, child 1 the wreck
    Obj accident_car1;    ///< the second car, hidden until the crash
    Obj ambulance;        ///< hidden until it arrives: child 0 a MoveTweenHelper, child 1 shown when it
                          ///< stops, children 3 and 4 the wheels with a Rotator_firebridge2
    Obj indicator_door;   ///< hint over the car door
    Obj indicator_driver; ///< hint over the injured driver
    Obj close_door;       ///< the closed door: a Button, disabled until the staging ends, bound to OnDoorOpen
    Obj open_door;        ///< the open door, hidden until pressed

    static void describe(Describe<Road_Accident2>& d);

    void start() override;
    void OnDoorOpen();

private:
    /// The staging, about 11.3 seconds from the scene's start to the usable door.
    Seq staging();
};

}  // namespace lrc
