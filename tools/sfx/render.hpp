#pragma once

#include <cstdint>
#include <vector>

#include "voice.hpp"

namespace lrc::sfx {

// The finished 16-bit mono sound at kSampleRate.
std::vector<std::int16_t> render(const Recipe& recipe);

}  // namespace lrc::sfx
