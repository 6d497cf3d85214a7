/*
 * Works in two layers: the level functions run the cipher on raw bytes, and the string functions
 * wrap them in Base64 so the result can be stored as text. Every failure comes back as nullopt.
 */
#include "GameScripts/Utilities/CryptoUtility.h"

#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"

namespace CryptoUtility {

using ZorvFramework::EncryptUtil;

std::optional<std::string> DecryptLevel(const std::vector<uint8_t>& cipher, std::string_view key) {
  // Padded cipher text is a whole number of 16-byte blocks, so 20 bytes are refused before the
  // cipher runs.
  if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  auto plain = EncryptUtil::Aes128Ecb(cipher.data(), cipher.size(), key, false);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::optional<std::vector<uint8_t>> EncryptLevel(std::string_view plain, std::string_view key) {
  if (plain.empty()) return std::nullopt;
  return EncryptUtil::Aes128Ecb(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), key, true);
}

std::optional<std::string> EncryptString(std::string_view data, std::string_view key) {
  auto cipher = EncryptLevel(data, key);
  if (!cipher) return std::nullopt;
  // Five characters pad to one 16-byte block, which becomes 24 Base64 characters.
  return EncryptUtil::EncodeBase64(*cipher);
}

std::optional<std::string> DecryptString(std::string_view data, std::string_view key) {
  if (data.empty()) return std::nullopt;
  auto cipher = EncryptUtil::DecodeBase64(data);
  if (!cipher) return std::nullopt;
  return DecryptLevel(*cipher, key);
}

}  // namespace CryptoUtility
