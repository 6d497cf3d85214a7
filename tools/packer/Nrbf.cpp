#include "Nrbf.h"

#include <deque>
#include <functional>

namespace packer {

namespace {

// Record types and type codes used here.
enum : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kClassWithMembersAndTypes = 5,
  kObjectString = 6,
  kBinaryArray = 7,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kLibrary = 12,
  kArraySingleString = 17,
};
enum : uint8_t { kTypePrimitive = 0, kTypeString = 1, kTypeClass = 4, kTypeStringArray = 6 };
enum : uint8_t { kInt16 = 7, kInt32 = 8, kInt64 = 9 };
constexpr uint8_t kArraySingle = 0;

constexpr const char* kPackageClass = "ZorvFramework.AssetDataPackage+SerializeData";
constexpr const char* kUnitClass = "ZorvFramework.ABUnit";
constexpr const char* kAssetClass = "ZorvFramework.AssetData";

// Writes one object graph the way the reference serialiser orders it: the
// root first, then every referenced object in the order it was first met,
// with ids handed out on meeting (strings inline, objects queued).
class Writer {
 public:
  std::string out;

  void U8(uint8_t v) { out.push_back(char(v)); }
  void I16(int16_t v) { Le(uint64_t(uint16_t(v)), 2); }
  void I32(int32_t v) { Le(uint64_t(uint32_t(v)), 4); }
  void I64(int64_t v) { Le(uint64_t(v), 8); }
  // A length-prefixed string: the UTF-8 byte count in 7-bit groups.
  void Lps(const std::string& s) {
    uint32_t n = uint32_t(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      U8(n ? b | 0x80 : b);
    } while (n);
    out += s;
  }

  int32_t NewId() { return nextId_++; }
  void String(const std::string& s) {
    U8(kObjectString);
    I32(NewId());
    Lps(s);
  }
  // A member that refers to an object written later.
  void Reference(std::function<void(int32_t id)> write) {
    const int32_t id = NewId();
    U8(kMemberReference);
    I32(id);
    queue_.push_back([id, w = std::move(write)] { w(id); });
  }
  void Null() { U8(kObjectNull); }
  void Drain() {
    while (!queue_.empty()) {
      auto next = std::move(queue_.front());
      queue_.pop_front();
      next();
    }
  }
  void ClassTypeInfo(const std::string& name, int32_t library) {
    Lps(name);
    I32(library);
  }

 private:
  void Le(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  }
  int32_t nextId_ = 1;
  std::deque<std::function<void()>> queue_;
};

}  // namespace

std::string WriteIndex(const IndexPackage& package) {
  Writer w;
  const int32_t root = w.NewId();     // 1
  const int32_t library = w.NewId();  // 2
  w.U8(kHeader);
  w.I32(root);
  w.I32(-1);
  w.I32(1);
  w.I32(0);
  w.U8(kLibrary);
  w.I32(library);
  w.Lps(kIndexLibrary);

  w.U8(kClassWithMembersAndTypes);
  w.I32(root);
  w.Lps(kPackageClass);
  w.I32(4);
  for (const char* m : {"m_Key", "m_ABUnitArray", "m_AssetDataArray", "m_BuildTime"}) w.Lps(m);
  for (uint8_t t : {kTypeString, kTypeClass, kTypeClass, kTypePrimitive}) w.U8(t);
  w.ClassTypeInfo(std::string(kUnitClass) + "[]", library);
  w.ClassTypeInfo(std::string(kAssetClass) + "[]", library);
  w.U8(kInt64);
  w.I32(library);

  int32_t unitClassId = 0, assetClassId = 0;
  auto unit = [&](const IndexUnit& u, int32_t id) {
    if (!unitClassId) {
      unitClassId = id;
      w.U8(kClassWithMembersAndTypes);
      w.I32(id);
      w.Lps(kUnitClass);
      w.I32(5);
      for (const char* m : {"abName", "abDepends", "md5", "buildTime", "fileSize"}) w.Lps(m);
      for (uint8_t t : {kTypeString, kTypeStringArray, kTypeString, kTypePrimitive, kTypePrimitive}) w.U8(t);
      w.U8(kInt64);
      w.U8(kInt32);
      w.I32(library);
    } else {
      w.U8(kClassWithId);
      w.I32(id);
      w.I32(unitClassId);
    }
    w.String(u.abName);
    if (u.abDepends.empty()) {
      w.Null();
    } else {
      w.Reference([&w, deps = u.abDepends](int32_t arrayId) {
        w.U8(kArraySingleString);
        w.I32(arrayId);
        w.I32(int32_t(deps.size()));
        for (auto& d : deps) w.String(d);
      });
    }
    w.String(u.md5);
    w.I64(u.buildTime);
    w.I32(u.fileSize);
  };
  auto asset = [&](const IndexAsset& a, int32_t id) {
    if (!assetClassId) {
      assetClassId = id;
      w.U8(kClassWithMembersAndTypes);
      w.I32(id);
      w.Lps(kAssetClass);
      w.I32(3);
      for (const char* m : {"m_AssetName", "m_AbIndex", "m_AssetType"}) w.Lps(m);
      for (uint8_t t : {kTypeString, kTypePrimitive, kTypePrimitive}) w.U8(t);
      w.U8(kInt32);
      w.U8(kInt16);
      w.I32(library);
    } else {
      w.U8(kClassWithId);
      w.I32(id);
      w.I32(assetClassId);
    }
    w.String(a.name);
    w.I32(a.abIndex);
    w.I16(a.type);
  };
  // An array of class instances: each element a reference, written later.
  auto array = [&](const char* elementClass, size_t count, auto each) {
    return [&w, &library, elementClass, count, each](int32_t id) {
      w.U8(kBinaryArray);
      w.I32(id);
      w.U8(kArraySingle);
      w.I32(1);
      w.I32(int32_t(count));
      w.U8(kTypeClass);
      w.ClassTypeInfo(elementClass, library);
      for (size_t i = 0; i < count; ++i) w.Reference([each, i](int32_t elementId) { each(i, elementId); });
    };
  };

  w.String(package.key);
  w.Reference(array(kUnitClass, package.units.size(), [&](size_t i, int32_t id) { unit(package.units[i], id); }));
  if (package.assets.empty())
    w.Null();
  else
    w.Reference(array(kAssetClass, package.assets.size(), [&](size_t i, int32_t id) { asset(package.assets[i], id); }));
  w.I64(package.buildTime);
  w.Drain();
  w.U8(kMessageEnd);
  return w.out;
}

}  // namespace packer
