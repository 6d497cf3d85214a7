/*
 * Records a frame into one draw list, has the device execute it, and keeps it so that pixels can
 * be read back later by replaying it. Lists drawn between frames are kept beside it until the next
 * BeginFrame. A small pool of released render targets saves creating new ones.
 */
#include "Engine/Render/Renderer.h"

#include <algorithm>

namespace Kivra {

namespace {
// Not owned; the destructor clears it if it still points at the renderer being destroyed.
Renderer* g_current = nullptr;
// Released targets kept for reuse; beyond this the oldest go.
constexpr size_t kMaxFreeTargets = 8;

void Add(FrameStats& to, const FrameStats& s) {
  to.drawCalls += s.drawCalls;
  to.batches += s.batches;
  to.stencilWrites += s.stencilWrites;
  to.passes += s.passes;
  to.targetPasses += s.targetPasses;
  to.vertices += s.vertices;
  to.triangles += s.triangles;
  to.textureUploads += s.textureUploads;
}
}  // namespace

Renderer::Renderer(RenderDevice& device, std::function<RenderDevice*()> readback)
    : device_(&device), readback_(std::move(readback)) {}

Renderer::~Renderer() {
  if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }
void Renderer::SetCurrent(Renderer* renderer) { g_current = renderer; }

DrawList& Renderer::BeginFrame(const RenderSurface& surface, Vec2 screenSize) {
  list_.Reset(surface, screenSize);
  extras_.clear();
  recording_ = true;
  return list_;
}

void Renderer::EndFrame() {
  recording_ = false;
  device_->Execute(list_, stats_);
}

DrawList& Renderer::BeginExtra() {
  // A deque keeps references to earlier lists valid while more are appended; BeginFrame ends them
  // all.
  DrawList& list = extras_.emplace_back();
  list.Reset(list_.surface(), list_.screenSize());
  return list;
}

void Renderer::SubmitExtra() {
  if (extras_.empty()) return;
  FrameStats s;
  // Draws the newest extra list, so submit one before beginning the next. Its counts go into a
  // separate FrameStats and are then added to the frame's.
  device_->Execute(extras_.back(), s);
  Add(stats_, s);
}

Own<RenderTarget> Renderer::GetTemporary(int width, int height, TextureOptions sampling) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A device sets a target's sampling once, when it makes it.
  auto it = std::find_if(free_.begin(), free_.end(), [&](const Own<RenderTarget>& t) {
    const TextureOptions& o = t->texture()->options();
    return t->width() == width && t->height() == height && o.nearest == sampling.nearest && o.repeat == sampling.repeat;
  });
  if (it == free_.end()) return RenderTarget::Create(width, height, "temporary", sampling);
  // Leaves the pool while in use, so nobody else can be given it. Nothing here clears what its
  // last user drew.
  Own<RenderTarget> t = std::move(*it);
  free_.erase(it);
  return t;
}

void Renderer::ReleaseTemporary(Own<RenderTarget> target) {
  // A target released twice must not enter the pool twice, or two callers would later share it.
  if (!target || std::find(free_.begin(), free_.end(), target) != free_.end()) return;
  free_.push_back(std::move(target));
  // New releases join at the back, so the front is the oldest: a ninth release drops the first.
  if (free_.size() > kMaxFreeTargets) free_.erase(free_.begin());
}

Own<RenderTarget> RenderTarget::GetTemporary(int width, int height, TextureOptions sampling) {
  Renderer* r = Renderer::Current();
  return r ? r->GetTemporary(width, height, sampling) : Create(width, height, "temporary", sampling);
}

void RenderTarget::ReleaseTemporary(Own<RenderTarget> target) {
  // With no current renderer the reference is simply dropped.
  if (Renderer* r = Renderer::Current()) r->ReleaseTemporary(std::move(target));
}

std::optional<Image> Renderer::ReadPixels(RenderTarget* target, std::string* error) {
  RenderDevice* reader = device_->CanReadPixels() ? device_ : nullptr;
  if (!reader && readback_) reader = readback_();
  if (!reader) {
    if (error) *error = "no device can read pixels";
    return std::nullopt;
  }
  // The reading device has not drawn this frame, so it replays the frame and then the extras in
  // their original order. The counts are thrown away to keep stats() about the real drawing.
  if (reader != device_) {
    FrameStats ignored;
    reader->Execute(list_, ignored);
    for (const DrawList& extra : extras_) reader->Execute(extra, ignored);
  }
  return reader->ReadPixels(target, error);
}

}  // namespace Kivra
