/*
 * Renders a Voice sample by sample: oscillator, optional filters and phaser, then level, tremolo
 * and gain. The processors are created per call and live across the loop, so samples must be
 * computed in order.
 */
#include "voice_renderer.hpp"

#include <cmath>

#include "envelope.hpp"
#include "modulation.hpp"
#include "oscillator.hpp"
#include "phaser.hpp"
#include "svf.hpp"

namespace lrc::sfx {
namespace {

std::vector<double> render(const Voice& v, std::uint64_t seed, std::size_t samples, bool held) {
  Oscillator osc(v.wave, seed);
  Svf lowPass(Svf::Mode::LowPass);
  Svf highPass(Svf::Mode::HighPass);
  PhaserEffect phaser;
  std::vector<double> out(samples);
  for (std::size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // With repeat 0.5, t = 1.2 gives 0.2. Pitch and duty use this restarted clock, while filters,
    // phaser, envelope and tremolo keep following t. The guard avoids fmod by zero, which is NaN.
    const double sinceRepeat = v.repeat > 0.0 ? std::fmod(t, v.repeat) : t;
    double x = osc.next(pitchAt(v, sinceRepeat, t), dutyAt(v, sinceRepeat));
    if (v.lpf.on) x = lowPass.process(x, cutoffAt(v.lpf, t), v.lpf.resonance);
    if (v.hpf.on) x = highPass.process(x, cutoffAt(v.hpf, t), v.hpf.resonance);
    if (v.phaser.on) x = phaser.process(x, phaserDelayAt(v.phaser, t));
    const double level = held ? 1.0 : envelopeAt(v.env, t);
    out[i] = x * level * tremoloAt(v.tremolo, t) * v.gain;
  }
  return out;
}

}  // namespace

std::vector<double> renderVoice(const Voice& v, std::uint64_t seed) {
  // Rounds up so a fractional last sample is kept.
  const auto samples = static_cast<std::size_t>(std::ceil(envelopeLength(v.env) * kSampleRate));
  return render(v, seed, samples, false);
}

std::vector<double> renderHeldVoice(const Voice& v, std::uint64_t seed, std::size_t samples) {
  return render(v, seed, samples, true);
}

}  // namespace lrc::sfx
