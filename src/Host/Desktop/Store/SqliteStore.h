#pragma once
// The desktop's player data: one SQLite database in WAL mode in the data
// folder holding both the key-value store and the plain preference store.
// Everything is read into memory at open; a frame's writes to either commit
// as one transaction at the engine's Commit phase, unless a StoreHold is
// alive. The frame only hands its changes to a writer thread, which commits
// them in order and checkpoints between commits, so no frame ever waits for
// the disk. Tests may write inline instead.
//
// Failures never stop the game: an unreadable file is set aside under a new
// name and the store starts empty; a read-only folder or a full disk is
// logged once and the values live on in memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Host/Store/KeyValueStore.h"
#include "Host/Store/StoreTable.h"

namespace Kivra {
class Engine;
}

namespace Host {

struct StoreOptions {
  std::string folder;  // the data folder; made when missing
  // Commit and checkpoint on the calling thread (tests), not on the writer's.
  bool inlineWrites = false;
  // Commit at the Commit phase of the engine running at construction.
  bool commitEachFrame = true;
  // A hold older than this is reported and stops holding commits back.
  double holdLimitSeconds = 5.0;
  // Seconds on a steady clock, for holds and retries; tests script it. The
  // writer thread calls it too.
  std::function<double()> now;
};

class SqliteStore : public std::enable_shared_from_this<SqliteStore> {
 public:
  enum class Mode {
    Disk,        // reads and writes the file
    MemoryOnly,  // the folder or file can't be written; values live in memory
  };

  explicit SqliteStore(StoreOptions options);
  // The running engine's store (Host::KeyValueStore and Host::PlainStore),
  // opened on first use with the defaults, in the data folder unless they
  // name one. Test support sets them first: inline writes, a scripted clock.
  static SqliteStore& Running();
  static void SetDefaults(StoreOptions defaults);
  static std::shared_ptr<SqliteStore> MakePlatform();
  ~SqliteStore();
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // The player's key-value store and the plain preference store.
  IKeyValueStore& keyValues();
  StoreTable& player();
  StoreTable& plain();

  StoreHold Hold(std::string_view why);

  // Hands what changed since the last commit to the writer as one
  // transaction. Answers false when a hold keeps it back or, writing inline,
  // when the disk refused (it is tried again, with what follows).
  bool Commit();
  // Copies the log into the database file, on the writer thread unless inline.
  void Checkpoint();

  Mode mode() const;
  const std::string& path() const;
  size_t pendingCount() const;
  // True after a write failed, until one succeeds.
  bool failing() const;

  // Destroying the store writes what is left (unless a hold is alive) and
  // waits for the writer; reopening the folder then reads it all.

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Host
