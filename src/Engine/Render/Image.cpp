/*
 * Converts between encoded PNG or JPEG bytes and tightly packed RGBA8 pixels through SDL and
 * SDL_image. Loading reads a whole file into memory and decodes it from there; saving encodes into
 * a byte vector first and then writes that out. An empty vector is how a failed or impossible
 * encode travels from the encoders to the file writer, which reports it as an error.
 */
#include "Engine/Render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

namespace Kivra {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL stream that appends to a byte vector; its position rides in a pointer.
// NOLINTBEGIN(performance-no-int-to-ptr)
SDL_RWops* VectorWriter(std::vector<uint8_t>* out) {
  // The stream borrows `out`, which must outlive it. data1 holds the vector and data2 the position
  // itself, so the null stored below means position 0.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = out;
  rw->hidden.unknown.data2 = nullptr;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return Sint64(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size());
  };
  // Seeking past the end is allowed and leaves the size alone; the next write fills the gap with
  // zeros. With 10 bytes held, RW_SEEK_END and -4 give position 6.
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
    auto pos = reinterpret_cast<intptr_t>(c->hidden.unknown.data2);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(pos) : Sint64(v->size());
    Sint64 to = base + offset;
    if (to < 0) return -1;
    c->hidden.unknown.data2 = reinterpret_cast<void*>(intptr_t(to));
    return to;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  // Overwrites from the position on and grows the vector only by what sticks out: with 10 bytes
  // held, 4 bytes written at position 8 resize it to 12 and leave the position there. An encoder
  // can thus go back and patch an earlier field.
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
    auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
    auto pos = size_t(reinterpret_cast<intptr_t>(c->hidden.unknown.data2));
    size_t n = size * num;
    if (v->size() < pos + n) v->resize(pos + n);
    std::memcpy(v->data() + pos, p, n);
    c->hidden.unknown.data2 = reinterpret_cast<void*>(intptr_t(pos + n));
    return num;
  };
  // Frees the stream alone; the bytes stay with the vector's owner.
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

// NOLINTEND(performance-no-int-to-ptr)

SurfacePtr WrapSurface(const Image& image) {
  // No pixels are copied: the surface points into `image`, which must stay alive and unresized
  // while the surface is used. SDL takes a non-const pointer, hence the cast. Freeing the surface
  // leaves the borrowed pixels alone.
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                       image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream f(path, std::ios::binary);
  if (bytes.empty() || !f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

Image::Image(int w, int h, Color fill) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4) {
  const uint32_t c = fill.ToRgba8();
  for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &c, 4);
}

// Coordinates are not checked, so the caller keeps them inside the image. Copying the bytes avoids
// reading a uint32_t through a byte pointer.
uint32_t Image::At(int x, int y) const {
  uint32_t c;
  std::memcpy(&c, Row(y) + size_t(x) * 4, 4);
  return c;
}

Color Image::ColorAt(int x, int y) const {
  const uint8_t* p = Row(y) + size_t(x) * 4;
  return {float(p[0]) / 255.f, float(p[1]) / 255.f, float(p[2]) / 255.f, float(p[3]) / 255.f};
}

void Image::PrepareThreadedDecoding() {
  // SDL_image sets its decoders up on first use, without a lock.
  static std::once_flag once;
  // Threads that arrive during the first call wait here until it has finished.
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// A failed decode leaves SDL's error text in the thread's storage.
void Image::EndDecodingThread() { SDL_TLSCleanup(); }

std::optional<Image> Image::Decode(std::span<const uint8_t> bytes, std::string* error) {
  // The stream reads `bytes` in place, without a copy. For an empty span SDL returns no stream,
  // which ends in the error path below.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 1 has SDL_image close the stream, whether or not the decode succeeds.
  SurfacePtr raw(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!raw) {
    if (error) *error = IMG_GetError();
    return std::nullopt;
  }
  // A background is 8 MB decoded: converted straight into the image where
  // SDL can, so that two copies of it are held at once rather than three.
  if (!SDL_ISPIXELFORMAT_INDEXED(raw->format->format) && !SDL_HasColorKey(raw.get())) {
    Image image;
    image.width = raw->w;
    image.height = raw->h;
    image.pixels.resize(size_t(raw->w) * size_t(raw->h) * 4);
    SDL_LockSurface(raw.get());
    // The source pitch may include padding at the end of a row; the destination has none, so its
    // pitch is exactly width * 4.
    const int converted = SDL_ConvertPixels(raw->w, raw->h, raw->format->format, raw->pixels, raw->pitch,
                                            SDL_PIXELFORMAT_RGBA32, image.pixels.data(), raw->w * 4);
    SDL_UnlockSurface(raw.get());
    // A failed conversion is not yet an error: it falls through to the conversion of the whole
    // surface.
    if (converted == 0) return image;
  }
  // Palettes and colour keys take SDL's conversion of whole surfaces.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  // The decoded surface goes before the image is allocated, which keeps this path at two copies as
  // well.
  raw.reset();
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  SDL_LockSurface(rgba.get());
  // Copied row by row because SDL may pad its rows, while Image::Row counts on width * 4 bytes for
  // each.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.Row(y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba.get());
  return image;
}

std::optional<Image> Image::Load(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::string why;
  auto image = Decode(bytes, &why);
  // Puts the path before the decoder's reason, which knows nothing of files.
  if (!image && error) *error = path + ": " + why;
  return image;
}

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  if (empty()) return out;
  auto surface = WrapSurface(*this);
  // The encoder writes through the stream straight into `out`, and the 1 closes the stream
  // afterwards.
  if (SDL_RWops* rw = VectorWriter(&out); surface && rw) IMG_SavePNG_RW(surface.get(), rw, 1);
  return out;
}

// JPEG stores no alpha, so transparency does not survive saving and loading again.
std::vector<uint8_t> Image::EncodeJpeg(int quality) const {
  std::vector<uint8_t> out;
  if (empty()) return out;
  auto surface = WrapSurface(*this);
  if (SDL_RWops* rw = VectorWriter(&out); surface && rw) IMG_SaveJPG_RW(surface.get(), rw, 1, quality);
  return out;
}

bool Image::SavePng(const std::string& path, std::string* error) const { return WriteFile(path, EncodePng(), error); }

bool Image::SaveJpeg(const std::string& path, int quality, std::string* error) const {
  return WriteFile(path, EncodeJpeg(quality), error);
}

}  // namespace Kivra
