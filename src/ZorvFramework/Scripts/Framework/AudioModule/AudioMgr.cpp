/*
 * Plays clips through pooled units, each with an audio source on the manager's node, a resource
 * loader and a timer item. A play call takes a unit; SetAudio gives it a new id, enters it in the
 * id map and loads the clip, and the load's callback starts the sound and posts a timer for its
 * end. That timer tells the finish listener, sends the event and releases a unit that does not
 * loop. Units are reused, so the timer callbacks compare ids before touching one. Two units for
 * music stay outside the pool.
 */
#include "ZorvFramework/Scripts/Framework/AudioModule/AudioMgr.h"

#include <algorithm>
#include <charconv>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Host/Preferences.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Tools/RandomHelper.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(AudioMgr)

using AudioUnit = AudioMgr::AudioUnit;

// ---- units ----------------------------------------------------------------

Kivra::Own<AudioUnit> AudioUnit::Allocate() { return ObjectPool<AudioUnit>::S().Allocate(); }

// An id stops resolving once CleanUp has removed it from the map, so a late call with an old id
// gets null and not the unit's next sound.
AudioUnit* AudioUnit::GetAudioUnitByID(int id) {
  AudioMgr* mgr = AudioMgr::S();
  if (!mgr) return nullptr;
  auto it = mgr->m_AudioUnitMap.find(id);
  return it == mgr->m_AudioUnitMap.end() ? nullptr : it->second.Get();
}

bool AudioUnit::SourceEnabled() const { return m_Source && m_Source->enabled(); }

// The extra 0.2 s puts the end call behind the sound itself: a 1.5 s clip is ended after 1.7 s.
float AudioUnit::GetAudioClipLength() const { return (m_AudioClip ? m_AudioClip->length() : 0.0f) + 0.2f; }

// A name that is already playing runs on under its id; only a different name cleans the unit up
// and starts over.
void AudioUnit::SetAudio(AudioMgr* root, std::string_view name, bool loop, bool isEnable) {
  if (name.empty() || name == m_Name || !root) return;
  Kivra::Own<AudioUnit> keep(this);
  if (!m_Source) {
    m_Source = root->node()->AddComponent<Kivra::AudioSource>();
    // isEnable counts only for a new source; one that the unit already has keeps its present
    // state.
    if (!isEnable) m_Source->SetEnabled(false);
  }
  // Taken out before CleanUp, which would otherwise recycle the old loader before the new one has
  // asked for its clip.
  Kivra::Own<ResLoader> previous = std::move(m_Loader);
  m_Loader.Reset();
  CleanUp();
  m_ID = ++root->m_NextID;
  // Entered before the load, because a failed load releases the unit, and CleanUp then has to find
  // this entry to remove it.
  root->m_AudioUnitMap[m_ID] = keep;
  const int id = m_ID;
  m_Name = std::string(name);
  m_IsLoop = loop;
  // The local reference keeps the loader alive through LoadSync even if the callback releases the
  // unit and with it m_Loader.
  Kivra::Own<ResLoader> loader = ResLoader::Allocate("AudioUnit");
  m_Loader = loader;
  const bool known = loader->Add2Load(name, ResListener(this, &AudioUnit::OnResLoadFinish));
  // Only now, so that a clip both loaders hold is not unloaded in between.
  if (previous) previous->Recycle2Cache();
  // OnResLoadFinish may run inside this call. If it releases the unit, m_ID becomes -1 and the id
  // test below prevents a second release.
  loader->LoadSync();
  // A name nobody knows never calls back: the unit goes back at once.
  if (m_ID == id && (!known || !m_AudioClip)) ReleaseUnit();
}

void AudioUnit::OnResLoadFinish(bool result, IRes* res) {
  if (!result) return ReleaseUnit();
  m_AudioClip = Kivra::AssetCast<Kivra::AudioClip>(res->asset());
  if (!m_AudioClip) {
    Kivra::Log::Error("Asset Is Invalid AudioClip:" + m_Name);
    return ReleaseUnit();
  }
  PlayAudioClip();
}

// Posts the end call once, or with the count -1 for a loop. The callback holds the unit only
// weakly and compares the id, so it does nothing if the unit is gone or has since been given
// another sound.
void AudioUnit::PostEndCall(float delay, bool forever, bool realTime) {
  Timer* timer = Timer::S();
  if (!timer) return;
  Kivra::Ref<AudioUnit> self(this);
  const int id = m_ID;
  Run<int> call = [self, id](int) {
    if (AudioUnit* unit = self.Get(); unit && unit->m_ID == id) unit->OnTimeItemCallback();
  };
  m_TimeItemID = realTime ? timer->Post2Really(std::move(call), delay, forever ? -1 : 1)
                          : timer->Post2Scale(std::move(call), delay, forever ? -1 : 1);
}

