/*
 * Unpacks archives with libzip, either from a file on a thread of its own or from memory on the
 * caller's thread. A job's thread runs the extraction and puts counts and outcome into a state
 * guarded by a lock; the manager's tick copies that state and runs the callbacks from the copy.
 * Inside the extraction errors travel as exceptions, which the outer functions turn into an error
 * state or a failed result. Jobs that are cleaned move to a second list, where their threads can
 * end without being waited for in the middle of play.
 */
#include "ZorvFramework/Scripts/Tools/Zip/ZipMgr.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Tools/Helpers/Helper.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(ZipMgr)

namespace fs = std::filesystem;

// Splits the name at both kinds of slash and compares whole parts, so "a/../b" is refused while
// "a..b/c" passes. A trailing slash, as in "dir/", only yields an empty last part, which is
// accepted.
bool ZipArchive::IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() > 1 && name[1] == ':') return false;  // "C:..."
  size_t from = 0;
  while (from <= name.size()) {
    size_t to = name.find_first_of("/\\", from);
    if (to == std::string_view::npos) to = name.size();
    if (name.substr(from, to - from) == "..") return false;
    from = to + 1;
  }
  return true;
}

namespace {

// Owns an open archive. zip_discard closes it without writing anything back, also when an
// exception unwinds the scope.
struct Archive {
  zip_t* z = nullptr;
  ~Archive() {
    if (z) zip_discard(z);
  }
};

// The text belongs to the error object, so it is copied before zip_error_fini releases it. The
// caller must not use the error afterwards.
std::string ZipError(zip_error_t* e) {
  std::string text = zip_error_strerror(e);
  zip_error_fini(e);
  return text;
}

zip_t* OpenFile(const std::string& path) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    throw std::runtime_error("cannot open " + path + ": " + ZipError(&e));
  }
  return z;
}

// The 0 passed to zip_source_buffer_create means libzip neither copies nor frees the data, so the
// vector must outlive the returned archive.
zip_t* OpenMemory(const std::vector<uint8_t>& data) {
  zip_error_t e;
  zip_error_init(&e);
  zip_source_t* src = zip_source_buffer_create(data.data(), data.size(), 0, &e);
  if (!src) throw std::runtime_error(ZipError(&e));
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &e);
  if (!z) {
    // The archive takes over the source only when opening succeeds; on failure it is still ours to
    // free.
    zip_source_free(src);
    throw std::runtime_error(ZipError(&e));
  }
  zip_error_fini(&e);
  return z;
}

// Both callbacks may be left empty. They run on the thread that extracts, and total is -1 when the
// archive does not state the entry's size.
struct Events {
  std::function<void(int64_t processed, int64_t total)> progress;
  std::function<void()> entryDone;
};

// Checks every name first, so that a bad archive writes nothing.
void ExtractAll(zip_t* z, const std::string& outDir, const Events& events) {
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z, zip_uint64_t(i), 0);
    if (!name) throw std::runtime_error("an entry without a name");
    if (!ZipArchive::IsSafeEntryName(name))
      throw std::runtime_error(std::string("entry name leaves the target folder: ") + name);
  }
  fs::create_directories(outDir);
  // canonical needs an existing path, hence the folder is created first. Links in root are
  // resolved, so it can be compared with the resolved targets below.
  const fs::path root = fs::canonical(outDir);
  std::vector<char> buf(1 << 16);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) throw std::runtime_error(zip_strerror(z));
    std::string name = st.name;
    const fs::path target = (root / name).lexically_normal();
    // A folder already there may be a link elsewhere; what is written must land inside.
    const fs::path real = fs::weakly_canonical(target);
    // Compares path parts, not characters: for the root /data/out, the path /data/outer/x differs
    // at the last root part, though a plain text prefix would match.
    auto [end, _] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (end != root.end()) throw std::runtime_error("entry would be written outside the target folder: " + name);
    // A trailing slash marks a folder entry, which has no content but still counts as a completed
    // entry. back() is valid because empty names were refused above.
    if (name.back() == '/' || name.back() == '\\') {
      fs::create_directories(target);
      if (events.entryDone) events.entryDone();
      continue;
    }
    fs::create_directories(target.parent_path());
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    if (!f) throw std::runtime_error(name + ": " + zip_strerror(z));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
      zip_fclose(f);
      throw std::runtime_error("cannot write " + target.string());
    }
    const int64_t size = (st.valid & ZIP_STAT_SIZE) ? int64_t(st.size) : -1;
    int64_t done = 0;
    for (;;) {
      zip_int64_t got = zip_fread(f, buf.data(), buf.size());
      if (got < 0) {
        // The message belongs to the open entry, so it is copied before zip_fclose.
        std::string why = zip_file_strerror(f);
        zip_fclose(f);
        throw std::runtime_error(name + ": " + why);
      }
      if (got == 0) break;
      out.write(buf.data(), std::streamsize(got));
      done += got;
      if (events.progress) events.progress(done, size);
    }
    zip_fclose(f);
    if (!out) throw std::runtime_error("cannot write " + target.string());
    if (events.entryDone) events.entryDone();
  }
}

}  // namespace

