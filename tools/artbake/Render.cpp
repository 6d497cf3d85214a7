/*
 * Draws pictures in memory with cairo. SVG text goes through librsvg and PNG bytes are decoded by
 * cairo; both are painted on a fresh transparent ARGB32 surface, which FromSurface converts to a
 * straight-alpha Image. SlicePng takes the same route but encodes its result again, so its output
 * can be used wherever PNG bytes are expected. EmojiFont supplies such bytes from a font, keeping
 * the opened font and the pictures found so far behind a mutex.
 */
#include "Render.h"

#include <cairo.h>
#include <hb-ot.h>
#include <hb.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace artbake {

namespace {

// cairo keeps premultiplied alpha; the baked files are straight.
Image FromSurface(cairo_surface_t* surface) {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface);
  Image img;
  img.w = cairo_image_surface_get_width(surface);
  img.h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  img.rgba.resize(static_cast<size_t>(img.w) * img.h * 4);
  for (int y = 0; y < img.h; ++y) {
    // Rows are stepped by cairo's stride, which may exceed w * 4. Each pixel is a native-endian
    // word with alpha on top, so the channels are taken by shifts and not by byte position.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < img.w; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      uint8_t* o = &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
      // A separate case, as the division below needs a non-zero alpha.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        // Undoes the premultiplication with rounding: 100 at alpha 128 gives (25500 + 64) / 128 =
        // 199. The clamp covers a channel larger than its alpha, which would otherwise wrap in the
        // cast to 8 bits.
        o[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
        o[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
        o[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
        o[3] = static_cast<uint8_t>(a);
      }
    }
  }
  return img;
}

// Feeds a string to cairo's PNG decoder piece by piece. It holds a reference, so the string must
// outlive the reader. A request beyond the end is answered with a read error, not a short read.
struct PngReader {
  const std::string& bytes;
  size_t pos = 0;
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* self = static_cast<PngReader*>(closure);
    if (self->pos + length > self->bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, self->bytes.data() + self->pos, length);
    self->pos += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

}  // namespace

// what names the picture in error messages. The document is fitted to a viewport of w x h pixels,
// whatever size it states itself.
Image RenderSvg(const std::string& svg, int w, int h, const std::string& what) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), static_cast<gsize>(svg.size()), &error);
  if (!handle) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error(what + ": the SVG does not parse: " + why);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  // The context and the handle are released before ok is tested, so the failure path has just the
  // error and the surface left to free.
  g_object_unref(handle);
  if (!ok) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    cairo_surface_destroy(surface);
    throw std::runtime_error(what + ": librsvg failed: " + why);
  }
  Image img = FromSurface(surface);
  cairo_surface_destroy(surface);
  return img;
}

Image RenderPicture(const std::string& png, int w, int h, double pad) {
  PngReader reader{png};
  cairo_surface_t* src = cairo_image_surface_create_from_png_stream(&PngReader::Read, &reader);
  // cairo reports a failed decode through the status of the surface it returns, not through a null
  // pointer.
  if (cairo_surface_status(src) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(src);
    throw std::runtime_error("a PNG does not decode");
  }
  const double sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // The smaller ratio keeps the proportions. A 136 x 128 picture in 100 x 100 with pad 10 gets
  // min(80 / 136, 80 / 128) = 0.588 and is drawn 80 wide and about 75 high. Smaller pictures are
  // enlarged the same way.
  const double scale = std::min((w - 2 * pad) / sw, (h - 2 * pad) / sh);
  // Translating before scaling keeps the offset in target pixels.
  cairo_translate(cr, (w - sw * scale) / 2, (h - sh * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, src, 0, 0);
  // The filter belongs to the current source pattern, so it has to be set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(src);
  Image img = FromSurface(surface);
  cairo_surface_destroy(surface);
  return img;
}

std::string SlicePng(const std::string& png, int w, int h, const int border[4]) {
  PngReader reader{png};
  cairo_surface_t* src = cairo_image_surface_create_from_png_stream(&PngReader::Read, &reader);
  if (cairo_surface_status(src) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(src);
    throw std::runtime_error("a PNG does not decode");
  }
  const double sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  const double l = border[0], b = border[1], r = border[2], t = border[3];
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // Source and target edges of the three columns and rows.
  const double sx[4] = {0, l, sw - r, sw}, sy[4] = {0, t, sh - b, sh};
  // cairo's y runs downwards, so the top border comes first although it is last in the array. With
  // left and right 60, a 240 wide source drawn 400 wide has source edges 0, 60, 180, 240 and
  // target edges 0, 60, 340, 400: the corners keep their size and the middle stretches from 120 to
  // 280.
  const double dx[4] = {0, l, w - r, static_cast<double>(w)}, dy[4] = {0, t, h - b, static_cast<double>(h)};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double srcW = sx[i + 1] - sx[i], srcH = sy[j + 1] - sy[j];
      const double dstW = dx[i + 1] - dx[i], dstH = dy[j + 1] - dy[j];
      // A zero border gives an empty band, which would divide by zero below. A target narrower
      // than its two borders gives a negative middle, also skipped; the outer columns then
      // overlap.
      if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) continue;
      cairo_save(cr);
      cairo_rectangle(cr, dx[i], dy[j], dstW, dstH);
      cairo_clip(cr);
      cairo_translate(cr, dx[i], dy[j]);
      cairo_scale(cr, dstW / srcW, dstH / srcH);
      // The offset is in source pixels because the scale is already set; it brings the cell's
      // source corner to the clip's corner.
      cairo_set_source_surface(cr, src, -sx[i], -sy[j]);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      // Repeats the edge pixels outside the source, so stretched outer edges do not fade into
      // transparency.
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(src);
  Image img = FromSurface(surface);
  cairo_surface_destroy(surface);
  return EncodePng(img);
}

