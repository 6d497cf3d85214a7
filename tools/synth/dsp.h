// Building blocks of the synthesiser: noise, envelopes, filters, reverb.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2.0 * kPi;

// Our own generator, so that every bake on every machine draws the same noise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull | 1) {}
  // Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  uint64_t state_;
};

uint64_t Hash(std::string_view text, uint64_t salt = 0);

// Per-sample factor of an exponential fall by 60 dB over `seconds`.
double DecayFactor(double seconds);

// Linear attack, a fall by 60 dB over `decay` towards `sustain`, and a fall by
// 60 dB over `release` once the note is let go.
class Envelope {
 public:
  Envelope(double attack, double decay, double sustain, double release);
  double Next();
  void Release() { released_ = true; }
  bool Done() const { return released_ && level_ < 1e-4; }

 private:
  double attackStep_, decayFactor_, sustain_, releaseFactor_;
  double level_ = 0.0;
  bool attacking_ = true;
  bool released_ = false;
};

// Trapezoidal state-variable filter: stays stable while its cutoff sweeps.
class Svf {
 public:
  enum class Mode { Low, Band, High };
  void Set(double cutoff, double q);
  double Process(double x, Mode mode);

 private:
  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Parallel damped combs into series all-passes, a little apart per side for width.
class Reverb {
 public:
  Reverb(double size, double damp);
  void Process(double in, double& left, double& right);

 private:
  struct Comb {
    std::vector<double> line;
    size_t pos = 0;
    double low = 0.0;
  };
  struct AllPass {
    std::vector<double> line;
    size_t pos = 0;
  };
  double feedback_, damp_, inputGain_;
  std::array<std::array<Comb, 6>, 2> combs_;
  std::array<std::array<AllPass, 3>, 2> passes_;
};

// The saw and square oscillators subtract this step correction at each jump,
// which keeps high notes free of aliasing whistles.
inline double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace synth