void AudioUnit::PlayAudioClip() {
  if (!m_Source || !m_AudioClip) return ReleaseUnit();
  Kivra::AudioSource* source = m_Source.Get();
  source->clip = m_AudioClip;
  source->loop = m_IsLoop;
  // Posted before the test for a disabled source, so a muted 2 s sound still reports its finish
  // after 2.2 s and frees its unit.
  PostEndCall(GetAudioClipLength(), m_IsLoop, false);
  if (!source->enabled()) return;  // silent; the end still comes
  if (m_IsLoop)
    source->Play();
  else
    source->PlayOneShot(m_AudioClip);
}

// Runs at the end of a sound or of each round of a loop, with m_PlayCount as the number of rounds
// so far. The listener and the event may both stop or restart the unit, hence the id test after
// each; `keep` holds the unit alive meanwhile.
void AudioUnit::OnTimeItemCallback() {
  Kivra::Own<AudioUnit> keep(this);
  const int id = m_ID;
  ++m_PlayCount;
  if (m_OnFinishListener) m_OnFinishListener(id);
  if (m_ID != id) return;  // the listener stopped or reused it
  // Sent before the release, so the receiver still finds the unit with its id and name.
  if (m_CustomEventID > 0) EnumEventSystem::S().SendKey(m_CustomEventID, EventParams{this});
  if (m_ID == id && !m_IsLoop) ReleaseUnit();
}

// Brings the unit back to its idle state, with id -1 and no map entry. It does not return the unit
// to the pool; ReleaseUnit does that.
void AudioUnit::CleanUp() {
  Kivra::Own<AudioUnit> keep(this);
  const int id = m_ID;
  // Called first, while the id, name and map entry still exist, because OnSingleAudioFinish needs
  // all three. It is moved out beforehand, so that a nested CleanUp cannot call it again.
  if (Run<int> stop = std::move(m_OnStopListener)) stop(id);
  m_OnStopListener = nullptr;
  if (id >= 0)
    if (AudioMgr* mgr = AudioMgr::S()) {
      auto it = mgr->m_AudioUnitMap.find(id);
      if (it != mgr->m_AudioUnitMap.end() && it->second.Get() == this) mgr->m_AudioUnitMap.erase(it);
    }
  m_ID = -1;
  m_Name.clear();
  m_OnFinishListener = nullptr;
  m_PlayCount = 0;
  m_IsPause = false;
  m_LeftDelayTime = -1;
  m_CustomEventID = -1;
  if (m_TimeItemID >= 0)
    if (Timer* timer = Timer::S()) timer->Cancel(m_TimeItemID);
  m_TimeItemID = -1;
  if (Kivra::AudioSource* source = m_Source.Get()) {
    if (source->clip == m_AudioClip) source->Stop();
    source->clip.Reset();
    source->volume = 1;
    source->pitch = 1;
  }
  m_AudioClip.Reset();
  // Recycled after the source and the unit have let go of the clip. When SetAudio is the caller,
  // m_Loader is already empty and nothing happens here.
  if (Kivra::Own<ResLoader> loader = std::move(m_Loader)) loader->Recycle2Cache();
}

void AudioUnit::ReleaseUnit() {
  Kivra::Own<AudioUnit> keep(this);
  CleanUp();
  // The two music units have m_UsedCache off: they are only cleaned, and the manager goes on using
  // them.
  if (!m_UsedCache || cacheFlag) return;
  // When the pool refuses the unit, its source is destroyed, as it would otherwise stay on the
  // manager's node without a user.
  if (!ObjectPool<AudioUnit>::S().Recycle(this))
    if (Kivra::AudioSource* source = m_Source.Get()) source->Destroy();
}

void AudioUnit::Recycle2Cache() { ObjectPool<AudioUnit>::S().Recycle(this); }

// Plays the loaded clip again and moves the end: a 1 s clip shot again after 0.5 s ends at 1.7 s,
// not at 1.2 s. Without the cancel, the first end call would release the unit during the second
// shot.
void AudioUnit::PlayShoot(float volumeScale) {
  if (!m_AudioClip) return;
  if (m_TimeItemID >= 0)
    if (Timer* timer = Timer::S()) timer->Cancel(m_TimeItemID);
  PostEndCall(GetAudioClipLength(), m_IsLoop, false);
  if (SourceEnabled()) m_Source->PlayOneShot(m_AudioClip, volumeScale);
}

