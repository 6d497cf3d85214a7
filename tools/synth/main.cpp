// synth SCORE_DIR OUT_DIR [--only NAME]... [--table]
//
// Renders every clip of the scores in SCORE_DIR to OUT_DIR/<name>.ogg and lists
// them in OUT_DIR/audio.json, written last so that it stamps a complete bake.
// Each file is decoded again and checked: loudness on target, no clipping,
// and for a loop no step at the join. Any failure fails the bake. --table
// prints the measured figures of every clip as a Markdown table.
#include <sndfile.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dsp.h"
#include "render.h"
#include "score.h"

namespace fs = std::filesystem;
using namespace synth;

namespace {

constexpr double kQuality = 0.5;  // Vorbis quality 0..1
// Applied to the decoded samples, because lossy coding can lift peaks above the level that Render
// scaled them to.
constexpr double kDecodedPeakDb = -0.3;
constexpr double kLevelToleranceDb = 1.0;
constexpr double kMusicMinSeconds = 45.0;

// Whole frames per write: one long write of a minute of music crashes the encoder.
constexpr size_t kBlockFrames = 4096;

// Interleaves the two channels block by block and throws with the path on failure. Both channels
// must be equally long, as the frame count governs the reads from each.
void WriteOgg(const fs::path& path, const Audio& audio) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
  double quality = kQuality;
  // The quality has to be set before the first write, when the encoder is set up.
  sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  std::vector<float> block(kBlockFrames * 2);
  for (size_t at = 0; at < audio.Frames(); at += kBlockFrames) {
    // The last block is usually short: 10000 frames go out as 4096, 4096 and 1808.
    const size_t count = std::min(kBlockFrames, audio.Frames() - at);
    for (size_t i = 0; i < count; ++i) {
      block[2 * i] = audio.left[at + i];
      block[2 * i + 1] = audio.right[at + i];
    }
    if (sf_writef_float(file, block.data(), static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count)) {
      // The message is copied first, because the handle is gone after sf_close.
      const std::string error = sf_strerror(file);
      sf_close(file);
      throw std::runtime_error(path.string() + ": " + error);
    }
  }
  // Closing still writes the end of the stream, so a failure here means an incomplete file.
  if (sf_close(file) != 0) throw std::runtime_error(path.string() + ": cannot close");
}

Audio ReadBack(const fs::path& path) {
  // For reading, libsndfile expects the format field to be zero on entry.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
  Audio audio;
  std::vector<float> block(kBlockFrames * static_cast<size_t>(info.channels));
  for (;;) {
    const sf_count_t got = sf_readf_float(file, block.data(), static_cast<sf_count_t>(kBlockFrames));
    if (got <= 0) break;
    for (sf_count_t i = 0; i < got; ++i) {
      audio.left.push_back(block[static_cast<size_t>(i * info.channels)]);
      // Takes the last channel as the right one, so a mono file would give the same samples on
      // both sides.
      audio.right.push_back(block[static_cast<size_t>(i * info.channels + info.channels - 1)]);
    }
  }
  sf_close(file);
  // Durations and loudness windows are worked out from kRate, so another rate would falsify every
  // later figure.
  if (info.samplerate != kRate) throw std::runtime_error(path.string() + ": wrong sample rate");
  return audio;
}

