/*
 * Renders a clip to stereo samples and measures the result. Render has each layer of each event
 * add its voices to one shared Bus, runs that through Master for reverb and offset removal, and
 * scales the outcome to its target level. Loops are folded into one period, while other clips are
 * trimmed and faded. Measure and SeamRatio depend only on the samples, so they serve decoded files
 * as well as fresh ones.
 */
#include "render.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace synth {
namespace {

// Bounds the work for one voice, even if the note is held or released for longer.
constexpr double kMaxVoiceSeconds = 30.0;

// The floor avoids the logarithm of zero and joins on smoothly, as 1e-10 is itself -200 dB.
double ToDb(double linear) { return linear > 1e-10 ? 20.0 * std::log10(linear) : -200.0; }
double FromDb(double db) { return std::pow(10.0, db / 20.0); }
double MidiHz(int midi) { return 440.0 * std::exp2((midi - 69) / 12.0); }

// Dry stereo and the mono send into the reverb; grows as voices ring on.
struct Bus {
  // The three vectors always have the same length.
  std::vector<double> left, right, send;
  void Add(size_t i, double l, double r, double s) {
    if (i >= left.size()) {
      // Growing by half plus one second keeps copying rare while samples arrive one by one. The
      // size therefore includes silent slack past the last sound, which Render has to fold or
      // trim.
      const size_t size = std::max(i + 1, left.size() * 3 / 2 + kRate);
      left.resize(size);
      right.resize(size);
      send.resize(size);
    }
    left[i] += l;
    right[i] += r;
    send[i] += s;
  }
  size_t Size() const { return left.size(); }
};

// Expects a phase in [0, 1) and the step in cycles per sample. The step also sets how wide the
// PolyBlep correction is around a jump.
double Oscillator(Layer::Wave wave, double phase, double step) {
  switch (wave) {
    case Layer::Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Layer::Wave::Triangle:
      return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case Layer::Wave::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, step);
    case Layer::Wave::Square: {
      // The square jumps up at phase 0 and down at 0.5. Shifting by half a cycle puts the second
      // jump at 0, where PolyBlep looks for it, and the opposite sign matches its direction.
      const double half = std::fmod(phase + 0.5, 1.0);
      return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(half, step);
    }
    default:
      return 0.0;
  }
}

