// The run's frame: reporting, its memory between runs, the output and the small
// helpers.
#include "Run.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Engine.h"
#include "Nrbf.h"

namespace packer {

// ---- small helpers --------------------------------------------------------

std::string Digest(const EVP_MD* md, std::string_view bytes) {
  // Room for the longest digest OpenSSL has; n receives the length actually used, 32 bytes for
  // SHA-256 and 16 for MD5.
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &n, md, nullptr);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) {
    // High half first: the byte 0xAF gives "af".
    s.push_back(hex[out[i] >> 4]);
    s.push_back(hex[out[i] & 15]);
  }
  return s;
}
std::string Sha(std::string_view bytes) { return Digest(EVP_sha256(), bytes); }
std::string Md5(std::string_view bytes) { return Digest(EVP_md5(), bytes); }

std::optional<Image> Decode(const std::string& bytes, std::string* why) {
  return Image::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), why);
}

// Empty result when the file cannot be opened; an empty file gives an empty string, which is a
// success.
std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Through a temporary file, so a reader never sees half a file.
bool WriteFileAtomic(const fs::path& p, std::string_view bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  // Beside the target, so the rename stays within one file system and can replace the old file in
  // one step.
  const fs::path tmp = p.string() + ".tmp";
  {
    // The block closes the stream, and so flushes it, before the rename below.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
      *error = p.string() + ": cannot write";
      return false;
    }
  }
  fs::rename(tmp, p, ec);
  if (ec) {
    *error = p.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// The form in which names are compared and looked up throughout the packer; the map keys of names_
// and templates_ go through it.
std::string Lower(std::string s) { return AssetKey(s); }

// Whole seconds, as DateTime ticks; SOURCE_DATE_EPOCH pins them.
int64_t NowTicks() {
  // The division drops the milliseconds: 1700000000999 becomes 1700000000 seconds. A pinned time
  // makes repeated builds give the same index bytes.
  int64_t seconds = Kivra::Clock::Current().WallNowMs() / 1000;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) seconds = std::strtoll(epoch, nullptr, 10);
  return Kivra::DateTime::FromUnixMilliseconds(seconds * 1000).ticks();
}

// Runs f(0..n-1) on `jobs` threads.
void ParallelFor(size_t n, unsigned jobs, const std::function<void(size_t)>& f) {
  std::atomic<size_t> next{0};
  auto run = [&] {
    // Each thread takes the next free index, so a slow item does not hold up the others. f is
    // called once per index, in no fixed order, and has to cope with running in parallel.
    for (size_t i; (i = next.fetch_add(1)) < n;) f(i);
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread works too: 4 jobs and 10 items start 3 threads, and 1
  // job or 1 item starts none.
  for (unsigned t = 1; t < std::max(1u, jobs) && t < n; ++t)
    threads.emplace_back([&] {
      run();
      Kivra::Image::EndDecodingThread();
    });
  run();
  for (auto& t : threads) t.join();
}

// ext is compared with the lower-cased extension, so it must be given in lower case with its dot;
// an empty ext takes files of any kind. A missing folder gives an empty list.
std::vector<fs::path> FilesUnder(const fs::path& dir, std::string_view ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = it->path().filename().string();
    // Passes over hidden files and temporary ones such as WriteFileAtomic makes.
    if (file.starts_with(".") || file.ends_with(".tmp")) continue;
    if (!ext.empty() && Lower(it->path().extension().string()) != ext) continue;
    out.push_back(it->path());
  }
  // Directory order differs between machines; keys and bundle contents follow this order, so it
  // has to be fixed.
  std::sort(out.begin(), out.end());
  return out;
}

// A name below a folder: the relative path without its extension.
std::string NameBelow(const fs::path& file, const fs::path& dir) {
  // "ui/shop.row.json" becomes "ui/shop.row": just the last extension goes, and the separators are
  // forward slashes.
  fs::path rel = file.lexically_relative(dir);
  return (rel.parent_path() / rel.stem()).generic_string();
}

