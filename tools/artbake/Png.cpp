/*
 * Cleans up and stores finished pictures. BleedEdges changes only the colour of transparent
 * pixels, so it must run before encoding to have an effect on the file. EncodePng filters the
 * rows, packs them with zlib and wraps the result in chunks in memory, and WritePng puts those
 * bytes on disk through a temporary file.
 */
#include "Png.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace artbake {

// Alpha stays 0 throughout; each pass grows the coloured area by one pixel, diagonals included, so
// passes is the width of the border that gets colour.
void BleedEdges(Image& img, int passes) {
  const int w = img.w, h = img.h;
  std::vector<uint8_t> known(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < known.size(); ++i) known[i] = img.rgba[i * 4 + 3] != 0;
  for (int pass = 0; pass < passes; ++pass) {
    // Newly filled pixels are marked in a copy, so they do not feed others until the next pass.
    // Without it the colour would smear along the scan direction.
    std::vector<uint8_t> next = known;
    bool changed = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
            size_t j = static_cast<size_t>(yy) * w + xx;
            if (!known[j]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += img.rgba[j * 4 + c];
            ++n;
          }
        }
        if (n == 0) continue;
        // Adding n / 2 rounds to nearest: a sum of 301 over 2 neighbours gives 302 / 2 = 151.
        for (int c = 0; c < 3; ++c) img.rgba[i * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        next[i] = 1;
        changed = true;
      }
    }
    known.swap(next);
    if (!changed) break;
  }
}

namespace {

void Put32(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v >> 24));
  s.push_back(static_cast<char>(v >> 16));
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v));
}

// The length counts the data alone, while the CRC also covers the four type letters.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  Put32(out,
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePng(const Image& img) {
  // Each row gets the "up" filter except the first ("sub"): small files, no search, same bytes every run.
  const size_t stride = static_cast<size_t>(img.w) * 4;
  std::string raw;
  raw.reserve((stride + 1) * img.h);
  for (int y = 0; y < img.h; ++y) {
    const uint8_t* row = img.rgba.data() + y * stride;
    const uint8_t* prev = y > 0 ? row - stride : nullptr;
    raw.push_back(static_cast<char>(prev ? 2 : 1));
    for (size_t i = 0; i < stride; ++i) {
      // Four bytes back is the same channel of the pixel to the left. Differences wrap modulo 256,
      // so 10 - 250 is stored as 16.
      uint8_t left = i >= 4 ? row[i - 4] : 0;
      raw.push_back(
          static_cast<char>(prev ? static_cast<uint8_t>(row[i] - prev[i]) : static_cast<uint8_t>(row[i] - left)));
    }
  }
  // In: the worst-case room for the packed data. Out: the bytes really used, to which packed is
  // then cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("zlib failed");
  packed.resize(size);

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Put32(ihdr, static_cast<uint32_t>(img.w));
  Put32(ihdr, static_cast<uint32_t>(img.h));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter variants, no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", "");
  return out;
}

// The inner scope closes the stream before the rename, so the final name does not appear while the
// file is still being written.
void WritePng(const std::filesystem::path& file, const Image& img) {
  std::filesystem::create_directories(file.parent_path());
  const std::string bytes = EncodePng(img);
  std::filesystem::path tmp = file;
  tmp += ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, file);
}

}  // namespace artbake
