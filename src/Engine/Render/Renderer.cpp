#include "Engine/Render/Renderer.h"

namespace Kivra {

namespace {
Renderer* g_current = nullptr;
}

Renderer::Renderer(RenderDevice& device, std::function<RenderDevice*()> readback)
    : device_(&device), readback_(std::move(readback)) {}

Renderer::~Renderer() {
  if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }
void Renderer::SetCurrent(Renderer* renderer) { g_current = renderer; }

DrawList& Renderer::BeginFrame(const RenderSurface& surface, Vec2 screenSize) {
  list_.Reset(surface, screenSize);
  recording_ = true;
  return list_;
}

void Renderer::EndFrame() {
  recording_ = false;
  device_->Execute(list_, stats_);
}

std::optional<Image> Renderer::ReadPixels(RenderTarget* target, std::string* error) {
  RenderDevice* reader = device_->CanReadPixels() ? device_ : nullptr;
  if (!reader && readback_) reader = readback_();
  if (!reader) {
    if (error) *error = "no device can read pixels";
    return std::nullopt;
  }
  if (reader != device_) {
    FrameStats ignored;
    reader->Execute(list_, ignored);
  }
  return reader->ReadPixels(target, error);
}

}  // namespace Kivra
