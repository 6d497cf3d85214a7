/*
 * Reads and writes a container of payloads followed by a checksummed index. WriteBundle lays the
 * bytes out, and ReadBundleIndex checks the header, then the index, and yields sorted entries for
 * Find. ReadBundleEntry later reopens the file and fetches one payload by the offset and size in
 * its entry. Both readers fill their output only after every check has passed, so a failed read
 * leaves the caller's value as it was.
 */
#include "Engine/Assets/BundleFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

namespace Kivra {

namespace {

constexpr char kMagic[8] = {'K', 'V', 'B', 'U', 'N', 'D', 'L', 'E'};
constexpr uint32_t kVersion = 1;
// 8 bytes of magic, 4 of version, 4 of entry count, 8 of index offset, 4 of index size and 4 of
// index checksum make 32.
constexpr size_t kHeaderSize = 32;
// Far above anything the packer writes; a larger count means damage.
constexpr uint32_t kMaxIndexSize = 256u << 20;
// Also bounds an entry's metadata, which is stored as a string.
constexpr uint32_t kMaxString = 1u << 20;

// Written byte by byte, lowest first, so the file is the same whatever the machine's byte order:
// 513 becomes 01 02 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutStr(std::string& out, std::string_view s) {
  PutU32(out, uint32_t(s.size()));
  out.append(s);
}

// Reads little-endian fields; any overrun sets `bad` and yields zeros.
struct Cursor {
  // A view only: the string it is made from must outlive the cursor.
  std::string_view data;
  size_t at = 0;
  bool bad = false;
  bool Need(size_t n) {
    // `at` never passes the end, so the subtraction cannot wrap; `at + n > size` could overflow
    // for a huge n. Once `bad` is set every later read fails too, so callers may read several
    // fields and check once.
    if (bad || data.size() - at < n) {
      bad = true;
      return false;
    }
    return true;
  }
  uint64_t Uint(int bytes) {
    if (!Need(size_t(bytes))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(data[at + size_t(i)])) << (8 * i);
    at += size_t(bytes);
    return v;
  }
  std::string Str() {
    uint32_t n = uint32_t(Uint(4));
    // If the length itself could not be read, n is 0 but `bad` is already set, so Need still
    // refuses.
    if (n > kMaxString || !Need(n)) {
      bad = true;
      return {};
    }
    std::string s(data.substr(at, n));
    at += n;
    return s;
  }
};

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB a call.
  while (!bytes.empty()) {
    uInt n = uInt(std::min<size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
    bytes.remove_prefix(n);
  }
  return uint32_t(crc);
}

// Binary search, valid only while entries are ordered by the same AssetKey used here. Of entries
// with equal keys the first is returned. The pointer is into `entries`, so it lasts no longer than
// the index.
const BundleEntry* BundleIndex::Find(std::string_view name) const {
  const std::string key = AssetKey(name);
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const BundleEntry& e, const std::string& k) { return AssetKey(e.name) < k; });
  return it != entries.end() && AssetKey(it->name) == key ? &*it : nullptr;
}

