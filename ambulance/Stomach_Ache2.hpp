// The stomach-ache story: three captions in turn while the child rocks in
// pain, then the phone button. The phone call is the shared phone's.
#pragma once

#include "ambulance/EmergencyCall.hpp"

namespace lrc {

class Stomach_Ache2 : public EmergencyCall<Stomach_Ache2> {
public:
    static constexpr const char* kTypeName = "Stomach_Ache2";

    Obj caption_box;  ///< shown 2 s in; children 0, 1, 2 are the captions, shown in turn
    Obj character;    ///< carries a RotateTweenHelper; its rocking stops when the story ends

    static constexpr float kBoxSeconds = 2.0f;        ///< from the start until the caption box shows
    static constexpr float kCaptionSeconds = 2.5f;    ///< each of the first two captions
    static constexpr float kLastCaptionSeconds = 3.0f;

    static void describe(Describe<Stomach_Ache2>& d);
    void validate(std::vector<std::string>& problems) const override;

    void start() override;

private:
    Seq waitforwhile();
};

}  // namespace lrc
