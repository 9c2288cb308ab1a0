// Turns its object to (or from) an angle, once, the first time it runs.
#pragma once

#include "shell/TweenHelper.hpp"

namespace lrc {

class RotateTweenHelper : public TweenHelper<RotateTweenHelper> {
public:
    static constexpr const char* kTypeName = "RotateTweenHelper";
    Vec3 EndingRotation;  ///< degrees; only z turns a 2D object

    static void describe(Describe<RotateTweenHelper>& d);
    void start() override { PlayTween(); }
    /// Builds the request from the fields and hands it to the tweening service.
    void PlayTween() { sendRotate(EndingRotation.z); }
};

}  // namespace lrc
