#pragma once
// Where the layers above find the player's data: the running engine's store,
// opened on first use (on the desktop, in the user's data folder). The plain
// preference store (Host/Preferences.h) keeps its values in the same place.
#include "Host/Service.h"
#include "Host/Store/KeyValueStore.h"
#include "Host/Store/StoreTable.h"

namespace Host {

// The player's key-value store.
inline IKeyValueStore& KeyValueStore() { return Service<IKeyValueStore>::Get(); }
// The plain preference store's values, in the same database: what the
// engine-style preference store is built on.
StoreTable& PlainStore();

}  // namespace Host
