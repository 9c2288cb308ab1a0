#include "ambulance/AmbulanceAssemble2.hpp"
#include "ambulance/Ambulance_Handler2.hpp"
#include "ambulance/ApplicatorListener2.hpp"
#include "ambulance/MoveObject2.hpp"
#include "ambulance/Stomach_Ache2.hpp"
#include "ambulance/TriggerObject.hpp"
#include "common/registry.hpp"

namespace lrc {

void registerAmbulance(Registry& r) {
    r.add<MoveObject2>();
    r.add<Stomach_Ache2>();
    r.add<Ambulance_Handler2>();
    r.add<TriggerObject>();
    r.add<ApplicatorListener2>();
    r.add<AmbulanceAssemble2>();
}

}  // namespace lrc