// Keeps the time left until the end call and cancels the timer, so a paused sound does not finish.
// An end due at 12.0 on a clock at 9.5 leaves 2.5 s; max turns an overdue one into 0. With no item
// pending, m_LeftDelayTime stays -1 and Resume posts nothing.
void AudioUnit::Pause() {
  if (m_IsPause) return;
  Timer* timer = Timer::S();
  if (timer && m_TimeItemID >= 0) {
    if (Timer::TimeItem* item = Timer::TimeItem::GetTimeItemByID(m_TimeItemID); item && item->isEnable())
      m_LeftDelayTime = std::max(0.0f, item->sortScore() - timer->currentScaleTime());
    timer->Cancel(m_TimeItemID);
    m_TimeItemID = -1;
  }
  m_IsPause = true;
  if (SourceEnabled()) m_Source->Pause();
}

void AudioUnit::Resume() {
  if (!m_IsPause) return;
  if (m_LeftDelayTime >= 0)
    if (Timer* timer = Timer::S()) {
      Kivra::Ref<AudioUnit> self(this);
      const int id = m_ID;
      // First only the rest of the interrupted round, as a single call; a loop posts its repeating
      // timer from there.
      m_TimeItemID = timer->Post2Scale(
          [self, id](int) {
            AudioUnit* unit = self.Get();
            if (!unit || unit->m_ID != id) return;
            const bool loop = unit->m_IsLoop;
            unit->OnTimeItemCallback();
            // The callback may have stopped or reused the unit, and then no further round may be
            // posted for it.
            if (loop && unit->m_ID == id) unit->PostEndCall(unit->GetAudioClipLength(), true, true);
          },
          m_LeftDelayTime, 1);
      m_LeftDelayTime = -1;
    }
  m_IsPause = false;
  if (SourceEnabled() && m_AudioClip) m_Source->PlayOneShot(m_AudioClip);
}

void AudioUnit::SetVolume(float volume) {
  if (m_Source) m_Source->volume = volume;
}
float AudioUnit::GetVolume() const { return m_Source ? m_Source->volume : 0.0f; }
void AudioUnit::SetPitch(float pitch) {
  if (m_Source) m_Source->pitch = pitch;
}

void AudioUnit::FadeVolume(float from, float to, float time) {
  Kivra::Ref<AudioUnit> self(this);
  TweenHelper::DoFloat(from, to, time, [self](float v) {
    if (AudioUnit* unit = self.Get()) unit->SetVolume(v);
  }).SetLink(this);
}

// Swaps the clip under the present id, so the map entry and the listeners stay; SetAudio would
// clear them and assign a new id.
void AudioUnit::ChangeAudioClip(std::string_view name) {
  if (name.empty() || !m_Loader) return;
  if (!m_Name.empty()) m_Loader->ReleaseRes(m_Name);
  auto clip = Kivra::AssetCast<Kivra::AudioClip>(m_Loader->LoadSync(name));
  if (!clip) return;
  m_Name = std::string(name);
  m_AudioClip = clip;
  if (m_Source) {
    m_Source->clip = clip;
    m_Source->Play();
  }
}

// ---- the manager ----------------------------------------------------------

void AudioMgr::OnSingletonInit() {
  Host::IPreferences& prefs = Host::Preferences();
  // With nothing stored the default 1 applies, so sound and music start switched on.
  m_IsSoundEnable = prefs.GetInt(SOUND_STATE_RECORD_KEY, 1) > 0;
  m_IsMusicEnable = prefs.GetInt(MUSIC_STATE_RECORD_KEY, 1) > 0;
  auto& pool = ObjectPool<AudioUnit>::S();
  pool.SetMaxCreateCount(m_MaxPlaySoundCount);
  pool.Init(m_MaxCacheSoundCount, 1);
  m_MainUnit = AudioUnit::Allocate();
  // Keeps ReleaseUnit from handing the unit to the pool, where a sound effect could take it while
  // m_MainUnit still points to it.
  m_MainUnit->m_UsedCache = false;
  m_SecondUnit = AudioUnit::Allocate();
  m_SecondUnit->m_UsedCache = false;
}

