#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The level-file and stored-value cipher: AES-128 in ECB mode with PKCS7
// padding, keyed by the 16 UTF-8 bytes of a text key. Files hold the raw
// cipher bytes; stored values hold their Base64. ECB with one fixed key is the
// stored format, so the same value always gives the same text.
namespace CryptoUtility {

// Plain text, or nullopt for empty input or any failure of the cipher (wrong
// length, bad padding, a key that is not 16 bytes).
std::optional<std::string> DecryptLevel(const std::vector<uint8_t>& cipher, std::string_view key);

// Cipher bytes, or nullopt for empty text or a key that is not 16 bytes.
std::optional<std::vector<uint8_t>> EncryptLevel(std::string_view plain, std::string_view key);

// Base64 of the cipher of the UTF-8 text; nullopt for empty text or a key
// that is not 16 bytes.
std::optional<std::string> EncryptString(std::string_view data, std::string_view key);
// The text again; nullopt for empty input and, silently, for anything that is
// not the Base64 of whole blocks with good padding under this key.
std::optional<std::string> DecryptString(std::string_view data, std::string_view key);

}  // namespace CryptoUtility
