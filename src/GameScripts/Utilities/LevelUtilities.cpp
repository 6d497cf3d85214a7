/*
 * Joins the record's JSON form to the level cipher: writing goes record, JSON, cipher bytes, file,
 * and reading goes back the same way. ReadFileBytes supplies the bytes that DecryptLevelData
 * expects, and the same key must serve both directions.
 */
#include "GameScripts/Utilities/LevelUtilities.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "GameScripts/Utilities/CryptoUtility.h"

namespace LevelUtilities {

std::string ToJson(const LevelInfo& info) { return Kivra::ToJson(info); }

std::optional<LevelInfo> FromJson(std::string_view json, std::string* error) {
  LevelInfo info;
  if (!Kivra::FromJson(info, json, error)) return std::nullopt;
  return info;
}

std::optional<LevelInfo> DecryptLevelData(const std::vector<uint8_t>& cipher, std::string_view key) {
  auto text = CryptoUtility::DecryptLevel(cipher, key);
  if (!text) return std::nullopt;
  return FromJson(*text);
}

void WriteLevelFile(const LevelInfo& info, const std::filesystem::path& path, std::string_view key) {
  // Encrypting before the file is opened matters: the open truncates, so a bad key would otherwise
  // destroy the existing level.
  auto bytes = CryptoUtility::EncryptLevel(ToJson(info), key);
  if (!bytes) throw std::runtime_error("cannot encrypt level " + path.string());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  // A path that could not be opened is caught here too, since writing to a failed stream leaves it
  // failed.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty vector, not nullopt; DecryptLevelData then refuses it.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace LevelUtilities
