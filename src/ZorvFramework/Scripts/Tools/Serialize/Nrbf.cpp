#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.h"

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <typeindex>
#include <unordered_map>

namespace ZorvFramework::Nrbf {

namespace {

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

int PrimitiveSize(uint8_t code) {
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

constexpr int kMaxMembers = 1024;
constexpr int kMaxDepth = 64;

struct Registry {
  std::mutex lock;
  std::unordered_map<std::type_index, MemberCodec> codecs;
  std::unordered_map<std::type_index, ClassDesc> classes;
  std::map<std::string, const ClassDesc*, std::less<>> byName;
};

Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

// ---- slots and the graph ---------------------------------------------------

struct Slot {
  enum Kind : uint8_t { Null, Int, UInt, Real, Ref } kind = Null;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  int32_t ref = 0;
};

namespace {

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

// Parses every record up to the end record, checking each length, count and
// id against what is left of the input.
class Parser {
 public:
  explicit Parser(std::string_view data) : data_(data) {}

  Graph Run() {
    Expect(U8() == kHeader, "the header comes first");
    g_.root = I32();
    I32();  // header id
    Expect(I32() == 1 && I32() == 0, "version 1.0");
    for (;;) {
      uint8_t type = U8();
      if (type == kMessageEnd) break;
      Record(type, 0);
    }
    Expect(at_ == data_.size(), "nothing after the end record");
    for (auto& [id, node] : g_.nodes)
      for (auto& s : node.values)
        if (s.kind == Slot::Ref) Expect(g_.nodes.count(s.ref) > 0, "a reference to an object that is not there");
    Expect(g_.nodes.count(g_.root) > 0, "the root object is there");
    return std::move(g_);
  }

 private:
  static void Expect(bool ok, const char* what) {
    if (!ok) throw Failure{what};
  }
  size_t Left() const { return data_.size() - at_; }
  uint8_t U8() {
    Expect(at_ < data_.size(), "truncated");
    return uint8_t(data_[at_++]);
  }
  uint64_t Le(int n) {
    Expect(Left() >= size_t(n), "truncated");
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(uint8_t(data_[at_ + size_t(i)])) << (8 * i);
    at_ += size_t(n);
    return v;
  }
  int32_t I32() { return int32_t(uint32_t(Le(4))); }
  std::string Lps() {
    uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
      Expect(shift < 35, "a length prefix of at most five bytes");
      uint8_t b = U8();
      n |= uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    Expect(Left() >= n, "a string that runs past the end");
    std::string s(data_.substr(at_, n));
    at_ += n;
    return s;
  }
  Slot Primitive(uint8_t code) {
    Slot s;
    switch (code) {
      case kBoolean:
      case kByte:
        s.kind = Slot::UInt;
        s.u = Le(1);
        break;
      case kUInt16:
        s.kind = Slot::UInt;
        s.u = Le(2);
        break;
      case kUInt32:
        s.kind = Slot::UInt;
        s.u = Le(4);
        break;
      case kUInt64:
        s.kind = Slot::UInt;
        s.u = Le(8);
        break;
      case kSByte:
        s.kind = Slot::Int;
        s.i = int8_t(uint8_t(Le(1)));
        break;
      case kInt16:
        s.kind = Slot::Int;
        s.i = int16_t(uint16_t(Le(2)));
        break;
      case kInt32:
        s.kind = Slot::Int;
        s.i = int32_t(uint32_t(Le(4)));
        break;
      case kInt64:
        s.kind = Slot::Int;
        s.i = int64_t(Le(8));
        break;
      case kSingle: {
        uint32_t bits = uint32_t(Le(4));
        float f;
        std::memcpy(&f, &bits, 4);
        s.kind = Slot::Real;
        s.d = f;
        break;
      }
      case kDouble: {
        uint64_t bits = Le(8);
        double d;
        std::memcpy(&d, &bits, 8);
        s.kind = Slot::Real;
        s.d = d;
        break;
      }
      default:
        throw Failure{"a primitive type this reader does not take"};
    }
    return s;
  }
  void NewId(int32_t id) {
    Expect(id != 0, "object ids are not 0");
    Expect(!g_.nodes.count(id) && !g_.libraries.count(id), "each id once");
  }
  Node& Add(int32_t id, Node node) {
    NewId(id);
    return g_.nodes.emplace(id, std::move(node)).first->second;
  }
  // A member or element that is an object: a reference, null, or the record inline.
  Slot ObjectValue(int depth) {
    uint8_t type = U8();
    Slot s;
    if (type == kObjectNull) return s;
    s.kind = Slot::Ref;
    if (type == kMemberReference) {
      s.ref = I32();
      return s;
    }
    Expect(type == kObjectString || type == kClassWithMembersAndTypes || type == kClassWithId || type == kBinaryArray ||
               type == kArraySingleString || type == kArraySinglePrimitive,
           "an object where a value belongs");
    s.ref = Record(type, depth + 1);
    return s;
  }
  void Values(Node& node, int depth) {
    // `node` may move as records are added: fill a local list first.
    std::vector<Slot> values;
    for (auto& m : node.cls->members)
      values.push_back(m.codec->binaryType == kPrimitive ? Primitive(m.codec->primitive) : ObjectValue(depth));
    node.values = std::move(values);
  }
  int32_t Count() {
    int32_t n = I32();
    Expect(n >= 0, "a length of 0 or more");
    return n;
  }
  std::vector<Slot> Elements(int32_t count, int depth) {
    // Each element takes a byte at least, or 1/256 of one in a run of nulls.
    Expect(uint64_t(count) <= uint64_t(Left()) * 256, "an array longer than the input");
    std::vector<Slot> items;
    while (int32_t(items.size()) < count) {
      Expect(at_ < data_.size(), "truncated");
      const uint8_t type = uint8_t(data_[at_]);
      if (type == kNullMultiple256 || type == kNullMultiple) {
        ++at_;
        int32_t n = type == kNullMultiple256 ? int32_t(U8()) : Count();
        Expect(n <= count - int32_t(items.size()), "a run of nulls past the array's end");
        items.resize(items.size() + size_t(n));
      } else {
        items.push_back(ObjectValue(depth));
      }
    }
    return items;
  }
  void ClassTypeInfoName(std::string& name) {
    name = Lps();
    Expect(g_.libraries.count(I32()) > 0, "a class of a library written before");
  }
  // The class record names a registered class of its library, with the
  // registered members in order.
  const ClassDesc* DescribeClass() {
    std::string name = Lps();
    int32_t n = I32();
    Expect(n >= 0 && n <= kMaxMembers, "a member count");
    std::vector<std::string> names;
    for (int32_t i = 0; i < n; ++i) names.push_back(Lps());
    std::vector<uint8_t> types;
    for (int32_t i = 0; i < n; ++i) types.push_back(U8());
    std::vector<uint8_t> primitives;
    std::vector<std::string> classes;
    primitives.resize(size_t(n));
    classes.resize(size_t(n));
    for (size_t i = 0; i < size_t(n); ++i) {
      switch (types[i]) {
        case kPrimitive:
        case kPrimitiveArray:
          primitives[i] = U8();
          break;
        case kString:
        case kStringArray:
          break;
        case kClass:
          ClassTypeInfoName(classes[i]);
          break;
        default:
          throw Failure{"a member type this reader does not take"};
      }
    }
    int32_t library = I32();
    auto lib = g_.libraries.find(library);
    Expect(lib != g_.libraries.end(), "a class of a library written before");
    const ClassDesc* d = FindClass(name);
    if (!d || d->library != lib->second) throw Failure{"a class that is not registered: " + name};
    bool same = d->members.size() == size_t(n);
    for (size_t i = 0; same && i < size_t(n); ++i) {
      const MemberCodec& c = *d->members[i].codec;
      same = names[i] == d->members[i].name && types[i] == c.binaryType &&
             (c.binaryType != kPrimitive && c.binaryType != kPrimitiveArray ? true : primitives[i] == c.primitive);
      if (same && c.binaryType == kClass) {
        const ClassDesc* target = detail::FindClass(*c.record);
        same = target && classes[i] == target->name + (c.array ? "[]" : "");
      }
    }
    if (!same) throw Failure{"the members of " + name + " differ from its registration"};
    return d;
  }
  int32_t Record(uint8_t type, int depth) {
    Expect(depth <= kMaxDepth, "nesting too deep");
    switch (type) {
      case kLibrary: {
        int32_t id = I32();
        NewId(id);
        g_.libraries[id] = Lps();
        return id;
      }
      case kObjectString: {
        int32_t id = I32();
        Node n;
        n.kind = Node::String;
        n.text = Lps();
        Add(id, std::move(n));
        return id;
      }
      case kClassWithMembersAndTypes: {
        int32_t id = I32();
        Node n;
        n.kind = Node::Object;
        n.cls = DescribeClass();
        NewId(id);
        g_.metadata[id] = n.cls;
        Values(n, depth);
        Add(id, std::move(n));
        return id;
      }
      case kClassWithId: {
        int32_t id = I32();
        auto meta = g_.metadata.find(I32());
        Expect(meta != g_.metadata.end(), "a class described before");
        Node n;
        n.kind = Node::Object;
        n.cls = meta->second;
        NewId(id);
        Values(n, depth);
        Add(id, std::move(n));
        return id;
      }
      case kBinaryArray: {
        int32_t id = I32();
        Expect(U8() == 0, "a single-dimensional array");
        Expect(I32() == 1, "rank 1");
        int32_t count = Count();
        Node n;
        n.kind = Node::Array;
        n.elementType = U8();
        if (n.elementType == kClass) {
          ClassTypeInfoName(n.elementClass);
        } else if (n.elementType == kPrimitive) {
          n.elementPrimitive = U8();
        } else {
          Expect(n.elementType == kString, "an array of classes, strings or primitives");
        }
        NewId(id);
        if (n.elementType == kPrimitive)
          n.values = PrimitiveElements(count, n.elementPrimitive);
        else
          n.values = Elements(count, depth);
        Add(id, std::move(n));
        return id;
      }
      case kArraySingleString: {
        int32_t id = I32();
        int32_t count = Count();
        Node n;
        n.kind = Node::Array;
        n.elementType = kString;
        NewId(id);
        n.values = Elements(count, depth);
        Add(id, std::move(n));
        return id;
      }
      case kArraySinglePrimitive: {
        int32_t id = I32();
        int32_t count = Count();
        Node n;
        n.kind = Node::Array;
        n.elementType = kPrimitive;
        n.elementPrimitive = U8();
        NewId(id);
        n.values = PrimitiveElements(count, n.elementPrimitive);
        Add(id, std::move(n));
        return id;
      }
    }
    throw Failure{"a record type this reader does not take (" + std::to_string(type) + ")"};
  }
  std::vector<Slot> PrimitiveElements(int32_t count, uint8_t code) {
    const int size = PrimitiveSize(code);
    Expect(size > 0, "a primitive type this reader does not take");
    Expect(uint64_t(count) * uint64_t(size) <= Left(), "an array longer than the input");
    std::vector<Slot> items;
    items.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) items.push_back(Primitive(code));
    return items;
  }

  std::string_view data_;
  size_t at_ = 0;
  Graph g_;
};

}  // namespace

// Builds the records of a parsed graph.
class Builder {
 public:
  explicit Builder(const Graph& g) : g_(g) {}