// The order matters: the state comes first because FileHash uses it, and names are read before the
// templates that refer to them are checked. Errors add up until a checkpoint, so one run reports
// as much as it can. A run stopped at a checkpoint does not save its state, and the next one
// compares against the last state saved.
void Run::Go() {
  LoadState();
  ReadTemplates();
  ReadConfig();
  ReadTexts();
  ReadArt();
  ReadAudio();
  ReadLevels();
  ReadClips();
  CheckTemplates();
  if (!report_.ok()) return;
  PlanTemplates();
  BuildBundles();
  if (!report_.ok()) return;
  WriteEverything();
}

// Relative to base_ for files below it, otherwise the absolute path, so messages do not begin with
// "..".
std::string Run::Show(const fs::path& p) const {
  fs::path abs = fs::absolute(p).lexically_normal();
  fs::path rel = abs.lexically_relative(base_);
  if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  return abs.generic_string();
}

void Run::Error(const std::string& file, const std::string& field, const std::string& message) {
  // Build closures report from worker threads, so the report and the set of seen lines are changed
  // under the lock.
  std::lock_guard lock(mutex_);
  std::string line = field.empty() ? file + ": " + message : file + ": " + field + ": " + message;
  // The same line is kept once, at its first place.
  if (seenErrors_.insert(line).second) report_.errors.push_back(std::move(line));
}

void Run::Error(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (seenErrors_.insert(line).second) report_.errors.push_back(line);
}

void Run::Warn(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (seenWarnings_.insert(line).second) report_.warnings.push_back(line);
}

std::optional<Value> Run::ParseJson(const fs::path& p, std::string* bytes) {
  auto text = ReadFile(p);
  if (!text) {
    Error(Show(p), "", "cannot read");
    return std::nullopt;
  }
  std::string why;
  auto v = Json::Parse(*text, &why);
  if (!v) Error(Show(p), "", "not valid JSON: " + why);
  // Handed over even when the parse failed, so callers must look at the result before using the
  // bytes.
  if (bytes) *bytes = std::move(*text);
  return v;
}

// Reports all unknown fields, not just the first. Missing ones are left for the caller to judge.
bool Run::CheckKeys(const Value& v, std::initializer_list<std::string_view> allowed, const std::string& file,
                    const std::string& where) {
  if (!v.IsObject()) {
    Error(file, where, "expected an object");
    return false;
  }
  bool ok = true;
  for (auto& [k, _] : v.Members())
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) {
      Error(file, where.empty() ? k : where + "." + k, "unknown field \"" + k + "\"");
      ok = false;
    }
  return ok;
}

void Run::Register(NameInfo info, const std::string& field) {
  // Names are one space across all kinds and ignore case: a sprite "Hero" and a sound "hero"
  // collide. The first one stays, and the error tells where it came from.
  auto [it, added] = names_.emplace(Lower(info.name), info);
  if (!added)
    Error(info.file, field,
          fmt::format("duplicate name \"{}\": {} already names a {} in {}", info.name, it->second.name,
                      EnumName(it->second.kind), it->second.file));
}

// Hashes a file, or takes the hash from the last run when size and modification time, in
// nanoseconds, are both unchanged. A file that cannot be read gives an empty hash.
std::string Run::FileHash(const fs::path& p) {
  std::error_code ec;
  struct stat st{};
  const std::string key = fs::absolute(p).string();
  if (::stat(key.c_str(), &st) != 0) return {};
  const int64_t mtime = int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  {
    std::lock_guard lock(mutex_);
    if (const Value* old = oldState_["files"].Find(key))
      if (old->Find("size")->AsInt() == int64_t(st.st_size) && old->Find("mtime")->AsInt() == mtime)
        return (newState_["files"][key] = *old).Find("hash")->AsString();
  }
  // Read and hashed outside the lock, which is taken again just to store the record.
  auto bytes = ReadFile(p);
  if (!bytes) return {};
  std::string h = Sha(*bytes);
  std::lock_guard lock(mutex_);
  Value rec = Value::Object();
  rec["size"] = int64_t(st.st_size);
  rec["mtime"] = mtime;
  rec["hash"] = h;
  newState_["files"][key] = std::move(rec);
  return h;
}

