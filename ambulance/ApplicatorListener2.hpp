// The ambulance drag tool: every picture the player drags on the ambulance side
// (the six ambulance parts, the fuel nozzle, the patient, the treatment tools,
// the washing tools). The tool's own name and the name or tag of what its
// collider first touches pick the rule; every matching rule runs, in table order.
// The class is split by concern, each file with its rule table:
//   _drag.cpp          fields, the drag steps of every tool, the shared steps
//   _assembly.cpp      the six parts and the fuel nozzle
//   _patient.cpp       the patient laid on the stretcher
//   _washing.cpp       the washing tools and the hand-over to the next case
//   _treatment*.cpp    the treatment station's tools
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/drag_tool.hpp"

namespace lrc {

class ApplicatorListener2 : public DragTool<ApplicatorListener2> {
public:
    static constexpr const char* kTypeName = "ApplicatorListener2";

    // anchorPos (home spot) and hint_Img (shown while dragged) come from DragTool.
    Obj rect;                ///< own layout rectangle, looked up when the scene starts
    Obj jack;                ///< one extra object whose role depends on the tool
    std::vector<Obj> items;  ///< slots 0..6 the rules act on; roles depend on the tool
    int scarCount = 0;       ///< rub contacts so far (towel, cotton bud); back to 0 when a rub completes
    int blowerCount = 0;     ///< dirt pieces blown away by this blower
    float healthValue = 0;   ///< soap gun progress, +0.02 a contact, shown in the soap bar (not clamped)

    static constexpr auto kSlots = &ApplicatorListener2::items;
    static constexpr const char* kSlotsName = "items";

    static void describe(Describe<ApplicatorListener2>& d);
    /// Every table, in dispatch order: drag steps, assembly, patient, fuel,
    /// treatment, washing, stomach and backbone.
    static const std::vector<const RuleTable<ApplicatorListener2>*>& rules();
    /// The "pulse" of a next button: its ScaleTweenHelper comes on.
    static void pulse(const Obj& o);

    void start() override;

    // --- scheduled by name, and called by rules ----------------------------
    void De_Activate();      ///< hides the own object
    void HealthChange();     ///< one soap step into the soap bar (`items[4]` child 0)

    // Treatment station (_treatment*.cpp).
    void _AntisepticActivate();
    void _TweezerActivate();
    void _TrashOut();
    void _XRayActivate();
    void Repaired_bone();
    void Repaired_bone1();
    // Stomach and backbone treatments (_treatment*.cpp).
    void _StomachScarRemoverActivate();
    void _StomachWashed();
    void _ShirtCuttingDone();

    // --- shared steps (_drag.cpp), for every concern file -------------------
    /// `items[i]`, or an empty reference naming the slot when the list is too short or the slot unset.
    Obj at(std::size_t i) const { return slot(i); }
    /// Correct sound, the touched image enabled, the tool and its hint hidden.
    void placement(GameObject& touched);
    /// `items[k]` to the touched object's world position (depth 0), its children 0 and 1's effects played.
    void burstAt(std::size_t k, GameObject& touched) { burst(at(k), touched); }
    /// Shows `items[2]`; the button on `items[1]` becomes pressable and pulses with its child 0.
    void nextTool();
    /// A copy of `jack` at own child `child`'s world position, unrotated, under `items[0]`; null when it cannot.
    GameObject* sprayFrom(int child);
    /// Colour equality as the rules test it: squared distance below 1e-10.
    static bool sameColor(Color a, Color b);
    /// A rule's check that `jack` is set, for the validator.
    static void needsJack(const ApplicatorListener2& t, std::vector<std::string>& problems);

    // Treatment pieces (_treatment*.cpp).
    void revealStep();              ///< unlock sound, `items[1]` shown, the next tray button pulses
    bool allClear() const;          ///< none of `jack`'s children 0..3 is shown
    void scratchRub(GameObject& scratch);
    void boneStep(GameObject& fracture);

    // --- timed sequences ---------------------------------------------------
    Seq wait();                // _patient.cpp: the stretcher goes in, the siren sounds
    Seq Workshop_Complete();   // _washing.cpp: end of the washing, hand-over to the next case
    Seq WaitforTemprature_Checking();  // _treatment*.cpp
    Seq waitforScanning();
    Seq waitforScanning1();
    Seq Tools_In();
    Seq waitforIce();
    Seq ScanningBackbone();

private:
    using Table = RuleTable<ApplicatorListener2>;
    static const Table& dragRules();       // _drag.cpp
    static const Table& assemblyRules();   // _assembly.cpp
    static const Table& patientRules();    // _patient.cpp
    static const Table& fuelRules();       // _assembly.cpp
    static const Table& treatmentRules();  // _treatment*.cpp
    static const Table& washingRules();    // _washing.cpp
    static const Table& stomachRules();    // _treatment*.cpp

    // _drag.cpp
    void pauseOwnPulse();
    void rideOnStretcher();

    // _assembly.cpp
    void placeFirstGroup(GameObject& silhouette);
    void placeSecondGroup(GameObject& silhouette);
    void seatNozzle(GameObject& lid);

    // _patient.cpp
    void layPatient(GameObject& stretcher);

    // _washing.cpp
    void blowDirt(GameObject& dirt);
    void sprayWater(GameObject& dust);
    void spraySoap(GameObject& dust);
    void sprayPolish(GameObject& polisher);
    void spongeBubble(GameObject& bubble);
    void spongePolish(GameObject& polish);
    void rubTowel(GameObject& polish);
    void finishTowel(GameObject& self);
    /// The case flags choose the next case; none set loads nothing.
    void handOver() const;
};

}  // namespace lrc
