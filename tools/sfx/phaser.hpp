#pragma once

#include <array>
#include <cstddef>

namespace lrc::sfx {

// Mixes the signal with a slightly delayed copy of itself; sweeping the delay
// gives the moving "jet" colour.
class PhaserEffect {
 public:
  double process(double x, double delayMs);

 private:
  std::array<double, 2048> history_{};
  std::size_t pos_ = 0;
};

}  // namespace lrc::sfx
