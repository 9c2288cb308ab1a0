/*
 * Copies the fields of one parsed object into a Voice, checking kinds and ranges on the way. A
 * field that is absent leaves its target as it was, so a second pass over an already filled Voice
 * works as an override. Nested groups go through section, which opens the inner object, hands it
 * to a lambda and then rejects leftover keys; the top-level object gets no such check here, so
 * that stays with the caller. Rules that span two values are tested after both are read.
 */
#include "voice_fields.hpp"

#include <string>

#include "pitch_name.hpp"

namespace lrc::sfx {
namespace {

// rejectUnknown has to come after read, once the callback has asked for the keys it knows. A
// missing key skips the callback altogether.
template <typename Read>
void section(Fields& f, const char* key, Read read) {
  if (!f.has(key)) return;
  Fields inner = f.object(key);
  read(inner);
  inner.rejectUnknown();
}

void readWave(Fields& f, Wave& wave) {
  if (!f.has("wave")) return;
  std::string name;
  f.text("wave", name);
  if (name == "square") wave = Wave::Square;
  else if (name == "saw") wave = Wave::Saw;
  else if (name == "sine") wave = Wave::Sine;
  else if (name == "triangle") wave = Wave::Triangle;
  else if (name == "noise") wave = Wave::Noise;
  else f.fail("wave", "must be square, saw, sine, triangle or noise");
}

// Hertz, or a note name such as "C5" where that reads better.
void readPitch(Fields& f, const char* key, double& out) {
  if (!f.has(key)) return;
  const auto& value = f.raw(key);
  if (value.is_string()) {
    const auto hz = pitchFromName(value.get<std::string>());
    if (!hz) f.fail(key, "is not a note name like \"A4\", \"F#5\" or \"Bb3\"");
    out = *hz;
    return;
  }
  f.number(key, out, 10.0, 20000.0);
}

// A lone number is shorthand for a jump from the base pitch: 7 gives {0, 7}. An array is taken as
// written, with no leading 0 added, and replaces earlier steps instead of extending them.
void readSteps(Fields& f, std::vector<double>& steps) {
  if (!f.has("semitones")) return;
  const auto& value = f.raw("semitones");
  if (value.is_number()) {
    double jump = 0.0;
    f.number("semitones", jump, -48.0, 48.0);
    steps = {0.0, jump};
    return;
  }
  if (!value.is_array() || value.empty()) f.fail("semitones", "must be a number or an array of numbers");
  steps.clear();
  for (const auto& step : value) {
    if (!step.is_number() || step.get<double>() < -48.0 || step.get<double>() > 48.0) {
      f.fail("semitones", "steps must be numbers from -48 to 48");
    }
    steps.push_back(step.get<double>());
  }
}

// Naming the group is what turns the filter on, even if it is empty. Nothing here turns it off
// again.
void readFilter(Fields& f, const char* key, Filter& filter) {
  section(f, key, [&](Fields& g) {
    filter.on = true;
    g.number("cutoff", filter.cutoff, 20.0, 20000.0);
    g.number("sweep", filter.sweep, -50.0, 50.0);
    g.number("resonance", filter.resonance, 0.0, 0.95);
  });
}

}  // namespace

void readVoiceFields(Fields& f, Voice& v) {
  readWave(f, v.wave);
  readPitch(f, "freq", v.freq);
  readPitch(f, "freq_min", v.freqMin);
  readPitch(f, "freq_max", v.freqMax);
  // Compares the merged values, so overriding one bound is still checked against the other one
  // already in v.
  if (v.freqMin > v.freqMax) f.fail("freq_min", "must not be above freq_max");
  f.number("slide", v.slide, -50.0, 50.0);
  f.number("delta_slide", v.deltaSlide, -500.0, 500.0);
  section(f, "vibrato", [&](Fields& g) {
    g.number("depth", v.vibrato.depth, 0.0, 24.0);
    g.number("rate", v.vibrato.rate, 0.0, 100.0);
  });
  section(f, "arp", [&](Fields& g) {
    g.number("time", v.arp.time, 0.001, 10.0);
    readSteps(g, v.arp.steps);
    // Tests the merged value, so a time set by an earlier pass satisfies it.
    if (v.arp.time <= 0.0) g.fail("time", "is required: how long each step lasts");
  });
  f.number("duty", v.duty, 0.05, 0.95);
  f.number("duty_sweep", v.dutySweep, -20.0, 20.0);
  readFilter(f, "lpf", v.lpf);
  readFilter(f, "hpf", v.hpf);
  section(f, "phaser", [&](Fields& g) {
    v.phaser.on = true;
    g.number("offset", v.phaser.offset, 0.0, 20.0);
    g.number("sweep", v.phaser.sweep, -100.0, 100.0);
  });
  f.number("repeat", v.repeat, 0.0, 10.0);
  // The range above lets 0 through as "off", which leaves a gap to close: 0.003 fails, 0 and 0.005
  // pass.
  if (v.repeat > 0.0 && v.repeat < 0.005) f.fail("repeat", "must be 0 (off) or at least 0.005 s");
  section(f, "tremolo", [&](Fields& g) {
    g.number("depth", v.tremolo.depth, 0.0, 1.0);
    g.number("rate", v.tremolo.rate, 0.0, 200.0);
  });
  f.number("attack", v.env.attack, 0.0, 10.0);
  f.number("sustain", v.env.sustain, 0.0, 10.0);
  f.number("punch", v.env.punch, 0.0, 2.0);
  f.number("decay", v.env.decay, 0.0, 10.0);
  f.number("gain", v.gain, 0.0, 4.0);
  section(f, "retrigger", [&](Fields& g) {
    g.integer("count", v.retrigger.count, 1, 64);
    g.number("every", v.retrigger.every, 0.005, 5.0);
    g.number("semitones", v.retrigger.semitones, -24.0, 24.0);
    g.number("gain", v.retrigger.gain, 0.0, 2.0);
  });
}

}  // namespace lrc::sfx
