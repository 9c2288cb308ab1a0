/*
 * Registers the move's own fields beside the common tween ones, naming EndPoint as its target.
 */
#include "shell/MoveTweenHelper.hpp"

namespace lrc {

void MoveTweenHelper::describe(Describe<MoveTweenHelper>& d) {
    describeCommon(d, "EndPoint", &MoveTweenHelper::EndPoint, {"MoveTo", "MoveFrom"});
    d.field("playOnce", &MoveTweenHelper::playOnce).field("refislocal", &MoveTweenHelper::refislocal);
}

}  // namespace lrc
