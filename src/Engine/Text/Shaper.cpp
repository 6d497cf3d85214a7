// Paragraph shaping: clusters pick a face from the chain, runs of one face
// and script go through HarfBuzz, and ICU finds where lines may break (Thai
// by dictionary, CJK between characters).
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

#include "Engine/Text/TextCore.h"

namespace Kivra::detail {

// ICU iterators are kept between calls and hold whatever text they were last given, so Shape calls
// setText before each use.
struct TextCore::BreakIterators {
  std::unordered_map<std::string, std::unique_ptr<icu::BreakIterator>> line;
  std::unique_ptr<icu::BreakIterator> chars;
};

TextCore::TextCore()
    : ft(std::make_shared<FtLibrary>()), breakers_(std::make_unique<BreakIterators>()), buffer_(hb_buffer_create()) {}

// Defined here, where BreakIterators is complete, because the unique_ptr to it must be able to
// delete it.
TextCore::~TextCore() { hb_buffer_destroy(buffer_); }

namespace {

constexpr size_t kShapeCacheSize = 512;

struct Cp {
  char32_t c;
  uint32_t byte;
};

// Byte offsets rise strictly through the result, which lets Shape walk it with moving indices
// instead of searching. Malformed UTF-8 becomes U+FFFD and still keeps its offset.
std::vector<Cp> Decode(std::string_view s) {
  std::vector<Cp> out;
  out.reserve(s.size());
  int32_t i = 0;
  const int32_t n = int32_t(s.size());
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  while (i < n) {
    // U8_NEXT moves i past the character, so its first byte is noted before.
    const int32_t at = i;
    UChar32 c;
    U8_NEXT(p, i, n, c);  // NOLINT(bugprone-inc-dec-in-conditions): ICU's macro
    out.push_back({c < 0 ? U'\uFFFD' : char32_t(c), uint32_t(at)});
  }
  return out;
}

UScriptCode ScriptOf(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(UChar32(c), &status);
}

// The two ranges add CJK punctuation and fullwidth forms, many of which have the script Common and
// would fail the script test.
bool IsCjk(char32_t c) {
  const UScriptCode s = ScriptOf(c);
  return s == USCRIPT_HAN || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA || s == USCRIPT_HANGUL ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool Invisible(char32_t c) { return c == '\n' || c == '\r' || c == '\t' || c == 0x2028 || c == 0x2029; }
// Joiners, variation selectors and zero-width spaces must not rule out a face that lacks them;
// coversAll skips them.
bool Ignorable(char32_t c) { return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200B; }

// The language decides Han glyph forms; guess it from kana and Hangul.
std::string GuessLanguage(const std::vector<Cp>& cps) {
  bool han = false, kana = false, hangul = false, thai = false;
  for (const Cp& cp : cps) {
    const UScriptCode s = ScriptOf(cp.c);
    han |= s == USCRIPT_HAN;
    kana |= s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA;
    hangul |= s == USCRIPT_HANGUL;
    thai |= s == USCRIPT_THAI;
  }
  // Kana is tested before Han because Japanese mixes both: one kana among many Han characters
  // gives "ja", Han alone gives "zh-Hans".
  if (kana) return "ja";
  if (hangul) return "ko";
  if (han) return "zh-Hans";
  if (thai) return "th";
  return "en";
}

bool SameLanguage(std::string_view face, std::string_view text) {
  // A face without a language never matches here and can only be picked by its place in the chain.
  if (face.empty()) return false;
  if (face == text) return true;
  // "zh" and "zh-CN" read as simplified, "zh-TW" and "zh-HK" as traditional.
  auto base = [](std::string_view l) { return l.substr(0, l.find('-')); };
  if (base(face) != base(text)) return false;
  if (base(face) != "zh") return true;
  // A "zh-Hant" face serves "zh-HK" text: both bases are "zh", HK sets hant, and the face name
  // contains Hant.
  const bool hant = text.find("Hant") != std::string_view::npos || text.find("TW") != std::string_view::npos ||
                    text.find("HK") != std::string_view::npos;
  return (face.find("Hant") != std::string_view::npos) == hant;
}

}  // namespace

// Results are in em and hold no font size, so one cached paragraph serves all sizes. The text goes
// through four steps: clusters choose faces, runs are shaped, break points are found, and glyphs
// are grouped into segments.
std::shared_ptr<const ShapedParagraph> TextCore::Shape(const Font& font, std::string_view plain,
                                                       std::string_view language) {
  // The key holds the language as passed in, not the guessed one, so an empty language and "en"
  // make separate entries for the same text.
  std::string key;
  key.reserve(plain.size() + language.size() + 24);
  key += std::to_string(font.InstanceId());
  key += '\x1f';
  key += language;
  key += '\x1f';
  key += plain;
  if (auto it = shaped_.find(key); it != shaped_.end()) {
    ++counters.shapeCacheHits;
    return it->second;
  }

  auto para = std::make_shared<ShapedParagraph>();
  const std::vector<Cp> cps = Decode(plain);
  para->language = language.empty() ? GuessLanguage(cps) : std::string(language);
  const auto& faces = font.faces();

  UErrorCode status = U_ZERO_ERROR;
  // The UText reads plain in place and counts in UTF-8 bytes, so ICU boundaries compare directly
  // with Cp::byte and glyph clusters. It stays open until the line breaker is done.
  UText* text = utext_openUTF8(nullptr, plain.data(), int64_t(plain.size()), &status);

  // Grapheme clusters pick their face together, so a base letter and its
  // marks never split across fonts.
  if (!breakers_->chars) {
    status = U_ZERO_ERROR;
    breakers_->chars.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  }
  std::vector<uint32_t> clusterStarts;
  if (breakers_->chars && U_SUCCESS(status)) {
    status = U_ZERO_ERROR;
    breakers_->chars->setText(text, status);
    for (int32_t b = breakers_->chars->first(); b != icu::BreakIterator::DONE; b = breakers_->chars->next())
      clusterStarts.push_back(uint32_t(b));
  }
  // The loop below reads neighbouring pairs, so the list has to end at the text size. Empty text
  // leaves a single entry and makes no runs.
  if (clusterStarts.empty() || clusterStarts.back() != plain.size()) clusterStarts.push_back(uint32_t(plain.size()));

  struct Run {
    uint32_t begin, end;
    uint16_t face;
    UScriptCode script;
  };
  std::vector<Run> runs;
  size_t ci = 0;
  int prevFace = -1;
  UScriptCode prevScript = USCRIPT_COMMON;
  // ci only moves forward, since clusters and code points are both in byte order; the walk stays
  // linear.
  for (size_t k = 0; k + 1 < clusterStarts.size(); ++k) {
    const uint32_t begin = clusterStarts[k], end = clusterStarts[k + 1];
    if (begin == end) continue;
    while (ci < cps.size() && cps[ci].byte < begin) ++ci;
    size_t cj = ci;
    while (cj < cps.size() && cps[cj].byte < end) ++cj;
    const char32_t base = ci < cps.size() ? cps[ci].c : U' ';
    bool hasVs16 = false;
    for (size_t q = ci; q < cj; ++q) hasVs16 |= cps[q].c == 0xFE0F;
    // Some characters are emoji by default; others, such as U+2764, count only when U+FE0F
    // follows.
    const bool emoji = u_hasBinaryProperty(UChar32(base), UCHAR_EMOJI_PRESENTATION) ||
                       (hasVs16 && u_hasBinaryProperty(UChar32(base), UCHAR_EMOJI));
    auto coversAll = [&](const Face& f) {
      for (size_t q = ci; q < cj; ++q)
        if (!Ignorable(cps[q].c) && !Invisible(cps[q].c) && !f.Has(cps[q].c)) return false;
      return true;
    };
    UScriptCode script = ScriptOf(base);
    const bool common = script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
    int chosen = -1;
    if (emoji) {
      for (size_t f = 0; f < faces.size() && chosen < 0; ++f)
        if (faces[f]->color && faces[f]->Has(base)) chosen = int(f);
    }
    // Spaces and punctuation stay with the run they are in.
    if (chosen < 0 && common && prevFace >= 0 && !faces[size_t(prevFace)]->color && coversAll(*faces[size_t(prevFace)]))
      chosen = prevFace;
    // Han characters share code points between languages but differ in form, so a face of the
    // paragraph's language goes ahead of the chain order.
    if (chosen < 0 && IsCjk(base)) {
      for (size_t f = 0; f < faces.size() && chosen < 0; ++f)
        if (SameLanguage(faces[f]->language, para->language) && coversAll(*faces[f])) chosen = int(f);
    }
    for (size_t f = 0; f < faces.size() && chosen < 0; ++f)
      if (!faces[f]->color && coversAll(*faces[f])) chosen = int(f);
    // Last resort: the base character is enough, even if a mark is missing or the face is a colour
    // one.
    for (size_t f = 0; f < faces.size() && chosen < 0; ++f)
      if (faces[f]->Has(base)) chosen = int(f);
    if (chosen < 0) chosen = 0;  // nothing has it: the first face's missing-glyph box
    // Common characters inherit the script before them, so the comma and space in "a, b" do not
    // split the run if the face stays the same.
    if (common) script = prevScript;
    if (!runs.empty() && runs.back().face == chosen && (runs.back().script == script || common)) {
      runs.back().end = end;
    } else {
      runs.push_back({begin, end, uint16_t(chosen), script});
    }
    if (runs.back().script == USCRIPT_COMMON && !common) runs.back().script = script;
    prevFace = chosen;
    prevScript = script;
  }

  hb_language_t lang = hb_language_from_string(para->language.c_str(), -1);
  for (const Run& run : runs) {
    Face& face = *faces[run.face];
    hb_buffer_clear_contents(buffer_);
    // The whole text is passed with the run as a range: HarfBuzz sees the neighbouring characters
    // as context, and clusters come out as byte offsets in plain rather than in the run.
    hb_buffer_add_utf8(buffer_, plain.data(), int(plain.size()), run.begin, int(run.end - run.begin));
    // Left to right keeps clusters from falling along the glyph list. The segment loop below stops
    // at the first cluster past its end and depends on this.
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer_, lang);
    // Fills in what is still unset, here the script, from the run's characters.
    hb_buffer_guess_segment_properties(buffer_);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_shape(face.hbFont, buffer_, nullptr, 0);
    ++counters.shapes;
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &n);
    for (unsigned g = 0; g < n; ++g) {
      ShapedGlyph sg;
      sg.face = run.face;
      sg.glyph = info[g].codepoint;
      sg.cluster = info[g].cluster;
      // Font units become em: an advance of 500 at upem 1000 is 0.5.
      sg.advance = float(pos[g].x_advance) / face.upem;
      sg.offset = {float(pos[g].x_offset) / face.upem, float(pos[g].y_offset) / face.upem};
      para->glyphs.push_back(sg);
    }
  }
  // Line ends and tabs take no room and draw nothing.
  {
    size_t q = 0;
    for (auto& g : para->glyphs) {
      while (q + 1 < cps.size() && cps[q + 1].byte <= g.cluster) ++q;
      while (q > 0 && cps[q].byte > g.cluster) --q;
      if (q < cps.size() && Invisible(cps[q].c)) {
        // The glyph stays in the list as a marker that LayoutText skips, so the indices held by
        // segments still count it.
        g.glyph = UINT32_MAX;
        g.advance = 0;
      }
    }
  }

