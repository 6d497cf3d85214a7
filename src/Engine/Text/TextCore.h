#pragma once
// Inside the text module: faces, the glyph atlas, shaped paragraphs and line
// breaking. Third-party types appear only as opaque pointers here.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/Texture.h"
#include "Engine/Text/Font.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;

namespace Kivra::detail {

struct FtLibrary {
  FT_LibraryRec_* lib = nullptr;
  FtLibrary();
  ~FtLibrary();
};

struct Face {
  uint32_t id = 0;
  std::string path;
  int index = 0;
  std::string language;
  std::shared_ptr<FtLibrary> library;
  hb_blob_t* blob = nullptr;
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbFont = nullptr;
  FT_FaceRec_* ft = nullptr;
  float upem = 1000;
  bool color = false;  // bitmap colour glyphs (emoji)
  float ascent = 0.8f, descent = -0.2f, lineGap = 0;

  ~Face();
  bool Has(char32_t c) const;
};

// One glyph in the atlas: its box around the pen position in em (y up) and
// where it lies in which page.
struct AtlasGlyph {
  bool empty = true;
  bool color = false;
  uint16_t page = 0;
  Vec2 boxMin{0, 0}, boxMax{0, 0};  // em
  Vec2 uvMin{0, 0}, uvMax{0, 0};
};

class GlyphAtlas {
 public:
  static constexpr int kBasePixels = 64;  // glyphs are rasterised at this size
  static constexpr int kSpread = 10;      // pixels of distance kept around them
  static constexpr int kPageSize = 2048;
  static constexpr int kMaxPages = 4;

  const AtlasGlyph& Get(Face& face, uint32_t glyph, TextCounters& counters);
  Own<Texture> page(bool color, uint16_t index) const { return (color ? color_ : sdf_)[index].texture; }
  uint64_t generation() const { return generation_; }

 private:
  struct Page {
    Own<Texture> texture;
    int shelfY = 0, shelfH = 0, shelfX = 0;
    struct Shelf {
      int y, h, x;
    };
    std::vector<Shelf> shelves;
  };
  bool Place(std::vector<Page>& pages, bool color, int w, int h, uint16_t& page, int& x, int& y);
  void Reset(TextCounters& counters);
  AtlasGlyph RasterizeShape(Face& face, uint32_t glyph);
  AtlasGlyph RasterizeColor(Face& face, uint32_t glyph);

  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  std::vector<Page> sdf_, color_;
  uint64_t generation_ = 1;
};

struct ShapedGlyph {
  uint16_t face = 0;  // index in the font's chain
  uint32_t glyph = 0;
  uint32_t cluster = 0;  // byte in the plain text
  float advance = 0;     // em
  Vec2 offset{0, 0};     // em
};

// A piece between two break opportunities.
struct Segment {
  uint32_t glyphBegin = 0, glyphEnd = 0;
  uint32_t byteBegin = 0, byteEnd = 0;
  float width = 0;          // em, all of it
  float trailingSpace = 0;  // em of spaces at its end that may hang past the edge
  bool hardBreak = false;   // a line ends after it
};

struct ShapedParagraph {
  std::vector<ShapedGlyph> glyphs;
  std::vector<Segment> segments;
  std::string language;  // resolved
};

class TextCore {
 public:
  TextCore();
  ~TextCore();

  std::shared_ptr<FtLibrary> ft;
  GlyphAtlas atlas;
  TextCounters counters;

  std::shared_ptr<Face> OpenFace(const FontFile& file, std::string* error);
  std::shared_ptr<const ShapedParagraph> Shape(const Font& font, std::string_view plain, std::string_view language);

 private:
  struct BreakIterators;
  std::unordered_map<std::string, std::weak_ptr<Face>> faces_;
  std::unordered_map<std::string, std::shared_ptr<const ShapedParagraph>> shaped_;
  std::list<std::string> shapedOrder_;
  std::unique_ptr<BreakIterators> breakers_;
  hb_buffer_t* buffer_ = nullptr;
  uint32_t nextFaceId_ = 1;
};

}  // namespace Kivra::detail
