// The firefighter drag tool: every image the player drags in the firefighter
// scenes (vehicle parts, fueling nozzles, fire hoses, washing tools, the injured
// driver). The tool's own name (and for parts its tag) and the name or tag of
// what it touches pick the rule. The class is split by concern:
//   _drag.cpp      drag lifecycle, per-tool drag effects, contact dispatch, helpers
//   _assembly.cpp  part snapping and fueling connectors
//   _fire.cpp      fire hoses and their progress steps
//   _washing.cpp   the eight washing tools and the end of the mission
//   _rescue.cpp    the road-accident driver
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/component.hpp"

namespace lrc {

class CityView2;

class ApplicatorListener_firefighter2 : public Behaviour<ApplicatorListener_firefighter2> {
public:
    static constexpr const char* kTypeName = "ApplicatorListener_firefighter2";

    Vec2 anchorPos;            ///< anchored position when the drag began (home spot)
    int MyIndex = 0;           ///< sibling index when the tool first started
    Obj hint_Img;              ///< hint shown while dragged
    Obj orgParent;             ///< home parent (tray) a part returns under
    Obj currentParent;         ///< parent a part is dragged under, to draw above the tray
    std::vector<Obj> obj;      ///< objects this tool acts on; roles depend on the tool
    std::vector<Obj> bubble;   ///< shower brush: every "bubble"-tagged object, refreshed each move
    Vec3 localScale{1, 1, 1};  ///< local scale a "parts" part takes when released
    int towelCount = 0;        ///< towel and finisher contacts so far
    bool patient = false;      ///< driver laid on the stretcher
    float healthValue = 0;     ///< progress of the tool's task, 0..~1, single precision

    static void describe(Describe<ApplicatorListener_firefighter2>& d);
    void validate(std::vector<std::string>& problems) const override;

    // --- engine entry points (_drag.cpp) -----------------------------------
    void start() override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onCollisionEnter(GameObject& other) override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerStay(GameObject& other) override;  // _fire.cpp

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

private:
    bool endStarted_ = false;  // the finisher's ending runs once, however long the child keeps rubbing
    // _drag.cpp
    void contact(GameObject& other);
    void dragBeginEffects();
    void dragMoveEffects(const PointerEvent& e);
    void dragEndEffects();
    void showerBrushMove(const PointerEvent& e);
    /// obj[i], or an empty reference (logged once) when the list is too short.
    Obj at(std::size_t i) const;
    /// Adds `amount` to healthValue, shows it on child 1 of the bar obj[bar];
    /// true once healthValue reaches `threshold`.
    bool advance(float amount, std::size_t bar, float threshold);
    /// Enables the ScaleTweenHelper of `o` (the object pops).
    void pop(const Obj& o) const;
    void playChildEffect(int child, bool on) const;
    /// The started CityView2, or null after one log line saying what needed it.
    CityView2* city(const char* purpose) const;
    /// Component T of `o`, or null after one log line naming what is missing.
    template <class T> static T* comp(const Obj& o) {
        GameObject* g = o.operator->();
        if (g->isInert()) return nullptr;
        if (T* t = g->get<T>()) return t;
        g->need<T>();
        return nullptr;
    }
    template <class T> static void enable(const Obj& o, bool on = true) {
        if (T* t = comp<T>(o)) t->setEnabled(on);
    }

    // _assembly.cpp
    static bool isTruckPart(const std::string& n);
    static bool isHeliPart(const std::string& n);
    void snapPart(GameObject& slot);
    void plugWater(GameObject& opening, bool cap);
    void plugFuel(GameObject& opening);

    // _fire.cpp
    void sprayFire(GameObject& fire);
    /// Lets the truck drive on to the next fire detector.
    void driveOn() const;

    // _washing.cpp
    void blowLeaf(GameObject& leaf);
    void removeStain(GameObject& stain);
    void laySoap(GameObject& bubbleObj);
    void brushBubble(GameObject& bubbleObj);
    void placePolish();
    void wipeDrop(GameObject& drop);
    void buffPolish(GameObject& polishImage);
    /// Next tool's button on the washing station: enabled and pulsing.
    void unlockNext(std::size_t button) const;
    /// Pops the bar, puts the tool away and unlocks the next tool.
    void finishTool(std::size_t bar, std::size_t nextButton);
    Seq wait();

    // _rescue.cpp
    void rescue(GameObject& stretcher);
    Seq wait1();
};

}  // namespace lrc
