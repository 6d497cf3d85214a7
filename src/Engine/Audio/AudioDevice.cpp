#include "Engine/Audio/AudioDevice.h"

#include <cstdlib>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"

namespace Kivra {

namespace {
struct DeviceHolder {
  std::unique_ptr<AudioDevice> device;
  bool paused = false;
};

std::unique_ptr<AudioDevice> Open() {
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
    if (!Orphan()) Orphan() = Open();
    return *Orphan();
  }
  if (auto* h = engine->FindSingleton<DeviceHolder>()) return *h->device;
  auto holder = std::make_shared<DeviceHolder>();
  holder->device = Open();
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

void AudioDevice::Shutdown() {
  if (Engine* engine = Engine::TryGet()) engine->DropSingleton(typeid(DeviceHolder));
  Orphan().reset();
}

}  // namespace Kivra
