/*
 * Runs the text checker against real key lists and language tables written to a scratch folder,
 * then compares the issues it returns with an expected list. A test builds a Tables object with
 * its key list, adds tables or raw files to it, and passes the folder to the checker. Results are
 * compared as ordered lists of issue kind and key, so the order of reports is tested along with
 * their content. The last test reads the key list directly, without going through the table check.
 */
#include "TextCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using tercet::textcheck::CheckTextTables;
using tercet::textcheck::GameFonts;
using tercet::textcheck::IssueKind;

namespace {

// A scratch text folder: a key list and a few tables written by the test.
class Tables {
 public:
  // The folder is named after the running test, so this must be constructed inside a test body.
  // Two objects alive at once in the same test would share one folder, and the second would wipe
  // the first one's files.
  explicit Tables(const std::string& keys) {
    _dir = fs::temp_directory_path() /
           ("textcheck_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    Write("keys.txt", keys);
  }
  ~Tables() { fs::remove_all(_dir); }

  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((_dir / relative).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // check reads it. Binary mode keeps the bytes exactly as the test gave them.
    std::ofstream(_dir / relative, std::ios::binary) << text;
  }

  // A table from (key, text) pairs, written as the game's format.
  void Table(const std::string& language, const std::vector<std::pair<std::string, std::string>>& rows) {
    // Rows are pasted in unescaped, so a quote or backslash in a key or text must already be
    // escaped for JSON. A vector of pairs, unlike a map, lets a test repeat keys and choose their
    // order. The last row gets no comma, because a trailing one is invalid JSON.
    std::string json = "[\n";
    for (size_t i = 0; i < rows.size(); ++i)
      json += "  {\"key\": \"" + rows[i].first + "\", \"data\": \"" + rows[i].second + "\"}" +
              (i + 1 < rows.size() ? ",\n" : "\n");
    Write(fs::path(language) / "strings.json", json + "]\n");
  }

  const fs::path& Dir() const { return _dir; }

 private:
  fs::path _dir;
};

using Found = std::vector<std::pair<IssueKind, std::string>>;

// With the default empty font list, glyph coverage is not tested, so the result doesn't depend on
// any font.
Found Check(const Tables& tables, const std::vector<fs::path>& fonts = {}) {
  Found found;
  for (const auto& issue : CheckTextTables(tables.Dir(), fonts)) found.emplace_back(issue.kind, issue.key);
  return found;
}

}  // namespace

TEST(TextCheck, CleanTablesInEveryScriptPass) {
  Tables tables("Title\nCount\n");
  tables.Table("English", {{"Title", "Settings"}, {"Count", "Level {0} of {1}"}});
  tables.Table("Thai", {{"Title", "การตั้งค่า"}, {"Count", "ด่าน {0}/{1}"}});
  tables.Table("Japanese", {{"Title", "設定"}, {"Count", "{1}中{0}レベル"}});
  tables.Table("Korean", {{"Title", "설정"}, {"Count", "레벨 {0:D2}/{1}"}});
  tables.Table("Russian", {{"Title", "Настройки ✨"}, {"Count", "Уровень {0} из {1}"}});
  tables.Table("Vietnamese", {{"Title", "Cài đặt"}, {"Count", "Màn {0}/{1}"}});
  EXPECT_EQ(Check(tables, GameFonts()), Found{});
}

TEST(TextCheck, KeyProblemsNameTheKey) {
  Tables tables("A\nB\nC\nD\n");
  tables.Table("English", {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}});
  tables.Table("German", {{"A", "a"}, {"C", "c"}, {"B", "b"}, {"A", "again"}, {"调试", "debug"}});
  // B follows C and so steps back in the key order. The second A steps back too, but is reported
  // only as a duplicate. D comes last because a key is known to be missing only once all rows have
  // been read.
  EXPECT_EQ(Check(tables), (Found{{IssueKind::OutOfOrder, "B"},
                                  {IssueKind::DuplicateKey, "A"},
                                  {IssueKind::ExtraKey, "调试"},
                                  {IssueKind::MissingKey, "D"}}));
}

