#include "Engine/Audio/AudioDevice.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"

namespace Kivra {

namespace {
// Devices open that play samples.
std::atomic<int> g_speakers{0};

struct DeviceHolder {
  std::unique_ptr<AudioDevice> device;
  bool paused = false;
};

std::unique_ptr<AudioDevice> OpenAny() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)) return MakeSilentAudioDevice();
  if (auto d = MakeOpenAlAudioDevice()) return d;
  Log::Info("no sound device: playing silently");
  return MakeSilentAudioDevice();
}

// Without an engine (tools, some tests) one device lives for the process.
std::unique_ptr<AudioDevice>& Orphan() {
  static std::unique_ptr<AudioDevice> d;
  return d;
}
}  // namespace

AudioDevice& AudioDevice::Get() {
  Engine* engine = Engine::TryGet();
  if (!engine) {
    if (!Orphan()) Orphan() = OpenAny();
    return *Orphan();
  }
  if (auto* h = engine->FindSingleton<DeviceHolder>()) return *h->device;
  auto holder = std::make_shared<DeviceHolder>();
  holder->device = OpenAny();
  DeviceHolder* h = engine->AdoptSingleton(holder);
  engine->AddPhaseHook(
      FramePhase::Animation,
      [h, engine] {
        if (engine->paused() != h->paused) {
          h->paused = engine->paused();
          h->device->PauseAll(h->paused);
        }
        h->device->Update(engine->clock.unscaledDeltaTime());
      },
      0, true);
  return *h->device;
}

AudioDevice::AudioDevice(bool speaker) : speaker_(speaker) {
  if (speaker_) ++g_speakers;
}

AudioDevice::~AudioDevice() {
  if (speaker_) --g_speakers;
}

bool AudioDevice::TakesSamples() { return g_speakers.load(std::memory_order_relaxed) > 0; }

int AudioDevice::Play(const Own<AudioClip>& clip, float volume, float pitch, bool loop) {
  if (clip && !clip->streamed()) Keep(clip);
  return Start(clip, volume, pitch, loop);
}

void AudioDevice::Keep(const Own<AudioClip>& clip) {
  auto it = std::find(kept_.begin(), kept_.end(), clip);
  if (it == kept_.end()) {
    if (kept_.capacity() == 0) kept_.reserve(kKeptClips + 1);
    kept_.insert(kept_.begin(), clip);
  } else {
    std::rotate(kept_.begin(), it, it + 1);
  }
  size_t bytes = 0, n = 0;
  while (n < kept_.size() && n < kKeptClips && bytes + kept_[n]->encoded().size() <= kKeptBytes)
    bytes += kept_[n++]->encoded().size();
  kept_.resize(std::max<size_t>(n, 1));
}

void AudioDevice::Shutdown() {
  if (Engine* engine = Engine::TryGet()) engine->DropSingleton(typeid(DeviceHolder));
  Orphan().reset();
}

}  // namespace Kivra
