/*
 * Filters one sample per call, carrying ic1_ and ic2_ from call to call, so samples must arrive in
 * order and each signal needs its own instance.
 */
#include "svf.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "voice.hpp"

namespace lrc::sfx {

double Svf::process(double x, double cutoffHz, double resonance) {
  // Staying below half the sample rate matters because tan goes to infinity there.
  const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
  const double g = std::tan(std::numbers::pi * fc / kSampleRate);
  // The damping is 1 / Q: resonance 0 gives 2, and 0.95 gives 0.1, a Q of 10.
  const double k = 2.0 * (1.0 - std::clamp(resonance, 0.0, 0.95));
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return mode_ == Mode::LowPass ? v2 : x - k * v1 - v2;
}

}  // namespace lrc::sfx