  std::shared_ptr<void> Build(int32_t id, const ClassDesc* expected) {
    auto it = g_.nodes.find(id);
    if (it == g_.nodes.end() || it->second.kind != Node::Object) return Fail("an object where a record belongs");
    const Node& n = it->second;
    if (expected && n.cls != expected) return Fail("a " + n.cls->name + " where a " + expected->name + " belongs");
    if (!building_.insert(id).second) return Fail("an object that contains itself");
    std::shared_ptr<void> object = n.cls->make();
    for (size_t i = 0; i < n.cls->members.size(); ++i) {
      auto& m = n.cls->members[i];
      if (!m.codec->read(*this, n.values[i], m.address(object.get()))) {
        if (error.empty()) error = "member " + m.name + " of " + n.cls->name;
        return nullptr;
      }
    }
    building_.erase(id);
    return object;
  }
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
  static const ClassDesc& Desc(const std::type_info& t) {
    const ClassDesc* d = detail::FindClass(t);
    if (!d) throw std::logic_error("Nrbf: a record class that is not registered");
    return *d;
  }
  int32_t Library(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    const int32_t id = NewId();
    libraries_[name] = id;
    U8(kLibrary);
    I32(id);
    Lps(name);
    return id;
  }
  // Libraries a class record names, written before it.
  void Libraries(const ClassDesc& d) {
    Library(d.library);
    for (auto& m : d.members)
      if (m.codec->binaryType == kClass) Library(Desc(*m.codec->record).library);
  }
  void Object(int32_t id, const ClassDesc& d, const void* object) {
    auto known = metadata_.find(&d);
    if (known != metadata_.end()) {
      U8(kClassWithId);
      I32(id);
      I32(known->second);
    } else {
      Libraries(d);
      metadata_[&d] = id;
      U8(kClassWithMembersAndTypes);
      I32(id);
      Lps(d.name);
      I32(int32_t(d.members.size()));
      for (auto& m : d.members) Lps(m.name);
      for (auto& m : d.members) U8(m.codec->binaryType);
      for (auto& m : d.members) {
        const MemberCodec& c = *m.codec;
        if (c.binaryType == kPrimitive || c.binaryType == kPrimitiveArray) U8(c.primitive);
        if (c.binaryType == kClass) {
          const ClassDesc& target = Desc(*c.record);
          Lps(target.name + (c.array ? "[]" : ""));
          I32(Library(target.library));
        }
      }
      I32(Library(d.library));
    }
    for (auto& m : d.members) m.codec->write(*this, m.address(const_cast<void*>(object)));
  }

