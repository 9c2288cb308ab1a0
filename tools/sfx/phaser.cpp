/*
 * Keeps recent input in a ring buffer and averages each sample with a delayed one, interpolating
 * because delays rarely fall on whole samples (1 ms is 44.1).
 */
#include "phaser.hpp"

#include <algorithm>
#include <cmath>

#include "voice.hpp"

namespace lrc::sfx {

double PhaserEffect::process(double x, double delayMs) {
  const std::size_t size = history_.size();
  // Stored before reading, so a delay of 0 returns x itself.
  history_[pos_] = x;
  // Stopping at size - 2 keeps the second tap, one sample older, inside the history.
  const double delay = std::clamp(delayMs * kSampleRate / 1000.0, 0.0, size - 2.0);
  const auto whole = static_cast<std::size_t>(delay);
  const double frac = delay - static_cast<double>(whole);
  const double a = history_[(pos_ + size - whole) % size];
  const double b = history_[(pos_ + size - whole - 1) % size];
  pos_ = (pos_ + 1) % size;
  return 0.5 * (x + a + (b - a) * frac);
}

}  // namespace lrc::sfx
