/*
 * Hands its end angle and two mode names to the description shared by the tween helpers.
 */
#include "shell/RotateTweenHelper.hpp"

namespace lrc {

void RotateTweenHelper::describe(Describe<RotateTweenHelper>& d) {
    describeCommon(d, "EndingRotation", &RotateTweenHelper::EndingRotation, {"RotateTo", "RotateFrom"});
}

}  // namespace lrc
