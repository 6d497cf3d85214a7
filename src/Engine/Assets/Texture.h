#pragma once
// Pictures. A texture keeps its decoded pixels until the renderer adopts them
// (uploads and, if it likes, drops them); `rendererData` is the renderer's own
// handle, freed with the texture.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Assets/Asset.h"

namespace Kivra {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top.
struct TextureData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* Pixel(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
  const uint8_t* Pixel(int x, int y) const { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

// Decodes a PNG (or any picture SDL_image reads). Safe on any thread.
// On failure answers false and why, never throws.
bool DecodeImage(std::string_view bytes, TextureData& out, std::string* error = nullptr);
// Encodes PNG; the same pixels give the same bytes.
bool EncodePng(const TextureData& data, std::string& out, std::string* error = nullptr);

class Texture final : public Asset {
 public:
  static Own<Texture> Create(std::string name, TextureData data);

  AssetKind kind() const override { return AssetKind::Texture; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Empty once the renderer has released them.
  const TextureData& data() const { return data_; }
  TextureData& mutableData() { return data_; }
  void ReleasePixels() { data_ = TextureData{width_, height_, {}}; }
  // Bumped when the pixels change, so the renderer uploads again.
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  // Slicing and pivot of the whole picture, when it stands as a sprite.
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top, in pixels
  float pivot[2] = {0.5f, 0.5f};

  mutable std::shared_ptr<void> rendererData;
  // The sprite over the whole picture, once one was asked for.
  mutable Ref<Object> wholeSprite;

 private:
  Texture() = default;
  TextureData data_;
  int width_ = 0;
  int height_ = 0;
  uint64_t version_ = 1;
};

}  // namespace Kivra
