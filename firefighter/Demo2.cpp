/*
 * Provides the one instantiation that the header's extern template declares.
 */
#include "firefighter/Demo2.hpp"

namespace lrc {

template class MissionIntro<Demo2, CityView2>;

}  // namespace lrc
