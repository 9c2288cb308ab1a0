/*
 * Turns a note name into hertz by counting equal-tempered semitones from A4, and gives nullopt for
 * anything malformed.
 */
#include "pitch_name.hpp"

#include <cmath>

namespace lrc::sfx {

std::optional<double> pitchFromName(std::string_view name) {
  static constexpr int kFromC[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kFromC[name[0] - 'A'];
  std::size_t pos = 1;
  if (name[pos] == '#' || name[pos] == 'b') {
    semitone += name[pos] == '#' ? 1 : -1;
    ++pos;
  }
  // The length test comes first, so "C#" is refused before reading past its end.
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return std::nullopt;
  const int octave = name[pos] - '0';
  // A is 9 semitones above C, so C5 gives 12 + 0 - 9 = 3, about 523.25 Hz.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

}  // namespace lrc::sfx
