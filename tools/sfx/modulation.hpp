#pragma once

#include "voice.hpp"

namespace lrc::sfx {

// How a voice's settings move over time. `t` is seconds since the trigger;
// `sinceRepeat` is the same but restarts at every repeat.
double pitchAt(const Voice& v, double sinceRepeat, double t);
double dutyAt(const Voice& v, double sinceRepeat);
double cutoffAt(const Filter& f, double t);
double phaserDelayAt(const Phaser& p, double t);
double tremoloAt(const Tremolo& tr, double t);

}  // namespace lrc::sfx
