#include "Host/Desktop/Store/SqliteStore.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"

namespace Host {

namespace fs = std::filesystem;
using Kivra::Value;

namespace {

constexpr const char* kFileName = "store.db";
constexpr int kFormat = 1;
// Log pages before a checkpoint is asked for (about 2 MB): rare enough to be
// free, small enough that opening after a kill replays little.
constexpr int kCheckpointPages = 512;
constexpr double kRetrySeconds = 1.0;

enum Space { kPlayer = 0, kPlain = 1 };

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using KeyMap = std::unordered_map<std::string, V, KeyHash, std::equal_to<>>;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The file is not a database of ours: set it aside rather than guess.
bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

bool IsScalar(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int:
    case Value::Kind::Float:
    case Value::Kind::Double:
    case Value::Kind::String:
      return true;
    default:
      return false;
  }
}

std::string UriFor(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  return uri + "?immutable=1";
}

// What a frame changed in one table: the values it set (nullopt: removed),
// after dropping everything first when it cleared the table.
struct Changes {
  bool cleared = false;
  KeyMap<std::optional<Value>> values;
  bool empty() const { return !cleared && values.empty(); }
};

// Whole frames of changes, oldest first folded into one.
struct Batch {
  Changes tables[2];
  bool empty() const { return tables[0].empty() && tables[1].empty(); }
  void Absorb(Batch&& newer) {
    for (int space = 0; space < 2; ++space) {
      Changes& mine = tables[space];
      Changes& theirs = newer.tables[space];
      if (theirs.cleared) mine = Changes{.cleared = true, .values = {}};
      if (mine.values.empty())
        mine.values = std::move(theirs.values);
      else
        for (auto& [key, value] : theirs.values) mine.values.insert_or_assign(key, std::move(value));
    }
  }
};

class Table final : public StoreTable {
 public:
  const Value* Find(std::string_view key) const override {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }
  bool Put(std::string_view key, Value value) override {
    if (!IsScalar(value)) return false;
    auto [it, added] = values.try_emplace(std::string(key));
    it->second = value;
    pending.values.insert_or_assign(it->first, std::move(value));
    return true;
  }
  bool Remove(std::string_view key) override {
    auto it = values.find(key);
    if (it == values.end()) return false;
    pending.values.insert_or_assign(it->first, std::nullopt);
    values.erase(it);
    return true;
  }
  void Clear() override {
    values.clear();
    pending = Changes{.cleared = true, .values = {}};
  }
  size_t Count() const override { return values.size(); }

  KeyMap<Value> values;
  Changes pending;  // since the last commit
};

class KeyValues final : public IKeyValueStore {
 public:
  KeyValues(Table& table, std::shared_ptr<HoldBook>& holds) : t_(table), holds_(holds) {}

  bool EncodeString(std::string_view key, std::string_view value) override {
    return t_.Put(key, Value(std::string(value)));
  }
  bool EncodeBool(std::string_view key, bool value) override { return t_.Put(key, Value(value)); }
  bool EncodeInt(std::string_view key, int32_t value) override { return t_.Put(key, Value(int64_t(value))); }
  bool EncodeLong(std::string_view key, int64_t value) override { return t_.Put(key, Value(value)); }
  bool EncodeFloat(std::string_view key, float value) override { return t_.Put(key, Value(value)); }
  bool EncodeDouble(std::string_view key, double value) override { return t_.Put(key, Value(value)); }

  std::string DecodeString(std::string_view key, std::string_view fallback) const override {
    const Value* v = t_.Find(key);
    return v && v->IsString() ? v->AsString() : std::string(fallback);
  }
  bool DecodeBool(std::string_view key, bool fallback) const override {
    const Value* v = t_.Find(key);
    return v && v->IsBool() ? v->AsBool() : fallback;
  }
  int32_t DecodeInt(std::string_view key, int32_t fallback) const override {
    const Value* v = t_.Find(key);
    if (!v || !v->IsInt()) return fallback;
    const int64_t n = v->AsInt();
    return n >= INT32_MIN && n <= INT32_MAX ? int32_t(n) : fallback;
  }
  int64_t DecodeLong(std::string_view key, int64_t fallback) const override {
    const Value* v = t_.Find(key);
    return v && v->IsInt() ? v->AsInt() : fallback;
  }
  float DecodeFloat(std::string_view key, float fallback) const override {
    const Value* v = t_.Find(key);
    return v && v->kind() == Value::Kind::Float ? float(v->AsDouble()) : fallback;
  }
  double DecodeDouble(std::string_view key, double fallback) const override {
    const Value* v = t_.Find(key);
    return v && v->kind() == Value::Kind::Double ? v->AsDouble() : fallback;
  }

