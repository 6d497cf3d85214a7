#pragma once
// Fonts: a chain of faces tried in order for each character, so one font
// covers Latin, Vietnamese, Cyrillic, Thai, Japanese, Korean, Chinese and
// emoji. The FontLibrary owns the faces, the glyph atlas and the counters.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"

namespace Kivra {

namespace detail {
struct Face;
class TextCore;
}  // namespace detail

struct FontFile {
  FontFile() = default;
  FontFile(std::string path_, int faceIndex_ = 0, std::string language_ = {})  // NOLINT: a path reads as a file
      : path(std::move(path_)), faceIndex(faceIndex_), language(std::move(language_)) {}

  std::string path;
  int faceIndex = 0;  // within a collection (.ttc)
  // For Han and Hangul, this face goes first when the text is in this
  // language ("zh-Hans", "zh-Hant", "ko", "ja"); empty: by chain order only.
  std::string language;
};

class Font : public Object {
 public:
  // Faces that can't be read are left out and named in `error`; null when
  // none can.
  static Own<Font> Load(const std::vector<FontFile>& files, std::string* error = nullptr);
  // The game's chain (DefaultFiles), loaded once per library.
  static Own<Font> Default();

  // Line metrics of the first face, as fractions of the font size.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineHeight() const { return lineHeight_; }
  // Whether some face of the chain draws this character.
  bool Covers(char32_t c) const;
  size_t faceCount() const { return faces_.size(); }

  const std::vector<std::shared_ptr<detail::Face>>& faces() const { return faces_; }

 private:
  std::vector<std::shared_ptr<detail::Face>> faces_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineHeight_ = 1.0f;
};

struct TextCounters {
  uint64_t layouts = 0;  // LayoutText and MeasureText calls that did the work
  uint64_t shapes = 0;   // HarfBuzz runs shaped
  uint64_t shapeCacheHits = 0;
  uint64_t glyphsRasterized = 0;
  uint64_t atlasResets = 0;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The engine's library; a process-wide one when the engine set none.
  static FontLibrary& Current();
  static void SetCurrent(FontLibrary* library);

  static std::vector<FontFile> DefaultFiles();
  Own<Font> DefaultFont();

  TextCounters& counters();
  // Bumped when the glyph atlas starts over; layouts made before are stale.
  uint64_t atlasGeneration() const;

  detail::TextCore& core() { return *core_; }

 private:
  std::unique_ptr<detail::TextCore> core_;
  Own<Font> default_;
  bool defaultTried_ = false;
};

}  // namespace Kivra
