// The intro of the helicopter mission: after 6 seconds it hands the scene to
// the mission controller.
#pragma once

#include "firefighter/Demo2.hpp"
#include "firefighter/JungleView2.hpp"

namespace lrc {

class Demo_Jungle2 : public MissionIntro<Demo_Jungle2, JungleView2> {
public:
    static constexpr const char* kTypeName = "Demo_Jungle2";
};

extern template class MissionIntro<Demo_Jungle2, JungleView2>;

}  // namespace lrc