  bool ContainsKey(std::string_view key) const override { return t_.Contains(key); }
  void RemoveValueForKey(std::string_view key) override { t_.Remove(key); }
  void ClearAll() override { t_.Clear(); }
  StoreHold Hold(std::string_view why) override { return holds_->Take(why); }

 private:
  Table& t_;
  std::shared_ptr<HoldBook>& holds_;
};

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Reset(); }
  int Prepare(sqlite3* db, const char* sql) {
    Reset();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr);
  }
  void Reset() {
    if (s_) sqlite3_finalize(s_);
    s_ = nullptr;
  }
  sqlite3_stmt* get() const { return s_; }
  // Steps once to the end and makes the statement reusable.
  int Run() {
    int rc = sqlite3_step(s_);
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

}  // namespace

struct SqliteStore::Impl {
  explicit Impl(StoreOptions o) : options(std::move(o)) {
    if (!options.now) options.now = SteadySeconds;
    holds = std::make_shared<HoldBook>(options.now, options.holdLimitSeconds);
  }

  StoreOptions options;
  std::string path;
  Mode mode = Mode::MemoryOnly;
  sqlite3* db = nullptr;
  Statement begin, commit, rollback, put, erase, clear;
  Table tables[2];
  std::shared_ptr<HoldBook> holds;
  KeyValues keyValues{tables[kPlayer], holds};

  // The writer's side: the connection, what failed to be written and when to
  // try again. Only the writer thread touches these once it runs.
  Batch unwritten;
  double retryAt = 0;
  bool checkpointDue = false;
  bool checkpointWarned = false;
  std::atomic<bool> failing = false;

  // Frames handed to the writer thread, oldest first.
  std::thread writer;
  std::mutex lock;
  std::condition_variable wake;
  std::vector<Batch> queue;
  bool checkpointAsked = false;
  bool stopping = false;

  Kivra::Engine* engine = nullptr;
  uint64_t engineGeneration = 0;
  int hook = 0;

  std::string Error() const { return db ? sqlite3_errmsg(db) : "cannot open"; }

  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // Answers `rc`, with why in words: the connection's message unless given.
  int Fail(std::string& why, int rc, std::string text = {}) {
    why = text.empty() ? Error() : std::move(text);
    return rc;
  }

  int QueryInt(const char* sql, int64_t& out) {
    Statement s;
    int rc = s.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(s.get(), 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  void CloseDb() {
    for (Statement* s : {&begin, &commit, &rollback, &put, &erase, &clear}) s->Reset();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  void ClearTables() {
    for (auto& t : tables) {
      t.values.clear();
      t.pending = {};
    }
  }

  int Load() {
    ClearTables();
    Statement s;
    int rc = s.Prepare(db, "SELECT space, key, kind, value FROM entries");
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      const int64_t space = sqlite3_column_int64(s.get(), 0);
      if (space != kPlayer && space != kPlain) continue;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
      std::string key(text ? text : "", size_t(sqlite3_column_bytes(s.get(), 1)));
      Value v;
      switch (Value::Kind(sqlite3_column_int(s.get(), 2))) {
        case Value::Kind::Bool:
          v = Value(sqlite3_column_int64(s.get(), 3) != 0);
          break;
        case Value::Kind::Int:
          v = Value(int64_t(sqlite3_column_int64(s.get(), 3)));
          break;
        case Value::Kind::Float:
          v = Value(float(sqlite3_column_double(s.get(), 3)));
          break;
        case Value::Kind::Double:
          v = Value(sqlite3_column_double(s.get(), 3));
          break;
        case Value::Kind::String: {
          const auto* str = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 3));
          v = Value(std::string(str ? str : "", size_t(sqlite3_column_bytes(s.get(), 3))));
          break;
        }
        default:
          continue;  // a kind this version doesn't know
      }
      tables[space].values.insert_or_assign(std::move(key), std::move(v));
    }
    if (rc != SQLITE_DONE) {
      ClearTables();
      return rc;
    }
    return SQLITE_OK;
  }

