// The device's textures: uploads (premultiplied, a band at a time), render
// targets, binding, freeing, and reading pixels back.
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Render/gles/GlesDevice.Internal.h"

namespace Kivra::gles {

namespace {

void Unpremultiply(std::vector<uint8_t>& px) {
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const unsigned a = px[i + 3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k) px[i + k] = uint8_t(std::min(255u, (px[i + k] * 255u + a / 2) / a));
  }
}

}  // namespace

void GlesDevice::Upload(Texture& t, FrameStats& stats) {
  detail::GpuSlot& slot = t.gpu();
  const bool fresh = slot.device != serial() || slot.texture == 0;
  if (fresh) {
    slot = {};
    slot.device = serial();
    glGenTextures(1, &slot.texture);
  } else if (slot.version == t.version()) {
    return;
  }
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  const bool distance = t.format() == TextureFormat::Distance8;
  const GLenum internal = distance ? GL_R8 : GL_RGBA8;
  const GLenum format = distance ? GL_RED : GL_RGBA;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up a band at a time, premultiplied in a scratch of a band's
  // size: a whole atlas in one copy would keep its size here for good.
  // From the pixels, or from rows of their own (`src`, `srcStride` apart).
  auto send = [&](int x, int y, int w, int h, const uint8_t* src = nullptr, size_t srcStride = 0) {
    const size_t bpp = size_t(t.bytesPerPixel()), rowBytes = size_t(w) * bpp;
    const int band = std::max(1, int(kUploadBandBytes / rowBytes));
    if (!src) {
      src = &t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * bpp];
      srcStride = size_t(t.width()) * bpp;
    }
    OpacityMap* opacity = distance ? nullptr : &t.EnsureOpacity();
    if (opacity) opacity->BeginRegion({x, y, w, h});
    for (int top = y; top < y + h; top += band) {
      const int rows = std::min(band, y + h - top);
      scratch_.resize(rowBytes * size_t(rows));
      for (int row = 0; row < rows; ++row) {
        const uint8_t* from = src + size_t(top - y + row) * srcStride;
        uint8_t* to = &scratch_[size_t(row) * rowBytes];
        if (distance) {
          std::memcpy(to, from, rowBytes);
          continue;
        }
        uint8_t* blocks = opacity->Row(top + row);
        for (int i = 0; i < w; ++i) {
          uint32_t p;
          std::memcpy(&p, from + size_t(i) * 4, 4);
          opacity->See(blocks, x + i, p >> 24);
          if (!t.premultiplied()) p = PremultipliedRgba(p);
          std::memcpy(to + size_t(i) * 4, &p, 4);
        }
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, top, w, rows, format, GL_UNSIGNED_BYTE, scratch_.data());
    }
  };
  const bool hasPixels = !t.pixels().empty();
  const bool mip = t.options().mipmaps && !distance;
  bool levelsSent = false;
  auto dirty = t.dirty();
  auto sendPatches = [&] {
    for (const Texture::Patch& p : t.patches())
      send(p.rect.x, p.rect.y, p.rect.width, p.rect.height, p.bytes.data(),
           size_t(p.rect.width) * size_t(t.bytesPerPixel()));
  };
  if (!fresh && slot.version != 0 && !hasPixels && !t.patches().empty()) {
    sendPatches();
  } else if (!fresh && slot.version != 0 && dirty && hasPixels) {
    send(dirty->x, dirty->y, dirty->width, dirty->height);
  } else {
    if (!fresh) {
      // Storage given once can't be given again: sent afresh, a new name.
      glDeleteTextures(1, &slot.texture);
      glGenTextures(1, &slot.texture);
      glBindTexture(GL_TEXTURE_2D, slot.texture);
    }
    if (!hasPixels) {
      glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), t.width(), t.height(), 0, format, GL_UNSIGNED_BYTE, nullptr);
      if (!distance) t.EnsureOpacity().Reset(0, 0);
      sendPatches();
    } else {
      // Storage for every level at once: given level by level, the driver
      // moves the picture into a new allocation for each (20 ms for the
      // levels of a 2048x2048 page).
      int levels = 1;
      if (mip)
        for (int side = std::max(t.width(), t.height()); side > 1; side /= 2) ++levels;
      glTexStorage2D(GL_TEXTURE_2D, levels, internal, t.width(), t.height());
      if (t.premultiplied() && t.opacity()) {
        // Prepared on a worker: sent as it is, its opaque blocks known.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), format, GL_UNSIGNED_BYTE, t.pixels().data());
      } else {
        if (!distance) t.EnsureOpacity().Reset(t.width(), t.height());
        send(0, 0, t.width(), t.height());
      }
      // The smaller levels made with the pixels: the same bytes as the
      // driver's, without its mipmap pass.
      if (mip && !t.mipLevels().empty()) {
        const uint8_t* level = t.mipLevels().data();
        for (int i = 1, w = t.width(), h = t.height(); w > 1 || h > 1; ++i) {
          w = std::max(1, w / 2);
          h = std::max(1, h / 2);
          glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, level);
          level += size_t(w) * size_t(h) * 4;
        }
        levelsSent = true;
      }
    }
  }
  // The driver holds its copy now: the pixels go before any mipmaps the
  // driver makes, which take about as much again for a moment.
  const bool hadPixels = !t.pixels().empty();
  t.MarkUploaded(options_.dropPixelsAfterUpload);
  freedMemory_ = freedMemory_ || (hadPixels && t.pixels().empty());
  if (mip && !levelsSent) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = t.options().nearest ? GL_NEAREST : GL_LINEAR;
  const GLint min = t.options().nearest ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = t.options().repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  ++stats.textureUploads;
}

