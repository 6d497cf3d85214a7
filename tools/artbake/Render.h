#pragma once
// Drawing: SVG through librsvg and cairo, and colour emoji taken as the PNG
// strikes of the emoji font through HarfBuzz (librsvg would draw them black).
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "Png.h"

namespace artbake {

Image RenderSvg(const std::string& svg, int w, int h, const std::string& what);
// Draws a PNG (given as bytes) scaled to fit w x h, centred, inset by pad on each side.
Image RenderPicture(const std::string& png, int w, int h, double pad);
std::string Base64(const std::string& bytes);
// Draws a sprite (PNG bytes) 9-sliced to w x h with border [left, bottom, right, top], as the
// engine does, and returns the PNG: check pictures use it to show sliced chrome at real sizes.
std::string SlicePng(const std::string& png, int w, int h, const int border[4]);

class EmojiFont {
 public:
  explicit EmojiFont(std::filesystem::path file) : file_(std::move(file)) {}
  ~EmojiFont();
  // "1F353" or "1F3F5 FE0F": the PNG of the glyph the font shapes these code points to.
  std::string Png(const std::string& codepoints);

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
  void* face_ = nullptr;  // hb_face_t
  void* font_ = nullptr;  // hb_font_t
  std::map<std::string, std::string> cache_;
};

}  // namespace artbake
