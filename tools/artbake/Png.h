#pragma once
// Straight (non-premultiplied) RGBA images and their PNG files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artbake {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // straight alpha, row-major, 4 bytes a pixel
};

// Fully transparent pixels take the colour of their nearest visible
// neighbours, so that filtering in straight alpha shows no dark fringe.
void BleedEdges(Image& img, int passes);

// Deterministic: the same pixels give the same bytes.
void WritePng(const std::filesystem::path& file, const Image& img);
std::string EncodePng(const Image& img);

}  // namespace artbake
