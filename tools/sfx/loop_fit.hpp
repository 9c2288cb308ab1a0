#pragma once

#include "voice.hpp"

namespace lrc::sfx {

// Nudges everything periodic in a held voice (pitch, vibrato, tremolo, repeat)
// to a whole number of cycles per loop, so the end meets the start in phase.
void fitToLoop(Voice& v, double loopSeconds);

}  // namespace lrc::sfx
