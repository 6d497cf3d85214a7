/*
 * Builds the desktop store from a copy of process-wide defaults, so changing them later leaves an
 * existing store as it was, and hands out the key-value and plain views of the one running store.
 */
#include "Host/Store/PlayerStore.h"

#include "Host/Desktop/Store/SqliteStore.h"
#include "Host/Paths.h"

namespace Host {

namespace {
StoreOptions& Defaults() {
  static StoreOptions defaults;
  return defaults;
}
}  // namespace

void SqliteStore::SetDefaults(StoreOptions defaults) { Defaults() = std::move(defaults); }

std::shared_ptr<SqliteStore> SqliteStore::MakePlatform() {
  StoreOptions o = Defaults();
  if (o.folder.empty()) o.folder = DataFolder();
  return std::make_shared<SqliteStore>(std::move(o));
}

SqliteStore& SqliteStore::Running() { return Service<SqliteStore>::Get(); }

// The key-value store lives inside the database and keeps it alive.
std::shared_ptr<IKeyValueStore> IKeyValueStore::MakePlatform() {
  std::shared_ptr<SqliteStore> store = SqliteStore::Running().shared_from_this();
  // Shares the store's reference count, so the last release destroys the store, not the member
  // alone.
  return std::shared_ptr<IKeyValueStore>(store, &store->keyValues());
}

StoreTable& PlainStore() { return SqliteStore::Running().plain(); }

}  // namespace Host
