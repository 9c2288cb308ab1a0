#include "oscillator.hpp"

#include <cmath>
#include <numbers>

namespace lrc::sfx {
namespace {

// Smooths the jump of a naive step that happens at phase 0.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

Oscillator::Oscillator(Wave wave, std::uint64_t seed)
    : wave_(wave), rng_(seed), noiseFrom_(rng_.uniform()), noiseTo_(rng_.uniform()) {}

// Like the classic generators, noise gets 32 fresh values per period, so its
// pitch still means something: low is a rumble, high is a hiss. Gliding between
// the values keeps it softer than raw sample-and-hold.
double Oscillator::noise(double increment) {
  const double step = increment * 32.0;
  if (step >= 1.0) return rng_.uniform();
  noisePos_ += step;
  if (noisePos_ >= 1.0) {
    noisePos_ -= 1.0;
    noiseFrom_ = noiseTo_;
    noiseTo_ = rng_.uniform();
  }
  return noiseFrom_ + (noiseTo_ - noiseFrom_) * noisePos_;
}

double Oscillator::next(double freq, double duty) {
  const double dt = freq / kSampleRate;
  double out = 0.0;
  switch (wave_) {
    case Wave::Square: {
      out = phase_ < duty ? 1.0 : -1.0;
      out += polyBlep(phase_, dt);
      out -= polyBlep(std::fmod(phase_ + 1.0 - duty, 1.0), dt);
      out -= 2.0 * duty - 1.0;
      break;
    }
    case Wave::Saw:
      out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
      break;
    case Wave::Sine:
      out = std::sin(2.0 * std::numbers::pi * phase_);
      break;
    case Wave::Triangle:
      out = 4.0 * std::abs(phase_ - 0.5) - 1.0;
      break;
    case Wave::Noise:
      out = noise(dt);
      break;
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return out;
}

}  // namespace lrc::sfx
