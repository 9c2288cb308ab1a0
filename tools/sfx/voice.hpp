#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lrc::sfx {

inline constexpr double kSampleRate = 44100.0;

enum class Wave { Square, Saw, Sine, Triangle, Noise };

// Attack rises linearly, sustain holds (starting `punch` above full and easing
// back), decay falls linearly to silence. Times in seconds.
struct Envelope {
  double attack = 0.005;
  double sustain = 0.1;
  double punch = 0.0;
  double decay = 0.1;
};

struct Vibrato {
  double depth = 0.0;  // semitones
  double rate = 0.0;   // Hz
};

struct Tremolo {
  double depth = 0.0;  // 0..1 of the amplitude
  double rate = 0.0;   // Hz
};

// Pitch steps in semitones, one every `time` seconds; a single step is the
// classic one-off pitch jump.
struct Arpeggio {
  double time = 0.0;
  std::vector<double> steps;
};

struct Filter {
  bool on = false;
  double cutoff = 1000.0;   // Hz
  double sweep = 0.0;       // octaves per second
  double resonance = 0.0;   // 0..0.95
};

struct Phaser {
  bool on = false;
  double offset = 1.0;  // ms of delay
  double sweep = 0.0;   // ms per second
};

// Plays the same voice again and again, each time shifted in pitch and level:
// ratchets, glugs, snips.
struct Retrigger {
  int count = 1;
  double every = 0.1;      // seconds
  double semitones = 0.0;  // per repeat
  double gain = 1.0;       // factor per repeat
};

struct Voice {
  Wave wave = Wave::Square;
  double freq = 440.0;
  double freqMin = 20.0;
  double freqMax = 16000.0;
  double slide = 0.0;       // octaves per second
  double deltaSlide = 0.0;  // octaves per second, per second
  Vibrato vibrato;
  Arpeggio arp;
  double duty = 0.5;
  double dutySweep = 0.0;   // per second
  Filter lpf;
  Filter hpf;
  Phaser phaser;
  double repeat = 0.0;      // seconds; restarts pitch, arpeggio and duty
  Tremolo tremolo;
  Envelope env;
  double gain = 1.0;
  Retrigger retrigger;
};

struct Note {
  double at = 0.0;
  Voice voice;
};

struct VoiceSpec {
  Voice base;
  double start = 0.0;
  bool hold = false;        // loops only: sounds for the whole loop, no envelope
  std::vector<Note> notes;  // empty: the base voice plays once at `start`
};

struct Recipe {
  std::string source;
  bool loop = false;
  double length = 0.0;     // loops only
  double crossfade = 0.05;
  double peakDb = -3.0;
  double maxRmsDb = -10.0;  // loudest 50 ms may not exceed this
  std::uint64_t seed = 1;
  std::vector<VoiceSpec> voices;
};

}  // namespace lrc::sfx
