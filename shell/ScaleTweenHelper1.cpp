/*
 * Describes the end scale, modes and local-space flag; popId_ is left out, as PlayTween() sets it.
 */
#include "shell/ScaleTweenHelper1.hpp"

namespace lrc {

void ScaleTweenHelper1::describe(Describe<ScaleTweenHelper1>& d) {
    describeCommon(d, "EndPoint", &ScaleTweenHelper1::EndPoint, {"ScaleTo", "ScaleFrom"});
    d.field("refislocal", &ScaleTweenHelper1::refislocal);
}

}  // namespace lrc
