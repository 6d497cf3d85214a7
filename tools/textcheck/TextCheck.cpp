/*
 * Compares a folder of per-language JSON string tables with a key list and with the English table,
 * collecting problems as TextIssue entries instead of stopping at the first. CheckTextTables opens
 * the fonts and reads the key list, then runs CheckTable on each language's file and hands the
 * entries it accepted to CheckTexts. English must go first, because later tables are compared with
 * its placeholders. One issue list and one FontSet, with its cache of glyph lookups, serve the
 * whole run.
 */
#include "TextCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tercet::textcheck {
namespace {

namespace fs = std::filesystem;

// Member names of the game's language enumeration, which name the folders.
constexpr const char* kLanguages[] = {
    "English",    "Spanish",   "Indonesian", "Portuguese",        "French",
    "Vietnamese", "Malaysia",  "Turkish",    "Russian",           "Thai",
    "Polish",     "Ukrainian", "German",     "Romanian",          "Bulgarian",
    "Italian",    "Japanese",  "Korean",     "SimplifiedChinese", "TraditionalChinese",
};

// Must also stand in kLanguages, or its folder would be turned away as unknown before it could
// serve as the reference.
constexpr const char* kReference = "English";
constexpr const char* kTableName = "strings.json";
constexpr const char* kKeyListName = "keys.txt";

// Gives nullopt when the file cannot be opened; an empty file gives an empty string, so callers
// can tell missing from empty.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Format {
  // After an error this holds just the numbers met before the fault, so check error before
  // comparing sets.
  std::set<int> placeholders;
  std::string error;  // empty when the text formats cleanly
};

// Composite formatting as the game's "{0}" formatter reads it: "{{" and "}}"
// are literal braces, "{n}", "{n,width}" and "{n:format}" are placeholders, and
// any other brace makes the lookup fail at run time.
Format ParseFormat(const std::string& text) {
  // "{0} of {1,3}" yields the set 0 and 1, while "{{0}}" yields none, since each doubled brace is
  // skipped as a pair.
  Format result;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        continue;
      }
      result.error = "stray '}' at byte " + std::to_string(i);
      return result;
    }
    if (c != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    const size_t close = text.find('}', i);
    const size_t reopen = text.find('{', i + 1);
    // A second '{' before the next '}' means the first was never closed: "{0 {1}" is reported at
    // byte 0 instead of being read as one long placeholder.
    if (close == std::string::npos || (reopen != std::string::npos && reopen < close)) {
      result.error = "unclosed '{' at byte " + std::to_string(i);
      return result;
    }
    const std::string inner = text.substr(i + 1, close - i - 1);
    size_t digits = 0;
    while (digits < inner.size() && inner[digits] >= '0' && inner[digits] <= '9') ++digits;
    const bool tailOk = digits == inner.size() || inner[digits] == ',' || inner[digits] == ':';
    // The limit of three digits also keeps std::stoi below in range. Signs, blanks and names such
    // as "{name}" fail because no digit comes first.
    if (digits == 0 || digits > 3 || !tailOk) {
      result.error = "'{" + inner + "}' is not a numbered placeholder";
      return result;
    }
    result.placeholders.insert(std::stoi(inner.substr(0, digits)));
    i = close;
  }
  return result;
}

std::string PlaceholderList(const std::set<int>& set) {
  if (set.empty()) return "none";
  std::string out;
  for (int n : set) {
    if (!out.empty()) out += ' ';
    out += '{' + std::to_string(n) + '}';
  }
  return out;
}

// Code points of valid UTF-8 text (the JSON reader has already refused
// anything else).
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, its low bits start the value, and each following byte adds
    // six bits. For E2 82 AC: length 3, then 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364,
    // which is U+20AC.
    const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Characters that shaping consumes without drawing them.
bool NeedsNoGlyph(char32_t cp) {
  // Without this, a joiner or variation selector inside an emoji sequence would be reported
  // whenever no font maps it. An ordinary space is not listed, so it is looked up like a letter.
  return cp == '\n' || cp == '\t' || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || (cp >= 0xE0000 && cp <= 0xE0FFF);
}

std::string CodePointName(char32_t cp, const std::string& utf8) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  return std::string(hex) + " '" + utf8 + "'";
}

