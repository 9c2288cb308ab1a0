// Ambulance washing: the ambulance settles, the tray of six tools comes, each
// tray button hands out its tool once; the polish tool comes 9 s after the
// brush was picked. The tools' own work is the drag tool's and the brush's.
#pragma once

#include "common/component.hpp"

namespace lrc {

class AmbulanceWashing2 : public Behaviour<AmbulanceWashing2> {
public:
    static constexpr const char* kTypeName = "AmbulanceWashing2";

    /// Tray buttons: Button (OnToolUI), ScaleTweenHelper and its pulse; child 2 the tick shown once picked.
    Obj blower_Icon, soapGun_Icon, waterGun_Icon, brush_Icon, polisher_Icon, towel_Icon;
    /// The tools, hidden until their button is tapped.
    Obj blowerObj, soapObj, showerObj, brushObj, polishObj, towelObj;
    Obj tools;  ///< the tray, hidden until the ambulance has settled

    static constexpr float kSettleSeconds = 4.0f;  ///< scene start to the tray
    static constexpr float kBrushSeconds = 9.0f;   ///< brush picked to the polish tool

    static void describe(Describe<AmbulanceWashing2>& d);
    void validate(std::vector<std::string>& problems) const override;

    void start() override;
    /// Every tray button: picks the tool by the pressed button's name.
    void OnToolUI();
    void OnClickhome();
    /// The ambulance stops: its pulse and wheels stop, the tray shows.
    void SetContent();
    /// The brush's time is over: the polish button becomes pressable and pulses.
    void WashingComplete();

private:
    void pickUp(const Obj& tool, const Obj& button);
};

}  // namespace lrc
