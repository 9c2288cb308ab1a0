// Background-scroll driving: the vehicle stays where it is on screen while its
// background moves under it.
#pragma once

#include "common/object.hpp"

namespace lrc {

/// World x limits of a scrolling background.
struct ScrollBounds {
    float forward;   ///< forward driving stops once the background's world x is below this
    float backward;  ///< backward driving stops once it is above this
};

/// One frame of driving: the background moves by `speed` (world units per
/// second) x the scaled frame time towards negative x while `forward` and its
/// world x is at or above `bounds.forward`, then towards positive x while
/// `backward` and it is at or below `bounds.backward`. Each bound is tested
/// before the step, so the background may end one step beyond it. Only x moves;
/// a missing background does nothing.
void scrollBackground(const Obj& background, bool forward, bool backward, float speed, ScrollBounds bounds);

}  // namespace lrc
