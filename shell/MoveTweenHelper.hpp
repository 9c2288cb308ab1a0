// Slides its object to (or from) a point, once, the first time it runs;
// objects marked playOnce stay where they are.
#pragma once

#include "shell/TweenHelper.hpp"

namespace lrc {

class MoveTweenHelper : public TweenHelper<MoveTweenHelper> {
public:
    static constexpr const char* kTypeName = "MoveTweenHelper";
    Vec3 EndPoint;            ///< end position; z is not sent
    bool playOnce = false;    ///< set: the first run plays nothing
    bool refislocal = false;  ///< local-space flag of the request

    static void describe(Describe<MoveTweenHelper>& d);
    void start() override {
        if (!playOnce) PlayTween();
    }
    /// Builds the request from the fields and hands it to the tweening service.
    void PlayTween() { sendMove(EndPoint.xy(), refislocal); }
};

}  // namespace lrc
