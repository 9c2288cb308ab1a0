/*
 * Rounds each rate in a voice to a multiple of 1 / loopSeconds, leaving zero and negative rates as
 * they are.
 */
#include "loop_fit.hpp"

#include <algorithm>
#include <cmath>

namespace lrc::sfx {
namespace {

double wholeCycles(double rate, double loopSeconds) {
  if (rate <= 0.0) return rate;
  // At least one cycle is kept, so slow rates never round to a standstill. 442.1428 Hz over 0.7 s
  // is just under 309.5 cycles and becomes 309 / 0.7, about 441.43 Hz.
  return std::max(1.0, std::round(rate * loopSeconds)) / loopSeconds;
}

}  // namespace

void fitToLoop(Voice& v, double loopSeconds) {
  v.freq = wholeCycles(v.freq, loopSeconds);
  v.vibrato.rate = wholeCycles(v.vibrato.rate, loopSeconds);
  v.tremolo.rate = wholeCycles(v.tremolo.rate, loopSeconds);
  // The repeat is a period, so it is turned into a rate and back.
  if (v.repeat > 0.0) v.repeat = 1.0 / wholeCycles(1.0 / v.repeat, loopSeconds);
}

}  // namespace lrc::sfx
