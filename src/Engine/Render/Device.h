#pragma once
// A backend that draws a recorded frame: OpenGL ES 3 (gles/) or a recorder
// that only counts (null/).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Render/DrawList.h"
#include "Engine/Render/Image.h"

namespace Kivra {

struct FrameStats {
  int drawCalls = 0;      // every draw the device issues, mask writes included
  int batches = 0;        // draws of content
  int stencilWrites = 0;  // mask pushes and pops
  int passes = 0;
  int targetPasses = 0;  // passes into render targets (camera views, effects)
  int vertices = 0;
  int triangles = 0;
  int textureUploads = 0;
};

class RenderDevice {
 public:
  RenderDevice();
  virtual ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  virtual const char* name() const = 0;
  // Draws a frame; the counts go to `stats`.
  virtual void Execute(const DrawList& list, FrameStats& stats) = 0;
  // Draws the last frame again with the same calls (a device that redraws
  // only what changed redraws the same parts), for timing it.
  virtual void Replay(const DrawList& list, FrameStats& stats) { Execute(list, stats); }
  // Whether ReadPixels can answer: a counting device can't.
  virtual bool CanReadPixels() const { return false; }
  // Whether pictures should come prepared on the decoding workers
  // (Texture::Prepare: premultiplied, with their smaller levels), which this
  // device uploads as they are.
  virtual bool TakesPrepared() const { return false; }
  // Pixels of a target as the last Execute left it (null: the screen's
  // viewport), straight alpha, rows from the top.
  virtual std::optional<Image> ReadPixels(RenderTarget* target, std::string* error) {
    if (error) *error = std::string(name()) + " device keeps no pixels";
    return std::nullopt;
  }

  uint64_t serial() const { return serial_; }
  // A texture or target going away: its names are freed by the device that
  // made them, if it still exists.
  static void ReleaseEverywhere(detail::GpuSlot& slot);

 protected:
  virtual void Release(const detail::GpuSlot& slot) {}

 private:
  uint64_t serial_;
};

std::unique_ptr<RenderDevice> CreateNullDevice();

}  // namespace Kivra
