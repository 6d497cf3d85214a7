#include "GameScripts/Utilities/CryptoUtility.h"

#include <openssl/evp.h>

#include <memory>

#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"

namespace CryptoUtility {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::vector<uint8_t>> Run(const uint8_t* data, size_t size, std::string_view key, bool encrypt) {
  if (key.size() != 16 || size == 0) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  std::vector<uint8_t> out(size + 16);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data, static_cast<int>(size)) != 1) return std::nullopt;
  int last = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
  return out;
}

}  // namespace

std::optional<std::string> DecryptLevel(const std::vector<uint8_t>& cipher, std::string_view key) {
  if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  auto plain = Run(cipher.data(), cipher.size(), key, false);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::optional<std::vector<uint8_t>> EncryptLevel(std::string_view plain, std::string_view key) {
  if (plain.empty()) return std::nullopt;
  return Run(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), key, true);
}

std::optional<std::string> EncryptString(std::string_view data, std::string_view key) {
  auto cipher = EncryptLevel(data, key);
  if (!cipher) return std::nullopt;
  return ZorvFramework::EncryptUtil::EncodeBase64(*cipher);
}

std::optional<std::string> DecryptString(std::string_view data, std::string_view key) {
  if (data.empty()) return std::nullopt;
  auto cipher = ZorvFramework::EncryptUtil::DecodeBase64(data);
  if (!cipher) return std::nullopt;
  return DecryptLevel(*cipher, key);
}

}  // namespace CryptoUtility