// Returns the id, or -1 when there is no unit or the clip did not load. If the clip is already
// playing on the unit, its running id comes back and only the listener and event id are replaced.
int AudioMgr::PlayOn(AudioUnit* unit, std::string_view clipName, bool loop, bool enabled, Run<int> callBack,
                     int customEventID) {
  if (!unit) return -1;
  unit->SetAudio(this, clipName, loop, enabled);
  if (unit->id() < 0) return -1;
  // Set after SetAudio, whose CleanUp clears both the listener and the event id.
  unit->SetOnFinishListener(std::move(callBack));
  unit->m_CustomEventID = customEventID;
  return unit->id();
}

int AudioMgr::PlayBg(std::string_view clipName, bool loop, Run<int> callBack, int customEventID) {
  return PlayOn(m_MainUnit.Get(), clipName, loop, m_IsMusicEnable, std::move(callBack), customEventID);
}

// The second music unit plays beside the background music but obeys the same music switch.
int AudioMgr::PlayMusicWithBgm(std::string_view clipName, bool loop, Run<int> callBack, int customEventID) {
  return PlayOn(m_SecondUnit.Get(), clipName, loop, m_IsMusicEnable, std::move(callBack), customEventID);
}

int AudioMgr::PlaySound(std::string_view clipName, bool loop, Run<int> callBack, int customEventID) {
  if (clipName.empty()) return -1;
  Kivra::Own<AudioUnit> unit = AudioUnit::Allocate();
  return PlayOn(unit.Get(), clipName, loop, m_IsSoundEnable, std::move(callBack), customEventID);
}

// A clip still playing as a kept sound is shot again on its own unit under the same id; otherwise
// it starts as a new kept sound.
int AudioMgr::PlaySoundShoot(std::string_view clipName) {
  if (auto it = m_SingletonSoundMap.find(clipName); it != m_SingletonSoundMap.end())
    if (AudioUnit* unit = it->second.Get()) {
      unit->PlayShoot(1);
      return unit->id();
    }
  return PlayKept(clipName);
}

// Allows one kept sound per clip name: while it plays, a second call gives -1, or with `replace`
// ends it and starts anew.
int AudioMgr::PlaySoundSingleton(std::string_view clipName, bool replace) {
  if (auto it = m_SingletonSoundMap.find(clipName); it != m_SingletonSoundMap.end()) {
    if (!replace) return -1;
    Kivra::Own<AudioUnit> unit = it->second.Lock();
    // Erased before the release, so when the stop listener erases by name it finds nothing. The
    // lock above keeps the unit alive until then.
    m_SingletonSoundMap.erase(it);
    if (unit) unit->ReleaseUnit();
  }
  return PlayKept(clipName);
}

int AudioMgr::PlayKept(std::string_view clipName) {
  const int id = PlaySound(clipName);
  if (id < 0) return id;
  AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
  // Removes the name from m_SingletonSoundMap whichever way the sound ends, since finishing,
  // stopping and replacing all go through CleanUp.
  unit->SetOnStopListener([this](int stopped) { OnSingleAudioFinish(stopped); });
  m_SingletonSoundMap[std::string(clipName)] = Kivra::Ref<AudioUnit>(unit);
  return id;
}

// Runs from inside CleanUp, before the id leaves the map and the name is cleared; called any
// later, it would find no unit.
void AudioMgr::OnSingleAudioFinish(int id) {
  AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
  if (!unit) {
    Kivra::Log::Error("WTF! Not Impossible.");
    return;
  }
  m_SingletonSoundMap.erase(unit->audioName());
}

bool AudioMgr::Stop(int id) {
  AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
  if (!unit) return false;
  unit->Stop();
  return true;
}

bool AudioMgr::Pause(int id) {
  AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
  if (!unit) return false;
  unit->Pause();
  return true;
}

bool AudioMgr::Resume(int id) {
  AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
  if (!unit) return false;
  unit->Resume();
  return true;
}

bool AudioMgr::SetVolume(int id, float volume) {
  AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
  if (!unit) return false;
  unit->SetVolume(volume);
  return true;
}

bool AudioMgr::SetPitch(int id, float pitch) {
  AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
  if (!unit) return false;
  unit->SetPitch(pitch);
  return true;
}

bool AudioMgr::SetOnFinishListener(int id, Run<int> listener) {
  AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
  if (!unit) return false;
  unit->SetOnFinishListener(std::move(listener));
  return true;
}

