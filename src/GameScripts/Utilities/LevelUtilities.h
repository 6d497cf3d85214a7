#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameScripts/Model/LevelInfo.h"

// Authoring and reading of level files, free of any manager, for tools and
// tests. The game's loaders read the same way.
namespace LevelUtilities {

// Decrypts with the key, then reads the JSON. nullopt when either fails.
std::optional<LevelInfo> DecryptLevelData(const std::vector<uint8_t>& cipher, std::string_view key);

// The compact JSON of a record, members in field order.
std::string ToJson(const LevelInfo& info);
std::optional<LevelInfo> FromJson(std::string_view json, std::string* error = nullptr);

// Writes the encrypted JSON of the record to path, replacing any file there.
// Throws std::runtime_error when the file cannot be written.
void WriteLevelFile(const LevelInfo& info, const std::filesystem::path& path, std::string_view key);

// The whole file, or nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

}  // namespace LevelUtilities
