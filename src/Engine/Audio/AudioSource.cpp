#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioDevice.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(AudioSource)

void AudioSource::Play() {
  auto& device = AudioDevice::Get();
  if (voice_ >= 0) device.Stop(voice_);
  voice_ = -1;
  paused_ = false;
  wantsPlay_ = bool(clip);
  if (!clip || !isActiveAndEnabled()) return;
  voice_ = device.Play(clip, mute ? 0.0f : volume, pitch, loop);
}

void AudioSource::Stop() {
  wantsPlay_ = false;
  paused_ = false;
  if (voice_ >= 0) AudioDevice::Get().Stop(voice_);
  voice_ = -1;
}

void AudioSource::Pause() {
  paused_ = true;
  if (voice_ >= 0) AudioDevice::Get().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  if (voice_ >= 0) AudioDevice::Get().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(const Own<AudioClip>& effect, float volumeScale) {
  if (!effect || !isActiveAndEnabled()) return;
  AudioDevice::Get().Play(effect, mute ? 0.0f : volume * volumeScale, pitch, false);
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && !paused_ && AudioDevice::Get().IsPlaying(voice_); }

float AudioSource::time() const { return voice_ >= 0 ? AudioDevice::Get().Position(voice_) : 0.0f; }

void AudioSource::OnEnable() {
  if (wantsPlay_ || playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (voice_ >= 0) AudioDevice::Get().Stop(voice_);
  voice_ = -1;
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
  if (voice_ < 0) return;
  auto& device = AudioDevice::Get();
  if (!paused_ && !device.IsPlaying(voice_)) {
    voice_ = -1;  // finished: re-enabling will not start it again
    wantsPlay_ = false;
    return;
  }
  device.SetVolume(voice_, mute ? 0.0f : volume);
  device.SetPitch(voice_, pitch);
  device.SetLoop(voice_, loop);
}

}  // namespace Kivra