void Run::LoadState() {
  oldState_ = Value::Object();
  // A state that is missing, broken or of another format counts as empty, which makes the bundles
  // count as out of date instead of failing the run.
  if (auto text = ReadFile(opt_.state / kStateFile))
    if (auto v = Json::Parse(*text); v && v->IsObject() && v->Find("format") && v->Find("format")->AsInt() == kFormat)
      oldState_ = *v;
  // Later code indexes these three without asking, so they are made objects here whatever was
  // read.
  for (const char* k : {"files", "bundles", "outputs"})
    if (!oldState_[k].IsObject()) oldState_[k] = Value::Object();
  newState_ = Value::Object();
  newState_["format"] = kFormat;
  for (const char* k : {"files", "bundles", "outputs"}) newState_[k] = Value::Object();
}

fs::path Run::BundleFile(const std::string& name) const { return opt_.out / kBundleFolder / name; }

void Run::BuildBundles() {
  // Sorted by name, so the numbering in the indexes does not depend on the order in which the
  // plans were made.
  std::sort(plans_.begin(), plans_.end(), [](auto& a, auto& b) { return a.name < b.name; });
  report_.bundles = int(plans_.size());
  const int64_t now = NowTicks();
  std::vector<size_t> todo;
  for (size_t i = 0; i < plans_.size(); ++i) {
    BundlePlan& p = plans_[i];
    const Value* old = oldState_["bundles"].Find(p.name);
    std::error_code ec;
    const fs::path file = BundleFile(p.name);
    // A bundle is reused when its key is the same and the file is still there with the recorded
    // size; its content is not read again.
    const bool fresh = old && old->Find("key") && old->Find("key")->AsString() == p.key && fs::exists(file, ec) &&
                       int64_t(fs::file_size(file, ec)) == old->Find("size")->AsInt();
    if (fresh) {
      p.md5 = old->Find("md5")->AsString();
      p.size = old->Find("size")->AsInt();
      // The old time is kept, so the index of a package with no change comes out byte for byte the
      // same and need not be rewritten.
      p.buildTime = old->Find("buildTime")->AsInt();
    } else {
      p.buildTime = now;
      todo.push_back(i);
    }
  }
  // Built beside their place; moved in only when everything succeeded.
  ParallelFor(todo.size(), opt_.jobs, [&](size_t j) {
    // Each job touches its own plan and its own file, so the plans need no lock.
    BundlePlan& p = plans_[todo[j]];
    std::vector<BundleItem> items;
    if (!p.build(items)) return;
    std::string bytes = WriteBundle(p.name, p.deps, std::move(items));
    p.md5 = Md5(bytes);
    p.size = int64_t(bytes.size());
    std::string error;
    if (!WriteFileAtomic(BundleFile(p.name).string() + ".new", bytes, &error)) Error(error);
    p.built = true;
  });
  if (!report_.ok()) {
    // All or nothing: the new files are dropped and the earlier bundles stay in place, still
    // matching the old state and indexes.
    for (auto& p : plans_)
      if (p.built) fs::remove(BundleFile(p.name).string() + ".new");
    return;
  }
  for (auto& p : plans_) {
    if (p.built) {
      std::error_code ec;
      fs::rename(BundleFile(p.name).string() + ".new", BundleFile(p.name), ec);
      if (ec) Error(BundleFile(p.name).string() + ": " + ec.message());
      ++report_.bundlesBuilt;
    }
    Value rec = Value::Object();
    rec["key"] = p.key;
    rec["md5"] = p.md5;
    rec["size"] = p.size;
    rec["buildTime"] = p.buildTime;
    newState_["bundles"][p.name] = std::move(rec);
    // Listed among the outputs so that the cleanup in WriteEverything keeps the file. Bundles do
    // not pass through Output, so this MD5 is not compared with its SHA-256 hashes.
    newState_["outputs"][std::string(kBundleFolder) + "/" + p.name] = p.md5;
  }
}

