// The classes and member types the codec knows: the built-in member codecs
// (numbers, strings and their arrays) and the records registered by name.
#include <cstring>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.Format.h"

namespace ZorvFramework::Nrbf {

namespace {

// Both unordered maps keep their elements in place as they grow, so the pointers handed out, and
// those in byName, stay good after the lock is released. std::less<> lets byName be searched with
// a string_view.
struct Registry {
  std::mutex lock;
  std::unordered_map<std::type_index, MemberCodec> codecs;
  std::unordered_map<std::type_index, ClassDesc> classes;
  std::map<std::string, const ClassDesc*, std::less<>> byName;
};

// Created on first use, so a registration that runs during static initialization finds it built.
Registry& Reg() {
  static Registry r;
  return r;
}

// ---- member codecs --------------------------------------------------------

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

// Floats go out as their bit pattern and integers as their unsigned counterpart, lowest byte
// first: an int16_t of -2 is 0xFFFE, written FE FF.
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

// The slot's kind must fit T, or the member is refused instead of converted. bool counts as
// unsigned here, so any byte but 0 reads as true.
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

// The codec sees members as untyped pointers, so it must only be used for the type it is stored
// under.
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
    // An empty list is written as null, and null is read back as an empty list.
    if (v.empty()) return w.Null();
    // Only a reference is written now; the array follows when the writer drains its queue. The
    // lambda holds a copy of the items, so the member need not live or stay unchanged until then.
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
    // The element type must match exactly: an Int16 array is not widened into a vector of int32_t.
    if (!n || n->kind != Node::Array || n->elementType != kPrimitive || n->elementPrimitive != PrimitiveCode<T>())
      return false;
    v.resize(n->values.size());
    for (size_t i = 0; i < v.size(); ++i)
      if (!ReadPrimitive(n->values[i], v[i])) return false;
    return true;
  };
  return c;
}

// Strings are written inline, each under a new id even when the text repeats. An empty one stays a
// string, while a null in the input reads as "".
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
    // Accepts either form of string array, since the parser gives both the same element type. Null
    // elements become "".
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
  // Fills the table without taking its lock: every lookup and registration goes through Ready
  // first, and call_once holds back other threads until the built-in codecs are in.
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
  // Replaces a codec already stored for the type at the same address, so pointers from FindCodec
  // then see the new one.
  r.codecs[type] = codec;
}

const MemberCodec* FindCodec(const std::type_info& type) {
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  auto it = r.codecs.find(type);
  return it == r.codecs.end() ? nullptr : &it->second;
}

void AddClass(ClassDesc desc) {
  // Refusing a member without a codec or address here, before anything is stored, lets the reader
  // use both unchecked.
  for (auto& m : desc.members)
    if (!m.codec || !m.address)
      throw std::logic_error("Nrbf: member " + m.name + " of " + desc.name + " has a type this format does not take");
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  // std::move is only a cast, so desc.type can still be read for the key; the contents move at the
  // assignment. From then on the name has to come from stored.
  ClassDesc& stored = r.classes[*desc.type] = std::move(desc);
  r.byName[stored.name] = &stored;
}

const ClassDesc* FindClass(const std::type_info& type) {
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  auto it = r.classes.find(type);
  return it == r.classes.end() ? nullptr : &it->second;
}

}  // namespace detail

// Finds the class by the name in the input; the parser compares its library separately.
const ClassDesc* FindClass(std::string_view name) {
  Registry& r = Ready();
  std::lock_guard guard(r.lock);
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

}  // namespace ZorvFramework::Nrbf
