#include "Engine/Render/Texture.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "Engine/Render/Device.h"
#include "Engine/Render/HiddenQuads.h"

namespace Kivra {

namespace {
// Texture's constructor is protected: Make can't reach it.
struct MadeTexture : Texture {};

// Giving a background's pages back to the system takes the thread 2 ms or
// more (a screen closing in a frame of its own): a large picture's pixels
// are freed on a thread of their own.
constexpr size_t kFreedAsideBytes = size_t(4) << 20;
void FreeAside(std::vector<uint8_t>& bytes) {
  if (bytes.capacity() < kFreedAsideBytes) return;
  try {
    std::thread([pixels = std::move(bytes)]() mutable { std::vector<uint8_t>().swap(pixels); }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: they went with the lambda, here.
  }
}
}  // namespace

Texture::~Texture() {
  RenderDevice::ReleaseEverywhere(gpu_);
  FreeAside(pixels_);
}

Own<Texture> Texture::Create(Image image, TextureOptions options, std::string name, std::vector<uint8_t> mipLevels) {
  Own<Texture> t(new MadeTexture());
  t->width_ = image.width;
  t->height_ = image.height;
  t->options_ = options;
  t->name_ = std::move(name);
  t->pixels_ = std::move(image.pixels);
  if (options.mipmaps) t->mipLevels_ = std::move(mipLevels);
  return t;
}

Own<Texture> Texture::Create(Image image, TextureOptions options, std::string name, Prepared prepared) {
  Own<Texture> t = Create(std::move(image), options, std::move(name), std::move(prepared.mipLevels));
  t->premultiplied_ = static_cast<bool>(prepared.opacity);
  if (t->premultiplied_) t->opacity_ = std::move(prepared.opacity);
  return t;
}

Texture::Prepared Texture::Prepare(Image& image) {
  Prepared p;
  p.opacity = std::make_shared<OpacityMap>();
  p.opacity->Reset(image.width, image.height);
  p.opacity->BeginRegion({0, 0, image.width, image.height});
  // Block by block along a row, the opaque and the clear pixels (most of an
  // atlas) take no arithmetic: their premultiplied colours are as they are
  // and nothing.
  constexpr int kCell = OpacityMap::kCell;
  for (int y = 0; y < image.height; ++y) {
    uint8_t* row = image.Row(y);
    uint8_t* blocks = p.opacity->Row(y);
    for (int x0 = 0; x0 < image.width; x0 += kCell) {
      unsigned all = 255, any = 0;
      for (int x = x0, end = std::min(x0 + kCell, image.width); x < end; ++x) {
        uint32_t px;
        std::memcpy(&px, row + size_t(x) * 4, 4);
        const uint32_t a = px >> 24;
        all &= a;
        any |= a;
        if (a == 255) continue;
        px = a == 0 ? 0 : PremultipliedRgba(px);
        std::memcpy(row + size_t(x) * 4, &px, 4);
      }
      // The block's row as one texel: opaque if all are, clear if none shows.
      p.opacity->See(blocks, x0, all == 255 ? 255u : any == 0 ? 0u : 1u);
    }
  }
  p.mipLevels = MipLevels(image, true);
  return p;
}

namespace {
// Where a pixel of the smaller side samples the larger: its two neighbours
// and the second one's weight in 256ths. Halving exactly, the pair under it
// at 128; otherwise the driver's sample at the pixel's centre, rounded.
struct Tap {
  int first, second, weight;
};

void Taps(int from, int to, std::vector<Tap>& out) {
  out.resize(size_t(to));
  for (int i = 0; i < to; ++i) {
    if (from == 2 * to) {
      out[size_t(i)] = {2 * i, 2 * i + 1, 128};
      continue;
    }
    // round(((i + 0.5) * from / to) * 256) - 128, in integers.
    const int64_t f = (int64_t(2 * i + 1) * from * 256 + to) / (int64_t(2) * to) - 128;
    const int first = int(f >> 8);
    out[size_t(i)] = {first, std::min(first + 1, from - 1), int(f & 255)};
  }
}

inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) { return (a * (256 - w) + b * w + 128) >> 8; }

// The longest odd side whose smaller level comes out byte for byte as the
// driver's (Mesa's software rasteriser, its levels read back: every odd side
// up to this matches, as does every even one up to 4096; 279 is the first
// that does not).
constexpr int kExactOddSide = 277;
}  // namespace

std::vector<uint8_t> Texture::MakeMipLevels(const Image& image) { return MipLevels(image, false); }

std::vector<uint8_t> Texture::MipLevels(const Image& image, bool premultiplied) {
  int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || (w == 1 && h == 1)) return {};
  size_t total = 0;
  for (int lw = w, lh = h; lw > 1 || lh > 1;) {
    // Past this, the driver's sample positions on an odd side drift from the
    // exact ones in the last bit: it makes such a picture's levels itself.
    if ((lw % 2 == 1 && lw > kExactOddSide) || (lh % 2 == 1 && lh > kExactOddSide)) return {};
    lw = std::max(1, lw / 2);
    lh = std::max(1, lh / 2);
    total += size_t(lw) * size_t(lh) * 4;
  }
  std::vector<uint8_t> out(total);
  // Level 0 premultiplied a row at a time, as the device uploads it.
  std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(size_t(w) * 4), std::vector<uint8_t>(size_t(w) * 4)};
  int rowsHeld[2] = {-1, -1};
  auto premultipliedRow = [&](int y) -> const uint8_t* {
    if (premultiplied) return image.Row(y);
    for (int k = 0; k < 2; ++k)
      if (rowsHeld[k] == y) return rows[k].data();
    const int k = rowsHeld[0] < rowsHeld[1] ? 0 : 1;
    const uint8_t* from = image.Row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t p;
      std::memcpy(&p, from + size_t(x) * 4, 4);
      p = PremultipliedRgba(p);
      std::memcpy(&rows[k][size_t(x) * 4], &p, 4);
    }
    rowsHeld[k] = y;
    return rows[k].data();
  };
  std::vector<Tap> tx, ty;
  const uint8_t* above = nullptr;  // the level above, premultiplied; null: level 0
  uint8_t* to = out.data();
  while (w > 1 || h > 1) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    Taps(w, nw, tx);
    Taps(h, nh, ty);
    const bool halves = w == 2 * nw && h == 2 * nh;
    for (int y = 0; y < nh; ++y) {
      const Tap& v = ty[size_t(y)];
      const uint8_t* r0 = above ? above + size_t(v.first) * size_t(w) * 4 : premultipliedRow(v.first);
      const uint8_t* r1 = above ? above + size_t(v.second) * size_t(w) * 4 : premultipliedRow(v.second);
      if (halves) {
        // Four bytes at once: each pair averaged, rounding up, rows first.
        auto up = [](uint32_t p, uint32_t q) { return (p | q) - (((p ^ q) >> 1) & 0x7F7F7F7Fu); };
        for (int x = 0; x < nw; ++x, to += 4) {
          uint32_t a, b, c, d;
          std::memcpy(&a, r0 + size_t(x) * 8, 4);
          std::memcpy(&b, r0 + size_t(x) * 8 + 4, 4);
          std::memcpy(&c, r1 + size_t(x) * 8, 4);
          std::memcpy(&d, r1 + size_t(x) * 8 + 4, 4);
          const uint32_t p = up(up(a, b), up(c, d));
          std::memcpy(to, &p, 4);
        }
        continue;
      }
      for (int x = 0; x < nw; ++x) {
        const Tap& u = tx[size_t(x)];
        const uint8_t* a = r0 + size_t(u.first) * 4;
        const uint8_t* b = r0 + size_t(u.second) * 4;
        const uint8_t* c = r1 + size_t(u.first) * 4;
        const uint8_t* d = r1 + size_t(u.second) * 4;
        for (int k = 0; k < 4; ++k)
          *to++ = uint8_t(
              Lerp(Lerp(a[k], b[k], uint32_t(u.weight)), Lerp(c[k], d[k], uint32_t(u.weight)), uint32_t(v.weight)));
      }
    }
    above = to - size_t(nw) * size_t(nh) * 4;
    w = nw;
    h = nh;
  }
  return out;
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
  // Its pixels let go after an upload: the rows written wait for the next
  // one on their own, rather than the whole picture again (a glyph page).
  const bool patch = pixels_.empty() && gpu_.version != 0;
  Patch* into = nullptr;
  if (patch) {
    into = &patches_.emplace_back();
    into->rect = {x, y, w, h};
    into->bytes.resize(size_t(w) * size_t(h) * bpp);
  } else if (pixels_.empty()) {
    pixels_.assign(size_t(width_) * size_t(height_) * bpp, 0);
  }
  mipLevels_.clear();
  for (int row = 0; row < h; ++row) {
    uint8_t* to = patch ? &into->bytes[size_t(row) * size_t(w) * bpp]
                        : &pixels_[(size_t(y + row) * size_t(width_) + size_t(x)) * bpp];
    std::memcpy(to, src + size_t(row) * size_t(srcStride), size_t(w) * bpp);
    if (!premultiplied_ || format_ != TextureFormat::Rgba8) continue;
    for (int i = 0; i < w; ++i) {
      uint32_t px;
      std::memcpy(&px, to + size_t(i) * 4, 4);
      px = PremultipliedRgba(px);
      std::memcpy(to + size_t(i) * 4, &px, 4);
    }
  }
  if (gpu_.version != 0 && !patch) {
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
  premultiplied_ = false;
  mipLevels_.clear();
  patches_.clear();
  dirty_.reset();
  gpu_.version = 0;  // size may differ: upload afresh
  ++version_;
}

OpacityMap& Texture::EnsureOpacity() const {
  if (!opacity_) opacity_ = std::make_shared<OpacityMap>();
  return *opacity_;
}

void Texture::MarkUploaded(bool dropPixels) {
  gpu_.version = version_;
  dirty_.reset();
  // In the driver now; a later upload (another device) has it make them.
  mipLevels_.clear();
  mipLevels_.shrink_to_fit();
  patches_.clear();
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
