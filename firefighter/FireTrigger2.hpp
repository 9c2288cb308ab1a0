// A sensor on the vehicle or on the helicopter's water stream. Entering
// colliders are told apart by name: fire detectors stop the truck, the jungle
// children bring up the ladder controls, the jungle fire zone points at the
// water tank. On the stream ("fireRemove") every physics step in a fire fades
// it, and a fire that is out fills the water bar.
#pragma once

#include "common/component.hpp"
#include "firefighter/Firebridge_Handler2.hpp"

namespace lrc {

class JungleView2;

class FireTrigger2 : public Behaviour<FireTrigger2> {
public:
    static constexpr const char* kTypeName = "FireTrigger2";

    Obj machine;                          ///< equipment button (Button off until a fire is reached); child 0 its hint
    CRef<Firebridge_Handler2> firebridge; ///< the drive a detector stops
    float healthValue = 0;                ///< jungle water bar fill, 0..1

    static constexpr float kFadeStep = 0.1f;   ///< start-colour alpha a fire loses per physics step
    static constexpr float kWaterStep = 0.03f; ///< water bar per fire put out
    static constexpr float kWaterDone = 0.99f;

    static void describe(Describe<FireTrigger2>& d);

    void onTriggerEnter(GameObject& other) override;
    void onTriggerStay(GameObject& other) override;
    void HealthChange();
    void SceneReplace();

private:
    /// A fire detector: it fires once, and the truck stops.
    void stopAt(GameObject& detector);
    void fadeFire(GameObject& fire);
    /// The started jungle controller, or null after one log line saying what needed it.
};

}  // namespace lrc