// ---- the job -------------------------------------------------------------------

ZipWorker::ZipWorker(std::string zipFilePath, std::string outDirPath, OnZipFinished finished, OnZipError error,
                     OnZipProgress progress)
    : m_OnZipFinished(std::move(finished)),
      m_OnZipError(std::move(error)),
      m_OnZipProgress(std::move(progress)),
      m_ZipFilePath(std::move(zipFilePath)),
      m_OutDirPath(std::move(outDirPath)) {}

// The thread uses this object's members, so it must end before they are destroyed. Destroying a
// std::thread that is still joinable would also terminate the program.
ZipWorker::~ZipWorker() { Join(); }

// Call once per worker: assigning to a thread that is still joinable terminates the program. The
// worker must stay at its address, since the thread holds this.
void ZipWorker::Start() {
  m_Thread = std::thread([this] { Work(); });
}

void ZipWorker::Join() {
  if (m_Thread.joinable()) m_Thread.join();
}

bool ZipWorker::isFinish() const { return Take().isFinish; }

// Copies the whole state under the lock, so its fields belong together and callbacks can run
// without the lock held.
ZipWorker::Snapshot ZipWorker::Take() const {
  std::lock_guard g(m_Lock);
  return m_State;
}

void ZipWorker::Work() {
  try {
    {
      Archive a{OpenFile(m_ZipFilePath)};
      std::lock_guard g(m_Lock);
      // The total is published before extraction starts, so the ticks have a denominator from
      // early on.
      m_State.fileTotalCount = zip_get_num_entries(a.z, 0);
    }
    Archive a{OpenFile(m_ZipFilePath)};
    Events events;
    events.progress = [this](int64_t processed, int64_t total) {
      std::lock_guard g(m_Lock);
      m_State.curFileProcessByteCount = processed;
      // With no known size the total follows the processed count, so a lone entry then reports 1
      // from its first block.
      m_State.curFileTotalByteCount = total > 0 ? total : processed;
    };
    events.entryDone = [this] {
      std::lock_guard g(m_Lock);
      ++m_State.fileCompletedCount;
    };
    ExtractAll(a.z, m_OutDirPath, events);
    std::lock_guard g(m_Lock);
    m_State.isFinish = true;
  } catch (const std::exception& e) {
    // Unwinding has already released any lock taken in the try block, so locking again cannot
    // deadlock. Both flags are set under this one lock, and a tick sees them together.
    std::lock_guard g(m_Lock);  // logged by the tick, on the main thread
    m_State.errorMsg = e.what();
    m_State.isError = true;
    m_State.isFinish = true;
  }
}

// A lone entry is measured in bytes, several are measured in finished entries: 65536 of 262144
// bytes gives 0.25, and 3 of 4 entries gives 0.75. The zero test on num comes first, so a job that
// has not begun shows 0 and not 1.
float ZipWorker::Progress(const Snapshot& s) {
  const bool single = s.fileTotalCount == 1;
  const double num = double(single ? s.curFileProcessByteCount : s.fileCompletedCount);
  const double den = double(single ? s.curFileTotalByteCount : s.fileTotalCount);
  if (num == 0) return 0;
  if (den == 0) return 1;
  return float(num / den);
}

