#pragma once
// The sound output: OpenAL when a device opens, otherwise silent voices that
// keep time, so the game behaves the same without a sound card. The effects
// played last are kept (their bytes; a device keeps what it made of them
// within a budget of its own), so playing one again reads and decodes nothing.
#include <memory>
#include <vector>

#include "Engine/Audio/AudioClip.h"

namespace Kivra {

class AudioDevice {
 public:
  virtual ~AudioDevice();
  // The engine's device, opened on first use (silent when none is found).
  static AudioDevice& Get();
  // Drops the device (engine teardown).
  static void Shutdown();
  virtual bool silent() const = 0;
  // Whether the engine's device plays samples (a silent one needs only each
  // clip's length), so that effects read ahead are decoded ahead. Any thread.
  static bool TakesSamples();

  // Voices are small integers; -1 is none. An effect not decoded yet plays
  // as soon as it is, decoded off the main thread.
  int Play(const Own<AudioClip>& clip, float volume, float pitch, bool loop);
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

  // How many effects, and how many of their encoded bytes, are kept.
  static constexpr size_t kKeptClips = 32;
  static constexpr size_t kKeptBytes = 2u << 20;

 protected:
  // `speaker`: it plays samples.
  explicit AudioDevice(bool speaker);
  virtual int Start(const Own<AudioClip>& clip, float volume, float pitch, bool loop) = 0;

 private:
  void Keep(const Own<AudioClip>& clip);
  std::vector<Own<AudioClip>> kept_;  // the last played first
  bool speaker_ = false;
};

std::unique_ptr<AudioDevice> MakeSilentAudioDevice();
std::unique_ptr<AudioDevice> MakeOpenAlAudioDevice();  // null when no device opens

}  // namespace Kivra
