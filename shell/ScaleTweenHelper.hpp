// Pops or pulses its object's scale, once, the first time it runs.
#pragma once

#include "shell/TweenHelper.hpp"

namespace lrc {

class ScaleTweenHelper : public TweenHelper<ScaleTweenHelper> {
public:
    static constexpr const char* kTypeName = "ScaleTweenHelper";
    Vec3 EndPoint;            ///< end scale; z is not sent
    bool refislocal = false;  ///< local-space flag of the request

    static void describe(Describe<ScaleTweenHelper>& d);
    void start() override { PlayTween(); }
    /// Builds the request from the fields and hands it to the tweening service.
    void PlayTween() { sendScale(EndPoint.xy(), refislocal); }
};

}  // namespace lrc