  // Opens for writing, makes the table on a new file and reads everything.
  int OpenWritable(std::string& why) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
    if (rc != SQLITE_OK) return Fail(why, rc);
    sqlite3_extended_result_codes(db, 1);
    // One process owns the file (see SingleInstance.h), so it takes the lock
    // once and keeps it: a commit then costs no lock calls, and the log's index
    // lives in this process's memory instead of a shared file.
    rc = Exec("PRAGMA locking_mode=EXCLUSIVE");
    if (rc != SQLITE_OK) return Fail(why, rc);
    {
      Statement s;
      rc = s.Prepare(db, "PRAGMA journal_mode=WAL");
      if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
      if (rc != SQLITE_ROW) return Fail(why, rc);
      const auto* journal = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
      if (!journal || std::string_view(journal) != "wal") return Fail(why, SQLITE_CANTOPEN, "no write-ahead log");
    }
    // WAL with synchronous=NORMAL: a commit is a write into the log with no
    // fsync, so it costs microseconds and survives the process being killed
    // (the kernel holds the pages). Only a power cut or an OS crash can lose
    // the last frames since a checkpoint, and even then the file stays whole.
    // FULL would fsync every frame, milliseconds each, for a guarantee a
    // phone's game store doesn't give either.
    rc = Exec("PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return Fail(why, rc);
    sqlite3_wal_autocheckpoint(db, 0);  // checkpoints stay off the frame

    int64_t ours = 0, others = 0, format = 0;
    for (auto [sql, out] :
         {std::pair{"SELECT count(*) FROM sqlite_master WHERE type='table' AND name='entries'", &ours},
          std::pair{"SELECT count(*) FROM sqlite_master", &others}, std::pair{"PRAGMA user_version", &format}}) {
      rc = QueryInt(sql, *out);
      if (rc != SQLITE_OK) return Fail(why, rc);
    }
    if (!ours) {
      if (others) return Fail(why, SQLITE_NOTADB, "it holds tables of something else");
      rc = Exec(
          "CREATE TABLE entries(space INTEGER NOT NULL, key TEXT NOT NULL, kind INTEGER NOT NULL, value,"
          " PRIMARY KEY(space, key)) WITHOUT ROWID; PRAGMA user_version=1");
      if (rc != SQLITE_OK) return Fail(why, rc);
    } else if (format != kFormat) {
      return Fail(why, SQLITE_NOTADB, fmt::format("it is in format {}, this version reads {}", format, kFormat));
    }
    rc = Load();
    if (rc != SQLITE_OK) return Fail(why, rc);

    for (auto [statement, sql] :
         {std::pair{&begin, "BEGIN"}, std::pair{&commit, "COMMIT"}, std::pair{&rollback, "ROLLBACK"},
          std::pair{&put, "INSERT OR REPLACE INTO entries(space, key, kind, value) VALUES(?1, ?2, ?3, ?4)"},
          std::pair{&erase, "DELETE FROM entries WHERE space = ?1 AND key = ?2"},
          std::pair{&clear, "DELETE FROM entries WHERE space = ?1"}}) {
      rc = statement->Prepare(db, sql);
      if (rc != SQLITE_OK) return Fail(why, rc);
    }
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int pages) {
          if (pages >= kCheckpointPages) static_cast<Impl*>(self)->checkpointDue = true;
          return SQLITE_OK;
        },
        this);
    return SQLITE_OK;
  }

  // Reads what there is when the file can't be written; answers a note for the log line.
  std::string LoadReadOnly() {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    for (bool immutable : {false, true}) {
      const std::string name = immutable ? UriFor(path) : path;
      int rc =
          sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
      if (rc == SQLITE_OK) rc = Load();
      if (rc == SQLITE_OK) {
        CloseDb();
        return "";
      }
      const bool damaged = IsDamage(rc);
      CloseDb();
      if (damaged) return "; the file there is unreadable too, and is left as it is";
    }
    return "; what it holds could not be read either";
  }

  bool SetAside(std::string& aside) {
    const std::string base = path + ".unreadable-" + Kivra::DateTime::Now().ToString("yyyyMMdd-HHmmss");
    aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return false;
    // The log belongs with its file; the index is rebuilt from them.
    for (const char* suffix : {"-wal", "-shm"})
      if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    return true;
  }

  void Open() {
    path = (fs::path(options.folder) / kFileName).string();
    std::error_code ec;
    fs::create_directories(options.folder, ec);
    std::string why;
    int rc = OpenWritable(why);
    if (IsDamage(rc)) {
      CloseDb();
      std::string aside;
      if (SetAside(aside)) {
        Kivra::Log::Errorf("store: {} is unreadable ({}); it is set aside as {} and the game starts on an empty store",
                           path, why, aside);
        rc = OpenWritable(why);
      } else {
        ClearTables();
        Kivra::Log::Errorf(
            "store: {} is unreadable ({}) and cannot be moved aside; it is left untouched and this session is kept in "
            "memory only",
            path, why);
        return;
      }
    }
    if (rc == SQLITE_OK) {
      mode = Mode::Disk;
      return;
    }
    CloseDb();
    if ((rc & 0xff) == SQLITE_BUSY) {
      ClearTables();
      Kivra::Log::Errorf("store: {} is in use by another copy of the game; this one keeps its progress in memory only",
                         path);
      return;
    }
    const std::string note = LoadReadOnly();
    Kivra::Log::Errorf("store: cannot write in {} ({}); this session's progress is kept in memory only{}",
                       options.folder, why, note);
  }

  bool HasPending() const { return !tables[0].pending.empty() || !tables[1].pending.empty(); }

  Batch TakePending() {
    Batch b;
    for (int space = 0; space < 2; ++space) b.tables[space] = std::exchange(tables[space].pending, {});
    return b;
  }

  int WriteAll(const Batch& batch, std::string& why) {
    int rc = begin.Run();
    for (int space = 0; space < 2 && rc == SQLITE_OK; ++space) {
      const Changes& c = batch.tables[space];
      if (c.cleared) {
        sqlite3_bind_int(clear.get(), 1, space);
        rc = clear.Run();
      }
      for (auto it = c.values.begin(); it != c.values.end() && rc == SQLITE_OK; ++it) {
        const auto& [key, value] = *it;
        if (!value) {
          sqlite3_bind_int(erase.get(), 1, space);
          sqlite3_bind_text(erase.get(), 2, key.data(), int(key.size()), SQLITE_STATIC);
          rc = erase.Run();
          continue;
        }
        sqlite3_stmt* s = put.get();
        sqlite3_bind_int(s, 1, space);
        sqlite3_bind_text(s, 2, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 3, int(value->kind()));
        switch (value->kind()) {
          case Value::Kind::Bool:
            sqlite3_bind_int(s, 4, value->AsBool() ? 1 : 0);
            break;
          case Value::Kind::Int:
            sqlite3_bind_int64(s, 4, value->AsInt());
            break;
          case Value::Kind::Float:
          case Value::Kind::Double:
            sqlite3_bind_double(s, 4, value->AsDouble());
            break;
          default:
            sqlite3_bind_text(s, 4, value->AsString().data(), int(value->AsString().size()), SQLITE_STATIC);
            break;
        }
        rc = put.Run();
      }
    }
    if (rc == SQLITE_OK) rc = commit.Run();
    if (rc != SQLITE_OK) {
      why = Error();
      if (!sqlite3_get_autocommit(db)) rollback.Run();
    }
    return rc;
  }

  // Writes `batch` after whatever is still unwritten, as one transaction, then
  // checkpoints when the log has grown. On the writer thread, or inline.
  bool Write(Batch batch, bool lastTry) {
    unwritten.Absorb(std::move(batch));
    if (unwritten.empty()) return true;
    const double t = options.now();
    if (failing && t < retryAt && !lastTry) return false;
    std::string why;
    if (WriteAll(unwritten, why) != SQLITE_OK) {
      if (!failing.exchange(true))
        Kivra::Log::Errorf("store: cannot write {} ({}); the game goes on with its values in memory and keeps trying",
                           path, why);
      retryAt = t + kRetrySeconds;
      return false;
    }
    unwritten = {};
    if (failing.exchange(false)) Kivra::Log::Infof("store: {} is written again", path);
    if (std::exchange(checkpointDue, false)) RunCheckpoint();
    return true;
  }

  void RunCheckpoint() {
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && !std::exchange(checkpointWarned, true))
      Kivra::Log::Warningf("store: a checkpoint failed ({}); the log grows until one succeeds", Error());
  }

  // The end of a frame: hands its changes over as one piece, unless a hold
  // keeps them back. Answers false when nothing could be handed over.
  bool Commit() {
    const bool retry = options.inlineWrites && !unwritten.empty();
    if (!HasPending() && !retry) return true;
    if (holds->Blocking()) return false;
    if (mode != Mode::Disk) {
      TakePending();  // memory is all there is
      return true;
    }
    if (options.inlineWrites) return Write(TakePending(), false);
    {
      std::lock_guard guard(lock);
      queue.push_back(TakePending());
      if (!writer.joinable()) writer = std::thread([this] { WriterLoop(); });
    }
    wake.notify_one();
    return true;
  }

  void Checkpoint() {
    if (mode != Mode::Disk) return;
    if (options.inlineWrites) return RunCheckpoint();
    {
      std::lock_guard guard(lock);
      checkpointAsked = true;
      if (!writer.joinable()) writer = std::thread([this] { WriterLoop(); });
    }
    wake.notify_one();
  }

  // The writer thread owns the connection from its start. Frames that queued
  // up while it was busy go out together in one transaction: still whole
  // frames, never part of one. Checkpoints run here between transactions, so
  // neither they nor the disk ever stall a frame.
  void WriterLoop() {
    std::unique_lock guard(lock);
    for (;;) {
      auto due = [this] { return !queue.empty() || checkpointAsked || stopping; };
      if (unwritten.empty())
        wake.wait(guard, due);
      else
        wake.wait_for(guard, std::chrono::duration<double>(kRetrySeconds), due);
      Batch work;
      for (Batch& b : queue) work.Absorb(std::move(b));
      queue.clear();
      const bool stop = stopping;
      const bool checkpoint = std::exchange(checkpointAsked, false);
      guard.unlock();
      Write(std::move(work), stop);
      if (checkpoint) RunCheckpoint();
      guard.lock();
      if (stop && queue.empty()) return;
    }
  }

  void StopWriter() {
    {
      std::lock_guard guard(lock);
      if (!writer.joinable()) return;
      stopping = true;
    }
    wake.notify_one();
    writer.join();
  }
};