std::string EncodeUtf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Every face of every font; answers whether any of them maps a character.
class FontSet {
 public:
  // An empty font list or a FreeType failure leaves _active false, which turns the glyph check
  // off. Otherwise it becomes true even when single fonts fail to open; those are reported, and
  // characters that only they cover then show up as missing too.
  FontSet(const std::vector<fs::path>& fonts, std::vector<TextIssue>& issues) {
    if (fonts.empty()) return;
    if (FT_Init_FreeType(&_library) != 0) {
      issues.push_back({{}, {}, IssueKind::MissingFont, "FreeType does not start"});
      return;
    }
    for (const fs::path& font : fonts) {
      FT_Face probe = nullptr;
      // Index -1 opens no particular face and serves to learn num_faces, since a collection such
      // as a .ttc file holds several.
      if (FT_New_Face(_library, font.c_str(), -1, &probe) != 0) {
        issues.push_back({font, {}, IssueKind::MissingFont, "font cannot be opened"});
        continue;
      }
      const FT_Long count = probe->num_faces;
      FT_Done_Face(probe);
      for (FT_Long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(_library, font.c_str(), index, &face) == 0) _faces.push_back(face);
      }
    }
    _active = true;
  }

  ~FontSet() {
    // Faces go before the library: FT_Done_FreeType destroys the faces it still owns, and
    // releasing them afterwards would touch freed memory.
    for (FT_Face face : _faces) FT_Done_Face(face);
    if (_library != nullptr) FT_Done_FreeType(_library);
  }

  // A copy would release the same FreeType handles a second time.
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  bool Active() const { return _active; }

  bool Has(char32_t cp) {
    if (const auto it = _known.find(cp); it != _known.end()) return it->second;
    // Glyph index 0 is FreeType's answer for an unmapped character. Misses are cached as well as
    // hits, so a character is searched for through the faces once per run.
    const bool has =
        std::any_of(_faces.begin(), _faces.end(), [cp](FT_Face face) { return FT_Get_Char_Index(face, cp) != 0; });
    _known.emplace(cp, has);
    return has;
  }

 private:
  FT_Library _library = nullptr;
  std::vector<FT_Face> _faces;
  std::unordered_map<char32_t, bool> _known;
  bool _active = false;
};

struct KeyList {
  std::vector<std::string> order;
  // Maps each key to its position in order; CheckTable compares these positions to judge the
  // sequence of a table.
  std::unordered_map<std::string, size_t> index;
};

// Keys are pasted into C++ source by KeyListSource, hence the rule. The ASCII ranges keep the
// result independent of the locale.
bool IsCodeName(const std::string& key) {
  auto letter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_'; };
  return !key.empty() && letter(key[0]) &&
         std::all_of(key.begin(), key.end(), [&](char ch) { return letter(ch) || (ch >= '0' && ch <= '9'); });
}

KeyList ReadKeyList(const fs::path& path, std::vector<TextIssue>& issues) {
  KeyList keys;
  const auto text = ReadFile(path);
  if (!text) {
    issues.push_back({path, {}, IssueKind::MissingKeyList, "the key list is missing"});
    return keys;
  }
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    // The file is read as binary, so '\r' is trimmed here to accept CRLF line ends. A '#' starts a
    // comment only as the first character that is not blank.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const auto last = line.find_last_not_of(" \t\r");
    std::string key = line.substr(first, last - first + 1);
    if (keys.index.count(key) != 0) {
      issues.push_back({path, key, IssueKind::DuplicateKey, "listed twice"});
      continue;
    }
    // A badly named key is reported but still listed, so that tables using it do not get an
    // extra-key issue as well.
    if (!IsCodeName(key)) issues.push_back({path, key, IssueKind::BadKeyName, "not a C++ name"});
    keys.index.emplace(key, keys.order.size());
    keys.order.push_back(std::move(key));
  }
  if (keys.order.empty()) issues.push_back({path, {}, IssueKind::MissingKeyList, "the key list is empty"});
  return keys;
}

// Texts in file order, and where each key sits.
struct Table {
  std::vector<std::pair<std::string, std::string>> entries;
  // Holds positions in entries rather than pointers, so it stays right when the vector grows and
  // when the whole table is copied, as CheckTextTables does for the reference.
  std::unordered_map<std::string, size_t> byKey;

  const std::string* Find(const std::string& key) const {
    const auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : &entries[it->second].second;
  }
};

// Checks one table's own structure and keys; returns its texts by key.
Table CheckTable(const fs::path& file, const KeyList& keys, std::vector<TextIssue>& issues) {
  Table table;
  const auto text = ReadFile(file);
  if (!text) {
    issues.push_back({file, {}, IssueKind::MissingTable, "the table is missing"});
    return table;
  }
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    // Returning here with an empty table skips the missing-key pass, so one broken file gives one
    // issue and not one per key.
    issues.push_back({file, {}, IssueKind::InvalidJson, e.what()});
    return table;
  }
  if (!doc.is_array()) {
    issues.push_back({file, {}, IssueKind::BadEntry, "the table must be a JSON array"});
    return table;
  }

  std::optional<size_t> lastIndex;
  std::string lastKey;
  bool orderReported = false;
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& entry = doc[i];
    const std::string where = "entry " + std::to_string(i);
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) {
      issues.push_back({file, {}, IssueKind::BadEntry, where + " has no text \"key\""});
      continue;
    }
    const std::string key = entry["key"].get<std::string>();
    if (!entry.contains("data") || !entry["data"].is_string()) {
      issues.push_back({file, key, IssueKind::BadEntry, where + " has no text \"data\""});
      continue;
    }
    const auto known = keys.index.find(key);
    if (known == keys.index.end()) {
      issues.push_back({file, key, IssueKind::ExtraKey, "not a key of the game"});
      continue;
    }
    if (table.byKey.count(key) != 0) {
      issues.push_back({file, key, IssueKind::DuplicateKey, "appears more than once"});
      continue;
    }
    // Compares with the last accepted entry. With keys a, b, c listed in that order, a table
    // holding c, a, b reports "a comes after c" and nothing for b. Just the first break is
    // reported, since one misplaced entry can cause others. Unknown and duplicate entries have
    // been skipped by now and do not shift lastIndex.
    if (lastIndex && known->second < *lastIndex && !orderReported) {
      issues.push_back({file, key, IssueKind::OutOfOrder, "comes after " + lastKey});
      orderReported = true;
    }
    lastIndex = known->second;
    lastKey = key;
    table.byKey.emplace(key, table.entries.size());
    table.entries.emplace_back(key, entry["data"].get<std::string>());
  }
  // An entry refused above, say for lacking "data", was never added to byKey, so its key is
  // reported as missing too unless another entry supplies it.
  for (const std::string& key : keys.order)
    if (table.byKey.count(key) == 0) issues.push_back({file, key, IssueKind::MissingKey, "missing"});
  return table;
}

