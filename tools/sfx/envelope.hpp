#pragma once

#include "voice.hpp"

namespace lrc::sfx {

// Seconds from trigger to silence.
double envelopeLength(const Envelope& env);

// Level at `t` seconds after the trigger.
double envelopeAt(const Envelope& env, double t);

}  // namespace lrc::sfx