SqliteStore::SqliteStore(StoreOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  impl_->Open();
  // Started now, so the first frame that writes doesn't pay for a thread.
  if (impl_->mode == Mode::Disk && !impl_->options.inlineWrites) {
    std::lock_guard guard(impl_->lock);
    impl_->writer = std::thread([impl = impl_.get()] { impl->WriterLoop(); });
  }
  Kivra::Engine* engine = Kivra::Engine::TryGet();
  if (engine && impl_->options.commitEachFrame) {
    impl_->engine = engine;
    impl_->engineGeneration = engine->generation();
    // Also while paused: the pause handlers write too.
    impl_->hook = engine->AddPhaseHook(Kivra::FramePhase::Commit, [impl = impl_.get()] { impl->Commit(); }, 0, true);
  }
}

SqliteStore::~SqliteStore() {
  Impl& i = *impl_;
  Kivra::Engine* running = Kivra::Engine::TryGet();
  if (i.hook && running == i.engine && running->generation() == i.engineGeneration) running->RemovePhaseHook(i.hook);
  if (i.HasPending() && i.holds->Blocking()) {
    Kivra::Log::Warningf(
        "store: closing while the hold '{}' is alive; the writes it held back are dropped, as a kill "
        "would drop them",
        i.holds->OldestReason());
  } else if (i.HasPending() && i.mode == Mode::Disk) {
    if (i.options.inlineWrites)
      i.Write(i.TakePending(), true);
    else
      i.Commit();
  }
  i.StopWriter();  // writes what it was given, a last try even when failing
  i.CloseDb();
}

IKeyValueStore& SqliteStore::keyValues() { return impl_->keyValues; }
StoreTable& SqliteStore::player() { return impl_->tables[kPlayer]; }
StoreTable& SqliteStore::plain() { return impl_->tables[kPlain]; }
StoreHold SqliteStore::Hold(std::string_view why) { return impl_->holds->Take(why); }
bool SqliteStore::Commit() { return impl_->Commit(); }
void SqliteStore::Checkpoint() { impl_->Checkpoint(); }
SqliteStore::Mode SqliteStore::mode() const { return impl_->mode; }
const std::string& SqliteStore::path() const { return impl_->path; }
size_t SqliteStore::pendingCount() const {
  size_t n = 0;
  for (auto& t : impl_->tables) n += t.pending.values.size() + (t.pending.cleared ? 1 : 0);
  return n;
}
bool SqliteStore::failing() const { return impl_->failing; }

}  // namespace Host
