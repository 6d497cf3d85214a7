/*
 * Plays small generated WAV clips and checks their length, decoding, caching and end. The
 * AudioTest cases ask SDL for its dummy driver and move time by engine steps alone, while the two
 * AudioDevice tests use OpenAL's null backend and must also let real time pass. AudioDevice::Play
 * returns a number that IsPlaying, Position, SetPaused and Stop take to name that one playback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"

using namespace Kivra;

namespace {
// A mono 16-bit WAV of a saw wave.
std::vector<uint8_t> Wav(int rate, int frames) {
  // Low byte first, as WAV wants: 22050 is 0x5622 and is written 22 56 00 00.
  auto put32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
  };
  auto put16 = [](std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
  };
  std::vector<uint8_t> v;
  // One channel of 16-bit samples takes two bytes a frame, so 11025 frames make 22050 bytes.
  uint32_t data = uint32_t(frames) * 2;
  for (char c : std::string("RIFF")) v.push_back(uint8_t(c));
  // The RIFF size leaves out its own tag and size field: 4 bytes for "WAVE", 24 for the fmt chunk
  // and 8 for the data header give 36, plus the samples.
  put32(v, 36 + data);
  for (char c : std::string("WAVEfmt ")) v.push_back(uint8_t(c));
  // The fmt body is 16 bytes: PCM, one channel, the rate, bytes per second, bytes per frame and
  // bits per sample.
  put32(v, 16);
  put16(v, 1);
  put16(v, 1);
  put32(v, uint32_t(rate));
  put32(v, uint32_t(rate) * 2);
  put16(v, 2);
  put16(v, 16);
  for (char c : std::string("data")) v.push_back(uint8_t(c));
  put32(v, data);
  // Repeats every 200 frames, climbing from -30000 to 29700, which stays within int16_t.
  for (int i = 0; i < frames; ++i) put16(v, uint16_t(int16_t((i % 200 - 100) * 300)));
  return v;
}

// OpenAL with its null backend, which mixes in real time with no sound card.
struct OpenAl {
  // Make this before the Engine. The SDL variable is cleared because AudioTest sets it for the
  // whole process and leaves it set.
  OpenAl() {
    unsetenv("SDL_AUDIODRIVER");
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  ~OpenAl() { unsetenv("ALSOFT_DRIVERS"); }
};

struct AudioTest : ::testing::Test {
  AudioTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  Engine engine;
  // Steps without sleeping, so Frames(30) is half a second for the engine but hardly any real
  // time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
};
}  // namespace

TEST_F(AudioTest, LengthIsKnownWithoutADeviceAndDamageIsReported) {
  auto clip = AudioClip::FromBytes("tap", Wav(22050, 11025));
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  std::vector<uint8_t> junk(100, 7);
  EXPECT_FALSE(AudioClip::FromBytes("junk", junk));
  EXPECT_TRUE(AudioDevice::Get().silent());
}

TEST_F(AudioTest, AnEffectIsDecodedOnlyWhenItsSamplesAreRead) {
  auto clip = AudioClip::FromBytes("tap", Wav(22050, 1000));
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->decoded()) << "the header alone";
  AudioDevice::Get().Play(clip, 1, 1, false);
  Frames(2);
  EXPECT_FALSE(clip->decoded()) << "a silent device needs only the length";
  ASSERT_EQ(clip->samples().size(), 1000u);
  // 250 % 200 is 50, hence (50 - 100) * 300 = -15000.
  EXPECT_EQ(clip->samples()[250], (50 - 100) * 300);
  // A copy, because the clip's own samples are dropped and decoded again before the comparison.
  const std::vector<int16_t> first = clip->samples();
  clip->DropSamples();
  EXPECT_FALSE(clip->decoded());
  clip->DecodeJob()();  // as another thread would
  EXPECT_TRUE(clip->decoded());
  EXPECT_EQ(clip->samples(), first);
}

TEST_F(AudioTest, TheLastEffectsPlayedAreKeptWithinABound) {
  AudioDevice& device = AudioDevice::Get();
  // A Ref does not keep the clip alive, so IsAlive tells whether the device still holds it once
  // the block's own handle is gone.
  Ref<AudioClip> first;
  {
    auto clip = AudioClip::FromBytes("first", Wav(22050, 100));
    first = clip;
    device.Play(clip, 1, 1, false);
  }
  // 100 frames at 22050 Hz last about 5 ms, so the effect has long ended and only the device's
  // cache can hold it.
  Frames(30);
  EXPECT_TRUE(first.IsAlive()) << "kept after it ended, so playing it again reads nothing";
  {
    auto music = AudioClip::FromBytes("theme", Wav(22050, 100), true);
    Ref<AudioClip> theme = music;
    // Stopped at once, so that a playback still running can't be what keeps the clip alive.
    device.Stop(device.Play(music, 1, 1, false));
    music.Reset();
    EXPECT_FALSE(theme.IsAlive()) << "music is not kept";
  }
  // Each round makes a new clip, though the names are equal; together they fill the cache and push
  // out "first".
  for (size_t i = 0; i < AudioDevice::kKeptClips; ++i)
    device.Play(AudioClip::FromBytes("other", Wav(22050, 100)), 1, 1, false);
  Frames(30);
  EXPECT_FALSE(first.IsAlive()) << "the oldest goes";
}

TEST_F(AudioTest, ReEnablingRestartsTheClipButNotAFinishedEffect) {
  auto node = Node::Create("sound");
  auto* source = node->AddComponent<AudioSource>();
  source->clip = AudioClip::FromBytes("tap", Wav(22050, 11025));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // The clip lasts 30 frames, so after 10 it is still playing; the 40 frames after the restart
  // take it past its end.
  Frames(10);
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_TRUE(source->isPlaying()) << "re-enabled while playing: starts again";
  Frames(40);
  EXPECT_FALSE(source->isPlaying());
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_FALSE(source->isPlaying()) << "a finished effect stays finished";
}

// OpenAL's null backend mixes in real time with no sound card: music is read
// a block at a time, and ends or joins its loop as it should.
TEST(AudioDevice, MusicStreamsToItsEndOrLoops) {
  OpenAl openAl;
  Engine engine;
  AudioDevice& device = AudioDevice::Get();
  if (device.silent()) GTEST_SKIP() << "no OpenAL device";
  auto music = AudioClip::FromBytes("theme", Wav(22050, 15000), true);  // 0.68 s: two blocks
  ASSERT_TRUE(music && music->streamed());
  EXPECT_FLOAT_EQ(music->length(), 15000.0f / 22050);
  // Both playbacks share one streamed clip, and each must keep its own place in it.
  const int once = device.Play(music, 1, 1, false);
  const int looped = device.Play(music, 1, 1, true);
  ASSERT_GE(once, 0);
  ASSERT_GE(looped, 0);
  // Keeps a playback that never ends from hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device.IsPlaying(once) && std::chrono::steady_clock::now() < deadline) {
    engine.Step(1.0 / 60);
    // The null backend mixes by the wall clock, so stepping the engine alone would not bring the
    // end nearer.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  EXPECT_FALSE(device.IsPlaying(once)) << "played to its end";
  EXPECT_TRUE(device.IsPlaying(looped)) << "went round again";
  device.Stop(looped);
  EXPECT_FALSE(device.IsPlaying(looped));
}

// An effect not yet decoded is decoded off the main thread and heard from
// then on, paused or not as it was asked meanwhile; the driver keeps its copy.
TEST(AudioDevice, AnEffectPlaysOnceDecodedOffTheMainThread) {
  OpenAl openAl;
  Engine engine;
  AudioDevice& device = AudioDevice::Get();
  if (device.silent()) GTEST_SKIP() << "no OpenAL device";
  EXPECT_TRUE(AudioDevice::TakesSamples());
  auto clip = AudioClip::FromBytes("tap", Wav(22050, 4410));  // 0.2 s
  ASSERT_FALSE(clip->decoded());
  const int heard = device.Play(clip, 1, 1, false);
  const int held = device.Play(clip, 1, 1, false);
  ASSERT_GE(heard, 0);
  ASSERT_GE(held, 0);
  // Paused before the samples are ready, so the pause has to hold when the decoded sound is
  // started later.
  device.SetPaused(held, true);
  EXPECT_TRUE(device.IsPlaying(heard)) << "playing from the start, for the game's clocks";
  EXPECT_EQ(device.Position(heard), 0);
  auto step = [&] {
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  };
  // One deadline covers all three waits below, about 0.6 s of sound in all.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device.IsPlaying(heard) && std::chrono::steady_clock::now() < deadline) step();
  EXPECT_FALSE(device.IsPlaying(heard)) << "played to its end";
  EXPECT_FALSE(clip->decoded()) << "the driver holds the samples, the clip lets them go";
  // A paused playback reports false as well, so only resuming it shows that it had not ended.
  EXPECT_FALSE(device.IsPlaying(held));
  device.SetPaused(held, false);
  EXPECT_TRUE(device.IsPlaying(held)) << "the paused one waited";
  while (device.IsPlaying(held) && std::chrono::steady_clock::now() < deadline) step();
  EXPECT_FALSE(device.IsPlaying(held));
  const int again = device.Play(clip, 1, 1, false);
  EXPECT_TRUE(device.IsPlaying(again));
  while (device.IsPlaying(again) && std::chrono::steady_clock::now() < deadline) step();
  EXPECT_FALSE(device.IsPlaying(again)) << "the kept buffer played, decoded no more";
  EXPECT_FALSE(clip->decoded());
}
