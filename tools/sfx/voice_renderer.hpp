#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "voice.hpp"

namespace lrc::sfx {

// One triggered voice from its start to the end of its envelope.
std::vector<double> renderVoice(const Voice& v, std::uint64_t seed);

// A voice that plays throughout a loop: full level for `samples` samples.
std::vector<double> renderHeldVoice(const Voice& v, std::uint64_t seed, std::size_t samples);

}  // namespace lrc::sfx
