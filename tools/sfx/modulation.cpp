/*
 * Computes a voice's settings at a moment as pure functions of time, with no state between calls,
 * so callers may sample them in any order.
 */
#include "modulation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lrc::sfx {
namespace {

double lfo(double rate, double t) { return std::sin(2.0 * std::numbers::pi * rate * t); }

}  // namespace

double pitchAt(const Voice& v, double sinceRepeat, double t) {
  const double s = sinceRepeat;
  // The slide speed itself changes, hence the squared term: slide 1 and deltaSlide 2 give 1 + 1 =
  // 2 octaves after one second.
  double octaves = v.slide * s + 0.5 * v.deltaSlide * s * s;
  if (v.arp.time > 0.0 && !v.arp.steps.empty()) {
    // Past the end of the list the last step is held.
    const auto step = std::min(static_cast<std::size_t>(s / v.arp.time), v.arp.steps.size() - 1);
    octaves += v.arp.steps[step] / 12.0;
  }
  // Vibrato runs on `t`, so a repeat does not restart its phase.
  octaves += v.vibrato.depth / 12.0 * lfo(v.vibrato.rate, t);
  return std::clamp(v.freq * std::exp2(octaves), v.freqMin, v.freqMax);
}

double dutyAt(const Voice& v, double sinceRepeat) {
  return std::clamp(v.duty + v.dutySweep * sinceRepeat, 0.05, 0.95);
}

double cutoffAt(const Filter& f, double t) {
  return std::clamp(f.cutoff * std::exp2(f.sweep * t), 20.0, 20000.0);
}

double phaserDelayAt(const Phaser& p, double t) { return std::max(0.0, p.offset + p.sweep * t); }

double tremoloAt(const Tremolo& tr, double t) {
  if (tr.depth <= 0.0) return 1.0;
  // Swings between 1 and 1 - depth, starting at full level.
  return 1.0 - tr.depth * 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * tr.rate * t));
}

}  // namespace lrc::sfx
