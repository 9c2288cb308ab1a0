// The game's random numbers, seeded once a run (--seed, or the clock). Each user draws from
// a stream of its own name, so one user's draws (the grown-ups' gate) never shift another's
// (the hospital's panel) and a seeded run repeats whatever was shown on the way.
#pragma once

#include <string_view>

namespace lrc {

/// Starts every stream afresh from `seed`; until it is called the streams start from 1.
void seedRandom(unsigned long long seed);
/// A whole number in 0..n-1 (0 when n < 1), the next of the stream `stream`.
int randomBelow(std::string_view stream, int n);

}  // namespace lrc