TEST(TextCheck, PlaceholdersMustMatchEnglish) {
  struct Case {
    std::string english, other;
    std::vector<IssueKind> expected;
  };
  const std::vector<Case> cases = {
      {"Levels {0}-{1}", "Niveaux {1} à {0}", {}},  // order may change
      {"{0:D2}:{1:D2}", "{0}:{1}", {}},             // format specs do not count
      {"Win {0} more", "Gagnez encore", {IssueKind::Placeholders}},
      {"Day {0}", "Jour {0} {1}", {IssueKind::Placeholders}},
      {"Day {0}", "Jour {{0}}", {IssueKind::Placeholders}},  // escaped braces are text
      {"Day {0}", "Jour {0", {IssueKind::BadFormat}},
      {"Day {0}", "Jour } {0}", {IssueKind::BadFormat}},
      {"Day {0}", "Jour {x}", {IssueKind::BadFormat}},
      {"Day {0}", "", {IssueKind::EmptyText}},
  };
  // The folder is removed at the end of each pass, so no case sees the tables of the one before.
  for (const Case& c : cases) {
    Tables tables("K\n");
    tables.Table("English", {{"K", c.english}});
    tables.Table("French", {{"K", c.other}});
    Found expected;
    // The list is exact: a malformed or empty text yields its own issue and no Placeholders issue
    // on top, although its placeholders differ from the English ones too.
    for (IssueKind kind : c.expected) expected.emplace_back(kind, "K");
    EXPECT_EQ(Check(tables), expected) << c.english << " / " << c.other;
  }
}

TEST(TextCheck, BrokenFilesAndFolders) {
  Tables tables("K\n");
  tables.Write("Italian/strings.json", "[{\"key\": \"K\", \"data\": \"x\"},]");
  tables.Write("Polish/strings.json", "{\"K\": \"x\"}");
  tables.Write("Turkish/strings.json", "[{\"key\": \"K\"}, 3]");
  tables.Write("Malay/strings.json", "[]");
  const auto issues = CheckTextTables(tables.Dir(), {});
  Found found;
  for (const auto& issue : issues) found.emplace_back(issue.kind, issue.key);
  // The unknown folder, Malay, and the absent English table come first, then Italian, Polish and
  // Turkish by name. Italian and Polish give one issue each, with no missing keys added. Turkish
  // gives three: K has no data, 3 is not an object, and the incomplete entry does not count as
  // supplying K.
  EXPECT_EQ(found, (Found{{IssueKind::UnknownLanguage, ""},
                          {IssueKind::MissingTable, ""},
                          {IssueKind::InvalidJson, ""},
                          {IssueKind::BadEntry, ""},
                          {IssueKind::BadEntry, "K"},
                          {IssueKind::BadEntry, ""},
                          {IssueKind::MissingKey, "K"}}));
  // Each message names its file.
  EXPECT_EQ(issues[2].file.filename(), "strings.json");
  // Every table file has the same name, so only the parent folder tells which language an issue
  // belongs to.
  EXPECT_EQ(issues[2].file.parent_path().filename(), "Italian");
}

TEST(TextCheck, CharactersNoFontHasAreNamed) {
  Tables tables("K\nL\n");
  // U+0378 is unassigned; U+10000 is Linear B, which the game's fonts lack.
  tables.Table("English", {{"K", "ok \u0378"}, {"L", "\U00010000\U00010000"}});
  const auto issues = CheckTextTables(tables.Dir(), GameFonts());
  // One issue for K and one for L, although L holds its character twice. ASSERT stops the test
  // here on a mismatch, since the lines below index into the list.
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].kind, IssueKind::MissingGlyph);
  EXPECT_NE(tercet::textcheck::Describe(issues[0]).find("English/strings.json: K: no font has U+0378"),
            std::string::npos);
  EXPECT_EQ(issues[1].key, "L");  // reported once per text

  // A font that cannot be opened is itself a problem, not a silent pass.
  const auto withoutFont = CheckTextTables(tables.Dir(), {"/nonexistent/font.ttf"});
  ASSERT_FALSE(withoutFont.empty());
  // Font problems are reported ahead of table problems; whatever follows the first issue is left
  // open here.
  EXPECT_EQ(withoutFont[0].kind, IssueKind::MissingFont);
  EXPECT_EQ(withoutFont[0].file, "/nonexistent/font.ttf");
}

TEST(TextCheck, KeyListIsWhatTheCodeCompiles) {
  Tables tables("# the game's keys\nTitle\n\n  Count_2 \n2nd\nTitle\n");
  std::vector<tercet::textcheck::TextIssue> issues;
  const auto keys = tercet::textcheck::ReadKeys(tables.Dir() / "keys.txt", issues);
  // The comment and the blank line are skipped, the spaces around Count_2 are trimmed, and the
  // second Title is dropped. 2nd is reported yet stays in the list.
  EXPECT_EQ(keys, (std::vector<std::string>{"Title", "Count_2", "2nd"}));
  Found found;
  for (const auto& issue : issues) found.emplace_back(issue.kind, issue.key);
  EXPECT_EQ(found, (Found{{IssueKind::BadKeyName, "2nd"}, {IssueKind::DuplicateKey, "Title"}}));
  const std::string source = tercet::textcheck::KeyListSource({"Title", "Count_2"});
  EXPECT_NE(source.find("ZORV_TEXT_KEY(Title)\nZORV_TEXT_KEY(Count_2)\n"), std::string::npos);
}