void GlesDevice::EnsureTarget(Texture& t) {
  detail::GpuSlot& slot = t.gpu();
  if (slot.device == serial() && slot.framebuffer) return;
  slot = {};
  slot.device = serial();
  glGenTextures(1, &slot.texture);
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  const GLint filter = t.options().nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = t.options().repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glGenRenderbuffers(1, &slot.depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, slot.depthStencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width(), t.height());
  glGenFramebuffers(1, &slot.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, slot.depthStencil);
  slot.version = t.version();
}

void GlesDevice::Bind(Texture* texture, int unit, FrameStats& stats) {
  Texture* t = texture ? texture : white_.Get();
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  if (t->isRenderTarget()) {
    EnsureTarget(*t);
  } else {
    Upload(*t, stats);
  }
  glBindTexture(GL_TEXTURE_2D, t->gpu().texture);
  const bool mipmapped =
      !t->isRenderTarget() && t->options().mipmaps && !t->options().nearest && t->format() == TextureFormat::Rgba8;
  glBindSampler(GLuint(unit), oneLevel_ && mipmapped ? oneLevelSamplers_[t->options().repeat ? 1 : 0] : 0);
}

void GlesDevice::FreeDead() {
  freedMemory_ = freedMemory_ || !deadTextures_.empty();
  if (!deadTextures_.empty()) glDeleteTextures(GLsizei(deadTextures_.size()), deadTextures_.data());
  if (!deadFramebuffers_.empty()) glDeleteFramebuffers(GLsizei(deadFramebuffers_.size()), deadFramebuffers_.data());
  if (!deadRenderbuffers_.empty()) glDeleteRenderbuffers(GLsizei(deadRenderbuffers_.size()), deadRenderbuffers_.data());
  deadTextures_.clear();
  deadFramebuffers_.clear();
  deadRenderbuffers_.clear();
}

std::optional<Image> GlesDevice::ReadPixels(RenderTarget* target, std::string* error) {
  IntRect area;
  bool flip = false;
  if (target) {
    Texture& t = *target->texture();
    if (t.gpu().device != serial() || !t.gpu().framebuffer) {
      if (error) *error = "render target was never drawn";
      return std::nullopt;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.gpu().framebuffer);
    area = {0, 0, t.width(), t.height()};
  } else {
    if (!last_) {
      if (error) *error = "no frame was drawn";
      return std::nullopt;
    }
    // A window's back buffer is gone once presented: draw the frame again
    // into a framebuffer of our own, unless it is kept there.
    if (!options_.offscreen && !options_.redrawChanges) {
      FrameStats ignored;
      Run(*last_, ignored, true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    area = last_->surface().viewport;
    flip = true;
  }
  Image image;
  image.width = area.width;
  image.height = area.height;
  image.pixels.resize(size_t(area.width) * size_t(area.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (flip) {
    std::vector<uint8_t> row(size_t(area.width) * 4);
    for (int y = 0; y < area.height / 2; ++y) {
      std::memcpy(row.data(), image.Row(y), row.size());
      std::memcpy(image.Row(y), image.Row(area.height - 1 - y), row.size());
      std::memcpy(image.Row(area.height - 1 - y), row.data(), row.size());
    }
  }
  Unpremultiply(image.pixels);
  return image;
}

}  // namespace Kivra::gles
