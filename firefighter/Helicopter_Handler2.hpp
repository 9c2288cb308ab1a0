// The helicopter's game panel: the two flight buttons, the water tank and the
// rope-ladder crank. The flight flags and the shared objects live in the
// mission controller, JungleView2.
#pragma once

#include <string>
#include <vector>

#include "common/component.hpp"

namespace lrc {

class JungleView2;

class Helicopter_Handler2 : public Behaviour<Helicopter_Handler2> {
public:
    static constexpr const char* kTypeName = "Helicopter_Handler2";

    Obj helicopter;             ///< the helicopter picture; mirrored, placed and tilted by the flight buttons
    Obj backgound;              ///< the scrolling background
    Obj ladder_Controller;      ///< the crank, turned about z by each press
    Obj helicopter_Controller;  ///< shown together with the helicopter
    Obj ladder;                 ///< rope ladder: an Image drawn by its fill (0 up, 1 down) and a BoxCollider
    Obj door;                   ///< helicopter door; its Animator has "doorOpen" and "doorClose"
    float movementSpeed = 0;    ///< world units per second
    int ladderCount = 0;        ///< crank presses in this down-and-up cycle, 0..10
    bool ladderActivate = false;  ///< the ladder is fully down or being raised

    /// Seconds after the panel starts before the helicopter shows.
    static constexpr float kShowSeconds = 8.0f;
    /// Seconds each turn of the crank takes.
    static constexpr float kCrankSeconds = 1.0f;
    /// Presses that take the ladder fully down; as many again bring it up.
    static constexpr int kLadderSteps = 5;

    static void describe(Describe<Helicopter_Handler2>& d);

    void start() override;
    void update() override;
    void SetViewContent();
    void onPressforwardDown();
    void onPressforwardUp();
    void onPressbackwardDown();
    void onPressbackwardUp();
    void OnTank();
    void OnLadderController();
    void validate(std::vector<std::string>& problems) const override;

private:
    /// The started JungleView2, or null after one log line saying what needed it.
    JungleView2* jungle(const char* purpose) const;
    /// A flight button goes down: its flag, then the side, facing and tilt it gives.
    void fly(bool& flag, float facing, float x);
    /// One crank step: the crank turns to `z` degrees and the ladder shows `fill`.
    void crank(float z, float fill);
};

}  // namespace lrc
