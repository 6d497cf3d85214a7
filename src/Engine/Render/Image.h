#pragma once
// Pixels in memory: RGBA8, straight alpha, rows from the top. Decoding and
// encoding may run on a worker thread.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"

namespace Kivra {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  Image() = default;
  Image(int w, int h, Color fill = Color::Clear());

  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width) * 4; }
  const uint8_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width) * 4; }
  // RGBA of one pixel (x from the left, y from the top).
  uint32_t At(int x, int y) const;
  Color ColorAt(int x, int y) const;

  // PNG or JPEG (anything SDL_image reads). On failure: nullopt and why.
  static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static std::optional<Image> Load(const std::string& path, std::string* error = nullptr);
  // Decoding on several threads at once: set the decoders up before the
  // first of them starts, and let each free what decoding left behind in its
  // thread's storage before it ends.
  static void PrepareThreadedDecoding();
  static void EndDecodingThread();

  std::vector<uint8_t> EncodePng() const;
  std::vector<uint8_t> EncodeJpeg(int quality = 90) const;
  bool SavePng(const std::string& path, std::string* error = nullptr) const;
  bool SaveJpeg(const std::string& path, int quality = 90, std::string* error = nullptr) const;
};

}  // namespace Kivra
