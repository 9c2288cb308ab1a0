#pragma once

#include <cstdint>

namespace lrc::sfx {

// Small seeded generator: the same recipe must give the same bytes on every
// build machine, so nothing here may depend on the standard library's engines.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(mix(seed, 0x9E3779B97F4A7C15ULL)) {}

  // Uniform in [-1, 1).
  double uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t bits = state_ * 0x2545F4914F6CDD1DULL;
    return static_cast<double>(bits >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

  // Derives an independent seed, so layered voices never share their noise.
  static std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a + 0x9E3779B97F4A7C15ULL * (b + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return z != 0 ? z : 1;
  }

 private:
  std::uint64_t state_;
};

}  // namespace lrc::sfx
