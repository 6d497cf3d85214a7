/*
 * Turns rendered pixels into JPEG files or textures by two routes. The camera route renders one
 * camera into a temporary target and hands its listener a texture, saving a file only when asked.
 * The rectangle route reads the finished screen, cuts out a part and always tries to save it; the
 * UI form only works out that rectangle and awaits the same routine. Both wait for the end of the
 * frame first, take file names from a hashed key in the capture folder, and log save errors
 * instead of letting them escape.
 */
#include "ZorvFramework/Scripts/Tools/CustomTools/CaptureHelper.h"

#include <filesystem>
#include <fstream>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"
#include "ZorvFramework/Scripts/Tools/StableHash.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(CaptureHelperTester)

namespace {
// Part of each hashed key, so changing it moves every save path, including the fixed ones derived
// from a prefix.
constexpr const char* kAppIdentifier = "tercet";
// The encoder's own default.
constexpr int kJpegQuality = 75;

// Passing a null target reads the screen itself, where Capture passes its own target. An empty
// result means failure, with the reason in error when the caller supplied one.
std::optional<Kivra::Image> ReadScreen(std::string* error) {
  Kivra::Renderer* renderer = Kivra::Renderer::Current();
  if (!renderer) {
    if (error) *error = "no renderer";
    return std::nullopt;
  }
  return renderer->ReadPixels(nullptr, error);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing before the test flushes the buffered bytes, so this one check covers a failed open,
  // write or flush. The exception is meant for the callers' try blocks.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}
}  // namespace

std::string CaptureHelper::m_PersistentDataPath4Capture;
std::string CaptureHelper::m_CaptureDataRoot;

std::string CaptureHelper::persistentDataPath4Capture() {
  // Built on the first read, and again only if the data folder itself moves
  // (tests give each run a folder of its own).
  const std::string root = PathHelper::persistentDataPath();
  if (m_PersistentDataPath4Capture.empty() || root != m_CaptureDataRoot) {
    m_CaptureDataRoot = root;
    m_PersistentDataPath4Capture = root + "/Capture/";
    // The error code overload keeps a failed folder creation from throwing here; it shows up
    // later, when WriteBytes cannot open its file.
    std::error_code ec;
    std::filesystem::create_directories(m_PersistentDataPath4Capture, ec);
  }
  return m_PersistentDataPath4Capture;
}

// The frame number keeps captures from different frames apart: a camera node named "Main" in frame
// 120 hashes "Main120tercet". Two cameras of one name in the same frame share a path. The camera
// must not be null.
std::string CaptureHelper::GetTextureSavePath(const Kivra::Camera* camera) {
  const std::string key =
      Kivra::Format("{0}{1}{2}", camera->node()->name(), Kivra::Clock::Current().frameCount(), kAppIdentifier);
  return persistentDataPath4Capture() + std::to_string(StableHash32(key)) + ".jpg";
}

// No frame number goes in, so a prefix leads to the same file each time and a later capture
// replaces the earlier one.
std::string CaptureHelper::GetTextureSavePath(const std::string& prefixName) {
  const std::string key = Kivra::Format("{0}{1}", prefixName, kAppIdentifier);
  return persistentDataPath4Capture() + std::to_string(StableHash32(key)) + ".jpg";
}

Kivra::Routine CaptureHelper::Capture(Kivra::Component* host, Kivra::Ref<Kivra::Camera> camera, bool autoSave,
                                      TextureListener listener) {
  if (!listener || !camera) co_return;
  co_await Kivra::EndOfFrame();
  // Checked a second time because the camera may have gone while the routine waited.
  if (!camera) co_return;
  Kivra::Renderer* renderer = Kivra::Renderer::Current();
  if (!renderer) {
    Kivra::Log::Error("Capture: no renderer");
    co_return;
  }
  // The camera films its own view into a target of the screen's size, not
  // the screen; its earlier target is not restored.
  const Kivra::Vec2 screen = renderer->list().screenSize();
  Kivra::Own<Kivra::RenderTarget> target = Kivra::RenderTarget::GetTemporary(int(screen.x), int(screen.y));
  camera->targetTexture = target;
  camera->Render();
  std::string error;
  std::optional<Kivra::Image> shot = renderer->ReadPixels(target.Get(), &error);
  // Detached before the release, so the camera does not go on pointing at a target it has given
  // back. Both steps come before the test of shot, so a failed read releases the target too.
  camera->targetTexture = {};
  Kivra::RenderTarget::ReleaseTemporary(std::move(target));
  if (!shot) {
    Kivra::Log::Error("Capture: " + error);
    co_return;
  }
  Kivra::Own<Kivra::Texture> texture = Kivra::Texture::Create(*shot);
  std::string path;
  if (autoSave) {
    // Saving is optional to the result: an exception here is logged and the listener still
    // receives the texture.
    try {
      const std::vector<uint8_t> jpeg = shot->EncodeJpeg(kJpegQuality);
      path = GetTextureSavePath(camera.Get());
      WriteBytes(path, jpeg);
      Log::i("Success Save Capture to:" + path);
    } catch (const std::exception& e) {
      Kivra::Log::Error(e.what());
    }
  }
  // Once, outside the guard; the texture is the listener's to keep or drop.
  listener(std::move(texture), path);
}

Kivra::Routine CaptureHelper::CaptureScreenTexture(Kivra::Component* host, std::string prefixName, int capX, int capY,
                                                   int width, int height, ResultCallback callBack) {
  co_await Kivra::EndOfFrame();
  const std::string path = GetTextureSavePath(prefixName);
  bool ok = false;
  try {
    std::string error;
    std::optional<Kivra::Image> screen = ReadScreen(&error);
    if (!screen) throw std::runtime_error(error);
    if (width <= 0 || height <= 0) throw std::invalid_argument("an empty rectangle");
    // Rows run from the top in memory; the rectangle's corner is at the bottom.
    Kivra::Image part(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Flips the row. With a screen 1080 high, capY 100 and height 50, the top row y = 0 reads
        // screen row 930 and the bottom row y = 49 reads row 979.
        const int sx = capX + x, sy = screen->height - 1 - (capY + (height - 1 - y));
        // A rectangle may hang over the screen's edge: those pixels are skipped, and the picture
        // keeps the requested size.
        if (sx < 0 || sy < 0 || sx >= screen->width || sy >= screen->height) continue;
        std::copy_n(screen->Row(sy) + size_t(sx) * 4, 4, part.Row(y) + size_t(x) * 4);
      }
    WriteBytes(path, part.EncodeJpeg(kJpegQuality));
    ok = true;
  } catch (const std::exception& e) {
    Kivra::Log::Error(e.what());
  }
  // Once, outside the guard: a callback that throws is not called again.
  if (callBack) callBack(ok, path);
}

Kivra::Routine CaptureHelper::CaptureAsUITransform(Kivra::Component* host, std::string prefixName,
                                                   Kivra::Ref<Kivra::Node> leftBottom, Kivra::Ref<Kivra::Node> topRight,
                                                   ResultCallback callBack) {
  // Returns without calling callBack when either corner is missing.
  if (!leftBottom || !topRight) co_return;
  // Screen-space canvases put world units on screen pixels.
  const Kivra::Vec3 lb = leftBottom->position(), tr = topRight->position();
  co_await CaptureScreenTexture(host, std::move(prefixName), int(lb.x), int(lb.y), int(tr.x - lb.x), int(tr.y - lb.y),
                                std::move(callBack));
}

void CaptureHelperTester::Awake() {
  // The callback runs in a later step, when this component may be gone, so it tests the reference
  // instead of using a bare this.
  Kivra::Ref<CaptureHelperTester> self(this);
  CaptureHelper::Capture(this, Kivra::Camera::main(), false,
                         [self](Kivra::Own<Kivra::Texture> texture, const std::string&) {
                           if (self && self->m_Image) self->m_Image->texture = std::move(texture);
                         });
}

}  // namespace ZorvFramework
