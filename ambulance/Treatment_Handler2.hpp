// The treatment station at the hospital: the vital signs (oxygen, temperature,
// blood pressure) each opened by the one before, then the treatment panel of
// the current case, and the drive back once the treatment reports "done".
#pragma once

#include <string>
#include <vector>

#include "common/component.hpp"

namespace lrc {

class Treatment_Handler2 : public Behaviour<Treatment_Handler2> {
public:
    static constexpr const char* kTypeName = "Treatment_Handler2";

    // Tray buttons: child 0 carries the Button (the oxygen mask's is on itself);
    // a used mark child is shown once pressed.
    Obj Oxygen_macbtn, Temprature_Checkerbtn, BP_Checkerbtn;
    Obj Antiseptic_btn, Scar_btn, Tweezer_btn, XRay_btn, Bandage_btn, icebag_btn;
    Obj Scar_btnhand, tweezer_btnhand, Bandage_btnhand;
    Obj icebag_btnfoot, Scar_btnfoot, Bandage_btnfoot;
    // What the tray buttons put on the screen.
    Obj Oxygen_mac, Temprature_Checker, BP_Checker;
    Obj Scar_Obj, Antiseptic_Obj, Tweezer_Obj, XRay_Obj, bandage_Obj, icebag;
    Obj Scar_Objhand, Tweezer_Objhand, bandage_Objhand;
    Obj icebagfoot, Scar_Objfoot, bandage_Objfoot;
    Obj Treatment_Obj;              ///< the vital-signs panel
    Obj _oxygenOnbtn;               ///< the oxygen machine's switched-on picture
    Obj _oxygeRotatebtn;            ///< the flow knob: a Button and an Animator
    Obj oxygenOnbtn_indicator, oxygenRotatebtn_indicator;
    Obj BP_indicator;               ///< says the pump may be pressed
    Obj Oxygen_needle;              ///< gauge needle (Animator)
    Obj pump;                       ///< Button, Image, Animator; particle effect on child 0
    Obj steam;                      ///< breath effect; its parent carries the Animator
    Obj next;                       ///< the station's next button
    std::vector<Obj> RandomTreatment;  ///< the four wound panels, slots 0..3
    Obj stomachTreatment, backboneTreatment;
    Obj clinic;                     ///< everything of the station
    Obj track;                      ///< the drive back
    Obj winParticle;                ///< celebration when the case is done
    Obj treatmentParticle;          ///< particle effect with an AudioSource: the vital signs are done
    Obj SYS_Range, DIA_Range, PUL_Range;  ///< reading texts, each with a Number_Counter disabled at start
    int BP_Count = 0;               ///< pump presses so far, only grows
    int refRandomNo = 0;            ///< the wound panel drawn, 0..3

    static void describe(Describe<Treatment_Handler2>& d);

    void start() override;
    /// Every tool button of the tray; acts by the pressed button's name.
    void OnToolUI();
    /// The oxygen machine's two controls, "offButton" and "rotateButton".
    void OxygenUI();
    /// The pump ("BP_Checker"): three presses, three readings.
    void BP_Checking();
    void OnNextClick();
    void OnClickhome();

    struct TrayRow {
        const char* button;              ///< pressed button's name
        Obj Treatment_Handler2::*tool;   ///< shown
        Obj Treatment_Handler2::*tray;   ///< the tray button object
        int usedMark;                    ///< child shown once used
    };
    static const std::vector<TrayRow>& trayRows();

private:
    Seq wait();
    Seq SYS_RangeChecking();
    Seq DIA_RangeChecking();
    Seq PUL_RangeChecking();
    Seq waitforloading();
    void startReading(const Obj& text);
    void pumpReady();
};

}  // namespace lrc