 private:
  int32_t nextId_ = 1;
  std::deque<std::function<void()>> queue_;
  std::map<std::string, int32_t> libraries_;
  std::map<const ClassDesc*, int32_t> metadata_;
};

// ---- codecs ----------------------------------------------------------------

namespace {

template <class T>
constexpr uint8_t PrimitiveCode() {
  if constexpr (std::is_same_v<T, bool>)
    return kBoolean;
  else if constexpr (std::is_same_v<T, uint8_t>)
    return kByte;
  else if constexpr (std::is_same_v<T, int8_t>)
    return kSByte;
  else if constexpr (std::is_same_v<T, int16_t>)
    return kInt16;
  else if constexpr (std::is_same_v<T, uint16_t>)
    return kUInt16;
  else if constexpr (std::is_same_v<T, int32_t>)
    return kInt32;
  else if constexpr (std::is_same_v<T, uint32_t>)
    return kUInt32;
  else if constexpr (std::is_same_v<T, int64_t>)
    return kInt64;
  else if constexpr (std::is_same_v<T, uint64_t>)
    return kUInt64;
  else if constexpr (std::is_same_v<T, float>)
    return kSingle;
  else
    return kDouble;
}

template <class T>
void WritePrimitive(Writer& w, T v) {
  if constexpr (std::is_same_v<T, float>) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    w.Le(bits, 4);
  } else if constexpr (std::is_same_v<T, double>) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    w.Le(bits, 8);
  } else if constexpr (std::is_same_v<T, bool>) {
    w.Le(v ? 1 : 0, 1);
  } else {
    w.Le(uint64_t(std::make_unsigned_t<T>(v)), int(sizeof(T)));
  }
}

template <class T>
bool ReadPrimitive(const Slot& s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    if (s.kind != Slot::Real) return false;
    out = T(s.d);
  } else if constexpr (std::is_signed_v<T>) {
    if (s.kind != Slot::Int) return false;
    out = T(s.i);
  } else {
    if (s.kind != Slot::UInt) return false;
    out = T(s.u);
  }
  return true;
}

