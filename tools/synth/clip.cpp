/*
 * Turns the lines of one clip in a score into a Clip holding a flat list of note events, timed in
 * beats. ReadClip hands the lines to a ClipReader, which checks the head line, gathers
 * continuation lines under their statements and then passes over the statements three times:
 * settings, chords, notes. Each pass leans on what the earlier ones stored, so their order
 * matters: bars are checked against the meter, and accompaniment looks up the chord spans. Phrases
 * and bar lines are flattened into one stream of words before notes or chords are read. Bad input
 * ends the read through Fail, which is given the place of the line.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

#include "score_reader.h"

namespace synth {
namespace {

// The place is a pointer into the Line the word came from, so those lines, or the library's
// phrases, must outlive the words.
struct Word {
  std::string text;
  const std::string* where;
};

// The words of `lines` from `first` on, with "@phrase" replaced by its bars and
// bar lines split off their neighbours.
void Expand(const Library& lib, const std::vector<Line>& lines, size_t first, std::vector<Word>& out, int depth) {
  // The statement itself is depth 0, so eight levels of phrases pass and a ninth fails. Without
  // the limit a phrase that names itself would recurse until the stack ran out.
  if (depth > 8) Fail(lines.front().where, "phrases nest too deep (a phrase names itself?)");
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    // Only the first line has leading words to skip; continuation lines are read from their first
    // word.
    for (size_t wi = li == 0 ? first : 0; wi < line.words.size(); ++wi) {
      const std::string& w = line.words[wi];
      if (w.starts_with('@')) {
        const auto it = lib.phrases.find(w.substr(1));
        if (it == lib.phrases.end()) Fail(line.where, "no phrase \"" + w.substr(1) + "\"");
        Expand(lib, it->second, 0, out, depth + 1);
        continue;
      }
      std::string piece;
      // "c4|d4" comes out as three words: "c4", "|" and "d4".
      for (char c : w) {
        if (c != '|') {
          piece += c;
          continue;
        }
        if (!piece.empty()) out.push_back({std::move(piece), &line.where});
        // A moved-from string has no promised content, so it is emptied before the next piece is
        // gathered.
        piece.clear();
        out.push_back({"|", &line.where});
      }
      if (!piece.empty()) out.push_back({std::move(piece), &line.where});
    }
  }
}

// Slack for comparing beats: lengths such as 4.0 / 3 are not exact in binary, so sums that should
// meet a bar line can miss it by a hair.
constexpr double kEps = 1e-9;

// Splits "e5/8.!" into pitches, length in beats (quarter notes) and a velocity.
struct NoteToken {
  std::vector<int> pitches;  // empty: a rest
  double beats = 0.0;        // 0: as the note before
  double velocity = 0.8;
};

// The token is peeled from its end: accent, then dot, then length, then pitches. "e5/8.!" gives
// velocity 1.0, then 4.0 / 8 * 1.5 = 0.75 beats, then the pitch e5.
NoteToken ParseNoteToken(std::string text, const std::string& where) {
  NoteToken t;
  if (text.ends_with('!')) t.velocity = 1.0;
  if (text.ends_with('?')) t.velocity = 0.55;
  if (text.ends_with('!') || text.ends_with('?')) text.pop_back();
  const size_t slash = text.find('/');
  if (slash != std::string::npos) {
    std::string len = text.substr(slash + 1);
    const bool dotted = len.ends_with('.');
    if (dotted) len.pop_back();
    const double n = Number(len, where, "a note length");
    if (n <= 0.0) Fail(where, "a note length is /1, /2, /4, /8 ...");
    t.beats = 4.0 / n * (dotted ? 1.5 : 1.0);
    text.resize(slash);
  }
  // Tested after the length is cut off, so "r/2" is a rest that still lasts two beats.
  if (text == "r") return t;
  std::istringstream in(text);
  for (std::string one; std::getline(in, one, '+');) {
    try {
      t.pitches.push_back(ParsePitch(one));
    } catch (const ScoreError& e) {
      // ParsePitch is given no place, so its message is raised again with the line it belongs to.
      Fail(where, e.what());
    }
  }
  return t;
}

// A stretch of the clip under one chord, in beats from the clip's start. Comp tells spans apart by
// address, not by symbol.
struct ChordSpan {
  double beat, beats;
  Chord chord;
  std::string symbol;
};

// Tones of a chord walking up from `start`, each pitch class once.
std::vector<int> Voicing(const Chord& chord, int start) {
  // The set drops doubles and takes in a bass that is not among the chord's tones. The walk below
  // ends only if each class lies in 0..11, so the bass must already be reduced. With classes 0, 4
  // and 7, a start of 50 gives 52, 55, 60: the lowest tone need not be the root.
  std::set<int> classes;
  for (int i : chord.intervals) classes.insert((chord.root + i) % 12);
  classes.insert(chord.bass);
  std::vector<int> tones;
  for (int m = start; tones.size() < classes.size(); ++m)
    if (classes.contains(m % 12)) tones.push_back(m);
  return tones;
}

// Good for one Read, which moves the clip out. The events point at instruments inside the library,
// so the library must outlive the clip.
class ClipReader {
 public:
  ClipReader(Library& lib, const std::vector<Line>& lines) : lib_(lib), lines_(lines) {}

  Clip Read() {
    const Line& head = lines_.front();
    Params p(head, 1);
    const auto& pos = p.Positional();
    if (pos.size() < 2 || (pos[1] != "sfx" && pos[1] != "music"))
      Fail(head.where, "a clip is \"clip NAME sfx|music [loop]\"");
    clip_.name = pos[0];
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
    if (!std::all_of(clip_.name.begin(), clip_.name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
      Fail(head.where, "a clip name is letters, digits and _ (it names a file)");
    clip_.where = head.where;
    clip_.kind = pos[1] == "music" ? Clip::Kind::Music : Clip::Kind::Sfx;
    for (size_t i = 2; i < pos.size(); ++i) {
      if (pos[i] != "loop") Fail(head.where, "unknown clip flag \"" + pos[i] + "\"");
      clip_.loop = true;
    }
    p.Done();

    // Settings first, as notes count in beats of the tempo and bars of the meter.
    std::vector<std::vector<Line>> statements;
    for (size_t i = 1; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      // Each statement is thus a list whose first line carries the keyword, which the passes below
      // rely on.
      const bool continues = line.words[0].starts_with('|') || line.words[0].starts_with('@');
      if (continues) {
        if (statements.empty()) Fail(line.where, "bars without a statement before them");
        statements.back().push_back(line);
      } else {
        statements.push_back({line});
      }
    }
    // This pass also rejects unknown keywords in every statement, so the later passes can skip
    // what they do not handle.
    for (const auto& s : statements) Setting(s.front());
    if (clip_.kind == Clip::Kind::Music && clip_.bars <= 0) Fail(head.where, "music needs \"bars N\"");
    if (clip_.loop && clip_.kind != Clip::Kind::Music) Fail(head.where, "only music loops");
    // Chords get their own pass so that a comp line may stand above the chords it follows.
    for (const auto& s : statements)
      if (s.front().words[0] == "chords") Chords(s);
    for (const auto& s : statements) {
      const std::string& key = s.front().words[0];
      if (key == "note")
        OneNote(s.front());
      else if (key == "notes")
        Notes(s);
      else if (key == "comp")
        Comp(s.front());
    }
    if (clip_.events.empty()) Fail(head.where, "a clip needs notes");
    return std::move(clip_);
  }

 private:
  const Instrument& FindInstrument(const std::string& name, const std::string& where) const {
    const auto it = lib_.instruments.find(name);
    if (it == lib_.instruments.end()) Fail(where, "no instrument \"" + name + "\"");
    return it->second;
  }

  void Setting(const Line& line) {
    const std::string& key = line.words[0];
    auto value = [&](const char* what) {
      if (line.words.size() != 2) Fail(line.where, std::string(what) + " takes one number");
      return Number(line.words[1], line.where, what);
    };
    if (key == "tempo") {
      clip_.tempo = value("tempo");
      if (clip_.tempo <= 0.0) Fail(line.where, "tempo must be above 0");
    } else if (key == "meter") {
      // The cast drops the fraction before the test, so 0.5 becomes 0 and fails.
      clip_.meter = static_cast<int>(value("meter"));
      if (clip_.meter < 1) Fail(line.where, "meter must be 1 or more");
    } else if (key == "bars") {
      clip_.bars = static_cast<int>(value("bars"));
    } else if (key == "level") {
      clip_.level = value("level");
    } else if (key == "reverb") {
      Params p(line, 1);
      if (!p.Positional().empty()) Fail(line.where, "reverb takes mix=, size= and damp=");
      // A bare "reverb" therefore sets a mix of 0.2, while size and damp keep the values the clip
      // already has.
      clip_.reverbMix = p.Get("mix", 0.2);
      clip_.reverbSize = p.Get("size", clip_.reverbSize);
      clip_.reverbDamp = p.Get("damp", clip_.reverbDamp);
      p.Done();
      if (clip_.reverbSize < 0.0 || clip_.reverbSize > 1.0 || clip_.reverbDamp < 0.0 || clip_.reverbDamp >= 1.0)
        Fail(line.where, "reverb size lies in 0..1 and damp in 0..1");
    } else if (key != "note" && key != "notes" && key != "chords" && key != "comp") {
      Fail(line.where, "unknown statement \"" + key + "\"");
    }
  }

  void OneNote(const Line& line) {
    Params p(line, 1);
    const auto& pos = p.Positional();
    if (pos.size() != 4) Fail(line.where, "a note is \"note BEAT INSTRUMENT PITCH BEATS\"");
    Event e;
    e.beat = Number(pos[0], line.where, "the start");
    e.instrument = &FindInstrument(pos[1], line.where);
    e.beats = Number(pos[3], line.where, "the length");
    e.velocity = p.Get("vel", e.velocity);
    e.pan = p.Get("pan", e.pan);
    e.send = p.Get("rev", e.send);
    e.bend = p.Get("bend", e.bend);
    p.Done();
    if (e.beat < 0.0 || e.beats <= 0.0) Fail(line.where, "a note starts at 0 or later and lasts");
    // Only the pitches are used here; length and velocity come from the statement's own fields.
    const NoteToken t = ParseNoteToken(pos[2], line.where);
    if (t.pitches.empty()) Fail(line.where, "a note needs a pitch");
    // "c4+e4" becomes two events that differ only in pitch.
    for (int m : t.pitches) {
      e.midi = m;
      clip_.events.push_back(e);
    }
  }

  void Chords(const std::vector<Line>& s) {
    std::vector<Word> words;
    Expand(lib_, s, 1, words, 0);
    std::vector<std::vector<Word>> bars(1);
    for (Word& w : words) {
      if (w.text == "|") {
        // Leading and doubled bar lines open no empty bar, and the pop below drops the one a
        // closing bar line leaves. An empty bar would make the share below divide by zero.
        if (!bars.back().empty()) bars.emplace_back();
      } else {
        bars.back().push_back(std::move(w));
      }
    }
    if (bars.back().empty()) bars.pop_back();
    double beat = 0.0;
    for (const auto& bar : bars) {
      // The words of a bar share it evenly. In a meter of 4, "C . . G" gives C three beats and G
      // one.
      const double share = static_cast<double>(clip_.meter) / static_cast<double>(bar.size());
      for (const Word& w : bar) {
        if (w.text == ".") {
          if (chords_.empty()) Fail(*w.where, "\".\" holds a chord, and none came before");
          // The last span may have begun in an earlier bar, so a chord can be held across a bar
          // line.
          chords_.back().beats += share;
        } else {
          try {
            chords_.push_back({beat, share, ParseChord(w.text), w.text});
          } catch (const ScoreError& e) {
            Fail(*w.where, e.what());
          }
        }
        beat += share;
      }
    }
    // Only music has a fixed length to fill; a sound effect's chords may end anywhere.
    if (clip_.kind == Clip::Kind::Music && std::fabs(beat - clip_.LoopBeats()) > kEps)
      Fail(s.front().where,
           "the chords fill " + std::to_string(bars.size()) + " bars, the clip has " + std::to_string(clip_.bars));
  }

  const ChordSpan& ChordAt(double beat, const std::string& where) const {
    // The slack moves both edges alike, so a beat a hair before a boundary already belongs to the
    // next chord and no beat falls between two touching spans.
    for (const ChordSpan& c : chords_)
      if (beat + kEps >= c.beat && beat + kEps < c.beat + c.beats) return c;
    Fail(where, "no chord at beat " + std::to_string(beat));
  }

  void Notes(const std::vector<Line>& s) {
    const Line& head = s.front();
    Params p(head, 1);
    if (p.Positional().empty()) Fail(head.where, "notes name their instrument");
    const Instrument& instrument = FindInstrument(p.Positional()[0], head.where);
    Event e;
    e.instrument = &instrument;
    const double vol = p.Get("vol", 1.0);
    e.pan = p.Get("pan", 0.0);
    e.send = p.Get("rev", 1.0);
    const double gate = p.Get("gate", 1.0);
    const int transpose = static_cast<int>(p.Get("transpose", 0.0));
    double beat = p.Get("at", 0.0);
    p.Done();

    // Words after the instrument that are not fields are the first notes.
    std::vector<Line> body = s;
    // Done on a copy of the statement, whose first line loses its keyword, instrument and fields
    // but keeps its place. The words below point into that copy.
    body.front().words.assign(p.Positional().begin() + 1, p.Positional().end());
    std::vector<Word> words;
    Expand(lib_, body, 0, words, 0);

    // A length holds until another is given, and rests change it too: in "c4/8 d4 r/4 e4" the
    // notes last 0.5, 0.5 and 1 beat.
    double length = 1.0, barStart = beat;
    int bar = 1;
    bool barred = false;
    for (const Word& w : words) {
      if (w.text == "|") {
        barred = true;
        // A bar line with nothing since the last one is neither checked nor counted, so a line may
        // open with "|". An unclosed last bar is not seen here; for music the total below covers
        // it.
        if (beat - barStart > kEps && std::fabs(beat - barStart - clip_.meter) > kEps)
          Fail(*w.where, "bar " + std::to_string(bar) + " lasts " + std::to_string(beat - barStart) +
                             " beats, the meter is " + std::to_string(clip_.meter));
        if (beat - barStart > kEps) ++bar;
        barStart = beat;
        continue;
      }
      const NoteToken t = ParseNoteToken(w.text, *w.where);
      if (t.beats > 0.0) length = t.beats;
      for (int m : t.pitches) {
        e.beat = beat;
        // The gate shortens the sound, not the step: at 0.5 a one-beat note sounds for half a beat
        // and the next still starts a full beat later.
        e.beats = length * gate;
        e.midi = m + transpose;
        e.velocity = t.velocity * vol;
        clip_.events.push_back(e);
      }
      beat += length;
    }
    if (clip_.kind == Clip::Kind::Music) {
      if (!barred) Fail(head.where, "music notes are written in bars");
      // The count starts from "at", so with at=4 in a clip of four bars of 4, the notes must fill
      // 12 beats.
      if (std::fabs(beat - clip_.LoopBeats()) > kEps)
        Fail(head.where, "the notes fill " + std::to_string(beat / clip_.meter) + " bars, the clip has " +
                             std::to_string(clip_.bars));
    }
  }

  // Accompaniment from the chords: per bar, a pattern of steps naming chord tones.
  void Comp(const Line& line) {
    Params p(line, 1);
    if (p.Positional().size() != 1) Fail(line.where, "comp names its instrument and fields only");
    if (clip_.kind != Clip::Kind::Music) Fail(line.where, "comp belongs to music");
    Event e;
    e.instrument = &FindInstrument(p.Positional()[0], line.where);
    const double vol = p.Get("vol", 1.0);
    e.pan = p.Get("pan", 0.0);
    e.send = p.Get("rev", 1.0);
    const double gate = p.Get("gate", 1.0);
    const std::string from = p.Text("from", "low");
    // The floor from which chord tones are gathered; the next pitch serves the x and o steps.
    const int low = ParsePitchAt(p.Text("low", "c3"), line.where);
    const int fixed = ParsePitchAt(p.Text("pitch", "c4"), line.where);
    const std::string patternText = p.Text("pattern", "");
    p.Done();
    if (from != "low" && from != "root") Fail(line.where, "from is low or root");

    std::vector<std::vector<std::string>> pattern(1);
    std::istringstream in(patternText);
    for (std::string w; in >> w;) {
      if (w == "|") {
        if (!pattern.back().empty()) pattern.emplace_back();
      } else {
        pattern.back().push_back(w);
      }
    }
    if (pattern.back().empty()) pattern.pop_back();
    // Also keeps the modulo by the pattern's size below from dividing by zero.
    if (pattern.empty()) Fail(line.where, "comp needs a pattern");

    // A step that has been struck but not ended; its length is known only when a later step or the
    // clip's end closes it. The chord is null for x and o, and the token is kept so that a held
    // step can be struck again.
    struct Open {
      double beat;
      std::vector<int> pitches;
      double velocity;
      const ChordSpan* chord;
      std::string token;
    };
    std::optional<Open> open;
    // Does nothing when no step is open, so rests may follow one another. Struck at beat 4 and
    // closed at 6 with a gate of 0.9, a step lasts 1.8 beats.
    auto close = [&](double at) {
      if (!open) return;
      for (int m : open->pitches) {
        e.beat = open->beat;
        e.beats = (at - open->beat) * gate;
        e.midi = m;
        e.velocity = open->velocity * vol;
        clip_.events.push_back(e);
      }
      open.reset();
    };
    auto start = [&](const std::string& token, double beat) {
      const ChordSpan* chord = nullptr;
      std::string body = token;
      double velocity = 0.8;
      if (body.ends_with('!')) velocity = 1.0;
      if (body.ends_with('?')) velocity = 0.55;
      if (body.ends_with('!') || body.ends_with('?')) body.pop_back();
      std::vector<int> pitches;
      // These steps look up no chord, so a pattern made of them alone works in a clip without
      // chords. An unmarked "o" has velocity 0.8 * 0.6 = 0.48.
      if (body == "x" || body == "o") {
        pitches.push_back(fixed);
        if (body == "o") velocity *= 0.6;
      } else {
        chord = &ChordAt(beat, line.where);
        // With "root" the walk starts on the bass, making it tone 0; with "low" tone 0 is
        // whichever chord tone comes first at or above the floor.
        const int base = from == "root" ? Lowest(chord->chord.bass, low) : low;
        const std::vector<int> tones = Voicing(chord->chord, base);
        const int n = static_cast<int>(tones.size());
        if (body == "*") {
          pitches = tones;
        } else {
          std::istringstream parts(body);
          for (std::string d; std::getline(parts, d, '+');) {
            if (d.size() != 1 || !std::isdigit(static_cast<unsigned char>(d[0])))
              Fail(line.where, "a pattern step is a tone 0-9 (joined by +), *, x, o, - or .");
            const int k = d[0] - '0';
            // Numbers past the last tone wrap into the next octave: with tones 48, 52, 55, step 4
            // is 52 + 12 = 64.
            pitches.push_back(tones[k % n] + 12 * (k / n));
          }
        }
      }
      // Replaces whatever is open without emitting it, so callers close first.
      open = Open{beat, pitches, velocity, chord, token};
    };

    for (int b = 0; b < clip_.bars; ++b) {
      // A two-bar pattern repeats every two bars, and each of its bars may have its own number of
      // steps.
      const auto& steps = pattern[static_cast<size_t>(b) % pattern.size()];
      const double step = static_cast<double>(clip_.meter) / static_cast<double>(steps.size());
      for (size_t i = 0; i < steps.size(); ++i) {
        // Worked out afresh from bar and step rather than summed, so rounding does not build up
        // over the clip.
        const double beat = b * clip_.meter + static_cast<double>(i) * step;
        const std::string& token = steps[i];
        if (token == ".") {
          close(beat);
        } else if (token == "-") {
          // A held chord is struck again where the harmony changes under it.
          if (open && open->chord && &ChordAt(beat, line.where) != open->chord) {
            // Copied because close destroys the open step, and start takes its token by reference.
            // As chords are compared by address, a symbol written twice is struck twice, while one
            // held with "." is not.
            const std::string again = open->token;
            close(beat);
            start(again, beat);
          }
        } else {
          close(beat);
          start(token, beat);
        }
      }
    }
    // A step still held after the last bar ends with the clip.
    close(clip_.LoopBeats());
  }

  // Ends only for a class in 0..11, and then within twelve steps when low is not negative: class 7
  // from 48 gives 55.
  static int Lowest(int pitchClass, int low) {
    int m = low;
    while (m % 12 != pitchClass) ++m;
    return m;
  }

  static int ParsePitchAt(const std::string& text, const std::string& where) {
    try {
      return ParsePitch(text);
    } catch (const ScoreError& e) {
      Fail(where, e.what());
    }
  }

  Library& lib_;
  const std::vector<Line>& lines_;
  Clip clip_;
  // Filled before any comp is read and not changed after, so pointers to its elements stay valid
  // there.
  std::vector<ChordSpan> chords_;
};

}  // namespace

// The lines must hold at least the head line, and each line at least one word.
Clip ReadClip(Library& lib, const std::vector<Line>& lines) { return ClipReader(lib, lines).Read(); }

}  // namespace synth