  // Break opportunities.
  auto& breaker = breakers_->line[para->language];
  // One iterator is kept per resolved language. If creation fails the slot stays null, the text
  // becomes one segment, and the next uncached paragraph tries again.
  if (!breaker) {
    status = U_ZERO_ERROR;
    breaker.reset(icu::BreakIterator::createLineInstance(icu::Locale(para->language.c_str()), status));
    if (U_FAILURE(status)) breaker.reset();
  }
  std::vector<std::pair<uint32_t, bool>> breaks;  // byte, hard
  if (breaker) {
    status = U_ZERO_ERROR;
    breaker->setText(text, status);
    size_t at = 0;
    for (int32_t b = breaker->next(); b != icu::BreakIterator::DONE; b = breaker->next()) {
      const int32_t rule = breaker->getRuleStatus();
      // Korean breaks between words, not between syllables.
      while (at < cps.size() && cps[at].byte < uint32_t(b)) ++at;
      // The characters on both sides of the boundary are checked, so a break after a space between
      // Korean words stays.
      if (at > 0 && at < cps.size() && ScriptOf(cps[at - 1].c) == USCRIPT_HANGUL &&
          ScriptOf(cps[at].c) == USCRIPT_HANGUL)
        continue;
      breaks.emplace_back(uint32_t(b), rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT);
    }
  }
  // Guarantees at least one segment and that the last one reaches the end of the text; empty text
  // gets one from 0 to 0.
  if (breaks.empty() || breaks.back().first != plain.size()) breaks.emplace_back(uint32_t(plain.size()), false);
  utext_close(text);

