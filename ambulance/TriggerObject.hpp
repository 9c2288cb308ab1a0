// The ambulance's trigger: a tagged place along the street stops it there.
// At the patient ("floor") the stretcher comes out; at "hospital" and "home"
// the scene moves on to the hospital or to the ambulance wash.
#pragma once

#include <string>

#include "common/component.hpp"

namespace lrc {

class TriggerObject : public Behaviour<TriggerObject> {
public:
    static constexpr const char* kTypeName = "TriggerObject";

    Obj Accelerator_Right, Accelerator_Left;  ///< the drive buttons, hidden on arrival
    Obj _Strature;  ///< the stretcher; its Animator has the state "strature"
    Obj _DoorImg;   ///< the open back door, shown when the stretcher comes out
    Obj next;       ///< shown on arrival
    Obj splash;     ///< cover shown just before the scene changes

    static constexpr float kSettleSeconds = 0.5f;  ///< from arrival until the door opens or the cover shows
    static constexpr float kCoverSeconds = 1.0f;   ///< the cover shows this long before the load

    static void describe(Describe<TriggerObject>& d);
    void validate(std::vector<std::string>& problems) const override;

    void onTriggerEnter(GameObject& other) override;

private:
    /// Buttons away, wheels and smoke stopped, siren off, skid.
    void arrive();
    Seq wait();
    Seq ReplaceScene();
    Seq ReplaceScene1();
    Seq coverAndLoad(std::string scene);
};

}  // namespace lrc
