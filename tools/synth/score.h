// The score format: instruments built from layers, phrases of bars, and clips
// of notes, chord progressions and chord-driven accompaniment. See
// content/audio/README.md for the language itself.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// Raised with "file:line: message" so that a bad score names its place.
class ScoreError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Mode {
  double ratio = 1.0, amp = 1.0, decay = 1.0;  // decay: seconds to fall 60 dB
};

struct Layer {
  enum class Wave { Sine, Triangle, Saw, Square, Noise, Modal, Fm };
  enum class Filter { None, Low, Band, High };

  Wave wave = Wave::Sine;
  double gain = 1.0;
  double ratio = 1.0;  // of the note's frequency
  double hz = 0.0;     // a fixed frequency instead, when set
  double delay = 0.0;  // seconds after the note starts
  double attack = 0.005, decay = 0.3, sustain = 1.0, release = 0.2;

  Filter filter = Filter::None;
  double cutoff = 1000.0, q = 0.707;
  double cutoffEnv = 1.0, cutoffDecay = 0.2;  // cutoff starts this many times higher
  bool keyTrack = false;                      // cutoff scales with the note (from C4)

  double pitch = 0.0, pitchDecay = 0.05;                        // semitones off at the start, gliding home
  double vibrato = 0.0, vibratoRate = 5.0, vibratoDelay = 0.3;  // cents, Hz, seconds

  int voices = 1;
  double detune = 0.0, width = 0.0;  // cents across the voices, stereo spread 0..1

  std::vector<Mode> modes;  // Modal: partials as ratio, amplitude, decay

  double modRatio = 1.0, index = 0.0, indexDecay = 0.5, indexSustain = 0.0;  // Fm
};

struct Instrument {
  std::string name;
  std::string where;
  std::vector<Layer> layers;
};

struct Event {
  const Instrument* instrument = nullptr;
  double beat = 0.0, beats = 0.0;
  int midi = 60;
  double velocity = 0.8;
  double pan = 0.0;   // -1 left .. 1 right
  double send = 1.0;  // share sent to the reverb
  double bend = 0.0;  // semitones reached by the end of the note
};

struct Clip {
  enum class Kind { Sfx, Music };
  std::string name;
  std::string where;
  Kind kind = Kind::Sfx;
  bool loop = false;
  double tempo = 60.0;  // beats per minute; an effect at 60 counts in seconds
  int meter = 4;
  int bars = 0;
  double reverbMix = 0.0, reverbSize = 0.5, reverbDamp = 0.4;
  double level = 0.0;  // dB against the loudness of its kind
  std::vector<Event> events;

  double Seconds(double beat) const { return beat * 60.0 / tempo; }
  double LoopBeats() const { return static_cast<double>(bars) * meter; }
};

// One line of a score, split into words, with its place for errors.
struct Line {
  std::vector<std::string> words;
  std::string where;
};

struct Library {
  std::map<std::string, Instrument> instruments;
  std::map<std::string, std::vector<Line>> phrases;
  std::vector<std::vector<Line>> clipSources;  // read once every instrument and phrase is known
  std::vector<Clip> clips;                     // in file order, then source order
};

// Reads every *.score file of `dir` (sorted by name) as one library.
Library LoadScores(const std::filesystem::path& dir);
// Parses one text; `origin` names it in errors.
void ParseScore(const std::string& text, const std::string& origin, Library& library);
// Checks references between texts once all are read.
void FinishLibrary(Library& library);

// Pitch names such as "c4", "f#3", "bb2" as MIDI numbers (c4 = 60).
int ParsePitch(const std::string& name);
// Chord symbols such as "C", "Am7", "Fmaj7/A": the bass, then the intervals above the root.
struct Chord {
  int root = 0;  // pitch class
  int bass = 0;  // pitch class
  std::vector<int> intervals;
};
Chord ParseChord(const std::string& symbol);

}  // namespace synth
