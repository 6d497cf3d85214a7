#pragma once
// Object graphs in the published .NET remoting binary format (MS-NRBF), for
// records with a field table. Only classes registered here are written or
// read: a stream that names any other class, or whose members differ from the
// registration, is refused, as is one with a bad length, id or reference.
//
//   Nrbf::RegisterClass<ABUnit>("ZorvFramework.ABUnit", kLibrary);
//   std::string bytes = Nrbf::Write(package);
//   std::any root = Nrbf::Read(bytes, &error);  // a std::shared_ptr<T> of the root's class
//
// Members map by C++ type: bool and the integer and floating types are
// primitives of their width, std::string a string, std::vector<std::string>
// a string array, a vector of numbers a primitive array, a vector of
// registered records a class array, and std::shared_ptr of a registered
// record a reference. An empty array is written as null and null reads as
// empty; a null string reads as "".
#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Engine/Core/Fields.h"

namespace ZorvFramework::Nrbf {

struct ClassDesc;
class Writer;
class Builder;
struct Slot;

// How one C++ member type is written and read.
struct MemberCodec {
  uint8_t binaryType = 0;                  // 0 primitive, 1 string, 4 class, 6 string array, 7 primitive array
  uint8_t primitive = 0;                   // the primitive's code, for 0 and 7
  const std::type_info* record = nullptr;  // the element or target record, for 4
  bool array = false;                      // 4: an array of `record`
  void (*write)(Writer& w, const void* member) = nullptr;
  bool (*read)(Builder& b, const Slot& in, void* member) = nullptr;
};

struct ClassDesc {
  std::string name;
  std::string library;
  const std::type_info* type = nullptr;
  struct Member {
    std::string name;
    const MemberCodec* codec;
    void* (*address)(void* self);
  };
  std::vector<Member> members;
  std::shared_ptr<void> (*make)() = nullptr;
  std::any (*wrap)(const std::shared_ptr<void>& object) = nullptr;
};

namespace detail {
void AddCodec(const std::type_info& type, MemberCodec codec);
const MemberCodec* FindCodec(const std::type_info& type);
void AddClass(ClassDesc desc);
const ClassDesc* FindClass(const std::type_info& type);
std::string WriteRoot(const ClassDesc& desc, const void* root);
void WriteRecordArray(Writer& w, const std::type_info& element, const std::vector<const void*>& items);
void WriteRecordRef(Writer& w, const std::type_info& type, const void* object);
bool ReadRecordArray(Builder& b, const Slot& in, const std::type_info& element,
                     std::vector<std::shared_ptr<void>>& out);
bool ReadRecordRef(Builder& b, const Slot& in, const std::type_info& type, std::shared_ptr<void>& out);

template <class T>
MemberCodec RecordArrayCodec() {
  MemberCodec c;
  c.binaryType = 4;
  c.record = &typeid(T);
  c.array = true;
  c.write = [](Writer& w, const void* m) {
    std::vector<const void*> items;
    for (auto& e : *static_cast<const std::vector<T>*>(m)) items.push_back(&e);
    WriteRecordArray(w, typeid(T), items);
  };
  c.read = [](Builder& b, const Slot& in, void* m) {
    std::vector<std::shared_ptr<void>> items;
    if (!ReadRecordArray(b, in, typeid(T), items)) return false;
    auto& v = *static_cast<std::vector<T>*>(m);
    v.clear();
    for (auto& p : items) v.push_back(std::move(*static_cast<T*>(p.get())));
    return true;
  };
  return c;
}

template <class T>
MemberCodec RecordRefCodec() {
  MemberCodec c;
  c.binaryType = 4;
  c.record = &typeid(T);
  c.write = [](Writer& w, const void* m) {
    WriteRecordRef(w, typeid(T), static_cast<const std::shared_ptr<T>*>(m)->get());
  };
  c.read = [](Builder& b, const Slot& in, void* m) {
    std::shared_ptr<void> p;
    if (!ReadRecordRef(b, in, typeid(T), p)) return false;
    *static_cast<std::shared_ptr<T>*>(m) = std::static_pointer_cast<T>(p);
    return true;
  };
  return c;
}
}  // namespace detail

const ClassDesc* FindClass(std::string_view name);

// Registers T under its .NET class name and library. Every member's type must
// be one of the supported kinds (std::logic_error otherwise); register the
// classes a record holds before it.
template <Kivra::Record T>
void RegisterClass(std::string name, std::string library) {
  ClassDesc d;
  d.name = std::move(name);
  d.library = std::move(library);
  d.type = &typeid(T);
  d.make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  d.wrap = [](const std::shared_ptr<void>& o) { return std::any(std::static_pointer_cast<T>(o)); };
  detail::AddCodec(typeid(std::vector<T>), detail::RecordArrayCodec<T>());
  detail::AddCodec(typeid(std::shared_ptr<T>), detail::RecordRefCodec<T>());
  T::KivraFields().ForEach([&](const Kivra::FieldTable::Field& f) {
    d.members.push_back({std::string(f.name), detail::FindCodec(*f.type), f.address});
  });
  detail::AddClass(std::move(d));
}

// The graph of a registered record, its root first. Throws std::logic_error
// when T, or a record it holds, is not registered.
template <class T>
std::string Write(const T& root) {
  const ClassDesc* d = detail::FindClass(typeid(T));
  if (!d) throw std::logic_error("Nrbf: class not registered");
  return detail::WriteRoot(*d, &root);
}

// The root as a std::shared_ptr of its registered type; empty, with the
// reason, when the bytes are not one well-formed graph of registered classes.
std::any Read(std::string_view bytes, std::string* error = nullptr);

template <class T>
std::shared_ptr<T> ReadAs(std::string_view bytes, std::string* error = nullptr) {
  std::any a = Read(bytes, error);
  if (auto* p = std::any_cast<std::shared_ptr<T>>(&a)) return *p;
  if (a.has_value() && error) *error = "the root is of another class";
  return nullptr;
}

}  // namespace ZorvFramework::Nrbf
