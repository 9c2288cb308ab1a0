// Ambulance driving: two hold-to-drive buttons scroll the street under the
// ambulance; its wheels spin and its exhaust smokes while a button is held.
#pragma once

#include "common/component.hpp"

namespace lrc {

class ParticleSystem;

class Ambulance_Handler2 : public Behaviour<Ambulance_Handler2> {
public:
    static constexpr const char* kTypeName = "Ambulance_Handler2";

    Obj Ambulance;                 ///< children 3, 4 the wheels (Rotator); child 1 hidden once the buttons come
    Obj backgound;                 ///< the scrolling street
    Obj Accelerator_Right;         ///< backward button (image = released look, child 0 = pressed look)
    Obj Accelerator_Left;          ///< forward button
    CRef<ParticleSystem> smoke;    ///< exhaust; the object named "smoke"
    float movementSpeed = 0;       ///< world units per second
    bool movingforward = false, movingbackward = false;

    /// World x of the street below which forward driving stops, and above which backward driving stops.
    static constexpr float kForwardBound = -31.0f, kBackwardBound = 31.0f;
    static constexpr float kBubbleSeconds = 2.5f;   ///< from the start until `Ambulance` child 1 goes
    static constexpr float kButtonsSeconds = 0.5f;  ///< from then until the buttons come

    static void describe(Describe<Ambulance_Handler2>& d);

    void start() override;
    void update() override;
    void onPressDown();
    void onPressUp();
    void onPressDown1();
    void onPressUp1();

private:
    Seq wait();
    /// A drive button goes down or up: its flag, both wheels, the button's look and the smoke.
    void hold(bool& flag, const Obj& button, bool down);
};

}  // namespace lrc
