// The record writer: one graph, its root first.
#include <stdexcept>

#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.Format.h"

namespace ZorvFramework::Nrbf {

const ClassDesc& Writer::Desc(const std::type_info& t) {
  const ClassDesc* d = detail::FindClass(t);
  if (!d) throw std::logic_error("Nrbf: a record class that is not registered");
  return *d;
}

int32_t Writer::Library(const std::string& name) {
  auto it = libraries_.find(name);
  if (it != libraries_.end()) return it->second;
  const int32_t id = NewId();
  libraries_[name] = id;
  U8(kLibrary);
  I32(id);
  Lps(name);
  return id;
}

void Writer::Libraries(const ClassDesc& d) {
  Library(d.library);
  for (auto& m : d.members)
    if (m.codec->binaryType == kClass) Library(Desc(*m.codec->record).library);
}

void Writer::Object(int32_t id, const ClassDesc& d, const void* object) {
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

namespace detail {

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

}  // namespace detail

}  // namespace ZorvFramework::Nrbf
