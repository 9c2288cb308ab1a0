// Pops its object each time it is shown; hiding leaves it at scale 0, so the
// next showing grows from nothing again.
#pragma once

#include "shell/TweenHelper.hpp"

namespace lrc {

class ScaleTweenHelper1 : public TweenHelper<ScaleTweenHelper1> {
public:
    static constexpr const char* kTypeName = "ScaleTweenHelper1";
    Vec3 EndPoint;            ///< end scale; z is not sent
    bool refislocal = false;  ///< local-space flag of the request

    static void describe(Describe<ScaleTweenHelper1>& d);
    ScaleTweenHelper1() = default;
    // A copy has no pop of its own yet.
    ScaleTweenHelper1(const ScaleTweenHelper1& o) : TweenHelper(o), EndPoint(o.EndPoint), refislocal(o.refislocal) {}

    void onEnable() override { PlayTween(); }
    void onDisable() override {
        // A pop still running on the hidden object would otherwise grow it back.
        tweens().remove(popId_);
        gameObject().localScale = {0, 0, 0};
    }
    /// Builds the request from the fields and hands it to the tweening service.
    void PlayTween() { popId_ = sendScale(EndPoint.xy(), refislocal); }

private:
    int popId_ = 0;
};

}  // namespace lrc
