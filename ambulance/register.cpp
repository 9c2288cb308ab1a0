/*
 * Adds the ambulance behaviours to the registry the caller passes in, one add() for each class.
 */
#include "ambulance/AmbulanceAssemble2.hpp"
#include "ambulance/AmbulanceWashing2.hpp"
#include "ambulance/Ambulance_Handler2.hpp"
#include "ambulance/ApplicatorListener2.hpp"
#include "ambulance/BackboneTreatment2.hpp"
#include "ambulance/MoveObject2.hpp"
#include "ambulance/Stomach_Ache2.hpp"
#include "ambulance/Stomach_Treatment2.hpp"
#include "ambulance/Treatment_Handler2.hpp"
#include "ambulance/TriggerObject.hpp"
#include "ambulance/brushHandler2.hpp"
#include "common/registry.hpp"

namespace lrc {

// A new behaviour of this folder needs both its header above, since add() is a template on the
// class itself, and a line here.
void registerAmbulance(Registry& r) {
    r.add<MoveObject2>();
    r.add<Stomach_Ache2>();
    r.add<Ambulance_Handler2>();
    r.add<TriggerObject>();
    r.add<ApplicatorListener2>();
    r.add<AmbulanceAssemble2>();
    r.add<AmbulanceWashing2>();
    r.add<brushHandler2>();
    r.add<Treatment_Handler2>();
    r.add<Stomach_Treatment2>();
    r.add<BackboneTreatment2>();
}

}  // namespace lrc
