#pragma once
// What the reader, the writer and the member codecs of the MS-NRBF codec
// share: the format's type codes, a parsed graph, and the two classes that
// walk one. Included by the codec's own files only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.h"

namespace ZorvFramework::Nrbf {

// Record types.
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
  kNullMultiple256 = 13,
  kNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleString = 17,
};
// Member types.
enum : uint8_t { kPrimitive = 0, kString = 1, kClass = 4, kStringArray = 6, kPrimitiveArray = 7 };
// Primitive types.
enum : uint8_t {
  kBoolean = 1,
  kByte = 2,
  kDouble = 6,
  kInt16 = 7,
  kInt32 = 8,
  kInt64 = 9,
  kSByte = 10,
  kSingle = 11,
  kUInt16 = 14,
  kUInt32 = 15,
  kUInt64 = 16,
};

inline int PrimitiveSize(uint8_t code) {
  switch (code) {
    case kBoolean:
    case kByte:
    case kSByte:
      return 1;
    case kInt16:
    case kUInt16:
      return 2;
    case kInt32:
    case kUInt32:
    case kSingle:
      return 4;
    case kInt64:
    case kUInt64:
    case kDouble:
      return 8;
  }
  return 0;
}

inline constexpr int kMaxMembers = 1024;
inline constexpr int kMaxDepth = 64;

// One member or array element as parsed: a number, null, or the id of the
// record that holds it.
struct Slot {
  enum Kind : uint8_t { Null, Int, UInt, Real, Ref } kind = Null;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  int32_t ref = 0;
};

struct Node {
  enum Kind : uint8_t { String, Object, Array } kind = String;
  std::string text;
  const ClassDesc* cls = nullptr;  // an object's class
  uint8_t elementType = 0;         // an array's: kString, kClass or kPrimitive
  uint8_t elementPrimitive = 0;
  std::string elementClass;
  std::vector<Slot> values;  // an object's members or an array's elements
};

struct Graph {
  int32_t root = 0;
  std::unordered_map<int32_t, std::string> libraries;
  std::unordered_map<int32_t, Node> nodes;
  std::unordered_map<int32_t, const ClassDesc*> metadata;  // by the id of the record that described the class
};

struct Failure {
  std::string what;
};

// Builds the records of a parsed graph.
class Builder {
 public:
  explicit Builder(const Graph& g) : g_(g) {}

  std::shared_ptr<void> Build(int32_t id, const ClassDesc* expected);
  const Node* Find(const Slot& s) const {
    if (s.kind != Slot::Ref) return nullptr;
    auto it = g_.nodes.find(s.ref);
    return it == g_.nodes.end() ? nullptr : &it->second;
  }
  bool String(const Slot& s, std::string& out) {
    if (s.kind == Slot::Null) {
      out.clear();
      return true;
    }
    const Node* n = Find(s);
    if (!n || n->kind != Node::String) return false;
    out = n->text;
    return true;
  }
  std::nullptr_t Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return nullptr;
  }

  std::string error;

 private:
  const Graph& g_;
  std::set<int32_t> building_;
};

// Writes one graph: the root first, then every object in the order it was
// first referred to; ids are handed out as objects are met, strings inline.
class Writer {
 public:
  std::string out;

  void U8(uint8_t v) { out.push_back(char(v)); }
  void Le(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  }
  void I32(int32_t v) { Le(uint64_t(uint32_t(v)), 4); }
  void Lps(std::string_view s) {
    uint32_t n = uint32_t(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      U8(n ? b | 0x80 : b);
    } while (n);
    out += s;
  }
  int32_t NewId() { return nextId_++; }
  void String(std::string_view s) {
    U8(kObjectString);
    I32(NewId());
    Lps(s);
  }
  void Null() { U8(kObjectNull); }
  void Reference(std::function<void(int32_t)> write) {
    const int32_t id = NewId();
    U8(kMemberReference);
    I32(id);
    queue_.push_back([id, w = std::move(write)] { w(id); });
  }
  void Drain() {
    while (!queue_.empty()) {
      auto next = std::move(queue_.front());
      queue_.pop_front();
      next();
    }
  }
  static const ClassDesc& Desc(const std::type_info& t);
  int32_t Library(const std::string& name);
  // Libraries a class record names, written before it.
  void Libraries(const ClassDesc& d);
  void Object(int32_t id, const ClassDesc& d, const void* object);

 private:
  int32_t nextId_ = 1;
  std::deque<std::function<void()>> queue_;
  std::map<std::string, int32_t> libraries_;
  std::map<const ClassDesc*, int32_t> metadata_;
};

}  // namespace ZorvFramework::Nrbf