void Run::Output(const std::string& rel, const std::string& bytes) {
  const std::string hash = Sha(bytes);
  // Recorded before the early returns below: an unchanged file is still an output of this run and
  // must not be cleaned away.
  newState_["outputs"][rel] = hash;
  ++report_.files;
  const fs::path file = opt_.out / rel;
  const Value* old = oldState_["outputs"].Find(rel);
  std::error_code ec;
  if (old && old->AsString() == hash && fs::exists(file, ec)) return;
  // Catches the case where the state was lost but the file is right; leaving it alone keeps its
  // modification time.
  if (auto existing = ReadFile(file); existing && *existing == bytes) return;
  std::string error;
  if (!WriteFileAtomic(file, bytes, &error)) {
    Error(error);
    return;
  }
  ++report_.filesWritten;
}

void Run::WriteEverything() {
  for (auto& f : outputs_) Output(f.rel, f.bytes);
  Value manifest = Value::Object();
  for (auto& [path, r] : resources_) {
    Value e = Value::Object();
    e["file"] = r.first;
    e["kind"] = std::string(EnumName(r.second));
    manifest[path] = std::move(e);
  }
  Output("resources.json", Json::Write(manifest, true) + "\n");

  // One index per package: the bundles under one top folder.
  std::map<std::string, IndexPackage> packages;
  for (auto& p : plans_) {
    // "textures/hero" belongs to package "textures", so the texture bundles share one index.
    const std::string key = p.name.substr(0, p.name.find('/'));
    IndexPackage& pkg = packages[key];
    pkg.key = key;
    // The unit's place in its own package: the third bundle of a package gets 2, and so do its
    // assets. Taken before the push below.
    const int32_t index = int32_t(pkg.units.size());
    pkg.units.push_back({p.name, p.deps, p.md5, p.buildTime, int32_t(p.size)});
    // The bundle itself is listed first as type 0, then its assets as type 1, sorted without
    // regard to case.
    pkg.assets.push_back({p.name, index, 0});
    std::vector<std::string> sorted = p.assets;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return Lower(a) < Lower(b); });
    for (auto& a : sorted) pkg.assets.push_back({a, index, 1});
    // A package is as new as its newest bundle, so reused bundles leave its time as it was.
    pkg.buildTime = std::max(pkg.buildTime, p.buildTime);
  }
  for (auto& [key, pkg] : packages) Output(std::string(kBundleFolder) + "/" + key + "/" + kIndexFile, WriteIndex(pkg));

  // What an earlier run wrote and this one did not.
  for (auto& [rel, _] : oldState_["outputs"].Members())
    if (!newState_["outputs"].Find(rel)) {
      // A bundle whose source is gone, say, is in the old outputs but not in the new ones. Files
      // the packer did not record are left alone.
      std::error_code ec;
      fs::remove(opt_.out / rel, ec);
    }
  std::string error;
  // Last, so a run broken off earlier leaves the old state, and the next run checks its work
  // against that.
  if (!WriteFileAtomic(opt_.state / kStateFile, Json::Write(newState_, true), &error)) Error(error);
}

Report Pack(const Options& options) {
  Report report;
  // Templates are checked by building them, which needs an engine.
  std::optional<Engine> engine;
  // An engine the caller already has is used as it is; one made here lives until the return and
  // outlasts run, which is declared after it.
  if (!Engine::TryGet()) engine.emplace();
  Run run(options, report);
  run.Go();
  return report;
}

}  // namespace packer
