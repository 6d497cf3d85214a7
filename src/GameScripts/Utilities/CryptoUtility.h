#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The level-file cipher: AES-128 in ECB mode with PKCS7 padding, keyed by the
// 16 UTF-8 bytes of a text key. Files hold the raw cipher bytes only.
namespace CryptoUtility {

// Plain text, or nullopt for empty input or any failure of the cipher (wrong
// length, bad padding, a key that is not 16 bytes).
std::optional<std::string> DecryptLevel(const std::vector<uint8_t>& cipher, std::string_view key);

// Cipher bytes, or nullopt for empty text or a key that is not 16 bytes.
std::optional<std::vector<uint8_t>> EncryptLevel(std::string_view plain, std::string_view key);

}  // namespace CryptoUtility