// The shortest text that reads back as the same double.
std::string Shortest(double value) {
  // The longest such text has 24 characters. to_chars writes no terminator, hence the end pointer,
  // and it ignores the locale, so the JSON gets a decimal point everywhere.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// What was measured on one decoded file. The clip pointer refers into the loaded library, which
// must outlive it and keep its clips in place.
struct Baked {
  const Clip* clip;
  double seconds;
  Levels levels;
  double seam;
};

// Returns one text per fault, so an empty list means the clip passed. Music is judged by its level
// over the whole clip, an effect by its loudest short window.
std::vector<std::string> Check(const Baked& b) {
  std::vector<std::string> faults;
  const bool music = b.clip->kind == Clip::Kind::Music;
  const double target = (music ? kMusicRmsDb : kSfxRmsPeakDb) + b.clip->level;
  const double level = music ? b.levels.rmsDb : b.levels.rmsPeakDb;
  // Too loud counts as much as too quiet: against a target of -18 dB, both -19.2 and -16.8 fail.
  // Too quiet is the usual case, since Render lowers its gain when the peaks would pass the
  // ceiling.
  if (std::fabs(level - target) > kLevelToleranceDb)
    faults.push_back("loudness " + Shortest(std::round(level * 10) / 10) + " dB, target " + Shortest(target) +
                     " (peaks limit it: soften the attack)");
  if (b.levels.peakDb > kDecodedPeakDb) faults.push_back("peak " + Shortest(b.levels.peakDb) + " dB clips");
  // Above 1 the step at the join is larger than nearly all steps inside the clip.
  if (b.clip->loop && b.seam > 1.0) faults.push_back("a click at the loop's join (" + Shortest(b.seam) + ")");
  if (music && b.seconds < kMusicMinSeconds) faults.push_back("music shorter than 45 s");
  return faults;
}

// Returns 2 for wrong arguments, 1 if a clip has faults and 0 otherwise; exceptions are left to
// main.
int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::set<std::string> only;
  std::vector<std::string> paths;
  bool table = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // A final --only without a name falls through to the paths, so after two proper paths it makes
    // a third and brings up the usage text.
    if (args[i] == "--only" && i + 1 < args.size())
      only.insert(args[++i]);
    else if (args[i] == "--table")
      table = true;
    else
      paths.push_back(args[i]);
  }
  if (paths.size() != 2) {
    std::fprintf(stderr, "usage: synth SCORE_DIR OUT_DIR [--only NAME]... [--table]\n");
    return 2;
  }
  const fs::path outDir = paths[1];
  const Library lib = LoadScores(paths[0]);
  fs::create_directories(outDir);

  std::vector<Baked> baked;
  int failures = 0;
  if (table)
    std::printf(
        "| clip | kind | seconds | peak dBFS | RMS dBFS | loudest 50 ms dBFS | join |\n"
        "|---|---|---:|---:|---:|---:|---:|\n");
  for (const Clip& clip : lib.clips) {
    if (!only.empty() && !only.contains(clip.name)) continue;
    const fs::path file = outDir / (clip.name + ".ogg");
    WriteOgg(file, Render(clip));
    const Audio decoded = ReadBack(file);
    // Seconds are rounded to milliseconds: 100000 frames are 2.26757 s and become 2.268.
    Baked b{&clip, std::round(static_cast<double>(decoded.Frames()) / kRate * 1000.0) / 1000.0, Measure(decoded),
            clip.loop ? SeamRatio(decoded) : 0.0};
    if (table)
      std::printf("| %s | %s | %.3f | %.1f | %.1f | %.1f | %s |\n", clip.name.c_str(),
                  clip.kind == Clip::Kind::Music ? "music" : "sfx", b.seconds, b.levels.peakDb, b.levels.rmsDb,
                  b.levels.rmsPeakDb, clip.loop ? Shortest(std::round(b.seam * 100) / 100).c_str() : "");
    // Faults are counted rather than thrown, so one run reports every faulty clip.
    for (const std::string& fault : Check(b)) {
      std::fprintf(stderr, "%s: clip %s: %s\n", clip.where.c_str(), clip.name.c_str(), fault.c_str());
      ++failures;
    }
    baked.push_back(b);
  }
  // Leaves before the clean-up and the index, so an earlier audio.json stays as it was, although
  // the clips themselves have been rewritten.
  if (failures > 0) return 1;
  if (!only.empty()) return 0;  // a partial bake writes no index

  // Files of clips that are gone would otherwise ship on.
  std::set<std::string> names;
  for (const Baked& b : baked) names.insert(b.clip->name + ".ogg");
  // Any .ogg directly in OUT_DIR that no clip claims is deleted, so files made by hand cannot be
  // kept there. Other extensions are left alone.
  for (const auto& entry : fs::directory_iterator(outDir))
    if (entry.path().extension() == ".ogg" && !names.contains(entry.path().filename().string()))
      fs::remove(entry.path());

  const fs::path index = outDir / "audio.json";
  // Written under another name in the same directory and then renamed, so a reader never finds a
  // half-written index.
  const fs::path partial = outDir / "audio.json.part";
  {
    // The enclosing block ends the stream's life, which flushes and closes the file before the
    // rename.
    std::ofstream out(partial, std::ios::binary);
    out << "[\n";
    for (size_t i = 0; i < baked.size(); ++i) {
      const Clip& c = *baked[i].clip;
      out << "  {\"name\": \"" << c.name << "\", \"file\": \"" << c.name << ".ogg\", \"kind\": \""
          << (c.kind == Clip::Kind::Music ? "music" : "sfx") << "\", \"seconds\": " << Shortest(baked[i].seconds)
          << ", \"loop\": " << (c.loop ? "true" : "false") << "}" << (i + 1 < baked.size() ? "," : "") << "\n";
    }
    out << "]\n";
    if (!out) throw std::runtime_error(partial.string() + ": cannot write");
  }
  fs::rename(partial, index);
  // With --table, standard output carries nothing but the table; faults go to standard error.
  if (!table) std::printf("synth: %zu clips in %s\n", baked.size(), outDir.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "synth: %s\n", e.what());
    return 1;
  }
}
