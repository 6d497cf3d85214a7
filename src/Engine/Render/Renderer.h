#pragma once
// The renderer: one draw list a frame, drawn by a device at the end of it.
// The UI toolkit records into list() in draw order; the frame loop calls
// BeginFrame and EndFrame.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Render/Device.h"
#include "Engine/Render/DrawList.h"

namespace Kivra {

class Renderer {
 public:
  // `device` draws every frame. `readback`, when given, answers a device that
  // can read pixels, made on first use (headless runs draw with the null
  // device and bring up an offscreen one only for a picture).
  explicit Renderer(RenderDevice& device, std::function<RenderDevice*()> readback = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The running engine's renderer, or null.
  static Renderer* Current();
  static void SetCurrent(Renderer* renderer);

  // Starts recording; `screenSize` is the game's screen in screen pixels.
  DrawList& BeginFrame(const RenderSurface& surface, Vec2 screenSize);
  DrawList& list() { return list_; }
  // Draws what was recorded. The list is kept for read-back until the next frame.
  void EndFrame();

  // Drawing between frames (a camera rendered on demand): a fresh list on
  // the last frame's surface, drawn at once by Submit and replayed after the
  // frame when pixels are read, until the next frame begins.
  DrawList& BeginExtra();
  void SubmitExtra();

  // Render targets for a pass or two, by size; a released one is handed out
  // again to the next request of its size.
  Own<RenderTarget> GetTemporary(int width, int height, TextureOptions sampling = {});
  void ReleaseTemporary(Own<RenderTarget> target);

  const FrameStats& stats() const { return stats_; }
  RenderDevice& device() { return *device_; }

  // The last drawn frame's pixels of `target` (null: the screen), straight
  // alpha. A device that draws nothing replays the frame on the read-back
  // device first.
  std::optional<Image> ReadPixels(RenderTarget* target = nullptr, std::string* error = nullptr);

 private:
  RenderDevice* device_;
  std::function<RenderDevice*()> readback_;
  DrawList list_;
  std::deque<DrawList> extras_;
  FrameStats stats_;
  std::vector<Own<RenderTarget>> free_;
  bool recording_ = false;
};

}  // namespace Kivra
