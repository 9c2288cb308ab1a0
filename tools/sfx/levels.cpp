/*
 * Measures peak, overall RMS and the loudest 50 ms of a sound in decibels, and works out the gain
 * that brings a sound to given limits. The 16-bit overload scales its samples and hands them to
 * the floating-point one.
 */
#include "levels.hpp"

#include <algorithm>
#include <cmath>

#include "voice.hpp"

namespace lrc::sfx {
namespace {

// The floor avoids the logarithm of zero and joins up smoothly, since 20 * log10(1e-6) is -120.
double toDb(double amplitude) { return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : -120.0; }
double fromDb(double db) { return std::pow(10.0, db / 20.0); }

double loudestWindow(const std::vector<double>& s, bool circular) {
  const std::size_t window = static_cast<std::size_t>(0.05 * kSampleRate);
  const std::size_t n = s.size();
  auto power = [&](std::size_t i) {
    // A loop wraps round, so a window may span its seam; other sounds are padded with silence when
    // shorter than the window.
    const double x = circular ? s[i % n] : (i < n ? s[i] : 0.0);
    return x * x;
  };
  double sum = 0.0;
  for (std::size_t i = 0; i < window; ++i) sum += power(i);
  double loudest = sum;
  // With 10 samples and a window of 4 there are 7 starts, or 10 when circular.
  const std::size_t starts = circular ? n : (n > window ? n - window + 1 : 1);
  for (std::size_t i = 1; i < starts; ++i) {
    // Slides the window by adding the sample that enters and taking off the one that leaves.
    // Rounding can push the sum slightly below zero, hence the clamp before the root.
    sum += power(i + window - 1) - power(i - 1);
    loudest = std::max(loudest, sum);
  }
  return std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window));
}

}  // namespace

Levels measure(const std::vector<double>& samples, bool circular) {
  Levels levels;
  if (samples.empty()) return levels;
  double peak = 0.0;
  double energy = 0.0;
  for (double x : samples) {
    peak = std::max(peak, std::abs(x));
    energy += x * x;
  }
  levels.seconds = static_cast<double>(samples.size()) / kSampleRate;
  levels.peakDb = toDb(peak);
  levels.rmsDb = toDb(std::sqrt(energy / static_cast<double>(samples.size())));
  levels.loudestDb = toDb(loudestWindow(samples, circular));
  return levels;
}

Levels measure(const std::vector<std::int16_t>& pcm, bool circular) {
  std::vector<double> samples(pcm.size());
  std::transform(pcm.begin(), pcm.end(), samples.begin(),
                 [](std::int16_t x) { return x / 32768.0; });
  return measure(samples, circular);
}

double levelingGain(const Levels& levels, double peakDb, double maxRmsDb) {
  const double byPeak = peakDb - levels.peakDb;
  const double byLoudness = maxRmsDb - levels.loudestDb;
  // The smaller gain keeps both limits. Levels of -6 peak and -20 loudest with limits -1 and -16
  // allow 5 and 4 dB, so the factor is 4 dB, about 1.58.
  return fromDb(std::min(byPeak, byLoudness));
}

}  // namespace lrc::sfx