bool ReadBundleIndex(const std::string& path, BundleIndex& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, fmt::format("{}: bundle file not found", path));
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  if (end < 0) return Fail(error, fmt::format("{}: cannot read the bundle file", path));
  const uint64_t fileSize = uint64_t(end);
  in.seekg(0);
  std::string header(kHeaderSize, '\0');
  if (fileSize < kHeaderSize || !in.read(header.data(), std::streamsize(kHeaderSize)))
    return Fail(error, fmt::format("{}: damaged bundle: truncated header", path));
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
    return Fail(error, fmt::format("{}: not a bundle file", path));
  // Starts past the magic; the 24 bytes left hold exactly the fields below.
  Cursor h{header, 8};
  const uint32_t version = uint32_t(h.Uint(4));
  const uint32_t count = uint32_t(h.Uint(4));
  const uint64_t indexOffset = h.Uint(8);
  const uint32_t indexSize = uint32_t(h.Uint(4));
  const uint32_t indexCrc = uint32_t(h.Uint(4));
  if (version != kVersion) return Fail(error, fmt::format("{}: bundle version {} is not {}", path, version, kVersion));
  // The offset is compared with the file size first so that the subtraction cannot wrap. In a
  // 100-byte file with the index at 80, a size of 20 passes and 21 fails.
  if (indexSize > kMaxIndexSize || indexOffset < kHeaderSize || indexOffset > fileSize ||
      fileSize - indexOffset < indexSize)
    return Fail(error, fmt::format("{}: damaged bundle: index outside the file", path));
  std::string index(indexSize, '\0');
  in.seekg(std::streamoff(indexOffset));
  if (!in.read(index.data(), std::streamsize(indexSize)))
    return Fail(error, fmt::format("{}: damaged bundle: truncated index", path));
  if (Crc32(index) != indexCrc) return Fail(error, fmt::format("{}: damaged bundle: index checksum differs", path));

  Cursor c{index};
  BundleIndex result;
  result.fileSize = fileSize;
  result.name = c.Str();
  const uint32_t depCount = uint32_t(c.Uint(4));
  // Each string takes at least its 4 length bytes, so a count above the index's byte size must be
  // damage.
  if (depCount > indexSize) c.bad = true;
  for (uint32_t i = 0; i < depCount && !c.bad; ++i) result.dependencies.push_back(c.Str());
  // The entry count comes from the header, which the index checksum does not cover; it is bounded
  // here before it sizes the reserve.
  if (count > indexSize) c.bad = true;
  result.entries.reserve(c.bad ? 0 : count);
  for (uint32_t i = 0; i < count && !c.bad; ++i) {
    BundleEntry e;
    e.name = c.Str();
    const uint32_t kind = uint32_t(c.Uint(4));
    e.offset = c.Uint(8);
    e.size = uint32_t(c.Uint(4));
    e.crc = uint32_t(c.Uint(4));
    std::string meta = c.Str();
    if (c.bad) break;
    if (kind < uint32_t(AssetKind::Template) || kind > uint32_t(AssetKind::Clip))
      return Fail(error, fmt::format("{}: damaged bundle: entry \"{}\" has unknown kind {}", path, e.name, kind));
    e.kind = AssetKind(kind);
    // Payloads must lie between the header and the index. An empty one may sit right at the index
    // offset.
    if (e.offset < kHeaderSize || e.offset > indexOffset || indexOffset - e.offset < e.size)
      return Fail(error, fmt::format("{}: damaged bundle: entry \"{}\" lies outside the data", path, e.name));
    if (!meta.empty()) {
      std::string why;
      auto v = Json::Parse(meta, &why);
      if (!v) return Fail(error, fmt::format("{}: damaged bundle: entry \"{}\": {}", path, e.name, why));
      e.meta = std::move(*v);
    }
    result.entries.push_back(std::move(e));
  }
  if (c.bad) return Fail(error, fmt::format("{}: damaged bundle: index cut short", path));
  // Find needs this order, so it is made here rather than expected of the file; being stable, it
  // keeps entries with equal keys in file order.
  std::stable_sort(result.entries.begin(), result.entries.end(),
                   [](const BundleEntry& a, const BundleEntry& b) { return AssetKey(a.name) < AssetKey(b.name); });
  out = std::move(result);
  return true;
}

bool ReadBundleEntry(const std::string& path, const BundleEntry& entry, std::string& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, fmt::format("{}: bundle file not found (reading \"{}\")", path, entry.name));
  std::string bytes(entry.size, '\0');
  in.seekg(std::streamoff(entry.offset));
  // An empty payload skips the read but still has its checksum compared.
  if (entry.size && !in.read(bytes.data(), std::streamsize(entry.size)))
    return Fail(error, fmt::format("{}: damaged bundle: \"{}\" is cut short", path, entry.name));
  if (Crc32(bytes) != entry.crc)
    return Fail(error, fmt::format("{}: damaged bundle: \"{}\" checksum differs", path, entry.name));
  out = std::move(bytes);
  return true;
}

std::string WriteBundle(std::string_view bundleName, const std::vector<std::string>& dependencies,
                        std::vector<BundleItem> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const BundleItem& a, const BundleItem& b) { return AssetKey(a.name) < AssetKey(b.name); });
  // Room for the header is kept from the start, so out.size() is already the true file offset:
  // payloads of 10 and 5 bytes land at 32 and 42, and the index at 47.
  std::string out(kHeaderSize, '\0');
  std::string index;
  PutStr(index, bundleName);
  PutU32(index, uint32_t(dependencies.size()));
  for (auto& d : dependencies) PutStr(index, d);
  for (auto& item : items) {
    const uint64_t offset = out.size();
    out.append(item.payload);
    PutStr(index, item.name);
    PutU32(index, uint32_t(item.kind));
    PutU64(index, offset);
    PutU32(index, uint32_t(item.payload.size()));
    PutU32(index, Crc32(item.payload));
    // Null metadata is stored as an empty string, which the reader skips without parsing.
    PutStr(index, item.meta.IsNull() ? std::string() : Json::Write(item.meta));
  }
  const uint64_t indexOffset = out.size();
  out.append(index);
  std::string header(kMagic, sizeof kMagic);
  PutU32(header, kVersion);
  PutU32(header, uint32_t(items.size()));
  PutU64(header, indexOffset);
  PutU32(header, uint32_t(index.size()));
  PutU32(header, Crc32(index));
  // Filled in last, once the index's place, size and checksum are known; same length as the space
  // kept, so no offset shifts.
  out.replace(0, kHeaderSize, header);
  return out;
}

}  // namespace Kivra