template <class T>
MemberCodec PrimitiveCodec() {
  MemberCodec c;
  c.binaryType = kPrimitive;
  c.primitive = PrimitiveCode<T>();
  c.write = [](Writer& w, const void* m) { WritePrimitive(w, *static_cast<const T*>(m)); };
  c.read = [](Builder&, const Slot& s, void* m) { return ReadPrimitive(s, *static_cast<T*>(m)); };
  return c;
}

template <class T>
MemberCodec PrimitiveArrayCodec() {
  MemberCodec c;
  c.binaryType = kPrimitiveArray;
  c.primitive = PrimitiveCode<T>();
  c.write = [](Writer& w, const void* m) {
    const auto& v = *static_cast<const std::vector<T>*>(m);
    if (v.empty()) return w.Null();
    w.Reference([&w, items = v](int32_t id) {
      w.U8(kArraySinglePrimitive);
      w.I32(id);
      w.I32(int32_t(items.size()));
      w.U8(PrimitiveCode<T>());
      for (T e : items) WritePrimitive(w, e);
    });
  };
  c.read = [](Builder& b, const Slot& s, void* m) {
    auto& v = *static_cast<std::vector<T>*>(m);
    v.clear();
    if (s.kind == Slot::Null) return true;
    const Node* n = b.Find(s);
    if (!n || n->kind != Node::Array || n->elementType != kPrimitive || n->elementPrimitive != PrimitiveCode<T>())
      return false;
    v.resize(n->values.size());
    for (size_t i = 0; i < v.size(); ++i)
      if (!ReadPrimitive(n->values[i], v[i])) return false;
    return true;
  };
  return c;
}

