#include <cmath>
#include <vector>

#include "Engine/Audio/AudioDevice.h"

namespace Kivra {

namespace {
// Keeps each voice's time as if it were heard. Only a clip's length counts,
// so nothing is ever decoded.
class SilentAudioDevice final : public AudioDevice {
 public:
  SilentAudioDevice() : AudioDevice(false) {}
  bool silent() const override { return true; }

  int Start(const Own<AudioClip>& clip, float volume, float pitch, bool loop) override {
    if (!clip) return -1;
    for (size_t i = 0; i < voices_.size(); ++i)
      if (!voices_[i].clip) {
        voices_[i] = {clip, 0, pitch, loop, false};
        return int(i);
      }
    voices_.push_back({clip, 0, pitch, loop, false});
    return int(voices_.size() - 1);
  }
  void Stop(int v) override {
    if (Valid(v)) voices_[size_t(v)] = {};
  }
  void SetPaused(int v, bool p) override {
    if (Valid(v)) voices_[size_t(v)].paused = p;
  }
  void SetVolume(int, float) override {}
  void SetPitch(int v, float p) override {
    if (Valid(v)) voices_[size_t(v)].pitch = p;
  }
  void SetLoop(int v, bool l) override {
    if (Valid(v)) voices_[size_t(v)].loop = l;
  }
  bool IsPlaying(int v) const override { return Valid(v) && !voices_[size_t(v)].paused; }
  float Position(int v) const override { return Valid(v) ? float(voices_[size_t(v)].time) : 0.0f; }
  void Update(double dt) override {
    if (allPaused_) return;
    for (auto& voice : voices_) {
      if (!voice.clip || voice.paused) continue;
      voice.time += dt * double(voice.pitch);
      double len = voice.clip->length();
      if (voice.time < len) continue;
      if (voice.loop && len > 0)
        voice.time = std::fmod(voice.time, len);
      else
        voice = {};
    }
  }
  void PauseAll(bool paused) override { allPaused_ = paused; }

 private:
  struct Voice {
    Own<AudioClip> clip;
    double time = 0;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };
  bool Valid(int v) const { return v >= 0 && size_t(v) < voices_.size() && voices_[size_t(v)].clip; }
  std::vector<Voice> voices_;
  bool allPaused_ = false;
};
}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

}  // namespace Kivra
