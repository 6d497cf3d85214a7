#pragma once
// Music and sound effects by resource name, each under a stored on/off
// switch. Every playing clip is a unit: an audio source on the manager's
// node, the clip held by the unit's own loader, and a timer call at the end
// of the clip. Two fixed units play music; effects take units from a pool of
// five. A unit takes a new id for every clip it starts, and callers address a
// playing clip by that id; once the clip has ended the id is unknown.
//
//   int id = AudioMgr::S()->PlaySoundShoot("click");
//   AudioMgr::S()->SetVolume(id, 0.5f);
//   AudioMgr::S()->PlayBg("home_music");
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/Run.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

class AudioMgr : public TMonoSingleton<AudioMgr> {
  KIVRA_COMPONENT(AudioMgr, TMonoSingleton<AudioMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/AudioMgr";
  static constexpr const char* SOUND_STATE_RECORD_KEY = "sound_state_key_1087";
  static constexpr const char* MUSIC_STATE_RECORD_KEY = "music_state_key_1088";

  class AudioUnit : public Kivra::Object, public ICacheAble, public ICacheType {
   public:
    static Kivra::Own<AudioUnit> Allocate();
    static AudioUnit* GetAudioUnitByID(int id);

    // Starts `name` unless it is the clip already playing; the id is -1
    // afterwards when the clip could not be loaded.
    void SetAudio(AudioMgr* root, std::string_view name, bool loop, bool isEnable);
    // One more overlapping play of the clip; the unit lives until the last ends.
    void PlayShoot(float volumeScale = 1.0f);
    void Stop() { ReleaseUnit(); }
    void Pause();
    void Resume();
    void SetVolume(float volume);
    float GetVolume() const;
    void SetPitch(float pitch);
    void FadeVolume(float from, float to, float time);
    void ChangeAudioClip(std::string_view name);
    void SetOnFinishListener(Run<int> l) { m_OnFinishListener = std::move(l); }
    void SetOnStopListener(Run<int> l) { m_OnStopListener = std::move(l); }
    void SetCustomEventID(int id) { m_CustomEventID = id; }
    // Cleans the unit and returns a pooled one to its pool. (Not Release:
    // that name is Object's, which owning pointers call.)
    void ReleaseUnit();
    float GetAudioClipLength() const;

    int id() const { return m_ID; }
    const std::string& audioName() const { return m_Name; }
    int playCount() const { return m_PlayCount; }
    bool usedCache() const { return m_UsedCache; }
    int customEventID() const { return m_CustomEventID; }
    Kivra::AudioSource* audioSource() const { return m_Source.Get(); }
    bool isPause() const { return m_IsPause; }
    bool isLoop() const { return m_IsLoop; }
    const Kivra::Own<Kivra::AudioClip>& audioClip() const { return m_AudioClip; }

    void OnCacheReset() override { CleanUp(); }
    void Recycle2Cache() override;

   private:
    friend class AudioMgr;
    void CleanUp();
    void OnResLoadFinish(bool result, IRes* res);
    void PlayAudioClip();
    void OnTimeItemCallback();
    void PostEndCall(float delay, bool forever, bool realTime);
    bool SourceEnabled() const;

    int m_ID = -1;
    Kivra::Own<ResLoader> m_Loader;
    Kivra::Ref<Kivra::AudioSource> m_Source;
    std::string m_Name;
    bool m_IsLoop = false;
    Kivra::Own<Kivra::AudioClip> m_AudioClip;
    int m_TimeItemID = -1;
    bool m_UsedCache = true;
    Run<int> m_OnFinishListener;
    Run<int> m_OnStopListener;
    bool m_IsPause = false;
    float m_LeftDelayTime = -1;
    int m_PlayCount = 0;
    int m_CustomEventID = -1;
  };

  int PlayBg(std::string_view clipName, bool loop = true, Run<int> callBack = nullptr, int customEventID = -1);
  int PlayMusicWithBgm(std::string_view clipName, bool loop = true, Run<int> callBack = nullptr,
                       int customEventID = -1);
  int PlaySound(std::string_view clipName, bool loop = false, Run<int> callBack = nullptr, int customEventID = -1);
  int PlaySoundShoot(std::string_view clipName);
  int PlaySoundSingleton(std::string_view clipName, bool replace);
  bool Stop(int id);
  bool Pause(int id);
  bool Resume(int id);
  bool SetVolume(int id, float volume);
  bool SetPitch(int id, float pitch);
  bool SetOnFinishListener(int id, Run<int> listener);

  bool isSoundEnable() const { return m_IsSoundEnable; }
  void SetSoundEnable(bool on);
  bool isMusicEnable() const { return m_IsMusicEnable; }
  void SetMusicEnable(bool on);
  int maxPlaySoundCount() const { return m_MaxPlaySoundCount; }
  void SetMaxPlaySoundCount(int count);
  AudioUnit* GetBGUnit() const { return m_MainUnit.Get(); }
  AudioUnit* GetSecondUnit() const { return m_SecondUnit.Get(); }

  void OnSingletonInit() override;

 private:
  int PlayOn(AudioUnit* unit, std::string_view clipName, bool loop, bool enabled, Run<int> callBack, int customEventID);
  // Plays a sound and keeps it as the one of its name until it stops.
  int PlayKept(std::string_view clipName);
  void OnSingleAudioFinish(int id);

  int m_MaxCacheSoundCount = 5;
  int m_MaxPlaySoundCount = -1;
  Kivra::Own<AudioUnit> m_MainUnit;
  Kivra::Own<AudioUnit> m_SecondUnit;
  std::map<std::string, Kivra::Ref<AudioUnit>, std::less<>> m_SingletonSoundMap;
  bool m_IsSoundEnable = true;
  bool m_IsMusicEnable = true;
  // The units with a current clip, which keeps them.
  std::unordered_map<int, Kivra::Own<AudioUnit>> m_AudioUnitMap;
  int m_NextID = 0;
};

// Clips gathered in one data asset; nothing plays from it.
class AudioClipData : public Kivra::Object {
 public:
  void AddAudioClip(const Kivra::Own<Kivra::AudioClip>& clip);
  void ClearAllData();
  Kivra::Own<Kivra::AudioClip> Find(std::string_view name);
  Kivra::Own<Kivra::AudioClip> GetAudioClip(int index) const;
  Kivra::Own<Kivra::AudioClip> GetRandomClip() const;
  bool isEmpty() const { return m_AudioClips.empty(); }
  // By the number after each name's last "_" (-1 without one).
  void SortAsFileName();
  static int GetNumFromFileName(std::string_view name);

 private:
  std::vector<Kivra::Own<Kivra::AudioClip>> m_AudioClips;
  std::unordered_map<std::string, Kivra::Own<Kivra::AudioClip>> m_AudioMap;
  bool m_HasMap = false;
};

}  // namespace ZorvFramework
