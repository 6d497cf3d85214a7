/*
 * Swaps a text's string for a rewritten one while the base class lays it out, then finds glyphs of
 * that layout by byte offset. Emoji names become invisible squares whose boxes receive atlas
 * pictures. Links become coloured text whose glyph boxes are kept as areas, and a press inside one
 * sends the link's address through an event to the browser. Those areas exist only once the mesh
 * has been built.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Text/LinkTexts.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Host/Browser.h"
#include "ZorvFramework/Scripts/Tools/Helpers/RegexHelper.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(EmojiText)
KIVRA_REGISTER_COMPONENT(HyperLinkText)

namespace {

// Code points, as the text generator counts characters.
int32_t Chars(std::string_view s) {
  int32_t n = 0;
  // Counts every byte except UTF-8 continuation bytes, whose top bits are 10, so a two-byte letter
  // counts once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The total length of the tags themselves: "<b>hi</b>" gives 7, the 3 and 4 characters of its two
// tags.
int32_t TagChars(std::string_view s) {
  int32_t n = 0;
  for (const RegexMatch& m : RegexFindAll(HyperLinkText::otherPattern, s, true)) n += Chars(m.groups[0]);
  return n;
}

int32_t NonSpaceChars(std::string_view s) {
  int32_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;
    // Only ASCII white space is left out; wider Unicode spaces count as characters.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
    ++n;
  }
  return n;
}

std::string Hex8(const Kivra::Color& c) {
  // Truncates rather than rounds, so 0.5 becomes 127, written 7F. The clamp keeps each channel at
  // two digits, which is what the buffer of eight digits and a terminator relies on.
  auto b = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

bool Number(std::string_view s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole field must be a number: an empty one or "0.5x" fails.
  return ec == std::errc() && p == s.data() + s.size();
}

// The box of the glyph that starts at `byte`, in the node's space.
const Kivra::GlyphQuad* GlyphAt(const Kivra::TextLayout& t, size_t byte) {
  for (const auto& g : t.glyphs)
    if (g.sourceByte == byte) return &g;
  // No glyph starts at this byte, so callers must be ready for null.
  return nullptr;
}

// Lays `shown` out and meshes it in place of a text's own string.
class ShownText {
 public:
  // The original is moved aside before the new string goes in, and the destructor puts it back on
  // every way out of the scope. The text must therefore outlive this object.
  ShownText(std::string& text, std::string shown) : text_(text), kept_(std::move(text)) { text_ = std::move(shown); }
  ~ShownText() { text_ = std::move(kept_); }
  // A copy would restore the same string a second time, from its own kept value.
  ShownText(const ShownText&) = delete;
  ShownText& operator=(const ShownText&) = delete;

 private:
  std::string& text_;
  std::string kept_;
};

// Drops the quads that are transparent at every corner, the emoji holes among
// them, so that an effect that recolours the mesh cannot bring them back.
void DropInvisibleQuads(Kivra::VertexHelper& vh) {
  vh.CloseParts();
  Kivra::VertexHelper kept;
  for (const Kivra::MeshPart& part : vh.parts) {
    kept.BeginPart(part.texture, part.material);
    // Relies on each quad being six indices whose first names the first of four consecutive
    // vertices.
    for (uint32_t i = part.firstIndex; i + 6 <= part.firstIndex + part.indexCount; i += 6) {
      const uint32_t at = vh.indices[i];
      if (at + 4 > vh.vertices.size()) continue;
      bool seen = false;
      for (uint32_t k = 0; k < 4; ++k) seen |= vh.vertices[at + k].color.a > 0;
      if (!seen) continue;
      const auto first = uint32_t(kept.vertices.size());
      for (uint32_t k = 0; k < 4; ++k) kept.vertices.push_back(vh.vertices[at + k]);
      // The kept vertices have moved, so the indices are written anew from the quad's new first
      // vertex.
      kept.AddTriangle(first, first + 1, first + 2);
      kept.AddTriangle(first + 2, first + 3, first);
    }
  }
  kept.CloseParts();
  vh = std::move(kept);
}

}  // namespace

// ---- emoji --------------------------------------------------------------------

std::map<std::string, EmojiInfo> EmojiText::ParseTable(std::string_view text) {
  std::map<std::string, EmojiInfo> table;
  std::istringstream in{std::string(text)};
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    // Files with CRLF line ends leave a carriage return that would spoil a number in the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos; rest.remove_prefix(tab + 1))
      fields.push_back(rest.substr(0, tab));
    fields.push_back(rest);
    EmojiInfo info;
    // Field 1 is the key and fields 3 to 5 are the numbers; further fields are ignored.
    if (fields.size() < 6 || !Number(fields[3], info.x) || !Number(fields[4], info.y) || !Number(fields[5], info.size))
      continue;
    table.emplace(std::string(fields[1]), info);  // the first of a repeated key holds
  }
  return table;
}

const std::map<std::string, EmojiInfo>* EmojiText::EmojiIndex() {
  // A function-local static is initialised once, even with several threads. A failed read is
  // remembered as well, so a table that appears later is not picked up in this process.
  static const std::unique_ptr<std::map<std::string, EmojiInfo>> index = []() {
    std::string root = PathHelper::streamingAssetsPath();
    // The table path starts with a slash of its own.
    if (!root.empty() && root.back() == '/') root.pop_back();
    std::ifstream in(root + kTablePath, std::ios::binary);
    if (!in) return std::unique_ptr<std::map<std::string, EmojiInfo>>();
    std::stringstream text;
    text << in.rdbuf();
    return std::make_unique<std::map<std::string, EmojiInfo>>(ParseTable(text.str()));
  }();
  return index.get();
}

std::map<size_t, EmojiInfo> EmojiText::FindEmojis(const std::string& s) const {
  std::map<size_t, EmojiInfo> found;
  const auto* table = EmojiIndex();
  if (!richText || !table) return found;
  for (const RegexMatch& m : RegexFindAll("\\[[a-z0-9A-Z]+\\]", s)) {
    // The whole match is looked up, so the table's keys include the brackets. Unknown names stay
    // in the text as written.
    auto it = table->find(m.groups[0]);
    if (it == table->end()) continue;
    EmojiInfo e = it->second;
    e.len = int32_t(m.length);  // bytes: names are letters and digits
    // Keyed by start byte, so the map runs in text order, which the rewriting in OnPopulateMesh
    // needs.
    found[m.start] = e;
  }
  return found;
}

void EmojiText::OnPopulateMesh(Kivra::VertexHelper& vh) {
  const std::map<size_t, EmojiInfo> emojis = FindEmojis(text);
  // Without an atlas the names are drawn as plain text rather than leaving holes.
  if (emojis.empty() || !m_EmojiAtlas) {
    Text::OnPopulateMesh(vh);
    return;
  }
  // Each name gives way to one square character, transparent and then left
  // out of the mesh; the picture takes its box.
  static const std::string kHoleOpen = "<color=#00000000>", kHole = "\xE2\x96\xA0", kHoleClose = "</color>";
  std::string shown;
  std::vector<std::pair<size_t, EmojiInfo>> holes;
  size_t at = 0;
  for (const auto& [start, e] : emojis) {
    shown.append(text, at, start - at);
    shown += kHoleOpen;
    // Taken after the opening tag, so it is the byte of the square itself. In "a[ok]b" the name
    // starts at 1, the tag takes 17 bytes, the hole is at byte 18 and copying goes on from byte 5.
    holes.emplace_back(shown.size(), e);
    shown += kHole + kHoleClose;
    at = start + size_t(e.len);
  }
  shown.append(text, at, std::string::npos);
  {
    // The swap must last until the glyphs have been looked up, since the hole offsets are bytes of
    // the rewritten string.
    ShownText swap(text, std::move(shown));
    Text::OnPopulateMesh(vh);
    DropInvisibleQuads(vh);
    const Kivra::TextLayout& t = layout();
    vh.BeginPart(m_EmojiAtlas.Get(), Kivra::Material{});
    for (const auto& [byte, e] : holes) {
      const Kivra::GlyphQuad* g = GlyphAt(t, byte);
      if (!g) continue;
      const Kivra::Vec2 tl = g->corners[0], br = g->corners[2];
      // The longer side of the glyph's box keeps the picture square around the same centre: a box
      // of 20 by 16 gives a side of 20.
      const float side = std::max(br.x - tl.x, tl.y - br.y);
      const Kivra::Vec2 c = (tl + br) * 0.5f;
      // Cells inset by a 64th of their side, so neighbours do not bleed in;
      // texture rows run from the top, the table's from the bottom.
      const float p = e.size / 32 / 2;
      // The first corner is the lower left. For a y of 0.25 and a size of 0.125, leaving the inset
      // aside, the lower edge reads row 0.75 and the upper one 0.625.
      vh.AddQuad(c - Kivra::Vec2(side / 2), c + Kivra::Vec2(side / 2), Kivra::Color::White(), {e.x + p, 1 - (e.y + p)},
                 {e.x + e.size - p, 1 - (e.y + e.size - p)});
    }
  }
}

void EmojiText::HashGeometry(Kivra::LayoutHasher& h) const {
  Text::HashGeometry(h);
  // The atlas is told apart by its address, so another texture changes the hash, while new
  // contents in the same one do not.
  h.Add(uint64_t(reinterpret_cast<uintptr_t>(m_EmojiAtlas.Get())));
}

// ---- links --------------------------------------------------------------------

std::string HyperLinkText::GetDealedText(const std::string& originText) {
  std::string out;
  // Fresh records have no click areas, so after a call from elsewhere no link can be hit until the
  // mesh is built again.
  m_HrefInfos.clear();
  size_t position = 0;
  int32_t count = 0;
  for (const RegexMatch& m : RegexFindAll(pattern, originText, true)) {
    const std::string_view part = std::string_view(originText).substr(position, m.start - position);
    out.append(part);
    out += colorStartStr + Hex8(hyperlinkColor) + colorMidStr;
    const std::string& linkText = m.groups[2];
    HyperlinkInfo info;
    // Counts the characters before the link without white space and tags. For "Go <a
    // href=u>now</a>" the start is 2, so the vertex range is 8 to 20.
    const int32_t start = count + NonSpaceChars(part) - TagChars(part);
    info.startIndex = perCharVerCount * start;
    info.endIndex = perCharVerCount * (start + Chars(linkText) - TagChars(linkText));
    info.linkUrl = m.groups[1];
    // Measured after the colour tag has been added, so the range covers just the link's own text:
    // bytes 20 to 23 in the same example.
    info.textBegin = out.size();
    out += linkText;
    info.textEnd = out.size();
    out += colorEndStr;
    count = start + Chars(linkText) - TagChars(linkText);
    position = m.start + m.length;
    m_HrefInfos.push_back(std::move(info));
  }
  out.append(originText, position, std::string::npos);
  m_ColorAddedStr = out;
  return out;
}

void HyperLinkText::OnPopulateMesh(Kivra::VertexHelper& vh) {
  // Called for what it stores: the link records and the coloured string. The text itself gets its
  // markup back after meshing, so the next build again starts from the links.
  GetDealedText(text);
  ShownText swap(text, m_ColorAddedStr);
  Text::OnPopulateMesh(vh);
  // Each link's areas are the boxes of its own characters.
  const Kivra::TextLayout& t = layout();
  for (HyperlinkInfo& info : m_HrefInfos) {
    // One box per glyph rather than one per link, so a link that wraps covers no space between its
    // lines.
    info.clickAreas.clear();
    for (const auto& g : t.glyphs)
      if (g.sourceByte >= info.textBegin && g.sourceByte < info.textEnd)
        info.clickAreas.emplace_back(g.corners[0].x, g.corners[2].x, g.corners[2].y, g.corners[0].y);
  }
}

void HyperLinkText::HashGeometry(Kivra::LayoutHasher& h) const {
  Text::HashGeometry(h);
  // The link colour is written into the laid-out string, so it has to count in the hash; the four
  // channels go in as two pairs.
  h.Add(Kivra::Vec2(hyperlinkColor.r, hyperlinkColor.g));
  h.Add(Kivra::Vec2(hyperlinkColor.b, hyperlinkColor.a));
}

std::optional<std::string> HyperLinkText::LinkAt(Kivra::Vec2 p) const {
  for (const HyperlinkInfo& info : m_HrefInfos)
    for (const ClickAreas& a : info.clickAreas)
      if (a.xMin < p.x && p.x < a.xMax && a.yMin < p.y && p.y < a.yMax) return info.linkUrl;
  return std::nullopt;
}

void HyperLinkText::OnPointerClick(Kivra::PointerEventData& eventData) {
  // Screen-space canvases put world units on screen pixels.
  const Kivra::Vec3 local = node()->InverseTransformPoint({eventData.pressPosition, 0});
  if (auto url = LinkAt({local.x, local.y})) onHrefClickCB.Invoke(*url);
}

void HyperLinkText::OnHyperlinkTextInfo(std::string url) { Host::Browser().OpenUrl(url); }

void HyperLinkText::OnEnable() {
  Text::OnEnable();
  // Paired with the removal in OnDisable, so that enabling again does not leave two subscriptions
  // and open the address twice.
  onHrefClickCB.Add(this, &HyperLinkText::OnHyperlinkTextInfo);
}

void HyperLinkText::OnDisable() {
  onHrefClickCB.Remove(this, &HyperLinkText::OnHyperlinkTextInfo);
  Text::OnDisable();
}

}  // namespace ZorvFramework
