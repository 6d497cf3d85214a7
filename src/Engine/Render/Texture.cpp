#include "Engine/Render/Texture.h"

#include <algorithm>
#include <cstring>

#include "Engine/Render/Device.h"
#include "Engine/Render/HiddenQuads.h"

namespace Kivra {

namespace {
// Texture's constructor is protected: Make can't reach it.
struct MadeTexture : Texture {};
}  // namespace

Texture::~Texture() { RenderDevice::ReleaseEverywhere(gpu_); }

Own<Texture> Texture::Create(Image image, TextureOptions options, std::string name) {
  Own<Texture> t(new MadeTexture());
  t->width_ = image.width;
  t->height_ = image.height;
  t->options_ = options;
  t->name_ = std::move(name);
  t->pixels_ = std::move(image.pixels);
  return t;
}

Own<Texture> Texture::Blank(int width, int height, TextureFormat format, TextureOptions options, std::string name) {
  Own<Texture> t(new MadeTexture());
  t->width_ = width;
  t->height_ = height;
  t->format_ = format;
  t->options_ = options;
  t->name_ = std::move(name);
  t->pixels_.assign(size_t(width) * size_t(height) * size_t(t->bytesPerPixel()), 0);
  return t;
}

Own<Texture> Texture::Load(const std::string& path, std::string* error, TextureOptions options) {
  auto image = Image::Load(path, error);
  if (!image) return {};
  return Create(std::move(*image), options, path);
}

void Texture::Write(int x, int y, int w, int h, const uint8_t* src, int srcStride) {
  if (renderTarget_ || w <= 0 || h <= 0) return;
  const size_t bpp = size_t(bytesPerPixel());
  if (pixels_.empty()) pixels_.assign(size_t(width_) * size_t(height_) * bpp, 0);
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[(size_t(y + row) * size_t(width_) + size_t(x)) * bpp], src + size_t(row) * size_t(srcStride),
                size_t(w) * bpp);
  if (gpu_.version != 0) {
    // Uploaded before: only the changed part goes up next time.
    IntRect r{x, y, w, h};
    if (dirty_) {
      int x0 = std::min(dirty_->x, r.x), y0 = std::min(dirty_->y, r.y);
      int x1 = std::max(dirty_->x + dirty_->width, r.x + r.width);
      int y1 = std::max(dirty_->y + dirty_->height, r.y + r.height);
      r = {x0, y0, x1 - x0, y1 - y0};
    }
    dirty_ = r;
  }
  ++version_;
}

void Texture::Replace(const Image& image) {
  if (renderTarget_ || format_ != TextureFormat::Rgba8) return;
  width_ = image.width;
  height_ = image.height;
  pixels_ = image.pixels;
  dirty_.reset();
  gpu_.version = 0;  // size may differ: upload afresh
  ++version_;
}

OpacityMap& Texture::EnsureOpacity() const {
  if (!opacity_) opacity_ = std::make_unique<OpacityMap>();
  return *opacity_;
}

void Texture::MarkUploaded(bool dropPixels) {
  gpu_.version = version_;
  dirty_.reset();
  if (dropPixels && !options_.keepPixels) {
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
}

Own<RenderTarget> RenderTarget::Create(int width, int height, std::string name, TextureOptions sampling) {
  Own<RenderTarget> rt = Make<RenderTarget>();
  Own<Texture> t(new MadeTexture());
  t->width_ = std::max(width, 1);
  t->height_ = std::max(height, 1);
  t->renderTarget_ = true;
  t->name_ = std::move(name);
  t->options_.nearest = sampling.nearest;
  t->options_.repeat = sampling.repeat;
  t->options_.mipmaps = false;
  rt->texture_ = std::move(t);
  return rt;
}

}  // namespace Kivra
