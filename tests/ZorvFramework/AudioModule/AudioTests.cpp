// Music and effects on the silent device: units, ids, shots that share a
// unit, the switches, and clips that cannot play.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Host/Preferences.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/AudioModule/AudioMgr.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"

using namespace ZorvFramework;
using namespace framework_test;

namespace {

// A mono 16-bit WAV of silence.
std::string Wav(int rate, int frames) {
  std::string v;
  // Appends the low n bytes of x, lowest byte first, as WAV needs: 8000 is 0x1F40, so put(8000, 4)
  // writes 40 1F 00 00.
  auto put = [&v](uint32_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(char(x >> (8 * i)));
  };
  const uint32_t data = uint32_t(frames) * 2;
  v += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. For 4000 frames, data is 8000 and this field 8036.
  put(36 + data, 4);
  v += "WAVEfmt ";
  put(16, 4);
  // Format tag 1 is uncompressed PCM; the next 1 is the channel count.
  put(1, 2);
  put(1, 2);
  put(uint32_t(rate), 4);
  // Bytes per second, then bytes per frame and bits per sample. One channel of 16 bits takes 2
  // bytes a frame.
  put(uint32_t(rate) * 2, 4);
  put(2, 2);
  put(16, 2);
  v += "data";
  put(data, 4);
  // Signed 16-bit samples of zero are silence.
  v.resize(v.size() + data, 0);
  return v;
}

struct Heard : Kivra::Object {
  std::vector<AudioMgr::AudioUnit*> units;
  void On(int, const EventParams& args) { units.push_back(EventArg<AudioMgr::AudioUnit*>(args, 0, nullptr)); }
};

struct AudioTest : FrameworkFixture {
  AudioTest() {
    // SDL's dummy driver needs no sound card. The last argument overrides a value already in the
    // environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The lengths drive the timings below: click lasts 4000 / 8000 = 0.5 s and home_music 6400 /
    // 8000 = 0.8 s. A unit ends 0.2 s after its clip, so at 0.7 s and 1.0 s.
    Content content;
    content
        .Add("audio/effects", {}, {{"click", Kivra::AssetKind::Audio, {}, Wav(8000, 4000)}})  // 0.5 s
        .Add("audio/music", {},
             {{"home_music", Kivra::AssetKind::Audio, *Kivra::Json::Parse(R"({"kind": "music"})"), Wav(8000, 6400)},
              Content::Text("not_audio", "words")});
    content.WriteTo(root);
    ResMgr::S()->Init();
  }
  // Looks the singleton up on each call, so it stays right after a test replaces the engine.
  AudioMgr& Mgr() { return *AudioMgr::S(); }
  // Frames of game time.
  void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
};

}  // namespace