  size_t g = 0, q = 0;
  uint32_t start = 0;
  for (auto [end, hard] : breaks) {
    // Segments join without gaps: each starts at the byte and glyph where the last one ended, as g
    // carries over between rounds.
    Segment s;
    s.byteBegin = start;
    s.byteEnd = end;
    s.glyphBegin = uint32_t(g);
    s.hardBreak = hard;
    while (g < para->glyphs.size() && para->glyphs[g].cluster < end) s.width += para->glyphs[g++].advance;
    s.glyphEnd = uint32_t(g);
    // Spaces at the end may hang past the edge.
    for (size_t k = s.glyphEnd; k > s.glyphBegin; --k) {
      const ShapedGlyph& sg = para->glyphs[k - 1];
      while (q + 1 < cps.size() && cps[q + 1].byte <= sg.cluster) ++q;
      while (q > 0 && cps[q].byte > sg.cluster) --q;
      const char32_t c = q < cps.size() ? cps[q].c : U' ';
      if (!(u_isUWhiteSpace(UChar32(c)) || Invisible(c))) break;
      // For "ab " with advances 0.5, 0.5 and 0.25, width is 1.25 and trailingSpace 0.25. A newline
      // adds 0, and the spaces before it are still counted.
      s.trailingSpace += sg.advance;
    }
    para->segments.push_back(s);
    start = end;
  }

  // Eviction is by age of insertion, as a hit does not move its key. A hit returns early, so a key
  // is in the list and the table once. Callers that hold an evicted paragraph keep it alive.
  if (shaped_.size() >= kShapeCacheSize) {
    shaped_.erase(shapedOrder_.front());
    shapedOrder_.pop_front();
  }
  shaped_.emplace(key, para);
  // The key is moved only now because emplace above still had to copy it.
  shapedOrder_.push_back(std::move(key));
  return para;
}

}  // namespace Kivra::detail
