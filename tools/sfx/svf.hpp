#pragma once

namespace lrc::sfx {

// State-variable filter (trapezoidal form): stays stable while the cutoff
// sweeps every sample, which the naive one-pole designs do not.
class Svf {
 public:
  enum class Mode { LowPass, HighPass };
  explicit Svf(Mode mode) : mode_(mode) {}

  // resonance 0 is gentle (Q 0.5); towards 0.95 it rings.
  double process(double x, double cutoffHz, double resonance);

 private:
  Mode mode_;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

}  // namespace lrc::sfx
