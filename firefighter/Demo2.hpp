// The intro of a fire-truck mission: after 6 seconds it hands the scene to
// the mission controller.
#pragma once

#include "firefighter/CityView2.hpp"
#include "firefighter/MissionIntro.hpp"

namespace lrc {

class Demo2 : public MissionIntro<Demo2, CityView2> {
public:
    static constexpr const char* kTypeName = "Demo2";
};

extern template class MissionIntro<Demo2, CityView2>;

}  // namespace lrc
