#pragma once

#include <optional>
#include <string_view>

namespace lrc::sfx {

// "A4" is 440 Hz; accepts a letter, an optional '#' or 'b', and an octave 0-9.
std::optional<double> pitchFromName(std::string_view name);

}  // namespace lrc::sfx
