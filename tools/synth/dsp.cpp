/*
 * Computes sound one sample at a time. An Envelope and an Svf keep their state between calls, so
 * each voice and channel needs its own object, called once per sample in time order. DecayFactor
 * supplies the per-sample multipliers the Envelope applies. Reverb feeds one mono input through
 * two separate sets of delay lines and gives back only the wet sound.
 */
#include <string_view>

#include "dsp.h"

namespace synth {

uint64_t Hash(std::string_view text, uint64_t salt) {
  uint64_t h = 1469598103934665603ull ^ salt;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Solves f^(seconds * kRate) = 1/1000: one second gives about 0.999843, which after 44100
// multiplications leaves 0.001. A time of zero gives 0, so the level lands on its target at the
// next sample.
double DecayFactor(double seconds) {
  if (seconds <= 0.0) return 0.0;
  return std::exp(-std::log(1000.0) / (seconds * kRate));
}

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attackStep_(attack > 0.0 ? 1.0 / (attack * kRate) : 1.0),
      decayFactor_(DecayFactor(decay)),
      sustain_(sustain),
      releaseFactor_(DecayFactor(release > 0.0 ? release : 0.002)) {}

// Release wins over the attack and falls from whatever level was reached, so a note let go early
// does not jump up to 1 first.
double Envelope::Next() {
  if (released_) {
    level_ *= releaseFactor_;
  } else if (attacking_) {
    level_ += attackStep_;
    if (level_ >= 1.0) {
      level_ = 1.0;
      attacking_ = false;
    }
  } else {
    level_ = sustain_ + (level_ - sustain_) * decayFactor_;
  }
  return level_;
}

void Svf::Set(double cutoff, double q) {
  // The tangent below runs to infinity at half the sample rate, so the cutoff stops at 19845 Hz.
  // The stored ic1_ and ic2_ are left alone, which lets a sweep go on without a click.
  cutoff = std::fmin(std::fmax(cutoff, 10.0), kRate * 0.45);
  const double g = std::tan(kPi * cutoff / kRate);
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

double Svf::Process(double x, Mode mode) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Both outputs above need the old ic1_ and ic2_, so the states change only after v1 and v2 are
  // known.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode) {
    case Mode::Low:
      return v2;
    case Mode::Band:
      return v1 * k_;  // unity gain at the centre
    case Mode::High:
      return x - k_ * v1 - v2;
  }
  return v2;
}

namespace {
// Mutually prime lengths in samples; the right side is a little longer.
constexpr std::array<int, 6> kCombLengths = {1093, 1201, 1319, 1427, 1523, 1613};
constexpr std::array<int, 3> kPassLengths = {541, 419, 263};
constexpr int kSideSpread = 29;
}  // namespace

Reverb::Reverb(double size, double damp)
    : feedback_(0.70 + 0.27 * size),
      damp_(damp),
      // Keeps the tail about as loud as its input, whatever the size.
      inputGain_(std::sqrt(static_cast<double>(kCombLengths.size()) * (1.0 - feedback_ * feedback_))) {
  // feedback_ runs from 0.70 at size 0 to 0.97 at size 1. It must stay below 1, or the combs would
  // never die away and the root above would get a negative argument.
  for (int side = 0; side < 2; ++side) {
    for (size_t i = 0; i < kCombLengths.size(); ++i)
      combs_[side][i].line.assign(kCombLengths[i] + side * kSideSpread, 0.0);
    for (size_t i = 0; i < kPassLengths.size(); ++i)
      passes_[side][i].line.assign(kPassLengths[i] + side * kSideSpread / 2, 0.0);
  }
}

void Reverb::Process(double in, double& left, double& right) {
  in *= inputGain_;
  for (int side = 0; side < 2; ++side) {
    double sum = 0.0;
    for (Comb& c : combs_[side]) {
      // The oldest sample is read before its slot is overwritten, so the delay equals the line's
      // length. c.low smooths what is fed back: the nearer damp_ is to 1, the faster the highs
      // fade.
      const double out = c.line[c.pos];
      c.low = out + (c.low - out) * damp_;
      c.line[c.pos] = in + c.low * feedback_;
      c.pos = (c.pos + 1) % c.line.size();
      sum += out;
    }
    sum /= static_cast<double>(combs_[side].size());
    for (AllPass& p : passes_[side]) {
      const double delayed = p.line[p.pos];
      p.line[p.pos] = sum + delayed * 0.5;
      sum = delayed - sum * 0.5;
      p.pos = (p.pos + 1) % p.line.size();
    }
    (side == 0 ? left : right) = sum;
  }
}

}  // namespace synth
