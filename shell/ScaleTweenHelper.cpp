/*
 * Adds its end scale and mode names to the shared tween description, then its local-space flag.
 */
#include "shell/ScaleTweenHelper.hpp"

namespace lrc {

void ScaleTweenHelper::describe(Describe<ScaleTweenHelper>& d) {
    describeCommon(d, "EndPoint", &ScaleTweenHelper::EndPoint, {"ScaleTo", "ScaleFrom"});
    d.field("refislocal", &ScaleTweenHelper::refislocal);
}

}  // namespace lrc
