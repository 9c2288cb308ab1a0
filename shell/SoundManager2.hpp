// The game's single sound service: named one-shot effects on its own audio
// source and six looping sources that start, pause and resume.
#pragma once

#include <string>

#include "common/audio.hpp"
#include "common/component.hpp"

namespace lrc {

class SoundManager2 : public Behaviour<SoundManager2> {
public:
    static constexpr const char* kTypeName = "SoundManager2";

    // One-shot clips, played on the service's own audio source (empty = silent).
    Clip play_Icon, tool_Icon, beep, BP_pump, cell, cellbtn, backbar, germKiller, BPbeep, ItemCorrect, call,
        wrongItem, AmbulanceSkid, staplebones, XRay, itemUnlock, tweezer, refuel, paddle, collision, polishRemover,
        selectionClick, shirtCutting, waterSpray1, ladderUp, ladderDown, Rope_ladderUp, Rope_ladderDown, Toggle_box,
        popUp_In, popUp_out, hydrantTap, DropWater;
    // Looping sources, each on an object of its own (the first AudioSource found there).
    CRef<AudioSource> waterSpray, soap, siren, blower, waterSucker, fireOut;

    /// The one service of the run: found on first use, cached, kept across scene loads.
    /// With none in the scene, an inert service that only logs the operations.
    static SoundManager2& instance();

    static void describe(Describe<SoundManager2>& d);

    // --- one-shots ------------------------------------------------------------
    void PlayMenuIconSound() { oneShot("PlayMenuIconSound", play_Icon); }
    void PlayToolIconSound() { oneShot("PlayToolIconSound", tool_Icon); }
    void PlayBeepSound() { oneShot("PlayBeepSound", beep); }
    void PlayPumpSound() { oneShot("PlayPumpSound", BP_pump); }
    void PlayLadderUpSound() { oneShot("PlayLadderUpSound", ladderUp); }
    void PlayLadderDownSound() { oneShot("PlayLadderDownSound", ladderDown); }
    void PlayRopeLadderUpSound() { oneShot("PlayRopeLadderUpSound", Rope_ladderUp); }
    void PlayRopeLadderDownSound() { oneShot("PlayRopeLadderDownSound", Rope_ladderDown); }
    void PlayVehicleItemSound() { oneShot("PlayVehicleItemSound", Toggle_box); }
    void PlayPopUpInSound() { oneShot("PlayPopUpInSound", popUp_In); }
    void PlayWaterFillingSound() { oneShot("PlayWaterFillingSound", hydrantTap); }
    void PlayWaterFilledSound() { oneShot("PlayWaterFilledSound", DropWater); }
    void PlayPopUpOutSound() { oneShot("PlayPopUpOutSound", popUp_out); }
    void PlayGermKillingSound() { oneShot("PlayGermKillingSound", germKiller); }
    void PlaybackbarSound() { oneShot("PlaybackbarSound", backbar); }
    void PlayCellPhoneSound() { oneShot("PlayCellPhoneSound", cell); }
    void PlayCellbtnSound() { oneShot("PlayCellbtnSound", cellbtn); }
    void PlayBpBeepSound() { oneShot("PlayBpBeepSound", BPbeep); }
    void PlayShirtCuttingSound() { oneShot("PlayShirtCuttingSound", shirtCutting); }
    void PlayCorrectSound() { oneShot("PlayCorrectSound", ItemCorrect); }
    void PlayCollisionSound() { oneShot("PlayCollisionSound", collision); }
    void PlayCallSound() { oneShot("PlayCallSound", call); }
    void PlaySelectionClickSound() { oneShot("PlaySelectionClickSound", selectionClick); }
    void PlayWrongItemSound() { oneShot("PlayWrongItemSound", wrongItem); }
    void PlayPolishRemoverSound() { oneShot("PlayPolishRemoverSound", polishRemover); }
    void PlayAmbulanceSkidSound() { oneShot("PlayAmbulanceSkidSound", AmbulanceSkid); }
    void PlaybonesRepairSound() { oneShot("PlaybonesRepairSound", staplebones); }
    void PlayXRaySound() { oneShot("PlayXRaySound", XRay); }
    void PlaytweezerSound() { oneShot("PlaytweezerSound", tweezer); }
    void PlayUnlockSound() { oneShot("PlayUnlockSound", itemUnlock); }
    void PlayPaddleSound() { oneShot("PlayPaddleSound", paddle); }
    void PlayRefuelSound() { oneShot("PlayRefuelSound", refuel); }
    void PlayWaterSpray1Sound() { oneShot("PlayWaterSpray1Sound", waterSpray1); }
    /// Full stop of the service's own source: cuts off every one-shot still sounding.
    void StopWaterSpray1Sound();

    // --- looping sources: start (or resume) and pause -------------------------
    void PlayAmbulanceSirenSound() { startLoop("PlayAmbulanceSirenSound", siren); }
    void StopAmbulanceSirenSound() { pauseLoop("StopAmbulanceSirenSound", siren); }
    void PlayWaterSpraySound() { startLoop("PlayWaterSpraySound", waterSpray); }
    void StopWaterSpraySound() { pauseLoop("StopWaterSpraySound", waterSpray); }
    void PlaySoapSound() { startLoop("PlaySoapSound", soap); }
    void StopSoapSound() { pauseLoop("StopSoapSound", soap); }
    void PlayblowrerSound() { startLoop("PlayblowrerSound", blower); }
    void StopblowerSound() { pauseLoop("StopblowerSound", blower); }
    void PlayWaterSuckSound() { startLoop("PlayWaterSuckSound", waterSucker); }
    void StopWaterSuckSound() { pauseLoop("StopWaterSuckSound", waterSucker); }
    void PlayfireOutSound() { startLoop("PlayfireOutSound", fireOut); }
    void StopfireOutSound() { pauseLoop("StopfireOutSound", fireOut); }

    void validate(std::vector<std::string>& problems) const override;

    static inline Instance<SoundManager2> _instance;

private:
    void oneShot(const char* op, const Clip& clip);
    void startLoop(const char* op, const CRef<AudioSource>& src);
    void pauseLoop(const char* op, const CRef<AudioSource>& src);
    AudioSource* ownSource() const;
};

}  // namespace lrc
