// The firefighter drag tool: every image the player drags in the firefighter
// scenes (vehicle parts, fueling nozzles, fire hoses, washing tools, the injured
// driver). The tool's own name (and for parts its tag) and the name or tag of
// what it touches pick the rule, from one table per concern file:
//   _drag.cpp      fields, the dispatch order of the tables, the validator's extras
//   _assembly.cpp  part snapping and fueling connectors
//   _fire.cpp      fire hoses and their progress steps
//   _washing.cpp   the eight washing tools and the end of the mission
//   _rescue.cpp    the road-accident driver
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/drag_tool.hpp"

namespace lrc {

class SoundManager2;

class ApplicatorListener_firefighter2 : public DragTool<ApplicatorListener_firefighter2> {
public:
    using A = ApplicatorListener_firefighter2;
    static constexpr const char* kTypeName = "ApplicatorListener_firefighter2";

    // anchorPos and hint_Img come from DragTool.
    int MyIndex = 0;           ///< sibling index when the tool first started
    Obj orgParent;             ///< home parent (tray) a part returns under
    Obj currentParent;         ///< parent a part is dragged under, to draw above the tray
    std::vector<Obj> obj;      ///< objects this tool acts on; roles depend on the tool
    std::vector<Obj> bubble;   ///< shower brush: every "bubble"-tagged object, refreshed each move
    Vec3 localScale{1, 1, 1};  ///< local scale a "parts" part takes when released
    int towelCount = 0;        ///< towel and finisher contacts so far
    bool patient = false;      ///< driver laid on the stretcher
    float healthValue = 0;     ///< progress of the tool's task, 0..~1, single precision

    static constexpr auto kSlots = &A::obj;
    static constexpr const char* kSlotsName = "obj";

    static void describe(Describe<A>& d);
    void start() override;

    // --- progress steps ----------------------------------------------------
    void HealthChange();              // _fire.cpp
    void HealthChange_Mountain();
    void HealthChange_desert();
    void SceneReplace();
    void HealthChange_blower();       // _washing.cpp
    void HealthChange_Stain();
    void HealthChange_Shower();
    void HealthChange_Sponge();
    void HealthChange_Showerbrush();
    void HealthChange_Polish();
    void HealthChange_Towel();
    void HealthChange_finisher();

    // --- for DragTool ------------------------------------------------------
    /// The tables, in dispatch order.
    static const std::vector<const RuleTable<A>*>& rules();
    /// Makes `o` pop: enables its ScaleTweenHelper.
    static void pulse(const Obj& o);

private:
    friend class DragTool<A>;
    bool endStarted_ = false;  // the finisher's ending runs once, however long the child keeps rubbing

    // _drag.cpp: small steps the tables share
    /// A drag step that calls one operation of the sound service.
    static DragFn<A> say(void (SoundManager2::*op)());
    /// Drag steps that play or stop the particle effect of the tool's child 0.
    static void effectOn(A& a);
    static void effectOff(A& a);
    /// Adds `amount` to healthValue, shows it on the bar obj[bar]; true once it reaches `threshold`.
    bool advance(float amount, std::size_t bar, float threshold);
    /// The validator's check of a progress bar obj[bar] and a next tool's button obj[next] (-1: none).
    static CheckFn<A> barAndButton(int bar, int next);

    // _assembly.cpp
    static const RuleTable<A>& assemblyRules();
    enum class Reveal { Slot, SlotAndFrame, SlotAndDoors };
    enum class Report { City, Jungle };
    void snapPart(GameObject& slot, Reveal reveal, Report report);
    void liftPart(bool scaleUp);
    void returnPart(bool homeScale);
    void plugWater(GameObject& opening, bool cap);
    void plugFuel(GameObject& opening);

    // _fire.cpp
    static const RuleTable<A>& fireRules();
    enum class Silence { Never, WhenOut, AtOnce };
    void sprayFire(GameObject& fire, void (A::*progress)(), Silence silence);
    /// Lets the truck drive on to the next fire detector.
    void driveOn();

    // _washing.cpp
    static const RuleTable<A>& washingRules();
    void blowLeaf(GameObject& leaf);
    void removeStain(GameObject& stain);
    void rinse(GameObject& dirt);
    void laySoap(GameObject& bubbleObj);
    void brushBubble(GameObject& bubbleObj);
    void brushDirt(GameObject& dirt);
    void placePolish(GameObject& polishImage);
    void wipeDrop(GameObject& drop);
    void buffPolish(GameObject& polishImage);
    void showerBrushMove();
    void finisherPress(bool on);
    /// A washing tool's progress step: once the bar reaches `threshold` it pops,
    /// the tool is put away, the next tool is unlocked and `stop` (if any) is called.
    void washStep(float amount, std::size_t bar, float threshold, std::size_t next, void (SoundManager2::*stop)());
    Seq wait();

    // _rescue.cpp
    static const RuleTable<A>& rescueRules();
    void rescue(GameObject& stretcher);
    void carry(bool on);
    Seq wait1();
};

}  // namespace lrc