std::string Base64(const std::string& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t matter: char may be signed, and a negative value would set the higher
    // bits.
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int k = 3; k >= 0; --k) out.push_back(table[(v >> (6 * k)) & 63]);
  }
  if (i < bytes.size()) {
    // One byte left gives two letters and "==", two bytes give three letters and "=". The single
    // byte "M" (77) becomes "TQ==".
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
    out.push_back(table[(v >> 18) & 63]);
    out.push_back(table[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Both pointers are still null if no emoji was ever requested.
EmojiFont::~EmojiFont() {
  if (font_) hb_font_destroy(static_cast<hb_font_t*>(font_));
  if (face_) hb_face_destroy(static_cast<hb_face_t*>(face_));
}

// The lock is held for the whole call, since it covers the late opening of the font as well as the
// cache. The cache key is the text as given, so "1F353" and "1f353" are looked up separately.
std::string EmojiFont::Png(const std::string& codepoints) {
  std::lock_guard lock(mutex_);
  auto found = cache_.find(codepoints);
  if (found != cache_.end()) return found->second;
  if (!font_) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file_.c_str());
    if (!blob) throw std::runtime_error("cannot read the emoji font " + file_.string());
    face_ = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, so ours can be dropped at once.
    hb_blob_destroy(blob);
    font_ = hb_font_create(static_cast<hb_face_t*>(face_));
  }
  std::vector<uint32_t> cps;
  std::istringstream in(codepoints);
  std::string word;
  while (in >> word) cps.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf32(buf, cps.data(), static_cast<int>(cps.size()), 0, static_cast<int>(cps.size()));
  hb_buffer_guess_segment_properties(buf);
  // Shaping lets the font join a sequence of code points into one glyph, which a lookup per code
  // point would miss.
  hb_shape(static_cast<hb_font_t*>(font_), buf, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  // Variation selectors may remain as separate empty glyphs; the picture is the first glyph.
  hb_codepoint_t glyph = count > 0 ? info[0].codepoint : 0;
  hb_buffer_destroy(buf);
  // Glyph 0 is the font's "missing" glyph.
  if (glyph == 0) throw std::runtime_error("the emoji font has no glyph for " + codepoints);
  hb_blob_t* png = hb_ot_color_glyph_reference_png(static_cast<hb_font_t*>(font_), glyph);
  unsigned length = 0;
  const char* data = hb_blob_get_data(png, &length);
  if (length == 0) {
    hb_blob_destroy(png);
    throw std::runtime_error("the emoji font has no picture for " + codepoints);
  }
  // The bytes belong to the blob and must be copied before it is released.
  std::string bytes(data, length);
  hb_blob_destroy(png);
  return cache_[codepoints] = bytes;
}

}  // namespace artbake
