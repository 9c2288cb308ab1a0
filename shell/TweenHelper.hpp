// What the four tween components share: one tween request configured in the
// scene and sent to the tweening service by PlayTween. Once sent, the running
// tween belongs to the service; disabling the component does not stop it.
#pragma once

#include "common/component.hpp"
#include "common/tween.hpp"

namespace lrc {

template <class T> class TweenHelper : public Behaviour<T> {
public:
    int EaseType = static_cast<int>(Ease::Linear);  ///< curve number 0..32
    int loopType = kTweenOnce;                       ///< 0 none, 1 loop, 2 ping-pong
    int toTransform = 0;                             ///< 0 tween to the end value, 1 jump there and tween back
    float time = 1;                                  ///< seconds of scaled time
    float delay = 0;                                 ///< seconds of scaled time before it starts

protected:
    /// Declares the common fields in order, with the end value's field in its place.
    template <class V> static void describeCommon(Describe<T>& d, const char* endName, V T::*end,
                                                  std::vector<std::string> toFromNames) {
        d.ease("EaseType", static_cast<int T::*>(&TweenHelper::EaseType))
         .enumField("loopType", static_cast<int T::*>(&TweenHelper::loopType), {"none", "loop", "pingPong"})
         .enumField("toTransform", static_cast<int T::*>(&TweenHelper::toTransform), std::move(toFromNames))
         .field(endName, end)
         .field("time", static_cast<float T::*>(&TweenHelper::time))
         .field("delay", static_cast<float T::*>(&TweenHelper::delay));
    }
    TweenSpec spec(bool local) const {
        TweenSpec s;
        s.time = time;
        s.delay = delay;
        s.ease = easeFromNumber(EaseType).value_or(Ease::Linear);
        s.loop = loopType;
        s.local = local;
        return s;
    }
    bool fromMode() const { return toTransform == 1; }

    void sendMove(Vec2 end, bool local) {
        TweenSpec s = spec(local);
        if (fromMode()) tweens().moveFrom(this->gameObject(), end, s);
        else tweens().moveTo(this->gameObject(), end, s);
    }
    int sendScale(Vec2 end, bool local) {
        TweenSpec s = spec(local);
        return fromMode() ? tweens().scaleFrom(this->gameObject(), end, s)
                          : tweens().scaleTo(this->gameObject(), end, s);
    }
    void sendRotate(float zDeg) {
        TweenSpec s = spec(false);
        if (fromMode()) tweens().rotateFrom(this->gameObject(), zDeg, s);
        else tweens().rotateTo(this->gameObject(), zDeg, s);
    }
};

}  // namespace lrc
