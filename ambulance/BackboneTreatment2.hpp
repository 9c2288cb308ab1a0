// The backbone panel's buttons: the shirt comes off, the scanner slides in,
// and once the bone is repaired the bandages come out.
#pragma once

#include "common/component.hpp"

namespace lrc {

class BackboneTreatment2 : public Behaviour<BackboneTreatment2> {
public:
    static constexpr const char* kTypeName = "BackboneTreatment2";

    Obj shirt;             ///< the patient's shirt
    Obj shirtbtn;          ///< the shirt button: Image and Button
    Obj indicator;         ///< points at the shirt button
    Obj scanner;           ///< the back scanner (MoveTweenHelper)
    Obj scannerindicator;  ///< shown 1 s after the scanner starts sliding in
    Obj fracturedbone, repairedbone, repairing;
    Obj particle;          ///< particle effects on children 0 and 1
    Obj bonebtn;           ///< the bone button
    Obj boneindicator;     ///< points at the bone button
    Obj bandage;           ///< the bandage tools
    Obj bonepopup;         ///< hidden when the bandages come out

    static void describe(Describe<BackboneTreatment2>& d);

    void OnClickShirt();
    void OnClickBone();
    /// Scheduled 1 s after the bone button.
    void Bandage();

private:
    Seq waitforscanner();
};

}  // namespace lrc
