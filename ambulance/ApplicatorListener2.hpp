// The ambulance drag tool: every picture the player drags on the ambulance side
// (the six ambulance parts, the fuel nozzle, the patient, the treatment tools,
// the washing tools). The tool's own name and the name or tag of what its
// collider first touches pick the rule; every matching rule runs, in table order.
// The class is split by concern:
//   _drag.cpp          fields, drag steps, rule dispatch, shared steps
//   _assembly.cpp      the six parts and the fuel nozzle
//   _patient.cpp       the patient laid on the stretcher
//   _washing.cpp       the washing tools and the hand-over to the next case
//   _treatment*.cpp    the treatment station's tools (their own rule tables)
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/component.hpp"

namespace lrc {

class ApplicatorListener2 : public Behaviour<ApplicatorListener2> {
public:
    static constexpr const char* kTypeName = "ApplicatorListener2";

    Obj rect;                ///< own layout rectangle, looked up when the scene starts
    Vec2 anchorPos;          ///< anchored position when the drag began (home spot)
    Obj hint_Img;            ///< shown while dragged, hidden when the drag ends or the tool is used up
    Obj jack;                ///< one extra object whose role depends on the tool
    std::vector<Obj> items;  ///< slots 0..6 the rules act on; roles depend on the tool
    int scarCount = 0;       ///< rub contacts so far (towel, cotton bud); back to 0 when a rub completes
    int blowerCount = 0;     ///< dirt pieces blown away by this blower
    float healthValue = 0;   ///< soap gun progress, +0.02 a contact, shown in the soap bar (not clamped)

    static void describe(Describe<ApplicatorListener2>& d);
    void validate(std::vector<std::string>& problems) const override;

    // --- engine entry points (_drag.cpp) -----------------------------------
    void start() override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onCollisionEnter(GameObject& other) override;
    void onTriggerEnter(GameObject& other) override;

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

    // --- the rule tables ---------------------------------------------------
    /// How a rule tests the touched object.
    enum class Touch {
        Name,      ///< its name is one of `touched`
        Tag,       ///< its tag is one of `touched`
        SameName,  ///< its name equals the tool's own name
    };
    /// One contact rule: a tool named one of `own` touching a matching object runs `run`.
    /// A concern file's rules may be lambdas (they see the tool's public steps and fields).
    struct Rule {
        std::vector<std::string> own;
        Touch by = Touch::Name;
        std::vector<std::string> touched;
        void (*run)(ApplicatorListener2& tool, GameObject& touched) = nullptr;
        std::size_t items = 0;  ///< `items` slots the rule needs set (0..n-1), for the validator
        bool jack = false;      ///< the rule needs `jack` set
    };
    /// A step run on every drag movement of a tool named `own` (after the shared movement steps).
    struct MoveRule {
        std::string own;
        void (*run)(ApplicatorListener2& tool) = nullptr;
    };
    /// Each concern file's rules, in dispatch order: assembly, patient, fuel,
    /// treatment, washing, stomach and backbone.
    static const std::vector<Rule>& assemblyRules();   // _assembly.cpp
    static const std::vector<Rule>& patientRules();    // _patient.cpp
    static const std::vector<Rule>& fuelRules();       // _assembly.cpp
    static const std::vector<Rule>& treatmentRules();  // _treatment*.cpp
    static const std::vector<Rule>& washingRules();    // _washing.cpp
    static const std::vector<Rule>& stomachRules();    // _treatment*.cpp
    static const std::vector<MoveRule>& treatmentMoveRules();  // _treatment*.cpp ("tweezerclose")
    static const std::vector<MoveRule>& stomachMoveRules();    // _treatment*.cpp ("closeTweezer")
    /// Every contact rule in dispatch order.
    static const std::vector<const Rule*>& rules();
    /// Whether `r` matches a tool named `own` touching `other`.
    static bool matches(const Rule& r, const std::string& own, const GameObject& other);

    // --- shared steps (_drag.cpp), used by every concern file ---------------
    /// `items[i]`, or an empty reference naming the slot when the list is too short or the slot unset.
    Obj at(std::size_t i) const;
    /// Correct sound, the touched image enabled, the tool and its hint hidden.
    void placement(GameObject& touched);
    /// `items[slot]` to the touched object's world position (depth 0), its children 0 and 1's effects played.
    void burst(std::size_t slot, GameObject& touched);
    /// Shows `items[2]`; the button on `items[1]` becomes pressable and pulses with its child 0.
    void nextTool();
    /// A copy of `jack` at own child `child`'s world position, unrotated, under `items[0]`; null when it cannot.
    GameObject* spray(int child);
    /// Plays (or stops) the particle effect on own child `child`.
    void childEffect(int child, bool on) const;
    /// Colour equality as the rules test it: squared distance below 1e-10.
    static bool sameColor(Color a, Color b);
    /// Sets the image colour of `o` to white with alpha `a`; false when it has no image.
    static bool tint(GameObject& o, float a);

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
    void contact(GameObject& other);
    void dragBeginSteps();
    void dragEndSteps();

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
    /// The case flags choose the next case; none set loads nothing.
    void handOver() const;
};

}  // namespace lrc
