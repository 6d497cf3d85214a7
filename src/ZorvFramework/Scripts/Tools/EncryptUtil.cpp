/*
 * Computes digests and MACs, encrypts and decrypts with AES and DES, converts between bytes, hex
 * and Base64, and implements the growth, copying and compaction of ByteBuffer. The cipher methods
 * first shape key and IV text into bytes, then go through Crypt, and encode the result as text
 * where they return text; decryption undoes the text form first. Crypt reports failure as nullopt,
 * which its callers pass on or turn into an exception or a fixed message. An encrypting method and
 * its counterpart must shape the key identically, or data no longer decrypts. ByteBuffer shares
 * nothing with the ciphers but the Bytes type.
 */
#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace ZorvFramework {

namespace {

std::string Digest(const EVP_MD* md, std::string_view v) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(v.data(), v.size(), out, &n, md, nullptr);
  return EncryptUtil::ToHexString(out, n);
}

std::string Mac(const EVP_MD* md, std::string_view v, std::string_view key) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  HMAC(md, key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(v.data()), v.size(), out, &n);
  return EncryptUtil::ToHexString(out, n);
}

// One cipher run; nullopt when OpenSSL refuses (bad padding, bad length).
std::optional<Bytes> Crypt(const EVP_CIPHER* cipher, bool encrypt, const Bytes& key, const Bytes* iv,
                           const uint8_t* data, size_t size) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || !cipher) return std::nullopt;
  // OpenSSL is not told the key or IV length, so callers must supply what the cipher reads: 16 or
  // 32 key bytes for AES-128 or AES-256, 8 for DES, and one block of IV. ECB takes no IV and
  // passes null. PKCS7 padding is the EVP default and is left on.
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv ? iv->data() : nullptr, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Padding can add up to a whole block: 16 bytes of AES input encrypt to 32. The buffer is
  // therefore larger than the input and is cut to the real length at the end.
  Bytes out(size + size_t(EVP_CIPHER_block_size(cipher)) + 16);
  int n1 = 0, n2 = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, data, int(size)) != 1) return std::nullopt;
  // The final step writes the padded last block, or checks and strips padding when decrypting. It
  // must continue at n1, behind what the update produced.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) return std::nullopt;
  out.resize(size_t(n1 + n2));
  return out;
}

