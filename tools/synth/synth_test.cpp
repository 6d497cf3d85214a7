/*
 * Runs score texts through the parser and renderer and checks error messages, note timing,
 * loudness and loop joins. Load puts two fixed instruments in front of the text under test, and
 * ErrorOf wraps it to turn a ScoreError into its message. The score tests compare beats, lengths
 * and MIDI numbers, while the render tests measure finished samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dsp.h"
#include "render.h"
#include "score.h"

namespace synth {
namespace {

constexpr const char* kInstruments =
    "instrument tone\n"
    "  layer sine a=0.01 d=1 s=0.8 r=0.2\n"
    "instrument bell\n"
    "  layer modal modes=\"1:1:2 2.7:0.3:1\" a=0.002 s=1 r=0.3\n";

Library Load(const std::string& clips) {
  Library lib;
  // The instruments are parsed under their own origin, so line numbers reported for clips.score
  // count from the first line of the test's own text.
  ParseScore(kInstruments, "inst.score", lib);
  ParseScore(clips, "clips.score", lib);
  FinishLibrary(lib);
  return lib;
}

std::string ErrorOf(const std::string& clips) {
  try {
    Load(clips);
  } catch (const ScoreError& e) {
    return e.what();
  }
  return "no error";
}

// Messages are matched as substrings, so a case gives just the part that matters. In the bar case
// c4/4 sets a quarter that d4 and e4 carry on, which makes three beats in a four-beat bar.
TEST(Score, MistakesNameTheirPlace) {
  const struct {
    const char* score;
    const char* message;
  } cases[] = {
      {"clip a sfx\n  note 0 tone c4 1 loud=2\n", "clips.score:2: unknown field \"loud\""},
      {"clip a sfx\n  note 0 flute c4 1\n", "clips.score:2: no instrument \"flute\""},
      {"clip a sfx\n  note 0 tone h4 1\n", "clips.score:2: \"h4\" is not a pitch"},
      {"clip a music loop\n  bars 1\n  notes tone | c4/4 d4 e4 |\n", "clips.score:3: bar 1 lasts 3"},
      {"clip a music loop\n  bars 2\n  notes tone | c4/1 |\n", "clips.score:3: the notes fill 1"},
      {"clip a music loop\n  bars 1\n  chords | Cmaj13 |\n  comp tone pattern=\"*\"\n",
       "clips.score:3: \"Cmaj13\" is not a chord"},
      {"clip a music loop\n  bars 1\n  chords | C |\n  comp tone pattern=\"0 q\"\n",
       "clips.score:4: a pattern step is"},
      {"clip a music loop\n  bars 1\n  notes tone\n    @nowhere\n", "clips.score:4: no phrase \"nowhere\""},
      {"phrase p\n  @p\nclip a music loop\n  bars 1\n  notes tone @p\n", "phrases nest too deep"},
      {"clip a sfx\n  note 0 tone c4 1\nclip a sfx\n  note 0 tone c4 1\n",
       "clips.score:3: clip \"a\" is already defined at clips.score:1"},
      {"clip a-b sfx\n  note 0 tone c4 1\n", "clips.score:1: a clip name is letters"},
      {"clip a music loop\n  note 0 tone c4 1\n", "clips.score:1: music needs \"bars N\""},
  };
  for (const auto& c : cases)
    EXPECT_NE(ErrorOf(c.score).find(c.message), std::string::npos) << c.score << "\n  gave: " << ErrorOf(c.score);
}

TEST(Score, PitchesAndChords) {
  EXPECT_EQ(ParsePitch("c4"), 60);
  EXPECT_EQ(ParsePitch("a4"), 69);
  // Sharps and flats move one semitone: f3 is 53, so f#3 is 54. In bb2 the first b is the note and
  // the second the flat, 47 - 1 = 46.
  EXPECT_EQ(ParsePitch("f#3"), 54);
  EXPECT_EQ(ParsePitch("bb2"), 46);
  EXPECT_EQ(ParsePitch("b2"), 47);
  const Chord c = ParseChord("Fmaj7/A");
  EXPECT_EQ(c.root, 5);
  EXPECT_EQ(c.bass, 9);
  EXPECT_EQ(c.intervals, (std::vector<int>{0, 4, 7, 11}));
  EXPECT_EQ(ParseChord("Bbm7").root, 10);
}

struct Played {
  double beat, beats;
  int midi;
  bool operator==(const Played&) const = default;
};

std::vector<Played> PlayedOf(const Clip& clip) {
  std::vector<Played> out;
  for (const Event& e : clip.events) out.push_back({e.beat, e.beats, e.midi});
  return out;
}

TEST(Score, NotesCountDotsAndCarriedLengths) {
  // c4/4. is a dotted quarter, 1 + 0.5 beats from beat 1, so d4 starts at 2.5; e4 gives no length
  // and keeps the eighth, and f4 and a4 start together at 3.5.
  const Library lib = Load("clip a sfx\n  notes tone at=1 c4/4. d4/8 e4 f4+a4/2\n");
  EXPECT_EQ(PlayedOf(lib.clips[0]),
            (std::vector<Played>{{1, 1.5, 60}, {2.5, 0.5, 62}, {3, 0.5, 64}, {3.5, 2, 65}, {3.5, 2, 69}}));
}

TEST(Score, CompFollowsTheChordsAndStrikesAgainWhereTheyChange) {
  // Four pattern steps share a four-beat bar, and "-" holds the step before it. Over G7 the bass
  // step "2" is the fifth, seven semitones above g2 at 43, hence 50.
  const Library lib = Load(
      "clip a music loop\n  bars 2\n  chords | C | F . G7 . |\n"
      "  comp tone from=root low=c2 pattern=\"0 - 2 -\"\n"
      "  comp bell low=e3 pattern=\"* - - -\"\n");
  // Splitting after four events relies on them staying in the order of the comp lines rather than
  // sorted by beat.
  const std::vector<Played> all = PlayedOf(lib.clips[0]);
  // Bass: the root for half a bar, then the fifth; from the bass note upwards.
  const std::vector<Played> bass(all.begin(), all.begin() + 4);
  EXPECT_EQ(bass, (std::vector<Played>{{0, 2, 36}, {2, 2, 43}, {4, 2, 41}, {6, 2, 50}}));
  // Chord: C in close position above E3, then F, then G7 struck where it starts.
  const std::vector<Played> chords(all.begin() + 4, all.end());
  EXPECT_EQ(chords, (std::vector<Played>{{0, 4, 52},
                                         {0, 4, 55},
                                         {0, 4, 60},
                                         {4, 2, 53},
                                         {4, 2, 57},
                                         {4, 2, 60},
                                         {6, 2, 53},
                                         {6, 2, 55},
                                         {6, 2, 59},
                                         {6, 2, 62}}));
}

TEST(Render, LoopCarriesItsTailOntoItsStartWithoutAStep) {
  // One bar of one beat at 60 bpm; a long bell struck just before the end.
  const Library lib = Load(
      "clip a music loop\n  tempo 60\n  meter 1\n  bars 1\n  reverb mix=0.3 size=0.6\n"
      "  notes bell | r/8. c5/16 |\n");
  const Audio audio = Render(lib.clips[0]);
  ASSERT_EQ(audio.Frames(), static_cast<size_t>(kRate));
  // The note starts at 0.75 s of a one-second loop, so sound in the first 1000 samples must have
  // wrapped round from past the loop's end.
  double head = 0.0;
  for (size_t i = 0; i < 1000; ++i) head = std::max(head, static_cast<double>(std::fabs(audio.left[i])));
  EXPECT_GT(head, 0.01) << "the bell rings on into the start";
  EXPECT_LE(SeamRatio(audio), 1.0);
  EXPECT_NEAR(Measure(audio).rmsDb, kMusicRmsDb, 0.05);
}

TEST(Render, EffectsReachTheirLoudnessUnderTheCeilingAndRepeatExactly) {
  const Library lib = Load("clip a sfx\n  reverb mix=0.2\n  note 0 tone c5 0.2\n  note 0.1 bell g5 0.3\n");
  const Audio first = Render(lib.clips[0]);
  const Levels levels = Measure(first);
  EXPECT_NEAR(levels.rmsPeakDb, kSfxRmsPeakDb, 0.05);
  EXPECT_LE(levels.peakDb, kCeilingDb + 1e-6);
  const Audio second = Render(lib.clips[0]);
  EXPECT_EQ(first.left, second.left);
  EXPECT_EQ(first.right, second.right);
}

TEST(Render, SeamRatioSeesAClick) {
  Audio audio;
  for (int i = 0; i < kRate; ++i) {
    const float x = static_cast<float>(0.5 * std::sin(kTwoPi * 441.0 * i / kRate));
    audio.left.push_back(x);
    audio.right.push_back(x);
  }
  EXPECT_LE(SeamRatio(audio), 1.0);  // 100 whole periods: a clean join
  // The first sample is 0, so the join now jumps by 0.9. Just the left channel is changed: a click
  // on one side must be enough.
  audio.left.back() = 0.9f;
  EXPECT_GT(SeamRatio(audio), 5.0);
}

}  // namespace
}  // namespace synth
