#pragma once
// The OpenGL ES 3 device. Needs a current ES 3 context (the platform makes it).
#include <memory>
#include <string>

#include "Engine/Render/Device.h"

namespace Kivra {

struct GlesOptions {
  // The screen is a framebuffer of the device's own (headless pictures)
  // rather than the window's.
  bool offscreen = false;
  // Textures that allow it free their pixels once uploaded (a window's
  // device lives as long as the textures do).
  bool dropPixelsAfterUpload = false;
  // The screen is kept in a framebuffer of the device's own, and a frame
  // redraws only what changed on it (a window's buffer is copied from it).
  bool redrawChanges = false;
};

// Null, with the reason, when the current context is not OpenGL ES 3.
std::unique_ptr<RenderDevice> CreateGlesDevice(const GlesOptions& options, std::string* error);

}  // namespace Kivra