Bytes Utf8(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes PadWithSpaces(std::string_view s, size_t n) {
  Bytes b = Utf8(s);
  // resize also cuts, so text longer than n keeps only its first n bytes, while "abc" with n = 16
  // gets 13 spaces.
  b.resize(n, ' ');
  return b;
}

// DES lives in OpenSSL's legacy provider.
const EVP_CIPHER* DesCbc() {
  // The static runs this once and keeps the cipher for the life of the program. A failed fetch is
  // kept too, as null, which Crypt answers with nullopt.
  static const EVP_CIPHER* c = [] {
    OSSL_PROVIDER_load(nullptr, "legacy");
    // Loading a provider explicitly turns off OpenSSL's automatic fallback to the default one, so
    // without this line the other algorithms could stop being found.
    OSSL_PROVIDER_load(nullptr, "default");
    return EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
  }();
  return c;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters because toupper is undefined for negative char values, which bytes above 127
  // can be.
  c = char(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first 8 characters (not bytes) as ASCII, '?' for any other character;
// fewer than 8 characters give a short key, which the cipher refuses.
Bytes AsciiKey(std::string_view s) {
  Bytes out;
  for (size_t i = 0; i < s.size() && out.size() < 8;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the UTF-8 sequence: 0xC3 >> 5 is 6, so two bytes are
    // skipped and one '?' is stored. A stray continuation byte counts as one character.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    out.push_back(c < 0x80 ? c : uint8_t('?'));
    i += len;
  }
  return out;
}

// Drops only the space character; tabs and line breaks stay and later fail as hex digits.
std::string WithoutSpaces(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}
}  // namespace

std::string EncryptUtil::Md532(std::string_view v) { return Digest(EVP_md5(), v); }
std::string EncryptUtil::Md532(std::string_view v, const std::optional<std::string>& salt) {
  if (!salt) return Md532(v);
  // A salt that is present but empty still adds the brackets, so its digest differs from the
  // unsalted one.
  return Md532(std::string(v) + "『" + *salt + "』");
}
std::string EncryptUtil::Sha1(std::string_view v) { return Digest(EVP_sha1(), v); }
std::string EncryptUtil::Sha256(std::string_view v) { return Digest(EVP_sha256(), v); }
std::string EncryptUtil::Sha512(std::string_view v) { return Digest(EVP_sha512(), v); }
std::string EncryptUtil::HmacSha1(std::string_view v, std::string_view k) { return Mac(EVP_sha1(), v, k); }
std::string EncryptUtil::HmacSha256(std::string_view v, std::string_view k) { return Mac(EVP_sha256(), v, k); }
std::string EncryptUtil::HmacSha384(std::string_view v, std::string_view k) { return Mac(EVP_sha384(), v, k); }
std::string EncryptUtil::HmacSha512(std::string_view v, std::string_view k) { return Mac(EVP_sha512(), v, k); }
std::string EncryptUtil::HmacMd5(std::string_view v, std::string_view k) { return Mac(EVP_md5(), v, k); }

Bytes EncryptUtil::FormatByte(std::string_view value) {
  std::string b64 = Base64(value);
  // Ten bytes of text give 16 Base64 characters, while nine give 12 and are rejected. Since 16
  // characters encode 12 bytes, text beyond the twelfth byte has no effect on the result.
  if (b64.size() < 16) throw std::invalid_argument("key or IV text too short");
  b64.resize(16);
  for (auto& c : b64) c = char(std::toupper(static_cast<unsigned char>(c)));
  return Utf8(b64);
}

std::string EncryptUtil::AesStr(std::string_view value, std::string_view key, std::string_view iv) {
  Bytes k = FormatByte(key), i = FormatByte(iv);
  auto out = Crypt(EVP_aes_128_cbc(), true, k, &i, reinterpret_cast<const uint8_t*>(value.data()), value.size());
  if (!out) throw std::runtime_error("AES encryption failed");
  return EncodeBase64(*out);
}

std::string EncryptUtil::UnAesStr(std::string_view base64, std::string_view key, std::string_view iv) {
  Bytes k = FormatByte(key), i = FormatByte(iv);
  auto data = DecodeBase64(base64);
  // Bad Base64 raises invalid_argument, as a short key does, while a refusal by the cipher raises
  // runtime_error, so callers can tell the two apart.
  if (!data) throw std::invalid_argument("not Base64 text");
  auto out = Crypt(EVP_aes_128_cbc(), false, k, &i, data->data(), data->size());
  if (!out) throw std::runtime_error("AES decryption failed");
  return std::string(out->begin(), out->end());
}

std::optional<Bytes> EncryptUtil::AesByte(const Bytes& data, std::string_view key, std::string_view iv) {
  Bytes k = PadWithSpaces(key, 32), i = PadWithSpaces(iv, 16);
  return Crypt(EVP_aes_256_cbc(), true, k, &i, data.data(), data.size());
}

std::optional<Bytes> EncryptUtil::UnAesByte(const Bytes& data, std::string_view key, std::string_view iv) {
  Bytes k = PadWithSpaces(key, 32), i = PadWithSpaces(iv, 16);
  return Crypt(EVP_aes_256_cbc(), false, k, &i, data.data(), data.size());
}

// The third parameter is ignored because ECB has no IV. Only the first 16 key bytes are used; a
// shorter key keeps zeros at its end.
std::string EncryptUtil::AesStr_EPHU(std::string_view text, std::string_view key, std::string_view) {
  Bytes k(16, 0);
  std::copy_n(key.begin(), std::min<size_t>(16, key.size()), k.begin());
  auto out = Crypt(EVP_aes_128_ecb(), true, k, nullptr, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (!out) throw std::runtime_error("AES encryption failed");
  return ToHexString(*out);
}

std::string EncryptUtil::UnAesStr_EPHU(std::string_view hex, std::string_view key, std::string_view) {
  Bytes k(16, 0);
  std::copy_n(key.begin(), std::min<size_t>(16, key.size()), k.begin());
  Bytes data = StrToHexByte(hex);
  auto out = Crypt(EVP_aes_128_ecb(), false, k, nullptr, data.data(), data.size());
  if (!out) throw std::runtime_error("AES decryption failed");
  return std::string(out->begin(), out->end());
}

std::optional<Bytes> EncryptUtil::Aes128Ecb(const uint8_t* data, size_t size, std::string_view key, bool encrypt) {
  // Empty input is refused in both directions, although encrypting it would otherwise yield one
  // block of padding.
  if (key.size() != 16 || size == 0) return std::nullopt;
  return Crypt(EVP_aes_128_ecb(), encrypt, Utf8(key), nullptr, data, size);
}

std::string EncryptUtil::Des(std::string_view value, std::string_view key, std::string_view iv) {
  Bytes k = AsciiKey(key), i = AsciiKey(iv);
  // Crypt cannot see the key length, so short keys and IVs must be stopped here. Failure comes
  // back as an ordinary string, and callers have to compare the text to notice it.
  if (k.size() < 8 || i.size() < 8) return "转换出错！";
  auto out = Crypt(DesCbc(), true, k, &i, reinterpret_cast<const uint8_t*>(value.data()), value.size());
  if (!out) return "转换出错！";
  std::string hex;
  for (size_t n = 0; n < out->size(); ++n) {
    // Hyphens go between bytes only: 0A and FF become "0A-FF", the form UnDes splits again.
    if (n) hex += '-';
    hex += ToHexString(&(*out)[n], 1);
  }
  return hex;
}

std::string EncryptUtil::UnDes(std::string_view value, std::string_view key, std::string_view iv) {
  Bytes k = AsciiKey(key), i = AsciiKey(iv);
  if (k.size() < 8 || i.size() < 8) return "解密出错！";
  Bytes data;
  size_t start = 0;
  for (;;) {
    size_t dash = value.find('-', start);
    std::string part(value.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
    part.erase(0, part.find_first_not_of(" \t\r\n"));
    // For a part without trailing whitespace this erases nothing. If the part is already empty,
    // npos + 1 wraps to 0, which is still a valid position.
    part.erase(part.find_last_not_of(" \t\r\n") + 1);
    // An empty value, a doubled hyphen or one at either end leaves an empty part and fails the
    // whole call.
    if (part.empty()) return "解密出错！";
    int v = 0;
    for (char c : part) {  // leading zeros are fine; the value must fit a byte
      int d = HexValue(c);
      if (d < 0) return "解密出错！";
      v = v * 16 + d;
      // Checking after each digit also keeps v from overflowing on long input: "1FF" runs 1, 31,
      // 511 and stops, while "00A" gives 10.
      if (v > 255) return "解密出错！";
    }
    data.push_back(uint8_t(v));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  auto out = Crypt(DesCbc(), false, k, &i, data.data(), data.size());
  if (!out) return "解密出错！";
  return std::string(out->begin(), out->end());
}

std::string EncryptUtil::EncodeBase64(const Bytes& data) {
  // The extra byte holds the terminating NUL that EVP_EncodeBlock writes. Ten input bytes need 16
  // + 1; the returned count leaves out the NUL, and the resize drops it.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), int(data.size()));
  out.resize(size_t(n));
  return out;
}

std::optional<Bytes> EncryptUtil::DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // EVP_DecodeBlock trims surrounding whitespace by itself, so text containing it has to be
  // rejected beforehand.
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return std::nullopt;
  Bytes out(text.size() / 4 * 3 + 1);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts three bytes for every four characters, padding included. "TQ==" reports
  // 3, and removing one byte per '=' leaves the single byte 'M'.
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') ++pad;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
  out.resize(size_t(n) - pad);
  return out;
}

std::string EncryptUtil::Base64(std::string_view value) { return EncodeBase64(Utf8(value)); }

std::string EncryptUtil::UnBase64(std::string_view value) {
  auto b = DecodeBase64(value);
  if (!b) throw std::invalid_argument("not Base64 text");
  return std::string(b->begin(), b->end());
}

Bytes EncryptUtil::Str2Bytes(std::string_view source) {
  std::string s = WithoutSpaces(source);
  if (s.size() % 2) throw std::invalid_argument("odd number of hex digits");
  Bytes out;
  for (size_t i = 0; i < s.size(); i += 2) {
    int a = HexValue(s[i]), b = HexValue(s[i + 1]);
    if (a < 0 || b < 0) throw std::invalid_argument("not a hex digit");
    out.push_back(uint8_t(a * 16 + b));
  }
  return out;
}

Bytes EncryptUtil::StrToHexByte(std::string_view hex) {
  std::string s = WithoutSpaces(hex);
  Bytes out;
  for (size_t i = 0; i < s.size(); i += 2) {
    int a = HexValue(s[i]);
    // -2 marks a missing second digit and -1 a bad one. "ABC" becomes AB, 0C, where Str2Bytes
    // would throw.
    int b = i + 1 < s.size() ? HexValue(s[i + 1]) : -2;
    if (a < 0 || b == -1) throw std::invalid_argument("not a hex digit");
    out.push_back(uint8_t(b == -2 ? a : a * 16 + b));
  }
  return out;
}

std::string EncryptUtil::ToHexString(const uint8_t* bytes, size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // High half first: 0x3F gives '3', then 'F'.
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string EncryptUtil::ToHexString(const Bytes& bytes) { return ToHexString(bytes.data(), bytes.size()); }

// ---- ByteBuffer -----------------------------------------------------------

ByteBuffer::ByteBuffer(int cap) : buf(size_t(std::max(cap, 0)), 0), capacity(std::max(cap, 0)) {}
// Reading buf.size() after the move works because buf is declared before capacity and so is
// initialized first.
ByteBuffer::ByteBuffer(Bytes bytes) : buf(std::move(bytes)), capacity(int(buf.size())) {}

int ByteBuffer::FixLength(int length) {
  if (length <= 2) return 2;
  // Above 2 the result is the smallest power of two that is at least 8 and not below length: 3
  // gives 8, 9 gives 16.
  int n = 8;
  while (n < length) n *= 2;
  return n;
}

void ByteBuffer::FixSizeAndReset(int currLen, int futureLen) {
  if (futureLen <= currLen) return;
  // Doubling the rounded length spares a reallocation per write. From 10 to 12 bytes the store
  // becomes 32; from 10 to 40, 32 is too small, so it becomes 2 * 64 = 128. Content and indices
  // are kept.
  int size = 2 * FixLength(currLen);
  if (size < futureLen) size = 2 * FixLength(futureLen);
  buf.resize(size_t(size), 0);
  capacity = size;
}

void ByteBuffer::WriteBytes(const Bytes& bytes, int startIndex, int length) {
  // Adding as size_t avoids int overflow in the sum. The check belongs here because the pointer
  // overload cannot know how long its source is.
  if (startIndex < 0 || length < 0 || size_t(startIndex) + size_t(length) > bytes.size())
    throw std::out_of_range("ByteBuffer::WriteBytes outside the source");
  WriteBytes(bytes.data(), startIndex, length);
}

void ByteBuffer::WriteBytes(const uint8_t* bytes, int startIndex, int length) {
  if (length <= 0) return;
  std::lock_guard lock(*m_WriteLock);  // writers on several threads do not interleave within one write
  // Growth must come before the copy and under the same lock, since both depend on writeIndex and
  // resizing may move the store.
  FixSizeAndReset(int(buf.size()), writeIndex + length);
  std::memcpy(buf.data() + writeIndex, bytes + startIndex, size_t(length));
  writeIndex += length;
}

void ByteBuffer::Write(const ByteBuffer& other) {
  // ToArray makes a copy first, so a buffer can be written into itself. The copy runs from index 0
  // to the write position, and the indices of other do not move.
  if (other.ReadableBytes() > 0) WriteBytes(other.ToArray());
}

uint8_t ByteBuffer::ReadByte() {
  // The limit is the store's size, not writeIndex, so a buffer built from existing bytes can be
  // read although its writeIndex is 0. JumpReaderIndex can make the index negative, hence the
  // first test. A throw leaves readIndex unchanged.
  if (readIndex < 0 || size_t(readIndex) >= buf.size()) throw std::out_of_range("read past the end of the buffer");
  return buf[size_t(readIndex++)];
}

void ByteBuffer::ReadBytes(Bytes& dst, int dstStart, int len) {
  // dst is not grown: at() throws when it is too small. Bytes copied before a failure stay in dst
  // and count as read.
  for (int i = 0; i < len; ++i) dst.at(size_t(dstStart + i)) = ReadByte();
}

// The capacity follows the shrunk store and the marks stay inside it.
void ByteBuffer::DiscardReadBytes() {
  if (readIndex < 1) return;
  // The reader can be set beyond the store, so the number of erased bytes is limited to what
  // exists.
  const int r = std::min(readIndex, int(buf.size()));
  buf.erase(buf.begin(), buf.begin() + r);
  capacity = int(buf.size());
  writeIndex = std::max(writeIndex - r, 0);
  readIndex = 0;
  // With readIndex 4, writeIndex 10 and marks 2 and 8, writeIndex becomes 6 and the marks 0 and 4.
  // The read mark must be settled first because it is the lower bound for the write mark.
  markReadIndex = std::clamp(markReadIndex - r, 0, writeIndex);
  markWirteIndex = std::clamp(markWirteIndex - r, markReadIndex, writeIndex);
}

}  // namespace ZorvFramework
