#pragma once
// Textures and render targets. A texture keeps its pixels in memory and is
// uploaded by whichever device draws it first, so a headless run can still
// make a PNG later. Pixels are straight alpha and devices premultiply on
// upload, unless a decoding worker prepared them for the device (Prepare).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Core/Object.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Surface.h"

namespace Kivra {

class OpacityMap;

enum class TextureFormat : uint8_t {
  Rgba8,
  Distance8,  // one channel of signed distance, 128 on the edge (glyphs)
};

struct TextureOptions {
  bool mipmaps = true;     // for pictures drawn smaller than they are
  bool nearest = false;    // no filtering
  bool repeat = false;     // sampled past its edges it wraps round, rather than clamping
  bool keepPixels = true;  // false: a device may free them once uploaded
};

namespace detail {
// A device's name for a texture.
struct GpuSlot {
  uint64_t device = 0;
  uint32_t texture = 0;
  uint32_t framebuffer = 0;
  uint32_t depthStencil = 0;
  uint64_t version = 0;
};
}  // namespace detail

// One straight-alpha RGBA pixel (red in the low byte) premultiplied, each
// colour round(c * a / 255): red and blue side by side in 16-bit lanes.
inline uint32_t PremultipliedRgba(uint32_t p) {
  const uint32_t a = p >> 24;
  uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t g = ((p >> 8) & 0xFFu) * a + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return rb | (g << 8) | (a << 24);
}

class Texture : public Object {
 public:
  // A picture made ready off the main thread for a device that takes it so
  // (RenderDevice::TakesPrepared): premultiplied in place, which of its
  // blocks are opaque, and its smaller levels. The device then sends it as
  // it is, where it would otherwise spend as long again on the frame that
  // first draws it.
  struct Prepared {
    std::vector<uint8_t> mipLevels;       // as MakeMipLevels makes them; may be empty
    std::shared_ptr<OpacityMap> opacity;  // set once the pixels are premultiplied
  };
  static Prepared Prepare(Image& image);

  // `mipLevels`, when given, are the picture's smaller levels as
  // MakeMipLevels made them, uploaded with it instead of the device's own.
  static Own<Texture> Create(Image image, TextureOptions options = {}, std::string name = {},
                             std::vector<uint8_t> mipLevels = {});
  static Own<Texture> Create(Image image, TextureOptions options, std::string name, Prepared prepared);
  // Levels 1 and down of a picture, premultiplied and packed one after the
  // other: the bytes the GL driver's own mipmap generation makes from the
  // premultiplied picture (each level a linear sample of the one above at
  // its pixels' centres, rows first; a 2x2 average rounded up where a side
  // halves exactly). Empty for a picture with a long odd side, whose levels
  // would differ in the last bit. Cheap enough for a decoding worker, and it
  // spares the driver its mipmap pass (a software driver's compiles shaders).
  static std::vector<uint8_t> MakeMipLevels(const Image& image);
  static Own<Texture> Blank(int width, int height, TextureFormat format, TextureOptions options = {},
                            std::string name = {});
  // PNG or JPEG; null and a message naming the file when it can't be read.
  static Own<Texture> Load(const std::string& path, std::string* error = nullptr, TextureOptions options = {});

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  const TextureOptions& options() const { return options_; }
  const std::string& name() const { return name_; }
  bool isRenderTarget() const { return renderTarget_; }
  int bytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }

  // Copies rows into the texture; the next draw uploads the changed part.
  void Write(int x, int y, int w, int h, const uint8_t* src, int srcStride);
  void Replace(const Image& image);
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // The pixels are premultiplied already (Prepare), and so are rows written since.
  bool premultiplied() const { return premultiplied_; }
  // Made ahead for the next full upload; empty when the device makes them.
  const std::vector<uint8_t>& mipLevels() const { return mipLevels_; }
  // Rows written since a device let the pixels go, in the pixels' form, for
  // its next upload.
  struct Patch {
    IntRect rect;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Patch>& patches() const { return patches_; }

  // For devices.
  uint64_t version() const { return version_; }
  std::optional<IntRect> dirty() const { return dirty_; }
  void MarkUploaded(bool dropPixels);
  detail::GpuSlot& gpu() const { return gpu_; }
  // Which texels are opaque, as a device last uploaded them; null before.
  OpacityMap* opacity() const { return opacity_.get(); }
  OpacityMap& EnsureOpacity() const;

 protected:
  Texture() = default;
  ~Texture() override;
  friend class RenderTarget;

 private:
  // MakeMipLevels, of pixels premultiplied already or not.
  static std::vector<uint8_t> MipLevels(const Image& image, bool premultiplied);

 private:
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::Rgba8;
  TextureOptions options_;
  std::string name_;
  bool renderTarget_ = false;
  bool premultiplied_ = false;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> mipLevels_;
  std::vector<Patch> patches_;
  uint64_t version_ = 1;
  std::optional<IntRect> dirty_;  // since the last upload; none: all of it
  mutable detail::GpuSlot gpu_;
  mutable std::shared_ptr<OpacityMap> opacity_;
};

// A texture that passes draw into. Its content lives on the device only.
class RenderTarget : public Object {
 public:
  // Of `sampling`, only the filter and the wrap count: a target has no mipmaps.
  static Own<RenderTarget> Create(int width, int height, std::string name = {}, TextureOptions sampling = {});
  // From the running renderer's pool of temporary targets (a fresh one
  // without a renderer), and back to it.
  static Own<RenderTarget> GetTemporary(int width, int height, TextureOptions sampling = {});
  static void ReleaseTemporary(Own<RenderTarget> target);
  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }
  // Draw it like any texture; v = 0 is its top row, as for pictures.
  Texture* texture() const { return texture_.Get(); }
  Own<Texture> textureOwn() const { return texture_; }

 private:
  Own<Texture> texture_;
};

}  // namespace Kivra
