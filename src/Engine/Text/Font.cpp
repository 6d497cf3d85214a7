/*
 * Opens font files as faces that FreeType and HarfBuzz share, and strings them into fonts.
 * Font::Load takes the current FontLibrary's TextCore and asks it for a face per listed file; that
 * cache is keyed by path, index and language and doesn't keep a face alive, the fonts do. A font
 * takes its line metrics from the first face that opened, so list order matters. The engine's
 * library must be set before a font loads, or the faces come from a process-wide fallback.
 */
#include "Engine/Text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include "Engine/Core/Log.h"
#include "Engine/Text/TextCore.h"

namespace Kivra {

namespace detail {

FtLibrary::FtLibrary() { FT_Init_FreeType(&lib); }
FtLibrary::~FtLibrary() {
  if (lib) FT_Done_FreeType(lib);
}

// FT_New_Memory_Face reads the blob's bytes in place, so the FreeType face must go before the
// blob. The null checks let a face that OpenFace gave up on halfway be destroyed too.
Face::~Face() {
  if (ft) FT_Done_Face(ft);
  if (hbFont) hb_font_destroy(hbFont);
  if (hbFace) hb_face_destroy(hbFace);
  if (blob) hb_blob_destroy(blob);
}

// Glyph 0 is the font's "missing" box, so a mapping to it counts as not covered.
bool Face::Has(char32_t c) const {
  hb_codepoint_t g = 0;
  return hb_font_get_nominal_glyph(hbFont, c, &g) && g != 0;
}

std::shared_ptr<Face> TextCore::OpenFace(const FontFile& file, std::string* error) {
  const std::string key = file.path + "#" + std::to_string(file.faceIndex) + "#" + file.language;
  // The cache holds weak references: once the last font using a face is gone, lock() gives null
  // and the file is opened afresh under a new id. Failed opens aren't stored, so they are tried
  // again.
  if (auto it = faces_.find(key); it != faces_.end())
    if (auto alive = it->second.lock()) return alive;
  auto face = std::make_shared<Face>();
  face->id = nextFaceId_++;
  face->path = file.path;
  face->index = file.faceIndex;
  face->language = file.language;
  face->library = ft;
  // Both libraries read the same mapped bytes.
  face->blob = hb_blob_create_from_file_or_fail(file.path.c_str());
  if (!face->blob || hb_blob_get_length(face->blob) == 0) {
    if (error) *error = "cannot read font " + file.path;
    return nullptr;
  }
  unsigned length = 0;
  const char* data = hb_blob_get_data(face->blob, &length);
  if (FT_New_Memory_Face(ft->lib, reinterpret_cast<const FT_Byte*>(data), FT_Long(length), file.faceIndex, &face->ft) !=
      0) {
    // Keeps ~Face from handing FreeType a face that was never opened.
    face->ft = nullptr;
    if (error) *error = "not a font: " + file.path + " (face " + std::to_string(file.faceIndex) + ")";
    return nullptr;
  }
  face->hbFace = hb_face_create(face->blob, unsigned(file.faceIndex));
  face->hbFont = hb_font_create(face->hbFace);
  face->upem = float(hb_face_get_upem(face->hbFace));
  // Shape in font units: results scale with the size and need no re-shaping.
  hb_font_set_scale(face->hbFont, int(face->upem), int(face->upem));
  face->color = FT_HAS_COLOR(face->ft);
  hb_font_extents_t ext{};
  // Stored as fractions of the em: with 1000 units, an ascender of 880 gives 0.88. A font without
  // these extents keeps Face's initial values.
  if (hb_font_get_h_extents(face->hbFont, &ext)) {
    face->ascent = float(ext.ascender) / face->upem;
    face->descent = float(ext.descender) / face->upem;
    face->lineGap = float(ext.line_gap) / face->upem;
  }
  faces_[key] = face;
  return face;
}

}  // namespace detail

namespace {
FontLibrary* g_current = nullptr;
}

FontLibrary::FontLibrary() : core_(std::make_unique<detail::TextCore>()) {}
FontLibrary::~FontLibrary() {
  // Keeps Current() from returning a destroyed library.
  if (g_current == this) g_current = nullptr;
}

FontLibrary& FontLibrary::Current() {
  if (g_current) return *g_current;
  static FontLibrary fallback;
  return fallback;
}

void FontLibrary::SetCurrent(FontLibrary* library) { g_current = library; }

std::vector<FontFile> FontLibrary::DefaultFiles() {
  const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  return {
      // Its kana and kanji go first in Japanese; Chinese takes the Noto forms.
      {"/usr/share/fonts/opentype/mplus/Mplus2-Black.otf", 0, "ja"},
      {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", 0, ""},
      {"/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf", 0, ""},
      {cjk, 0, "ja"},
      {cjk, 1, "ko"},
      {cjk, 2, "zh-Hans"},
      {cjk, 3, "zh-Hant"},
      {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0, ""},
  };
}

Own<Font> FontLibrary::DefaultFont() {
  if (!defaultTried_) {
    // Set before loading, so a failed load is logged once and later calls return null without
    // touching the disk.
    defaultTried_ = true;
    std::string error;
    default_ = Font::Load(DefaultFiles(), &error);
    if (!error.empty()) Log::Errorf("text: {}", error);
  }
  return default_;
}

TextCounters& FontLibrary::counters() { return core_->counters; }
uint64_t FontLibrary::atlasGeneration() const { return core_->atlas.generation(); }

Own<Font> Font::Load(const std::vector<FontFile>& files, std::string* error) {
  auto& core = FontLibrary::Current().core();
  auto font = Make<Font>();
  std::string errors;
  for (const auto& f : files) {
    std::string why;
    if (auto face = core.OpenFace(f, &why)) {
      font->faces_.push_back(std::move(face));
    } else {
      if (!errors.empty()) errors += "; ";
      errors += why;
    }
  }
  // Filled on partial success too: a usable font can come back with a non-empty error.
  if (error) *error = errors;
  if (font->faces_.empty()) return {};
  const auto& first = *font->faces_.front();
  font->ascent_ = first.ascent;
  font->descent_ = first.descent;
  // Descent is negative, so subtracting it adds: 0.88 - (-0.12) + 0 = 1.0.
  font->lineHeight_ = first.ascent - first.descent + first.lineGap;
  return font;
}

Own<Font> Font::Default() { return FontLibrary::Current().DefaultFont(); }

bool Font::Covers(char32_t c) const {
  for (auto& f : faces_)
    if (f->Has(c)) return true;
  return false;
}

}  // namespace Kivra
