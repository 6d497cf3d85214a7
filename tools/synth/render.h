// Turns a clip into stereo samples at the loudness of its kind.
#pragma once

#include <vector>

#include "score.h"

namespace synth {

struct Audio {
  std::vector<float> left, right;
  size_t Frames() const { return left.size(); }
};

// Loudness targets, in dBFS. Effects are judged by their loudest 50 ms, music
// by its whole length; no sample may pass the ceiling before encoding.
inline constexpr double kSfxRmsPeakDb = -16.0;
inline constexpr double kMusicRmsDb = -20.0;
inline constexpr double kCeilingDb = -1.5;
inline constexpr double kLoudnessWindow = 0.05;

struct Levels {
  double peakDb = -200.0;
  double rmsDb = -200.0;      // over the whole clip
  double rmsPeakDb = -200.0;  // loudest window
};

// A looping clip comes out exactly one period long, its end flowing into its start.
Audio Render(const Clip& clip);

Levels Measure(const Audio& audio);

// For a loop: the step from the last sample to the first, against the 99.9th
// percentile of all sample steps in the clip. 1 or less means no click.
double SeamRatio(const Audio& audio);

}  // namespace synth
