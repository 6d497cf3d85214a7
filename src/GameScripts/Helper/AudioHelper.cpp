/*
 * Picks background music by experiment group and hands one track over to the next through `_unit`,
 * the music unit in use. Both screen entry points run the same coroutine: fade the old unit out,
 * start the new track, keep its unit, fade that in. Resuming and the manual fades act on the same
 * unit, so they do nothing until a first track has started. Sound effects bypass it and are
 * addressed by the id the audio manager returns.
 */
#include "GameScripts/Helper/AudioHelper.h"

#include "Engine/Assets/Assets.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Clock.h"
#include "GameScripts/ABTest/ABTestMgr.h"

namespace MainGame {

using ZorvFramework::AudioMgr;

std::string AudioHelper::HomeMusic() {
  return ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_BGM) == 2 ? "bgm_home_new" : "bgm_home";
}
std::string AudioHelper::GameMusic() {
  return ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_BGM) == 2 ? "bgm_game_new" : "bgm_game";
}

void AudioHelper::PlayHomeBGM() { CrossFade(HomeMusic(), 1.0f); }
void AudioHelper::PlayGameBGM() { CrossFade(GameMusic(), 0.6f); }

Kivra::Task<> AudioHelper::CrossFade(std::string name, float volume) {
  if (_unit) {
    // Read on the workers while the music before fades out.
    Kivra::Assets::Get().Prefetch(name);
    // As long in seconds as the volume is loud: 1 s from full, 0.6 s from the game's.
    const float v = _unit->GetVolume();
    _unit->FadeVolume(v, 0, v);
    co_await Kivra::Seconds(v);
  }
  // Looked up after the wait, so no raw pointer is carried across the suspension.
  AudioMgr* audio = AudioMgr::S();
  if (!audio) co_return;
  audio->PlayBg(name, true, nullptr, -1);
  _unit = audio->GetBGUnit();
  if (_unit) _unit->FadeVolume(0, volume, 5);
}

void AudioHelper::PlayBGM() {
  AudioMgr* audio = AudioMgr::S();
  if (!_unit || !audio || !audio->isMusicEnable()) return;
  if (Kivra::AudioSource* source = _unit->audioSource(); source && !source->isPlaying()) source->Play();
}

int AudioHelper::PlaySoundShoot(std::string_view soundName) { return PlaySoundShoot(soundName, 1); }

int AudioHelper::PlaySoundShoot(std::string_view soundName, float volume) {
  AudioMgr* audio = AudioMgr::S();
  if (!audio) return -1;
  const int id = audio->PlaySoundShoot(soundName);
  audio->SetVolume(id, volume);
  return id;
}

void AudioHelper::PlaySoundShootDelay(std::string_view soundName, float delay) {
  // Copied into a string the coroutine owns, because the caller's text may be gone when the delay
  // ends.
  SoundAfter(std::string(soundName), delay);
}

Kivra::Task<> AudioHelper::SoundAfter(std::string soundName, float delay) {
  co_await Kivra::Seconds(delay);
  PlaySoundShoot(soundName);
}

void AudioHelper::StopBGM() {
  if (_bgmId == -1) return;
  if (AudioMgr* audio = AudioMgr::S()) audio->Stop(_bgmId);
  _bgmId = -1;
}

void AudioHelper::StopSound(int id) {
  if (AudioMgr* audio = AudioMgr::S()) audio->Stop(id);
}

Kivra::Task<> AudioHelper::FadeInBGM(float duration) { return Fade(duration, true); }
Kivra::Task<> AudioHelper::FadeOutBGM(float duration) { return Fade(duration, false); }

// Steps the volume by frame time, with k capped at 1 so that the last step lands exactly on 1 or
// 0. With 0.1 s frames and a duration of 0.4, k runs 0.25, 0.5, 0.75, 1. A duration of 0 leaves
// the volume as it was.
Kivra::Task<> AudioHelper::Fade(float duration, bool in) {
  if (!_unit) co_return;
  for (float t = 0; t < duration;) {
    t += Kivra::Clock::Current().deltaTime();
    const float k = std::min(t / duration, 1.0f);
    if (_unit) _unit->SetVolume(in ? k : 1 - k);
    co_await Kivra::NextFrame();
  }
}

}  // namespace MainGame
