#pragma once

#include <cstdint>
#include <vector>

namespace lrc::sfx {

struct Levels {
  double seconds = 0.0;
  double peakDb = -120.0;
  double rmsDb = -120.0;     // whole sound
  double loudestDb = -120.0; // RMS of the loudest 50 ms
};

// `circular` treats the sound as a loop, so windows may wrap around the end.
Levels measure(const std::vector<double>& samples, bool circular);
Levels measure(const std::vector<std::int16_t>& pcm, bool circular);

// Gain that brings the peak to `peakDb`, or less if the loudest 50 ms would
// then be louder than `maxRmsDb`: dense buzzes sound far louder than clicks
// with the same peak.
double levelingGain(const Levels& levels, double peakDb, double maxRmsDb);

}  // namespace lrc::sfx