void RenderLayer(const Layer& layer, const Event& e, const Clip& clip, uint64_t seed, Bus& bus) {
  const double noteStart = clip.Seconds(e.beat) + layer.delay;
  const double held = clip.Seconds(e.beats);
  const size_t first = static_cast<size_t>(std::llround(noteStart * kRate));
  // A fixed hz ignores both the note and the ratio; otherwise a ratio of 2 turns MIDI 69 into 880
  // Hz.
  const double f0 = layer.hz > 0.0 ? layer.hz : MidiHz(e.midi) * layer.ratio;
  Rng rng(seed);
  Envelope env(layer.attack, layer.decay, layer.sustain, layer.release);

  struct Voice {
    double phase, detune, left, right;
  };
  std::vector<Voice> voices;
  for (int v = 0; v < layer.voices; ++v) {
    // Spreads the voices evenly over -1 to 1, so three get -1, 0 and 1. The detune is the full
    // distance between the outermost: 20 cents puts them at -10 and +10.
    const double spread = layer.voices > 1 ? static_cast<double>(v) / (layer.voices - 1) * 2.0 - 1.0 : 0.0;
    const double pan = std::clamp(e.pan + spread * layer.width, -1.0, 1.0);
    // The squares of cosine and sine add up to 1, so power stays the same across the pan; the
    // centre gives 0.707 on each side.
    const double angle = (pan + 1.0) * kPi / 4.0;
    // Several voices start at random phases, or they would begin in step and peak together. A lone
    // voice starts at 0.
    voices.push_back({layer.voices > 1 ? (rng.Next() + 1.0) / 2.0 : 0.0,
                      std::exp2(spread * layer.detune / 2.0 / 1200.0), std::cos(angle), std::sin(angle)});
  }
  // Voices out of step add in power rather than amplitude, so four voices are each halved.
  const double gain = layer.gain * e.velocity / std::sqrt(static_cast<double>(layer.voices));

  struct Partial {
    double ratio, amp, factor, phase;
  };
  std::vector<Partial> partials;
  // Modes above 19845 Hz are dropped, since past half the sample rate they would fold back as
  // wrong tones.
  for (const Mode& m : layer.modes)
    if (f0 * m.ratio < kRate * 0.45) partials.push_back({m.ratio, m.amp, DecayFactor(m.decay), 0.0});

  // The filter remembers earlier samples, so left and right need one each.
  Svf filterL, filterR;
  const Svf::Mode filterMode = layer.filter == Layer::Filter::Band   ? Svf::Mode::Band
                               : layer.filter == Layer::Filter::High ? Svf::Mode::High
                                                                     : Svf::Mode::Low;
  const double cutoffBase = layer.cutoff * (layer.keyTrack ? f0 / MidiHz(60) : 1.0);
  // These three times are time constants: the offset falls to about 37% after one of them, not by
  // 60 dB as with DecayFactor. A time of zero gives factor 0, so the offset lasts for the first
  // sample only.
  const double pitchFactor = layer.pitchDecay > 0.0 ? std::exp(-1.0 / (layer.pitchDecay * kRate)) : 0.0;
  const double cutoffFactor = layer.cutoffDecay > 0.0 ? std::exp(-1.0 / (layer.cutoffDecay * kRate)) : 0.0;
  const double indexFactor = layer.indexDecay > 0.0 ? std::exp(-1.0 / (layer.indexDecay * kRate)) : 0.0;
  // Each holds the distance from its resting value. With cutoffEnv 4 and a base of 500 Hz, the
  // boost starts at 3, so the cutoff falls from 2000 Hz towards 500.
  double pitchOffset = layer.pitch, cutoffBoost = layer.cutoffEnv - 1.0, index = layer.index - layer.indexSustain;
  double modPhase = 0.0;
  const bool modulated = layer.pitch != 0.0 || e.bend != 0.0 || layer.vibrato != 0.0;

  const size_t limit = static_cast<size_t>(kMaxVoiceSeconds * kRate);
  bool silent = false;
  for (size_t n = 0; n < limit && !silent; ++n) {
    const double t = static_cast<double>(n) / kRate;
    // Comes before Next so that the release begins on this very sample; repeating the call changes
    // nothing.
    if (t >= held) env.Release();
    const double amp = env.Next();
    if (env.Done()) break;

    double ratio = 1.0;
    if (modulated) {
      // The bend grows evenly until the note is let go and then stays at its full value through
      // the release.
      double semis = pitchOffset + (held > 0.0 ? e.bend * std::min(t / held, 1.0) : e.bend);
      if (layer.vibrato != 0.0 && t > layer.vibratoDelay) {
        // Vibrato fades in over 0.4 s after its delay, so halfway, at 0.2 s, it has half its
        // depth. The depth is in cents, hence the division by 100.
        const double fadeIn = std::min((t - layer.vibratoDelay) / 0.4, 1.0);
        semis += layer.vibrato / 100.0 * fadeIn * std::sin(kTwoPi * layer.vibratoRate * t);
      }
      ratio = std::exp2(semis / 12.0);
      pitchOffset *= pitchFactor;
    }
    const double freq = f0 * ratio;
    const double step = freq / kRate;

    double l = 0.0, r = 0.0;
    switch (layer.wave) {
      case Layer::Wave::Noise: {
        const double x = rng.Next();
        l = x * voices[0].left;
        r = x * voices[0].right;
        break;
      }
      case Layer::Wave::Modal: {
        double x = 0.0, energy = 0.0;
        for (Partial& p : partials) {
          x += p.amp * std::sin(kTwoPi * p.phase);
          energy += p.amp;
          p.amp *= p.factor;
          p.phase += step * p.ratio;
          // Keeping the phase in [0, 1) preserves its precision over long notes.
          p.phase -= std::floor(p.phase);
        }
        // Once the partials have died away the voice ends, even while its envelope is still open.
        // This last sample is still mixed.
        silent = energy < 1e-4;
        l = x * voices[0].left;
        r = x * voices[0].right;
        break;
      }
      case Layer::Wave::Fm: {
        const double depth = layer.indexSustain + index;
        index *= indexFactor;
        for (Voice& v : voices) {
          const double x = std::sin(kTwoPi * v.phase + depth * std::sin(kTwoPi * modPhase));
          l += x * v.left;
          r += x * v.right;
          v.phase += step * v.detune;
          v.phase -= std::floor(v.phase);
        }
        // One modulator drives all the voices, so it moves on once per sample, after their loop.
        modPhase += step * layer.modRatio;
        modPhase -= std::floor(modPhase);
        break;
      }
      default:
        for (Voice& v : voices) {
          const double x = Oscillator(layer.wave, v.phase, step * v.detune);
          l += x * v.left;
          r += x * v.right;
          v.phase += step * v.detune;
          v.phase -= std::floor(v.phase);
        }
    }

    if (layer.filter != Layer::Filter::None) {
      // Setting the filter costs a tangent, so it is done every 16 samples, about 0.36 ms. Sample
      // 0 is included because the filter has no usable coefficients before its first Set.
      if (n % 16 == 0) {
        const double cutoff = cutoffBase * (1.0 + cutoffBoost);
        filterL.Set(cutoff, layer.q);
        filterR.Set(cutoff, layer.q);
      }
      cutoffBoost *= cutoffFactor;
      l = filterL.Process(l, filterMode);
      r = filterR.Process(r, filterMode);
    }
    const double g = gain * amp;
    bus.Add(first + n, l * g, r * g, (l + r) * 0.5 * g * e.send);
  }
}

