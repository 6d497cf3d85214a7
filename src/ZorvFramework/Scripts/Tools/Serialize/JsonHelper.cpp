/*
 * Holds the one process-wide table in which polymorphic members look up their classes, and parses
 * JSON text into plain value trees. Registering and both lookups take the table's lock, but the
 * entry pointers they hand out are used after it is released, so entries are overwritten in place
 * and not erased.
 */
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

#include <deque>
#include <mutex>

#include "Engine/Core/Log.h"

namespace ZorvFramework {

namespace {
struct Types {
  std::mutex lock;
  std::deque<JsonTypes::Entry> entries;  // stable: lookups hand out pointers
};
Types& All() {
  static Types t;
  return t;
}
}  // namespace

void JsonTypes::Add(Entry e) {
  Types& t = All();
  std::lock_guard guard(t.lock);
  // The first entry for the same type, or the same name under the same base, is replaced; one name
  // may serve two bases.
  for (auto& old : t.entries)
    if (*old.type == *e.type || (*old.base == *e.base && old.name == e.name)) {
      old = std::move(e);
      return;
    }
  t.entries.push_back(std::move(e));
}

const JsonTypes::Entry* JsonTypes::ByName(const std::type_info& base, std::string_view name) {
  Types& t = All();
  std::lock_guard guard(t.lock);
  for (auto& e : t.entries)
    if (*e.base == base && e.name == name) return &e;
  return nullptr;
}

const JsonTypes::Entry* JsonTypes::ByType(const std::type_info& type) {
  Types& t = All();
  std::lock_guard guard(t.lock);
  for (auto& e : t.entries)
    if (*e.type == type) return &e;
  return nullptr;
}

std::optional<Kivra::Value> JsonHelper::ToObject(std::string_view json) {
  std::string error;
  auto v = Kivra::Json::Parse(json, &error);
  if (!v) LogToObjectError(error);
  return v;
}

void JsonHelper::LogToJsonError(std::string_view what) { Kivra::Log::Error("to json error:" + std::string(what)); }

void JsonHelper::LogToObjectError(std::string_view what) {
  Kivra::Log::Error("json to obj error :" + std::string(what) + " ");
}

}  // namespace ZorvFramework
