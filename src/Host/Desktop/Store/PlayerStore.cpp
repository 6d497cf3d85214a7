#include "Host/Store/PlayerStore.h"

#include "Host/Desktop/EngineOwned.h"
#include "Host/Desktop/Store/SqliteStore.h"

namespace Host {

namespace {
StoreOptions& Defaults() {
  static StoreOptions defaults;
  return defaults;
}
}  // namespace

void SqliteStore::SetDefaults(StoreOptions defaults) { Defaults() = std::move(defaults); }

SqliteStore& SqliteStore::Running() {
  return *Desktop::EngineOwned<SqliteStore>([] {
    StoreOptions o = Defaults();
    if (o.folder.empty()) o.folder = Desktop::DataFolder();
    return std::make_shared<SqliteStore>(std::move(o));
  });
}

IKeyValueStore& KeyValueStore() { return SqliteStore::Running().keyValues(); }
StoreTable& PlainStore() { return SqliteStore::Running().plain(); }

}  // namespace Host