bool ZipWorker::Update() {
  const Snapshot s = Take();
  auto clear = [this] {
    m_OnZipFinished = nullptr;
    m_OnZipError = nullptr;
    m_OnZipProgress = nullptr;
  };
  // Errors are tested first because a failed job has isFinish set too.
  if (s.isError) {
    Kivra::Log::Error(s.errorMsg);
    // The callback is called through a local copy, so it stays alive even if the member is changed
    // during the call.
    if (auto report = m_OnZipError) report(m_ZipFilePath, m_OutDirPath, s.errorMsg);
    clear();
    return true;
  }
  // Progress is also reported on the last tick, just before the finish callback.
  if (auto report = m_OnZipProgress) report(m_ZipFilePath, m_OutDirPath, Progress(s));
  if (!s.isFinish) return false;
  if (auto report = m_OnZipFinished) report(m_ZipFilePath, m_OutDirPath);
  clear();
  return true;
}

// ---- the manager -----------------------------------------------------------------

void ZipMgr::UnZip(const std::string& zipFilePath, const std::string& outDirPath, OnZipFinished finished,
                   OnZipError error, OnZipProgress progress) {
  auto worker =
      std::make_unique<ZipWorker>(zipFilePath, outDirPath, std::move(finished), std::move(error), std::move(progress));
  worker->Start();
  m_ZipWorkerList.push_back(std::move(worker));
}

// Blocks until all entries are written. Entries already unpacked stay on disk if a later one
// fails.
bool ZipMgr::UnZipData(const std::vector<uint8_t>& inputData, const std::string& outDirPaht) {
  try {
    Archive a{OpenMemory(inputData)};
    ExtractAll(a.z, outDirPaht, {});
    return true;
  } catch (const std::exception& e) {
    Kivra::Log::Error(std::string("Unzip Data error: ") + e.what() + "\n" + Helper::GetStackTraceModelName());
    return false;
  }
}

std::optional<std::vector<uint8_t>> ZipMgr::UnZipData(const std::vector<uint8_t>& inputData) {
  try {
    Archive a{OpenMemory(inputData)};
    zip_stat_t st;
    // The size is needed up front to allocate the result. An archive without entries fails here as
    // well, as index 0 does not exist.
    if (zip_stat_index(a.z, 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    zip_file_t* f = zip_fopen_index(a.z, 0, 0);
    if (!f) return std::nullopt;
    std::vector<uint8_t> out(st.size);
    zip_int64_t got = zip_fread(f, out.data(), out.size());
    zip_fclose(f);
    // A read shorter than the stated size counts as a failure, so a partly filled buffer is never
    // returned.
    if (got < 0 || zip_uint64_t(got) != st.size) return std::nullopt;
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void ZipMgr::Clean() {
  // Destroying a running worker would block here until its extraction ends. Moved to m_Cleaned, it
  // gets no more ticks from the manager and its thread runs on.
  for (auto& w : m_ZipWorkerList) m_Cleaned.push_back(std::move(w));
  m_ZipWorkerList.clear();
}

void ZipMgr::Update() {
  // Runs backwards by index because callbacks may change the list: erasing a job does not shift
  // those still to visit, and a job added meanwhile waits for the next tick.
  for (size_t i = m_ZipWorkerList.size(); i-- > 0;) {
    if (i >= m_ZipWorkerList.size()) continue;  // a callback cleaned the list
    ZipWorker* w = m_ZipWorkerList[i].get();
    if (!w->Update()) continue;
    // The worker is looked up again by address, since its callback may have moved it to m_Cleaned.
    // That move keeps the object alive, so w remains valid.
    auto at = std::find_if(m_ZipWorkerList.begin(), m_ZipWorkerList.end(), [w](auto& p) { return p.get() == w; });
    if (at != m_ZipWorkerList.end()) m_ZipWorkerList.erase(at);
  }
  // Only finished workers are destroyed, so the join in the destructor has next to nothing to wait
  // for.
  std::erase_if(m_Cleaned, [](const std::unique_ptr<ZipWorker>& w) { return w->isFinish(); });
}

// May block until running extractions end, and their callbacks are not called.
void ZipMgr::OnDestroy() {
  m_ZipWorkerList.clear();  // joins each thread
  m_Cleaned.clear();
}

}  // namespace ZorvFramework