// Reverb, then a gentle high-pass against any offset.
void Master(const Clip& clip, const Bus& bus, size_t begin, size_t end, Audio& out, size_t keepFrom) {
  Reverb reverb(clip.reverbSize, clip.reverbDamp);
  const double dcFactor = std::exp(-kTwoPi * 20.0 / kRate);
  double prevL = 0.0, prevR = 0.0, hpL = 0.0, hpR = 0.0;
  const size_t size = bus.Size();
  // k may run past the bus, with i wrapping round while the reverb and the high-pass carry their
  // state on. Samples before keepFrom only warm that state up.
  for (size_t k = begin; k < end; ++k) {
    const size_t i = k % size;
    double wetL = 0.0, wetR = 0.0;
    reverb.Process(bus.send[i], wetL, wetR);
    const double l = bus.left[i] + clip.reverbMix * wetL;
    const double r = bus.right[i] + clip.reverbMix * wetR;
    // Only changes of the input get through, so a constant offset decays to zero, with a corner at
    // about 20 Hz.
    hpL = dcFactor * (hpL + l - prevL);
    hpR = dcFactor * (hpR + r - prevR);
    prevL = l;
    prevR = r;
    if (k >= keepFrom) {
      out.left.push_back(static_cast<float>(hpL));
      out.right.push_back(static_cast<float>(hpR));
    }
  }
}

void Scale(Audio& audio, double gain) {
  for (float& x : audio.left) x = static_cast<float>(x * gain);
  for (float& x : audio.right) x = static_cast<float>(x * gain);
}

}  // namespace