MemberCodec StringCodec() {
  MemberCodec c;
  c.binaryType = kString;
  c.write = [](Writer& w, const void* m) { w.String(*static_cast<const std::string*>(m)); };
  c.read = [](Builder& b, const Slot& s, void* m) { return b.String(s, *static_cast<std::string*>(m)); };
  return c;
}

MemberCodec StringArrayCodec() {
  MemberCodec c;
  c.binaryType = kStringArray;
  c.write = [](Writer& w, const void* m) {
    const auto& v = *static_cast<const std::vector<std::string>*>(m);
    if (v.empty()) return w.Null();
    w.Reference([&w, items = v](int32_t id) {
      w.U8(kArraySingleString);
      w.I32(id);
      w.I32(int32_t(items.size()));
      for (auto& e : items) w.String(e);
    });
  };
  c.read = [](Builder& b, const Slot& s, void* m) {
    auto& v = *static_cast<std::vector<std::string>*>(m);
    v.clear();
    if (s.kind == Slot::Null) return true;
    const Node* n = b.Find(s);
    if (!n || n->kind != Node::Array || n->elementType != kString) return false;
    v.resize(n->values.size());
    for (size_t i = 0; i < v.size(); ++i)
      if (!b.String(n->values[i], v[i])) return false;
    return true;
  };
  return c;
}

template <class T>
void AddPrimitive(Registry& r) {
  r.codecs[typeid(T)] = PrimitiveCodec<T>();
  // std::vector<bool> holds no bools to point at.
  if constexpr (!std::is_same_v<T, bool>) r.codecs[typeid(std::vector<T>)] = PrimitiveArrayCodec<T>();
}

Registry& Ready() {
  Registry& r = Reg();
  static std::once_flag once;
  std::call_once(once, [&r] {
    AddPrimitive<bool>(r);
    AddPrimitive<uint8_t>(r);
    AddPrimitive<int8_t>(r);
    AddPrimitive<int16_t>(r);
    AddPrimitive<uint16_t>(r);
    AddPrimitive<int32_t>(r);
    AddPrimitive<uint32_t>(r);
    AddPrimitive<int64_t>(r);
    AddPrimitive<uint64_t>(r);
    AddPrimitive<float>(r);
    AddPrimitive<double>(r);
    r.codecs[typeid(std::string)] = StringCodec();
    r.codecs[typeid(std::vector<std::string>)] = StringArrayCodec();
  });
  return r;
}

}  // namespace

