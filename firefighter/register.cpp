/*
 * Adds the firefighter module's component classes to the registry that is passed in, so that scene
 * data can use them.
 */
#include "common/registry.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "firefighter/CityView2.hpp"
#include "firefighter/Demo2.hpp"
#include "firefighter/Demo_Jungle2.hpp"
#include "firefighter/FireTrigger2.hpp"
#include "firefighter/Firebridge_Handler2.hpp"
#include "firefighter/Fueling2.hpp"
#include "firefighter/Fueling_helicopter2.hpp"
#include "firefighter/Helicopter_Handler2.hpp"
#include "firefighter/JungleView2.hpp"
#include "firefighter/Plane_Crash2.hpp"
#include "firefighter/Road_Accident2.hpp"
#include "firefighter/Toggle_Box2.hpp"
#include "firefighter/Washing2.hpp"
#include "firefighter/ladderTrigger2.hpp"

namespace lrc {

// The game's registration code declares this function itself instead of including a header, so a
// changed signature must be changed there too. A new component of this module needs its include
// above and its own line here.
void registerFirefighter(Registry& r) {
    r.add<ApplicatorListener_firefighter2>();
    r.add<CityView2>();
    r.add<JungleView2>();
    r.add<Demo2>();
    r.add<Demo_Jungle2>();
    r.add<Fueling2>();
    r.add<Fueling_helicopter2>();
    r.add<Toggle_Box2>();
    r.add<Firebridge_Handler2>();
    r.add<FireTrigger2>();
    r.add<ladderTrigger2>();
    r.add<Washing2>();
    r.add<Helicopter_Handler2>();
    r.add<Road_Accident2>();
    r.add<Plane_Crash2>();
}

}  // namespace lrc
