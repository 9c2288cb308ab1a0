// Drag tool, treatment station: the rule tables and steps of the thermometer,
// the wound-care tools and the stomach and backbone tools. Empty until those
// tools are built; the dispatch already reads these tables in their place.
#include "ambulance/ApplicatorListener2.hpp"

namespace lrc {

const RuleTable<ApplicatorListener2>& ApplicatorListener2::treatmentRules() {
    static const Table t;
    return t;
}

const RuleTable<ApplicatorListener2>& ApplicatorListener2::stomachRules() {
    static const Table t;
    return t;
}

void ApplicatorListener2::_AntisepticActivate() {}
void ApplicatorListener2::_TweezerActivate() {}
void ApplicatorListener2::_TrashOut() {}
void ApplicatorListener2::_XRayActivate() {}
void ApplicatorListener2::Repaired_bone() {}
void ApplicatorListener2::Repaired_bone1() {}
void ApplicatorListener2::_StomachScarRemoverActivate() {}
void ApplicatorListener2::_StomachWashed() {}
void ApplicatorListener2::_ShirtCuttingDone() {}

void ApplicatorListener2::revealStep() {}
bool ApplicatorListener2::allClear() const { return false; }
void ApplicatorListener2::scratchRub(GameObject&) {}
void ApplicatorListener2::boneStep(GameObject&) {}

Seq ApplicatorListener2::WaitforTemprature_Checking() { co_return; }
Seq ApplicatorListener2::waitforScanning() { co_return; }
Seq ApplicatorListener2::waitforScanning1() { co_return; }
Seq ApplicatorListener2::Tools_In() { co_return; }
Seq ApplicatorListener2::waitforIce() { co_return; }
Seq ApplicatorListener2::ScanningBackbone() { co_return; }

}  // namespace lrc
