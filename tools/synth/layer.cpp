/*
 * Turns one line of a score into a Layer. The first word picks the wave, named keys then fill the
 * fields, and the limits that rendering depends on are checked last. Each lookup is handed the
 * field's present value, so the defaults live in Layer alone.
 */
#include <algorithm>
#include <sstream>

#include "score_reader.h"

namespace synth {
namespace {

const std::map<std::string, Layer::Wave> kWaves = {{"sine", Layer::Wave::Sine},   {"tri", Layer::Wave::Triangle},
                                                   {"saw", Layer::Wave::Saw},     {"square", Layer::Wave::Square},
                                                   {"noise", Layer::Wave::Noise}, {"modal", Layer::Wave::Modal},
                                                   {"fm", Layer::Wave::Fm}};

}  // namespace

Layer ParseLayer(const Line& line) {
  Params p(line, 1);
  // The lines below count on Fail not returning, since they go on to use the first word as a key
  // of kWaves.
  if (p.Positional().size() != 1 || !kWaves.contains(p.Positional()[0]))
    Fail(line.where, "a layer starts with one of sine, tri, saw, square, noise, modal, fm");
  Layer l;
  l.wave = kWaves.at(p.Positional()[0]);
  l.gain = p.Get("gain", l.gain);
  l.ratio = p.Get("ratio", l.ratio);
  l.hz = p.Get("hz", l.hz);
  l.delay = p.Get("delay", l.delay);
  l.attack = p.Get("a", l.attack);
  l.decay = p.Get("d", l.decay);
  l.sustain = p.Get("s", l.sustain);
  l.release = p.Get("r", l.release);
  // Each filter key that is present overwrites the one before it, so the count is what tells a
  // lone filter from a clash.
  int filters = 0;
  for (auto [key, filter] : {std::pair{"lp", Layer::Filter::Low}, std::pair{"bp", Layer::Filter::Band},
                             std::pair{"hp", Layer::Filter::High}}) {
    if (!p.Has(key)) continue;
    l.filter = filter;
    l.cutoff = p.Get(key, 0.0);
    ++filters;
  }
  if (filters > 1) Fail(line.where, "a layer has one filter at most");
  l.q = p.Get("q", l.q);
  l.cutoffEnv = p.Get("fenv", l.cutoffEnv);
  l.cutoffDecay = p.Get("fdecay", l.cutoffDecay);
  // Any value but 0 switches tracking on, so 0.5 acts like 1.
  l.keyTrack = p.Get("track", 0.0) != 0.0;
  l.pitch = p.Get("pitch", l.pitch);
  l.pitchDecay = p.Get("pdecay", l.pitchDecay);
  l.vibrato = p.Get("vib", l.vibrato);
  l.vibratoRate = p.Get("vibrate", l.vibratoRate);
  l.vibratoDelay = p.Get("vibdelay", l.vibratoDelay);
  // The fraction is dropped before the range check: 2.9 becomes 2, and 0.5 becomes 0 and is
  // refused.
  l.voices = static_cast<int>(p.Get("voices", l.voices));
  l.detune = p.Get("detune", l.detune);
  l.width = p.Get("width", l.width);
  l.modRatio = p.Get("mod", l.modRatio);
  l.index = p.Get("index", l.index);
  l.indexDecay = p.Get("idecay", l.indexDecay);
  l.indexSustain = p.Get("isus", l.indexSustain);
  std::string modes = p.Text("modes", "");
  // With spaces for commas the stream splits the list, and empty entries vanish.
  std::replace(modes.begin(), modes.end(), ',', ' ');
  std::istringstream in(modes);
  for (std::string triple; in >> triple;) {
    Mode m;
    // In 2:0.5:0.3 the colons stand at 1 and 5, giving 2, 0.5 and 0.3. With a single colon both
    // searches find the same place.
    const size_t a = triple.find(':'), b = triple.rfind(':');
    if (a == std::string::npos || a == b) Fail(line.where, "a mode is ratio:amplitude:decay");
    m.ratio = Number(triple.substr(0, a), line.where, "mode ratio");
    m.amp = Number(triple.substr(a + 1, b - a - 1), line.where, "mode amplitude");
    m.decay = Number(triple.substr(b + 1), line.where, "mode decay");
    l.modes.push_back(m);
  }
  p.Done();
  if (l.wave == Layer::Wave::Modal && l.modes.empty()) Fail(line.where, "a modal layer needs modes");
  // RenderLayer reads voices[0] and divides by the root of the count, so there must be at least
  // one voice.
  if (l.voices < 1 || l.voices > 16) Fail(line.where, "voices is 1 to 16");
  // Svf::Set divides by q.
  if (l.q <= 0.0) Fail(line.where, "q must be above 0");
  if (l.attack < 0.0 || l.decay < 0.0 || l.release < 0.0 || l.sustain < 0.0 || l.sustain > 1.0)
    Fail(line.where, "envelope times are positive and s lies in 0..1");
  return l;
}

}  // namespace synth
