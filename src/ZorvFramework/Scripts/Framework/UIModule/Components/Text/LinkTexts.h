#pragma once
// Texts that rewrite what the text generator lays out: EmojiText draws each
// "[name]" of its emoji table as one square from an emoji atlas, and
// HyperLinkText colours "<a href=...>...</a>" links, finds where their
// characters are and opens a link's address when one is tapped.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Delegate.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Graphics/Text.h"

namespace ZorvFramework {

struct EmojiInfo {
  float x = 0, y = 0;  // the cell's lower-left corner in atlas texture units
  float size = 0;      // its side
  int32_t len = 0;     // characters of the bracketed name, for one found in a text
};

class EmojiText final : public Kivra::Text {
  KIVRA_COMPONENT(EmojiText, Kivra::Text, m_EmojiAtlas)
 public:
  static constexpr bool EMOJI_LARGE = true;
  static constexpr const char* kTablePath = "/Emoji/emoji.txt";
  // The atlas the table's cells are in.
  Kivra::Own<Kivra::Texture> m_EmojiAtlas;

  // The table, read once per process from the streaming assets; none when
  // it could not be read.
  static const std::map<std::string, EmojiInfo>* EmojiIndex();
  // Reads a table text (a header line, then tab-separated lines); malformed
  // lines are skipped.
  static std::map<std::string, EmojiInfo> ParseTable(std::string_view text);
  // The emojis of a text, by byte position: only with rich text on.
  std::map<size_t, EmojiInfo> FindEmojis(const std::string& s) const;

 protected:
  void OnPopulateMesh(Kivra::VertexHelper& vh) override;
  void HashGeometry(Kivra::LayoutHasher& h) const override;
};

class HyperLinkText final : public Kivra::Text, public Kivra::IPointerClickHandler {
  KIVRA_COMPONENT(HyperLinkText, Kivra::Text, hyperlinkColor)
 public:
  struct ClickAreas {
    float xMin, xMax, yMin, yMax;
    ClickAreas(float x0, float x1, float y0, float y1) : xMin(x0), xMax(x1), yMin(y0), yMax(y1) {}
  };
  struct HyperlinkInfo {
    int32_t startIndex = 0, endIndex = 0;  // the link's characters, four vertices each
    std::string linkUrl;
    std::vector<ClickAreas> clickAreas;
    size_t textBegin = 0, textEnd = 0;  // bytes of its text in colorAddedStr
  };

  static constexpr int32_t perCharVerCount = 4;
  static constexpr const char* pattern = "<a href=([^>\\n\\s]+)>(.*?)(</a>)";
  static constexpr const char* colorStartStr = "<color=#";
  static constexpr const char* colorMidStr = ">";
  static constexpr const char* colorEndStr = "</color>";
  static constexpr const char* otherPattern = "<.+?>";

  Kivra::Color hyperlinkColor{0, 0, 1, 1};
  Kivra::Event<std::string> onHrefClickCB;
  Kivra::Event<std::string>& onHrefClick() { return onHrefClickCB; }

  std::string GetDealedText(const std::string& originText);
  const std::string& colorAddedStr() const { return m_ColorAddedStr; }
  const std::vector<HyperlinkInfo>& hrefInfos() const { return m_HrefInfos; }
  void OnPointerClick(Kivra::PointerEventData& eventData) override;
  // The address of the link at a point of the node's space, if any.
  std::optional<std::string> LinkAt(Kivra::Vec2 local) const;
  void OnHyperlinkTextInfo(std::string url);

  void Awake() override { m_HyperlinkText = this; }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnPopulateMesh(Kivra::VertexHelper& vh) override;
  void HashGeometry(Kivra::LayoutHasher& h) const override;

 private:
  std::string m_ColorAddedStr;
  std::vector<HyperlinkInfo> m_HrefInfos;
  Kivra::Ref<HyperLinkText> m_HyperlinkText;
};

}  // namespace ZorvFramework
