#pragma once
// A source: a main clip with volume, pitch, loop and pause, and overlapping
// one-shots. Re-enabling it starts its clip again, but not a finished effect.
#include "Engine/Audio/AudioClip.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class AudioSource : public Component {
  KIVRA_COMPONENT(AudioSource, Component, volume, pitch, loop, playOnAwake, mute)
 public:
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  Own<AudioClip> clip;
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const Own<AudioClip>& effect, float volumeScale = 1.0f);
  bool isPlaying() const;
  // Seconds into the main clip.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  int voice_ = -1;          // the main clip's voice
  bool wantsPlay_ = false;  // played and not stopped or finished
  bool paused_ = false;
};

}  // namespace Kivra
