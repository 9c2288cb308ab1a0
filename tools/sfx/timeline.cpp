/*
 * Unfolds a recipe into events: held voices are fitted to the loop, and the others become one
 * timed event per note and retrigger. Seeds are derived from voice, note and shot indices, so
 * reordering voices changes their noise.
 */
#include "timeline.hpp"

#include <algorithm>
#include <cmath>

#include "envelope.hpp"
#include "loop_fit.hpp"
#include "rng.hpp"

namespace lrc::sfx {
namespace {

void addRetriggers(const Voice& voice, double start, std::uint64_t seed, Timeline& out) {
  const Retrigger& r = voice.retrigger;
  for (int k = 0; k < r.count; ++k) {
    Event e{voice, start + k * r.every, Rng::mix(seed, static_cast<std::uint64_t>(k))};
    // Shifts count from the original voice: with 12 semitones and gain 0.5, shot 2 has four times
    // the pitch and a quarter of the level.
    e.voice.freq *= std::exp2(k * r.semitones / 12.0);
    e.voice.gain *= std::pow(r.gain, k);
    out.timed.push_back(std::move(e));
  }
}

}  // namespace

Timeline buildTimeline(const Recipe& recipe) {
  Timeline out;
  for (std::size_t i = 0; i < recipe.voices.size(); ++i) {
    const VoiceSpec& spec = recipe.voices[i];
    const std::uint64_t seed = Rng::mix(recipe.seed, i);
    if (spec.hold) {
      Event e{spec.base, 0.0, seed};
      // Uses the length in whole samples, because that is what the loop buffer holds and a
      // fraction would shift the phase at the seam.
      fitToLoop(e.voice, std::round(recipe.length * kSampleRate) / kSampleRate);
      out.held.push_back(std::move(e));
    } else if (spec.notes.empty()) {
      addRetriggers(spec.base, spec.start, seed, out);
    } else {
      for (std::size_t n = 0; n < spec.notes.size(); ++n) {
        const Note& note = spec.notes[n];
        addRetriggers(note.voice, spec.start + note.at, Rng::mix(seed, n), out);
      }
    }
  }
  return out;
}

// Held events are not counted; with no timed events the result is 0.
double timelineEnd(const Timeline& timeline) {
  double end = 0.0;
  for (const Event& e : timeline.timed) {
    end = std::max(end, e.start + envelopeLength(e.voice.env));
  }
  return end;
}

}  // namespace lrc::sfx