Audio Render(const Clip& clip) {
  Bus bus;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const Event& e = clip.events[i];
    // The seed comes from the clip's name and the positions of event and layer, so a rebake
    // repeats the same noise. Inserting an event changes the seeds of those after it.
    for (size_t j = 0; j < e.instrument->layers.size(); ++j)
      RenderLayer(e.instrument->layers[j], e, clip, Hash(clip.name, i * 64 + j), bus);
  }

  Audio out;
  if (clip.loop) {
    // Fold what rings past the end onto the start, then run the reverb over
    // two periods and keep the second: its start carries the first one's tail.
    const size_t period = static_cast<size_t>(std::llround(clip.Seconds(clip.LoopBeats()) * kRate));
    Bus folded;
    folded.left.assign(period, 0.0);
    folded.right.assign(period, 0.0);
    folded.send.assign(period, 0.0);
    // With a period of 100000, sample 100500 is added to sample 500. Notes that ring for several
    // periods pile up in the same way. The period must not be 0.
    for (size_t i = 0; i < bus.Size(); ++i) {
      folded.left[i % period] += bus.left[i];
      folded.right[i % period] += bus.right[i];
      folded.send[i % period] += bus.send[i];
    }
    Master(clip, folded, 0, 2 * period, out, period);
  } else {
    // Room for the reverb's tail, then cut where everything has died away.
    const size_t tail = clip.reverbMix > 0.0 ? static_cast<size_t>((1.0 + 4.0 * clip.reverbSize) * kRate) : 0;
    // Adding silence at this index makes the bus long enough: a reverb size of 0.5 asks for 3 s.
    // It also leaves a clip without events with some samples to measure.
    bus.Add(bus.Size() + tail, 0.0, 0.0, 0.0);
    Master(clip, bus, 0, bus.Size(), out, 0);
    const Levels raw = Measure(out);
    // The threshold is relative to the clip's own peak, so quiet and loud clips are cut alike.
    const double floor = FromDb(raw.peakDb - 60.0);
    size_t last = out.Frames();
    while (last > 1 && std::fabs(out.left[last - 1]) < floor && std::fabs(out.right[last - 1]) < floor) --last;
    // At most 441 samples, fewer if the clip is shorter. The last sample gets factor 0, so the
    // clip ends in true silence.
    const size_t fade = std::min<size_t>(last, static_cast<size_t>(0.01 * kRate));
    out.left.resize(last);
    out.right.resize(last);
    for (size_t k = 0; k < fade; ++k) {
      const double g = static_cast<double>(k) / static_cast<double>(fade);
      out.left[last - 1 - k] = static_cast<float>(out.left[last - 1 - k] * g);
      out.right[last - 1 - k] = static_cast<float>(out.right[last - 1 - k] * g);
    }
  }

  const Levels levels = Measure(out);
  const double target = (clip.kind == Clip::Kind::Music ? kMusicRmsDb : kSfxRmsPeakDb) + clip.level;
  const double measured = clip.kind == Clip::Kind::Music ? levels.rmsDb : levels.rmsPeakDb;
  // The smaller gain wins. Suppose the target needs +6 dB but the peak has only 3 dB of room below
  // the ceiling: the clip gets +3 and ends 3 dB under its target.
  const double gainDb = std::min(target - measured, kCeilingDb - levels.peakDb);
  Scale(out, FromDb(gainDb));
  return out;
}

Levels Measure(const Audio& audio) {
  Levels levels;
  const size_t n = audio.Frames();
  if (n == 0) return levels;
  double peak = 0.0, sum = 0.0;
  std::vector<double> power(n);
  for (size_t i = 0; i < n; ++i) {
    const double l = audio.left[i], r = audio.right[i];
    peak = std::max({peak, std::fabs(l), std::fabs(r)});
    power[i] = (l * l + r * r) * 0.5;
    sum += power[i];
  }
  levels.peakDb = ToDb(peak);
  levels.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(n)));
  // A clip shorter than the window is measured as a whole.
  const size_t window = std::min(n, static_cast<size_t>(kLoudnessWindow * kRate));
  double run = 0.0, best = 0.0;
  for (size_t i = 0; i < n; ++i) {
    run += power[i];
    // A running sum gains the newest sample and loses the one that leaves, so each window costs
    // two operations. Only full windows count towards the best.
    if (i >= window) run -= power[i - window];
    if (i + 1 >= window) best = std::max(best, run);
  }
  // Rounding in the running sum can leave a tiny negative value, which must not reach the root.
  levels.rmsPeakDb = ToDb(std::sqrt(std::max(best, 0.0) / static_cast<double>(window)));
  return levels;
}

// Compares the jump from the last sample back to the first with the steps inside the clip, and
// returns the worse channel.
double SeamRatio(const Audio& audio) {
  const size_t n = audio.Frames();
  if (n < 4) return 0.0;
  double worst = 0.0;
  for (const auto* channel : {&audio.left, &audio.right}) {
    std::vector<double> steps;
    steps.reserve(n);
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs((*channel)[i] - (*channel)[i - 1]));
    // The 99.9th percentile stands for a large but ordinary step: of 44100 sorted steps it takes
    // index 44055, so a few sharp attacks cannot hide a click.
    const size_t at = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
    const double seam = std::fabs(channel->front() - channel->back());
    // The lower bound avoids dividing by zero in a silent channel.
    worst = std::max(worst, seam / std::max(steps[at], 1e-9));
  }
  return worst;
}

}  // namespace synth
