/*
 * Maps typed preference calls onto the store's in-memory plain table: setters change memory at
 * once, and writing waits for the store's next commit.
 */
#include "Host/Desktop/Store/StorePreferences.h"

#include "Engine/Engine.h"
#include "Host/Desktop/Store/SqliteStore.h"

namespace Host {

using Kivra::Value;

// Keeps the database it lives in.
std::shared_ptr<IPreferences> IPreferences::MakePlatform() {
  return std::make_shared<StorePreferences>(SqliteStore::Running().shared_from_this());
}

// store_ is declared before table_, so it is already filled when table_ is bound through it; the
// parameter has been moved from by then.
StorePreferences::StorePreferences(std::shared_ptr<SqliteStore> store)
    : store_(std::move(store)), table_(store_->plain()) {}

void StorePreferences::SetInt(std::string_view key, int32_t value) { table_.Put(key, Value(int64_t(value))); }
int32_t StorePreferences::GetInt(std::string_view key, int32_t fallback) const {
  const Value* v = table_.Find(key);
  return v && v->IsInt() ? int32_t(v->AsInt()) : fallback;
}
void StorePreferences::SetFloat(std::string_view key, float value) { table_.Put(key, Value(value)); }
float StorePreferences::GetFloat(std::string_view key, float fallback) const {
  const Value* v = table_.Find(key);
  // The stored kind must match exactly: after SetInt("a", 3), GetFloat("a", 1) finds an Int and
  // answers 1.
  return v && v->kind() == Value::Kind::Float ? float(v->AsDouble()) : fallback;
}
void StorePreferences::SetString(std::string_view key, std::string_view value) {
  table_.Put(key, Value(std::string(value)));
}
std::string StorePreferences::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = table_.Find(key);
  return v && v->IsString() ? v->AsString() : std::string(fallback);
}
bool StorePreferences::HasKey(std::string_view key) const { return table_.Contains(key); }
void StorePreferences::DeleteKey(std::string_view key) { table_.Remove(key); }
void StorePreferences::DeleteAll() { table_.Clear(); }

bool StorePreferences::Save() {
  // A commit in the middle of a frame would split it; the frame's end is soon.
  if (!Kivra::Engine::TryGet()) store_->Commit();
  // Reports the outcome of write attempts so far: changes still pending, queued or kept back by a
  // hold don't turn it false.
  return !store_->failing();
}

}  // namespace Host
