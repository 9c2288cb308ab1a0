#include "mixer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "voice_renderer.hpp"

namespace lrc::sfx {
namespace {

std::size_t toSamples(double seconds) {
  return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

void addTimed(const Timeline& timeline, std::vector<double>& out, bool circular) {
  for (const Event& e : timeline.timed) {
    const auto voice = renderVoice(e.voice, e.seed);
    const std::size_t start = toSamples(e.start);
    for (std::size_t j = 0; j < voice.size(); ++j) {
      const std::size_t at = start + j;
      if (circular) {
        out[at % out.size()] += voice[j];
      } else if (at < out.size()) {
        out[at] += voice[j];
      }
    }
  }
}

// A held voice is rendered a little past the loop end and that overshoot is
// faded in over the start. Noise is uncorrelated with itself, so it needs
// equal power to avoid a dip; a fitted tone matches itself, so equal gain.
void addHeld(const Event& e, std::vector<double>& out, std::size_t fade) {
  const std::size_t length = out.size();
  const auto voice = renderHeldVoice(e.voice, e.seed, length + fade);
  const bool power = e.voice.wave == Wave::Noise;
  for (std::size_t i = 0; i < length; ++i) {
    if (i >= fade) {
      out[i] += voice[i];
      continue;
    }
    const double x = static_cast<double>(i) / static_cast<double>(fade);
    const double in = power ? std::sin(x * std::numbers::pi / 2) : x;
    const double away = power ? std::cos(x * std::numbers::pi / 2) : 1.0 - x;
    out[i] += voice[i] * in + voice[length + i] * away;
  }
}

}  // namespace

std::vector<double> mix(const Timeline& timeline, const Recipe& recipe) {
  if (!recipe.loop) {
    std::vector<double> out(toSamples(timelineEnd(timeline)) + 1, 0.0);
    addTimed(timeline, out, false);
    return out;
  }
  std::vector<double> out(std::max<std::size_t>(toSamples(recipe.length), 2), 0.0);
  addTimed(timeline, out, true);
  const std::size_t fade = std::min(toSamples(recipe.crossfade), out.size() / 2);
  for (const Event& e : timeline.held) addHeld(e, out, fade);
  return out;
}

}  // namespace lrc::sfx
