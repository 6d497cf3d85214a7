#pragma once

// Checks the localisation tables under content/texts before they ship.
//
// Layout checked: DIR/keys.txt lists every text key, one a line, in the order
// of the game's key enumeration; DIR/<Language>/strings.json holds one table
// per language, a JSON array of {"key", "data"} objects. English is the
// reference for placeholders. The game has no per-key fallback, so any gap
// here shows up on screen as "no_<key>".

#include <filesystem>
#include <string>
#include <vector>

namespace tercet::textcheck {

enum class IssueKind {
  MissingKeyList,   // DIR/keys.txt is absent or empty
  BadKeyName,       // a listed key that cannot name a member of the game's key enumeration
  MissingTable,     // the English table, which the others are compared with
  UnknownLanguage,  // a folder that is not a language of the game
  InvalidJson,      // the file does not parse
  BadEntry,         // not an array of {"key": string, "data": string}
  MissingKey,
  ExtraKey,  // a key the game does not know; it would be dropped
  DuplicateKey,
  OutOfOrder,  // keys not in enumeration order (reported once per table)
  EmptyText,
  BadFormat,     // a stray brace: the formatter would throw at run time
  Placeholders,  // the set of {n} differs from the English text
  MissingGlyph,  // no font of the game can draw a character
  MissingFont,
};

struct TextIssue {
  std::filesystem::path file;
  std::string key;  // empty when the issue concerns the whole file
  IssueKind kind;
  std::string detail;
};

// The keys of a key list in order; blank lines and lines starting with '#' are
// skipped. A missing or empty list, a key listed twice and a key that is not a
// C++ name go to `issues`.
std::vector<std::string> ReadKeys(const std::filesystem::path& keyList, std::vector<TextIssue>& issues);

// The key list as the game's code includes it: one ZORV_TEXT_KEY(name) a line.
std::string KeyListSource(const std::vector<std::string>& keys);

// "file: key: detail", or "file: detail" without a key.
std::string Describe(const TextIssue& issue);

// The fonts the game renders texts with, in fallback order.
std::vector<std::filesystem::path> GameFonts();

// Every problem found in the tables below `dir`, in a stable order (English
// first, then the other tables by name). An empty result means the tables can
// ship. Glyph coverage is tested against every face of every font given; with
// no fonts it is not tested.
std::vector<TextIssue> CheckTextTables(const std::filesystem::path& dir,
                                       const std::vector<std::filesystem::path>& fonts);

}  // namespace tercet::textcheck
