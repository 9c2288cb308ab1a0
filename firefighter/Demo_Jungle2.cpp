/*
 * Compiles the jungle intro template here, matching the header's extern declaration.
 */
#include "firefighter/Demo_Jungle2.hpp"

namespace lrc {

template class MissionIntro<Demo_Jungle2, JungleView2>;

}  // namespace lrc
