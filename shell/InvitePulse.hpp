// A pulse that invites for a few seconds, then rests: its object's looping
// ScaleTweenHelper is stopped at its resting scale after `pulseFor` seconds and
// played again once nobody has touched the screen for `restFor` seconds. A screen
// at rest draws nothing, which on a tablet left on the menu is battery and heat.
#pragma once

#include "common/component.hpp"

namespace lrc {

class InvitePulse : public Behaviour<InvitePulse> {
public:
    static constexpr const char* kTypeName = "InvitePulse";

    float pulseFor = 4.8f;  ///< seconds of each invitation, rounded up to whole pulses
    float restFor = 20;     ///< seconds without a touch before it invites again

    static void describe(Describe<InvitePulse>& d);
    void start() override;
    void update() override;
    bool pulsing() const { return pulsing_; }

private:
    Vec2 rest_;
    float clock_ = 0;  ///< seconds into the invitation, or of quiet while resting
    bool pulsing_ = true;
    long long presses_ = 0;
};

}  // namespace lrc
