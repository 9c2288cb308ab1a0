#pragma once

#include <vector>

#include "timeline.hpp"
#include "voice.hpp"

namespace lrc::sfx {

// Adds every event into one buffer. For loops the buffer is circular: a tail
// running past the end carries on at the start, as it would when looping.
std::vector<double> mix(const Timeline& timeline, const Recipe& recipe);

}  // namespace lrc::sfx
