#include "envelope.hpp"

#include <algorithm>

namespace lrc::sfx {
namespace {

// Even a "click" gets a ramp this long; an instant edge is a harsh pop.
constexpr double kDeclick = 0.0015;

double attackOf(const Envelope& env) { return std::max(env.attack, kDeclick); }
double decayOf(const Envelope& env) { return std::max(env.decay, kDeclick); }

}  // namespace

double envelopeLength(const Envelope& env) {
  return attackOf(env) + env.sustain + decayOf(env);
}

double envelopeAt(const Envelope& env, double t) {
  const double attack = attackOf(env);
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  t -= attack;
  if (t < env.sustain) return 1.0 + env.punch * (1.0 - t / env.sustain);
  t -= env.sustain;
  const double decay = decayOf(env);
  return t < decay ? 1.0 - t / decay : 0.0;
}

}  // namespace lrc::sfx
