#pragma once
// The framework's audio manager: one music unit and one sound unit per clip.
#include <functional>
#include <string_view>

#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

// TODO: planned header of the audio manager, not written yet. Until it is,
// nothing plays and every call answers as if the unit were missing.
class AudioMgr : public TMonoSingleton<AudioMgr> {
  KIVRA_COMPONENT(AudioMgr, TMonoSingleton<AudioMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/AudioMgr";

  class AudioUnit {
   public:
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume; }
    // TODO: a tween of the volume from `from` to `to` over `time` seconds.
    void FadeVolume(float from, float to, float time) { (void)from, (void)time, m_Volume = to; }
    bool isPlaying() const { return false; }
    // TODO: plays the unit's clip again.
    void Play() {}

   private:
    float m_Volume = 1;
  };

  bool isMusicEnable = true;
  // The music unit; null before any music was asked for.
  AudioUnit* m_MainUnit = nullptr;

  // TODO: the clip into the music unit, playing only while music is on; its id.
  int PlayBg(std::string_view clipName, bool loop, std::function<void()> callBack, int customEventID) {
    (void)clipName, (void)loop, (void)callBack, (void)customEventID;
    m_MainUnit = &m_Music;
    return -1;
  }
  // TODO: one unit per clip name, replayed as a one-shot; a negative id on failure.
  int PlaySoundShoot(std::string_view clipName) {
    (void)clipName;
    return -1;
  }
  bool SetVolume(int id, float volume) {
    (void)id, (void)volume;
    return false;
  }
  bool Stop(int id) {
    (void)id;
    return false;
  }

 private:
  AudioUnit m_Music;
};

}  // namespace ZorvFramework
