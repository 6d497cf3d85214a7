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
// A mono 16-bit WAV of silence.
std::vector<uint8_t> Wav(int rate, int frames) {
  auto put32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
  };
  auto put16 = [](std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
  };
  std::vector<uint8_t> v;
  uint32_t data = uint32_t(frames) * 2;
  for (char c : std::string("RIFF")) v.push_back(uint8_t(c));
  put32(v, 36 + data);
  for (char c : std::string("WAVEfmt ")) v.push_back(uint8_t(c));
  put32(v, 16);
  put16(v, 1);
  put16(v, 1);
  put32(v, uint32_t(rate));
  put32(v, uint32_t(rate) * 2);
  put16(v, 2);
  put16(v, 16);
  for (char c : std::string("data")) v.push_back(uint8_t(c));
  put32(v, data);
  v.resize(v.size() + data, 0);
  return v;
}

struct AudioTest : ::testing::Test {
  AudioTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  Engine engine;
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

TEST_F(AudioTest, ReEnablingRestartsTheClipButNotAFinishedEffect) {
  auto node = Node::Create("sound");
  auto* source = node->AddComponent<AudioSource>();
  source->clip = AudioClip::FromBytes("tap", Wav(22050, 11025));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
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
  unsetenv("SDL_AUDIODRIVER");
  setenv("ALSOFT_DRIVERS", "null", 1);
  struct Restore {
    ~Restore() { unsetenv("ALSOFT_DRIVERS"); }
  } restore;
  Engine engine;
  AudioDevice& device = AudioDevice::Get();
  if (device.silent()) GTEST_SKIP() << "no OpenAL device";
  auto music = AudioClip::FromBytes("theme", Wav(22050, 15000), true);  // 0.68 s: two blocks
  ASSERT_TRUE(music && music->streamed());
  EXPECT_FLOAT_EQ(music->length(), 15000.0f / 22050);
  const int once = device.Play(music, 1, 1, false);
  const int looped = device.Play(music, 1, 1, true);
  ASSERT_GE(once, 0);
  ASSERT_GE(looped, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device.IsPlaying(once) && std::chrono::steady_clock::now() < deadline) {
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  EXPECT_FALSE(device.IsPlaying(once)) << "played to its end";
  EXPECT_TRUE(device.IsPlaying(looped)) << "went round again";
  device.Stop(looped);
  EXPECT_FALSE(device.IsPlaying(looped));
}
