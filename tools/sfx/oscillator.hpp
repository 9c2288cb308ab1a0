#pragma once

#include <cstdint>

#include "rng.hpp"
#include "voice.hpp"

namespace lrc::sfx {

// One waveform generator. Square and saw are band-limited (polyBLEP) so high
// blips stay clean instead of buzzing with aliases.
class Oscillator {
 public:
  Oscillator(Wave wave, std::uint64_t seed);

  // Advances one sample at `freq` Hz; returns roughly [-1, 1] with no DC.
  double next(double freq, double duty);

 private:
  double noise(double increment);

  Wave wave_;
  double phase_ = 0.0;
  Rng rng_;
  double noisePos_ = 0.0;
  double noiseFrom_;
  double noiseTo_;
};

}  // namespace lrc::sfx