// Stores the choice and applies it to the sources that exist; a source created later gets it
// through PlaySound.
void AudioMgr::SetSoundEnable(bool on) {
  if (on == m_IsSoundEnable) return;
  m_IsSoundEnable = on;
  Host::Preferences().SetInt(SOUND_STATE_RECORD_KEY, on ? 1 : 0);
  // Every source here but the background music's.
  std::vector<Kivra::AudioSource*> sources;
  node()->GetComponents(sources);
  for (Kivra::AudioSource* s : sources)
    if (s != m_MainUnit->audioSource()) s->SetEnabled(on);
}

// A unit has no source until its first clip, so the null test skips one that has not played yet;
// PlayOn passes it the stored state later.
void AudioMgr::SetMusicEnable(bool on) {
  if (on == m_IsMusicEnable) return;
  m_IsMusicEnable = on;
  Host::Preferences().SetInt(MUSIC_STATE_RECORD_KEY, on ? 1 : 0);
  for (AudioUnit* unit : {m_MainUnit.Get(), m_SecondUnit.Get()})
    if (Kivra::AudioSource* s = unit ? unit->audioSource() : nullptr) s->SetEnabled(on);
}

void AudioMgr::SetMaxPlaySoundCount(int count) {
  if (count == m_MaxPlaySoundCount) return;
  m_MaxPlaySoundCount = count;
  // The cache limit is only ever raised here: from 10, a count of 20 makes it 20, and a later
  // count of 5 leaves it at 20.
  m_MaxCacheSoundCount = std::max(m_MaxCacheSoundCount, count);
  ObjectPool<AudioUnit>::S().SetMaxCacheCount(m_MaxCacheSoundCount);
  ObjectPool<AudioUnit>::S().SetMaxCreateCount(count);
}

// ---- clip lists -------------------------------------------------------------

void AudioClipData::AddAudioClip(const Kivra::Own<Kivra::AudioClip>& clip) {
  // Find also builds the name map when it is due, so a clip whose name is already listed is left
  // out.
  if (!clip || Find(clip->name())) return;
  m_AudioClips.push_back(clip);
  m_AudioMap[clip->name()] = clip;
  // The map is complete here: Find has filled it from a list with clips, and an empty list had
  // none to add.
  m_HasMap = true;
}

void AudioClipData::ClearAllData() {
  m_AudioClips.clear();
  m_AudioMap.clear();
}

// The map is built at the first lookup; emplace keeps the first clip of those sharing a name.
Kivra::Own<Kivra::AudioClip> AudioClipData::Find(std::string_view name) {
  if (m_AudioClips.empty()) return {};
  if (!m_HasMap) {
    for (auto& c : m_AudioClips) m_AudioMap.emplace(c->name(), c);
    m_HasMap = true;
  }
  auto it = m_AudioMap.find(std::string(name));
  return it == m_AudioMap.end() ? nullptr : it->second;
}

Kivra::Own<Kivra::AudioClip> AudioClipData::GetAudioClip(int index) const {
  return index >= 0 && size_t(index) < m_AudioClips.size() ? m_AudioClips[size_t(index)] : nullptr;
}

Kivra::Own<Kivra::AudioClip> AudioClipData::GetRandomClip() const {
  if (m_AudioClips.empty()) return {};
  return GetAudioClip(RandomHelper::Range(0, int32_t(m_AudioClips.size())));
}

// Reads the number after the last underscore: "step_12" and "step_12b" give 12, while "step" and
// "step_x" give -1, as does a number too large for an int, because from_chars then leaves n
// untouched.
int AudioClipData::GetNumFromFileName(std::string_view name) {
  auto under = name.rfind('_');
  if (under == std::string_view::npos) return -1;
  int n = -1;
  std::from_chars(name.data() + under + 1, name.data() + name.size(), n);
  return n;
}

void AudioClipData::SortAsFileName() {
  // A clip without a number ties with every other, which no standard sort
  // allows: insertion, stable, moves a clip only past clips it is above.
  auto above = [](const Kivra::Own<Kivra::AudioClip>& a, const Kivra::Own<Kivra::AudioClip>& b) {
    const int x = GetNumFromFileName(a->name()), y = GetNumFromFileName(b->name());
    return x >= 0 && y >= 0 && x > y;
  };
  // a_3, a_1, b becomes a_1, a_3, b, but a_3, b, a_1 stays as it is, because the clip without a
  // number stops a_1 from moving further.
  for (size_t i = 1; i < m_AudioClips.size(); ++i)
    for (size_t j = i; j > 0 && above(m_AudioClips[j - 1], m_AudioClips[j]); --j)
      std::swap(m_AudioClips[j - 1], m_AudioClips[j]);
}

}  // namespace ZorvFramework
