// The road-accident story: the backdrop slides, a car drives in and hits the
// bike, the wheels stop. The phone call that follows is the shared phone's.
#pragma once

#include "ambulance/EmergencyCall.hpp"

namespace lrc {

class MoveObject2 : public EmergencyCall<MoveObject2> {
public:
    static constexpr const char* kTypeName = "MoveObject2";

    Obj _background;    ///< the backdrop, slid to local x = EndPoint
    Obj _car;           ///< shown 5 s in; children 1, 2 wheels (Rotator), child 0 carries a ScaleTweenHelper
    Obj _bike;          ///< the bike before the crash
    Obj _Accidentbike;  ///< the crashed bike, hidden until the crash
    float EndPoint = 0; ///< local x (canvas pixels) the backdrop slides to

    static constexpr float kSlideSeconds = 6.0f;
    static constexpr float kCarSeconds = 5.0f;    ///< from the start until the car shows
    static constexpr float kCrashSeconds = 1.0f;  ///< from the car until the crash
    static constexpr float kStopSeconds = 0.5f;   ///< from the crash until the car stands still

    static void describe(Describe<MoveObject2>& d);
    void validate(std::vector<std::string>& problems) const override;

    void start() override;

private:
    Seq Wait();
};

}  // namespace lrc
