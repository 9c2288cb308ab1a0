// The plane crash that opens the desert mission: the crashed plane smokes in
// the sand while the rescue helicopter waits, then the helicopter's animation
// starts. The mission itself begins with the scene's own intro.
#pragma once

#include "common/component.hpp"

namespace lrc {

class Plane_Crash2 : public Behaviour<Plane_Crash2> {
public:
    static constexpr const char* kTypeName = "Plane_Crash2";

    Obj helicopter;  ///< carries an Animator, disabled until the staging starts it
    Obj background;  ///< the crash site's picture; it stays for the whole intro

    /// Seconds of scaled time the helicopter stands still.
    static constexpr float kHelicopterWait = 4.0f;

    static void describe(Describe<Plane_Crash2>& d);

    void start() override;
    /// Starts the helicopter's animation.
    void SetViewContent();
};

}  // namespace lrc