void CheckTexts(const fs::path& file, const Table& table, const Table* reference, FontSet& fonts,
                std::vector<TextIssue>& issues) {
  for (const auto& [key, data] : table.entries) {
    if (data.empty()) {
      issues.push_back({file, key, IssueKind::EmptyText, "the text is empty"});
      continue;
    }
    const Format format = ParseFormat(data);
    if (!format.error.empty()) {
      issues.push_back({file, key, IssueKind::BadFormat, format.error});
    } else if (reference != nullptr) {
      if (const std::string* english = reference->Find(key)) {
        const Format expected = ParseFormat(*english);
        // Sets are compared, so order and repeats do not matter: "{1}: {0}" agrees with "{0} in
        // {1}, {0}". A malformed English text is reported in its own pass and not held against the
        // translations.
        if (expected.error.empty() && expected.placeholders != format.placeholders)
          issues.push_back({file, key, IssueKind::Placeholders,
                            "has " + PlaceholderList(format.placeholders) + ", English has " +
                                PlaceholderList(expected.placeholders)});
      }
    }
    if (!fonts.Active()) continue;
    std::set<char32_t> reported;
    for (char32_t cp : CodePoints(data)) {
      // The insert comes last so that it records just missing characters, and each is reported
      // once per text. The check also runs on texts whose format is broken.
      if (NeedsNoGlyph(cp) || fonts.Has(cp) || !reported.insert(cp).second) continue;
      issues.push_back({file, key, IssueKind::MissingGlyph, "no font has " + CodePointName(cp, EncodeUtf8(cp))});
    }
  }
}

}  // namespace

std::string Describe(const TextIssue& issue) {
  std::string out = issue.file.string();
  if (!issue.key.empty()) out += ": " + issue.key;
  return out + ": " + issue.detail;
}

std::vector<fs::path> GameFonts() {
  return {
      "/usr/share/fonts/opentype/mplus/Mplus2-Black.otf",     "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
      "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
  };
}

std::vector<std::string> ReadKeys(const fs::path& keyList, std::vector<TextIssue>& issues) {
  return ReadKeyList(keyList, issues).order;
}

// Each key becomes one macro call in list order: the key "play" gives ZORV_TEXT_KEY(play). Keys
// are not escaped or checked here.
std::string KeyListSource(const std::vector<std::string>& keys) {
  std::string source = "// Written by the build from content/texts/keys.txt.\n";
  for (const std::string& key : keys) source += "ZORV_TEXT_KEY(" + key + ")\n";
  return source;
}

std::vector<TextIssue> CheckTextTables(const fs::path& dir, const std::vector<fs::path>& fonts) {
  std::vector<TextIssue> issues;
  FontSet fontSet(fonts, issues);
  const KeyList keys = ReadKeyList(dir / kKeyListName, issues);

  std::vector<std::string> languages;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives no entries instead of throwing; the result then
  // names the absent key list and English table.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    if (std::find(std::begin(kLanguages), std::end(kLanguages), name) == std::end(kLanguages)) {
      issues.push_back({entry.path(),
                        {},
                        IssueKind::UnknownLanguage,
                        "not a language of the game (folders are named like \"English\")"});
      continue;
    }
    languages.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the order of the report stable.
  std::sort(languages.begin(), languages.end());
  // The reference goes first so that the others can be compared with it.
  const bool hasReference = std::find(languages.begin(), languages.end(), kReference) != languages.end();
  if (hasReference) {
    languages.erase(std::find(languages.begin(), languages.end(), kReference));
    languages.insert(languages.begin(), kReference);
  } else {
    issues.push_back({dir / kReference / kTableName,
                      {},
                      IssueKind::MissingTable,
                      "the English table is missing; placeholders cannot be compared"});
  }

  Table reference;
  for (const std::string& language : languages) {
    const fs::path file = dir / language / kTableName;
    const Table table = CheckTable(file, keys, issues);
    const bool isReference = language == kReference;
    // English is not compared with itself. If its folder exists but its table could not be read,
    // reference stays empty, Find gives null for each key and no placeholder issues follow.
    CheckTexts(file, table, isReference || !hasReference ? nullptr : &reference, fontSet, issues);
    if (isReference) reference = table;
  }
  return issues;
}

}  // namespace tercet::textcheck
