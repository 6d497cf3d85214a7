#pragma once
// The sound output: OpenAL when a device opens, otherwise silent voices that
// keep time, so the game behaves the same without a sound card.
#include <memory>

#include "Engine/Audio/AudioClip.h"

namespace Kivra {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // The engine's device, opened on first use (silent when none is found).
  static AudioDevice& Get();
  // Drops the device (engine teardown).
  static void Shutdown();
  virtual bool silent() const = 0;

  // Voices are small integers; -1 is none.
  virtual int Play(const Own<AudioClip>& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetLoop(int voice, bool loop) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual float Position(int voice) const = 0;
  // Refills streams and retires finished voices; called once a frame.
  virtual void Update(double realSeconds) = 0;
  // Everything stops or goes on at once (the app is paused or resumed).
  virtual void PauseAll(bool paused) = 0;
};

std::unique_ptr<AudioDevice> MakeSilentAudioDevice();
std::unique_ptr<AudioDevice> MakeOpenAlAudioDevice();  // null when no device opens

}  // namespace Kivra
