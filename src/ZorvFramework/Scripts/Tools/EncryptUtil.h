#pragma once
// Digests, MACs, ciphers and text encodings, each with fixed choices of mode,
// padding, key shaping and text form. Hex output is upper case.
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZorvFramework {

using Bytes = std::vector<uint8_t>;

class EncryptUtil {
 public:
  static std::string Md532(std::string_view value);
  static std::string Md532(std::string_view value, const std::optional<std::string>& salt);
  static std::string Sha1(std::string_view value);
  static std::string Sha256(std::string_view value);
  static std::string Sha512(std::string_view value);
  static std::string HmacSha1(std::string_view value, std::string_view key);
  static std::string HmacSha256(std::string_view value, std::string_view key);
  static std::string HmacSha384(std::string_view value, std::string_view key);
  static std::string HmacSha512(std::string_view value, std::string_view key);
  static std::string HmacMd5(std::string_view value, std::string_view key);

  // AES-128-CBC, PKCS7; key and IV shaped by FormatByte; Base64 text.
  // Throws std::invalid_argument for a key or IV under 10 bytes.
  static std::string AesStr(std::string_view value, std::string_view key, std::string_view iv);
  static std::string UnAesStr(std::string_view base64, std::string_view key, std::string_view iv);
  // AES-256-CBC, PKCS7; key and IV padded with spaces; nullopt on any failure.
  static std::optional<Bytes> AesByte(const Bytes& data, std::string_view key, std::string_view iv);
  static std::optional<Bytes> UnAesByte(const Bytes& data, std::string_view key, std::string_view iv);
  // AES-128-ECB, PKCS7, key zero-padded to 16 bytes; hex text.
  static std::string AesStr_EPHU(std::string_view text, std::string_view key, std::string_view iv);
  static std::string UnAesStr_EPHU(std::string_view hex, std::string_view key, std::string_view iv);
  // AES-128-ECB, PKCS7, over bytes with a key of exactly 16 bytes; nullopt on
  // any failure (another key length, bad padding, a partial block).
  static std::optional<Bytes> Aes128Ecb(const uint8_t* data, size_t size, std::string_view key, bool encrypt);
  // DES-CBC, PKCS7; hyphenated hex; the fixed failure texts on any failure.
  static std::string Des(std::string_view value, std::string_view key, std::string_view iv);
  static std::string UnDes(std::string_view value, std::string_view key, std::string_view iv);

  static std::string Base64(std::string_view value);
  static std::string UnBase64(std::string_view value);
  static std::string Base64Encrypt(std::string_view value) { return Base64(value); }
  static std::string Base64Decrypt(std::string_view value) { return UnBase64(value); }
  static std::string EncodeBase64(const Bytes& data);
  // nullopt for text that is not Base64.
  static std::optional<Bytes> DecodeBase64(std::string_view text);

  // Spaces removed, then hex pairs; throws std::invalid_argument on odd length or a bad digit.
  static Bytes Str2Bytes(std::string_view source);
  // Spaces removed, a space appended to an odd length, then hex pairs (a trailing
  // digit alone is read as that digit).
  static Bytes StrToHexByte(std::string_view hex);
  static std::string ToHexString(const Bytes& bytes);
  static std::string ToHexString(const uint8_t* bytes, size_t n);
  // 16 bytes: Base64 of the text, first 16 characters, upper-cased.
  static Bytes FormatByte(std::string_view value);
};

// A growable byte buffer with separate read and write positions. Writers store
// big-endian; readers take little-endian, so a value reads back byte-reversed.
class ByteBuffer {
 public:
  explicit ByteBuffer(int capacity);
  explicit ByteBuffer(Bytes bytes);
  static ByteBuffer Allocate(int capacity) { return ByteBuffer(capacity); }
  static ByteBuffer Allocate(Bytes bytes) { return ByteBuffer(std::move(bytes)); }

  void WriteBytes(const uint8_t* bytes, int startIndex, int length);
  // Throws std::out_of_range when the range leaves `bytes`.
  void WriteBytes(const Bytes& bytes, int startIndex, int length);
  void WriteBytes(const Bytes& bytes, int length) { WriteBytes(bytes, 0, length); }
  void WriteBytes(const Bytes& bytes) { WriteBytes(bytes.data(), 0, int(bytes.size())); }
  void WriteByte(uint8_t value) { WriteBytes(&value, 0, 1); }
  void WriteShort(int16_t v) { WriteBig(v); }
  void WriteUshort(uint16_t v) { WriteBig(v); }
  void WriteInt(int32_t v) { WriteBig(v); }
  void WriteUint(uint32_t v) { WriteBig(v); }
  void WriteLong(int64_t v) { WriteBig(v); }
  void WriteUlong(uint64_t v) { WriteBig(v); }
  void WriteFloat(float v) { WriteBig(v); }
  void WriteDouble(double v) { WriteBig(v); }
  void Write(const ByteBuffer& other);

  uint8_t ReadByte();
  int16_t ReadShort() { return ReadLittle<int16_t>(); }
  uint16_t ReadUshort() { return ReadLittle<uint16_t>(); }
  int32_t ReadInt() { return ReadLittle<int32_t>(); }
  uint32_t ReadUint() { return ReadLittle<uint32_t>(); }
  int64_t ReadLong() { return ReadLittle<int64_t>(); }
  uint64_t ReadUlong() { return ReadLittle<uint64_t>(); }
  float ReadFloat() { return ReadLittle<float>(); }
  double ReadDouble() { return ReadLittle<double>(); }
  void ReadBytes(Bytes& dst, int dstStart, int len);

  int ReadableBytes() const { return writeIndex - readIndex; }
  Bytes ToArray() const { return Bytes(buf.begin(), buf.begin() + writeIndex); }
  void DiscardReadBytes();
  void Clear() { readIndex = writeIndex = 0; }
  void SetReaderIndex(int index) {
    if (index >= 0) readIndex = index;
  }
  void JumpReaderIndex(int index) { readIndex += index; }
  void MarkReaderIndex() { markReadIndex = readIndex; }
  void ResetReaderIndex() { readIndex = markReadIndex; }
  void MarkWriterIndex() { markWirteIndex = writeIndex; }
  void ResetWriterIndex() { writeIndex = markWirteIndex; }
  const Bytes& GetReadAbleArray() const { return buf; }
  int GetCapacity() const { return capacity; }
  int GetReadIndex() const { return readIndex; }
  static int FixLength(int length);

 private:
  template <class T>
  void WriteBig(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
    WriteBytes(b, 0, int(sizeof(T)));
  }
  template <class T>
  T ReadLittle() {
    uint8_t b[sizeof(T)];
    for (auto& x : b) x = ReadByte();
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
  }
  void FixSizeAndReset(int currLen, int futureLen);

  Bytes buf;
  int readIndex = 0;
  int writeIndex = 0;
  int markReadIndex = 0;
  int markWirteIndex = 0;
  int capacity = 0;
  std::unique_ptr<std::mutex> m_WriteLock = std::make_unique<std::mutex>();
};

}  // namespace ZorvFramework
