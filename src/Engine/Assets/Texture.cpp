/*
 * Turns encoded pictures into packed RGBA pixels and back into PNG through SDL_image, and wraps
 * pixels as a named texture. Both directions run the one-time decoder setup first, work in local
 * buffers and assign the caller's output only on success, so a failure leaves it as it was.
 * Encoding writes to memory through a custom SDL stream whose callbacks share a string and a
 * cursor that live on the encoder's stack.
 */
#include "Engine/Assets/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include <fmt/format.h>

namespace Kivra {

namespace {
// Larger than any picture we ship; a bigger header is damage, not a picture.
constexpr int kMaxSide = 16384;

void InitImageOnce() {
  // SDL_image initialises its decoders lazily and without a lock; do it once
  // here, before any worker decodes.
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Answers false in every case, so a caller can report and leave in one return; with a null `error`
// the message is dropped.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// An SDL stream that appends to a string.
struct StringSink {
  static Sint64 Size(SDL_RWops* rw) { return Sint64(Out(rw).size()); }
  static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    // The cursor may land past the end; the string grows only at the next write, which zero-fills
    // the gap. Offset -4 from the end of 10 bytes gives 6.
    auto& pos = Pos(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(pos) : Sint64(Out(rw).size());
    if (base + offset < 0) return -1;
    pos = size_t(base + offset);
    return Sint64(pos);
  }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* rw, const void* p, size_t size, size_t n) {
    auto& out = Out(rw);
    auto& pos = Pos(rw);
    const size_t bytes = size * n;
    // Grows only when the write passes the end: with 10 bytes held, 4 bytes at position 2 keep the
    // length, at position 8 they make it 12.
    if (out.size() < pos + bytes) out.resize(pos + bytes);
    std::memcpy(out.data() + pos, p, bytes);
    pos += bytes;
    return n;
  }
  static int Close(SDL_RWops* rw) {
    // Frees the stream struct alone; the string and cursor belong to EncodePng.
    SDL_FreeRW(rw);
    return 0;
  }
  static std::string& Out(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
  static size_t& Pos(SDL_RWops* rw) { return *static_cast<size_t*>(rw->hidden.unknown.data2); }
};
}  // namespace

bool DecodeImage(std::string_view bytes, TextureData& out, std::string* error) {
  InitImageOnce();
  if (bytes.empty()) return Fail(error, "empty picture");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return Fail(error, SDL_GetError());
  // The 1 hands `rw` to SDL_image, which closes it on failure too, so no path below frees it.
  SDL_Surface* surface = IMG_Load_RW(rw, 1);
  if (!surface) return Fail(error, fmt::format("cannot decode the picture: {}", IMG_GetError()));
  if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide) {
    SDL_FreeSurface(surface);
    return Fail(error, "picture size out of range");
  }
  // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which is the layout
  // TextureData holds.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return Fail(error, fmt::format("cannot convert the picture: {}", SDL_GetError()));
  TextureData data;
  data.width = rgba->w;
  data.height = rgba->h;
  data.rgba.resize(size_t(data.width) * size_t(data.height) * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface may pad its rows: `pitch` can exceed width * 4, while the
  // target is packed.
  for (int y = 0; y < data.height; ++y)
    std::memcpy(data.Pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(data.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  out = std::move(data);
  return true;
}

bool EncodePng(const TextureData& data, std::string& out, std::string* error) {
  InitImageOnce();
  // The surface below reads the vector in place, so its length must match the size. A texture
  // after ReleasePixels keeps its width and height with no bytes, and stops here.
  if (data.empty() || data.rgba.size() != size_t(data.width) * size_t(data.height) * 4)
    return Fail(error, "no pixels to encode");
  // Borrows the pixels without a copy, so `data` must outlive the surface; freeing the surface
  // leaves them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data.rgba.data()), data.width,
                                                            data.height, 32, data.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return Fail(error, SDL_GetError());
  std::string bytes;
  size_t pos = 0;
  SDL_RWops* rw = SDL_AllocRW();
  rw->size = StringSink::Size;
  rw->seek = StringSink::Seek;
  rw->read = StringSink::Read;
  rw->write = StringSink::Write;
  rw->close = StringSink::Close;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->hidden.unknown.data2 = &pos;
  const int rc = IMG_SavePNG_RW(surface, rw, 1);
  SDL_FreeSurface(surface);
  if (rc != 0) return Fail(error, fmt::format("cannot encode PNG: {}", IMG_GetError()));
  out = std::move(bytes);
  return true;
}

Own<Texture> Texture::Create(std::string name, TextureData data) {
  Own<Texture> t(new Texture());
  t->SetName(std::move(name));
  t->width_ = data.width;
  t->height_ = data.height;
  t->data_ = std::move(data);
  return t;
}

}  // namespace Kivra
