// Link and emoji texts: the link rewrite and its character counts, taps on a
// link's own characters, the address handed to the browser, emoji names from
// the table; drawn into ui-link-texts.png.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ComponentFixture.h"
#include "Host/Browser.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Text/LinkTexts.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace UITest {
namespace {

using namespace ZorvFramework;
namespace fs = std::filesystem;

// Records each address instead of opening it, and reports success to the caller.
class FakeBrowser final : public Host::IBrowser {
 public:
  std::vector<std::string> opened;
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

struct TextComponentTest : ComponentTest {
  Kivra::Own<Kivra::Node> root;
  std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
  void SetUp() override {
    ComponentTest::SetUp();
    // Installed before the texts are built, so that a tap in these tests ends in the fake.
    Host::Service<Host::IBrowser>::Install(browser);
    // The table is read once per process, at the first emoji text drawn.
    std::string dir = PathHelper::streamingAssetsPath() + "Emoji";
    fs::create_directories(dir);
    // Has to be written before the first emoji text is drawn, as later changes are not read. The
    // stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Build. Row 3 is too short, and row 4 repeats [gold] with another y to show which one
    // wins.
    std::ofstream(dir + "/emoji.txt") << "id\tkey\tname\tx\ty\tsize\n"
                                      << "1\t[gold]\tgold\t0\t0.5\t0.5\n"
                                      << "2\t[blue]\tblue\t0.5\t0.5\t0.5\n"
                                      << "3\t[short]\tbad\n"
                                      << "4\t[gold]\tagain\t0.5\t0\t0.5\n";
    root = Build("Texts");
  }
  // Gold upper left, blue upper right, green below. Image rows run from the top, while the table's
  // y of 0.5 means the upper half; green in the picture would mean y was read the wrong way round.
  static Kivra::Own<Kivra::Texture> Atlas() {
    Kivra::Image img(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool top = y < 32, left = x < 32;
        const Kivra::Color c = top && left    ? Kivra::Color(1, 0.85f, 0.3f)
                               : top && !left ? Kivra::Color(0.36f, 0.78f, 1)
                                              : Kivra::Color(0.5f, 0.9f, 0.3f);
        const uint32_t v = c.ToRgba8();
        std::memcpy(img.Row(y) + x * 4, &v, 4);
      }
    return Kivra::Texture::Create(std::move(img));
  }
};

TEST_F(TextComponentTest, LinksBecomeColouredTextWithTheirCharacterRanges) {
  auto* link = root->Find("Terms")->GetComponent<HyperLinkText>();
  link->hyperlinkColor = {0, 0, 1, 1};
  std::string drawn = link->GetDealedText("<a href=x.org>Go</a> now");
  EXPECT_EQ(drawn, "<color=#0000FFFF>Go</color> now");
  ASSERT_EQ(link->hrefInfos().size(), 1u);
  EXPECT_EQ(link->hrefInfos()[0].startIndex, 0) << "a link at the very start";
  // Indexes count vertices, four per character, and the end is exclusive: "Go" covers 0 to 8.
  EXPECT_EQ(link->hrefInfos()[0].endIndex, 8);
  EXPECT_EQ(link->hrefInfos()[0].linkUrl, "x.org");

  // Spaces before a link do not count; spaces inside it do; tags count for nothing.
  link->GetDealedText("a <b>b</b> c <a href=y>d e</a><a href=z>f</a>");
  ASSERT_EQ(link->hrefInfos().size(), 2u);
  // Before the link only a, b and c count, 3 x 4 = 12. Its own "d e" counts all three characters,
  // so it ends at 24, just where the next link starts.
  EXPECT_EQ(link->hrefInfos()[0].startIndex, 4 * 3);
  EXPECT_EQ(link->hrefInfos()[0].endIndex, 4 * (3 + 3));
  EXPECT_EQ(link->hrefInfos()[1].startIndex, 4 * 6);
  EXPECT_EQ(link->GetDealedText("<a href=>empty</a>"), "<a href=>empty</a>") << "no address, no link";
}

TEST_F(TextComponentTest, ATapOnALinksOwnCharactersOpensItsAddress) {
  auto* link = root->Find("Terms")->GetComponent<HyperLinkText>();
  Frames(1);
  (void)link->mesh();
  ASSERT_EQ(link->hrefInfos().size(), 2u);
  const auto& terms = link->hrefInfos()[0];
  // 5 + 2 + 7 letters make 14. The boxes come from building the mesh, so mesh() has to run before
  // they are read.
  ASSERT_EQ(terms.clickAreas.size(), 14u) << "a box per character of \"Terms of Service\" but the spaces";
  const auto& a = terms.clickAreas[0];
  EXPECT_EQ(link->LinkAt({(a.xMin + a.xMax) / 2, (a.yMin + a.yMax) / 2}), "https://tercet.invalid/terms");
  EXPECT_EQ(link->LinkAt({a.xMin, (a.yMin + a.yMax) / 2}), std::nullopt) << "the edge is outside";
  const auto& p = link->hrefInfos()[1].clickAreas.back();
  EXPECT_EQ(link->LinkAt({(p.xMin + p.xMax) / 2, (p.yMin + p.yMax) / 2}), "https://tercet.invalid/privacy");

  // A real tap goes through the event system to the browser, address as is.
  const Kivra::Vec3 world = link->node()->TransformPoint({(a.xMin + a.xMax) / 2, (a.yMin + a.yMax) / 2, 0});
  Tap({world.x, world.y});
  ASSERT_EQ(browser->opened.size(), 1u);
  EXPECT_EQ(browser->opened[0], "https://tercet.invalid/terms");
  link->SetEnabled(false);
  // Raised directly, past any hit test, so the unchanged count shows that the listener itself is
  // gone.
  link->onHrefClickCB.Invoke("https://tercet.invalid/other");
  EXPECT_EQ(browser->opened.size(), 1u) << "disabled, it no longer listens";
}

TEST_F(TextComponentTest, EmojiNamesOfTheTableBecomePicturesAndOthersStayText) {
  auto table = EmojiText::ParseTable("header\n1\t[a]\tx\t0.25\t0.5\t0.25\n2\t[b]\n3\t[c]\tx\tnope\t0\t1\n");
  EXPECT_EQ(table.size(), 1u) << "short and unreadable lines are skipped";
  // Indexing a map adds a missing key, so the size is checked before this.
  EXPECT_EQ(table["[a]"].x, 0.25f);

  auto* chat = root->Find("Chat")->GetComponent<EmojiText>();
  ASSERT_NE(EmojiText::EmojiIndex(), nullptr);
  EXPECT_EQ(EmojiText::EmojiIndex()->at("[gold]").y, 0.5f) << "the first of a repeated key holds";
  auto found = chat->FindEmojis(chat->text);
  ASSERT_EQ(found.size(), 2u) << "[nope] is not in the table";
  // "[gold]" and "[blue]" are both six characters with their brackets, so it does not matter which
  // comes first.
  EXPECT_EQ(found.begin()->second.len, 6);
  chat->richText = false;
  EXPECT_TRUE(chat->FindEmojis(chat->text).empty()) << "rich text off: no emoji";
  chat->richText = true;

  chat->m_EmojiAtlas = Atlas();
  const Kivra::VertexHelper& mesh = chat->mesh();
  ASSERT_FALSE(mesh.parts.empty());
  EXPECT_EQ(mesh.parts.back().texture, chat->m_EmojiAtlas.Get());
  // Two emojis of two triangles each, 2 x 2 x 3 = 12 indices, in a last part of their own that
  // draws with the atlas.
  EXPECT_EQ(mesh.parts.back().indexCount, 12u) << "two squares";
  EXPECT_TRUE(std::ranges::none_of(mesh.vertices, [](const Kivra::MeshVertex& v) { return v.color.a == 0; }))
      << "the names' stand-ins are not in the mesh, so no recolouring effect can show them";
}

TEST_F(TextComponentTest, LinkAndEmojiTextsAreDrawn) {
  // Set before the frame is run, so that the mesh drawn for the picture already has the atlas.
  root->Find("Chat")->GetComponent<EmojiText>()->m_EmojiAtlas = Atlas();
  Frames(1);
  auto img = Picture("ui-link-texts.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
}

}  // namespace
}  // namespace UITest
