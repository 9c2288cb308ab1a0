// Ambulance assembly and fueling: the assembly panel (the drag tool places the
// parts and reports the last one), then the fueling panel with the tank lid,
// three fuel presses with the gauge needle, and the drive off to the patient.
#pragma once

#include "common/component.hpp"

namespace lrc {

class AmbulanceAssemble2 : public Behaviour<AmbulanceAssemble2> {
public:
    static constexpr const char* kTypeName = "AmbulanceAssemble2";

    Obj jack;              ///< moved in at start; child 0 hidden and child 1 shown when assembled
    Obj grid;              ///< the parts grid; moved in at start
    Obj Assembling_Panel;  ///< shown at start
    Obj Fueling_Panel;     ///< hidden at start
    Obj Ambulance;         ///< drive-off Animator (off until the lid closes); children 1, 2 the wheels (Rotator); 3, 4 the lid's looks
    Obj lid;               ///< closed tank lid: Button (OnlidOpen) and Image; child 0 the open lid with its own Button (OnlidClose)
    Obj nozel;             ///< the nozzle seated in the tank; child 0 plays "fuelfilling"; carries a MoveTweenHelper
    Obj fuelNozel;         ///< the draggable fuel nozzle, hidden until the lid opens
    Obj fuelbtn;           ///< fuel button: Button, Image; child 0 filling, child 1 pressable, child 2 particle effect; MoveTweenHelper
    Obj fuelneedle;        ///< gauge needle; its Animator runs only during a filling cycle
    Obj lidCloseIndicator; ///< hint shown when the tank is full
    Obj screen;            ///< set to scale (1, 1, 1) when the tank is full
    Obj winParticle;       ///< shown when the lid closes
    Obj next;              ///< shown when the lid closes
    Obj splash;            ///< shown just before the next scene loads
    int fuelPress = 0;     ///< fuel button presses so far; only grows

    /// The controller of the current scene: the cached one while its scene lives, else the first one found.
    static AmbulanceAssemble2* instance();

    static void describe(Describe<AmbulanceAssemble2>& d);

    void start() override;
    /// Starts the assembly-complete sequence (also started by the drag tool on the last part).
    void OnCompleteAssemblng();
    void OnlidOpen();
    void OnlidClose();
    void OnPressFuel();
    void OnClickhome();
    void OnClickNext();
    /// End of a filling cycle, 2 s after the press that started it.
    void Fueling();
    /// Stops the wheels, 2 s after OnClickNext.
    void AmbulanceStop();

    Seq wait();
    Seq waitforfilling();
    Seq ReplaceScene();

private:
    static inline Instance<AmbulanceAssemble2> _instance;
    void stopWheels();
};

}  // namespace lrc