namespace detail {

void AddCodec(const std::type_info& type, MemberCodec codec) {
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  r.codecs[type] = codec;
}

const MemberCodec* FindCodec(const std::type_info& type) {
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  auto it = r.codecs.find(type);
  return it == r.codecs.end() ? nullptr : &it->second;
}

void AddClass(ClassDesc desc) {
  for (auto& m : desc.members)
    if (!m.codec || !m.address)
      throw std::logic_error("Nrbf: member " + m.name + " of " + desc.name + " has a type this format does not take");
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  ClassDesc& stored = r.classes[*desc.type] = std::move(desc);
  r.byName[stored.name] = &stored;
}

const ClassDesc* FindClass(const std::type_info& type) {
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  auto it = r.classes.find(type);
  return it == r.classes.end() ? nullptr : &it->second;
}

std::string WriteRoot(const ClassDesc& desc, const void* root) {
  Writer w;
  const int32_t rootId = w.NewId();
  w.U8(kHeader);
  w.I32(rootId);
  w.I32(-1);
  w.I32(1);
  w.I32(0);
  w.Object(rootId, desc, root);
  w.Drain();
  w.U8(kMessageEnd);
  return std::move(w.out);
}

void WriteRecordArray(Writer& w, const std::type_info& element, const std::vector<const void*>& items) {
  if (items.empty()) return w.Null();
  const ClassDesc& d = Writer::Desc(element);
  w.Reference([&w, &d, items](int32_t id) {
    const int32_t library = w.Library(d.library);  // already written with the class that holds the array
    w.U8(kBinaryArray);
    w.I32(id);
    w.U8(0);  // single
    w.I32(1);
    w.I32(int32_t(items.size()));
    w.U8(kClass);
    w.Lps(d.name);
    w.I32(library);
    for (const void* item : items) w.Reference([&w, &d, item](int32_t elementId) { w.Object(elementId, d, item); });
  });
}

void WriteRecordRef(Writer& w, const std::type_info& type, const void* object) {
  if (!object) return w.Null();
  const ClassDesc& d = Writer::Desc(type);
  w.Reference([&w, &d, object](int32_t id) { w.Object(id, d, object); });
}

bool ReadRecordArray(Builder& b, const Slot& in, const std::type_info& element,
                     std::vector<std::shared_ptr<void>>& out) {
  out.clear();
  if (in.kind == Slot::Null) return true;
  const ClassDesc* d = FindClass(element);
  const Node* n = b.Find(in);
  if (!d || !n || n->kind != Node::Array || n->elementType != kClass || n->elementClass != d->name) return false;
  for (auto& e : n->values) {
    if (e.kind != Slot::Ref) return false;
    auto item = b.Build(e.ref, d);
    if (!item) return false;
    out.push_back(std::move(item));
  }
  return true;
}

bool ReadRecordRef(Builder& b, const Slot& in, const std::type_info& type, std::shared_ptr<void>& out) {
  out.reset();
  if (in.kind == Slot::Null) return true;
  const ClassDesc* d = FindClass(type);
  if (!d || in.kind != Slot::Ref) return false;
  out = b.Build(in.ref, d);
  return out != nullptr;
}

}  // namespace detail

const ClassDesc* FindClass(std::string_view name) {
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

std::any Read(std::string_view bytes, std::string* error) {
  try {
    Graph g = Parser(bytes).Run();
    Builder b(g);
    auto root = b.Build(g.root, nullptr);
    if (!root) {
      if (error) *error = b.error.empty() ? "the root is not a record" : b.error;
      return {};
    }
    return g.nodes.at(g.root).cls->wrap(root);
  } catch (const Failure& f) {
    if (error) *error = f.what;
    return {};
  }
}

}  // namespace ZorvFramework::Nrbf