TEST_F(AudioTest, MusicPlaysOnTheBackgroundUnitUntilStopped) {
  const int id = Mgr().PlayBg("home_music");
  ASSERT_GT(id, 0);
  AudioMgr::AudioUnit* bg = Mgr().GetBGUnit();
  ASSERT_TRUE(bg->audioSource());
  EXPECT_TRUE(bg->audioSource()->isPlaying()) << "music plays";
  EXPECT_TRUE(bg->audioSource()->loop);
  EXPECT_EQ(Mgr().PlayBg("home_music"), id) << "the same music goes on";
  // With 1.0 s to a loop, ends fall at 1.0 and 2.0 s, which gives the play count of 2.
  Seconds(2.1f);
  EXPECT_TRUE(bg->audioSource()->isPlaying());
  EXPECT_EQ(bg->playCount(), 2) << "a loop ends every clip length + 0.2 s";

  // Half way through the fade the volume should be near 0.5, so the bounds are loose; 0.55 s is
  // past its end, where it must be exactly 1.
  bg->FadeVolume(0, 1, 0.5f);
  Seconds(0.25f);
  EXPECT_GT(bg->GetVolume(), 0.2f);
  EXPECT_LT(bg->GetVolume(), 1.0f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(bg->GetVolume(), 1.0f);

  const int pooled = ObjectPool<AudioMgr::AudioUnit>::S().currentCount();
  EXPECT_TRUE(Mgr().Stop(id));
  EXPECT_FALSE(bg->audioSource()->isPlaying());
  EXPECT_EQ(bg->id(), -1);
  EXPECT_EQ(ObjectPool<AudioMgr::AudioUnit>::S().currentCount(), pooled) << "the music unit is not pooled";
  EXPECT_FALSE(Mgr().Stop(id)) << "a stale id is unknown";
  const int again = Mgr().PlayBg("home_music");
  EXPECT_GT(again, id);
  EXPECT_EQ(Mgr().GetBGUnit(), bg);
}

TEST_F(AudioTest, ShotsOfOneSoundShareAUnitThatEndsAfterTheLast) {
  const int first = Mgr().PlaySoundShoot("click");
  ASSERT_GT(first, 0);
  Seconds(0.1f);
  // The second shot moves the end from 0.7 s to 0.1 + 0.7 = 0.8 s. The unit is therefore alive at
  // 0.7 s and gone at 0.9 s.
  EXPECT_EQ(Mgr().PlaySoundShoot("click"), first);
  Seconds(0.6f);  // 0.7 s after the first, 0.6 s after the second
  EXPECT_TRUE(AudioMgr::AudioUnit::GetAudioUnitByID(first)) << "0.5 s + 0.2 s after the second shot";
  Seconds(0.2f);
  EXPECT_FALSE(AudioMgr::AudioUnit::GetAudioUnitByID(first));
  const int next = Mgr().PlaySoundShoot("click");
  EXPECT_GT(next, first) << "a new unit and id once the old one ended";
}

TEST_F(AudioTest, WithSoundOffAShotIsSilentKeepsItsIdAndStillEnds) {
  Mgr().SetSoundEnable(false);
  const int id = Mgr().PlaySoundShoot("click");
  ASSERT_GT(id, 0);
  AudioMgr::AudioUnit* unit = AudioMgr::AudioUnit::GetAudioUnitByID(id);
  ASSERT_TRUE(unit);
  EXPECT_FALSE(unit->audioSource()->enabled());
  // The fallback of 1 differs from the expected 0, so this passes only if the switch was really
  // stored.
  EXPECT_EQ(Host::Preferences().GetInt(AudioMgr::SOUND_STATE_RECORD_KEY, 1), 0);
  Seconds(0.8f);
  EXPECT_FALSE(AudioMgr::AudioUnit::GetAudioUnitByID(id));
}

TEST_F(AudioTest, ClipsThatCannotPlayGiveTheirUnitBack) {
  const int pooled = ObjectPool<AudioMgr::AudioUnit>::S().currentCount();
  EXPECT_EQ(Mgr().PlaySound(""), -1);
  EXPECT_EQ(Mgr().PlaySound("no_such_sound"), -1);
  EXPECT_EQ(Mgr().PlaySound("not_audio"), -1);
  EXPECT_TRUE(log.Has("Asset Is Invalid AudioClip:not_audio"));
  EXPECT_EQ(ObjectPool<AudioMgr::AudioUnit>::S().currentCount(), pooled + 1)
      << "one unit, given back after each failure and taken again";
  EXPECT_EQ(Mgr().PlayBg("no_such_music"), -1);
  // The background unit stays in place after a failed clip, with -1 as its id.
  EXPECT_EQ(Mgr().GetBGUnit()->id(), -1);
}

TEST_F(AudioTest, ACustomEventIsSentAtEachEndOfTheClip) {
  auto heard = Kivra::Make<Heard>();
  EnumEventSystem::S().Register(4242, OnEvent(heard.Get(), &Heard::On));
  // Catches an event sent under the default id. Without this second registration, a stray one from
  // the click below would go unnoticed.
  EnumEventSystem::S().Register(-1, OnEvent(heard.Get(), &Heard::On));
  int finished = 0;
  const int id = Mgr().PlayBg("home_music", true, [&](int) { ++finished; }, 4242);
  Mgr().PlaySound("click");
  // Just past the second loop end at 2.0 s. The click has ended by then too, at 0.7 s.
  Seconds(2.05f);
  EXPECT_EQ(finished, 2);
  ASSERT_EQ(heard->units.size(), 2u) << "the default -1 sends nothing";
  EXPECT_EQ(heard->units[0], Mgr().GetBGUnit());
  EXPECT_EQ(heard->units[0]->id(), id);
}

TEST_F(AudioTest, TheSwitchesAreOnAtFirstAndKeptAcrossARestart) {
  EXPECT_TRUE(Mgr().isSoundEnable());
  EXPECT_TRUE(Mgr().isMusicEnable());
  Mgr().PlayBg("home_music");
  Mgr().SetMusicEnable(false);
  EXPECT_FALSE(Mgr().GetBGUnit()->audioSource()->enabled());
  Mgr().SetSoundEnable(false);
  Host::Preferences().Save();

  // The old engine is destroyed before the new one is built, so the two never overlap. The new one
  // needs its Assets on the same root before ResMgr's Init.
  engine.reset();
  engine = std::make_unique<Kivra::Engine>();
  engine->AdoptSingleton(std::make_shared<Kivra::Assets>(root.string()));
  ResMgr::S()->Init();
  EXPECT_FALSE(Mgr().isSoundEnable());
  EXPECT_FALSE(Mgr().isMusicEnable());
  Mgr().SetMusicEnable(true);
  const int id = Mgr().PlayBg("home_music");
  EXPECT_TRUE(Mgr().GetBGUnit()->audioSource()->enabled());
  ASSERT_GT(id, 0);
  EXPECT_TRUE(AudioMgr::AudioUnit::GetAudioUnitByID(id)->audioSource()->isPlaying());
}

TEST_F(AudioTest, APausedClipKeepsWhatWasLeftOfItUntilResumed) {
  const int id = Mgr().PlaySound("click");  // ends 0.7 s after it starts
  ASSERT_GT(id, 0);
  Seconds(0.2f);
  // 0.2 s of the 0.7 s have run, leaving 0.5 s. The pause of 1.0 s must not count, so after
  // resuming the unit lives at 0.4 s and is gone at 0.6 s.
  EXPECT_TRUE(Mgr().Pause(id));
  EXPECT_TRUE(Mgr().Pause(id)) << "a second pause changes nothing";
  Seconds(1.0f);
  ASSERT_TRUE(AudioMgr::AudioUnit::GetAudioUnitByID(id)) << "no end while paused";
  EXPECT_TRUE(AudioMgr::AudioUnit::GetAudioUnitByID(id)->isPause());
  EXPECT_TRUE(Mgr().Resume(id));
  Seconds(0.4f);
  EXPECT_TRUE(AudioMgr::AudioUnit::GetAudioUnitByID(id)) << "about 0.5 s were left";
  Seconds(0.2f);
  EXPECT_FALSE(AudioMgr::AudioUnit::GetAudioUnitByID(id));
  EXPECT_FALSE(Mgr().Resume(id)) << "a stale id";
}
