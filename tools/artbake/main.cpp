// artbake ART_DIR OUT_DIR [--jobs N] [--only TEXT]
//
// Bakes every recipe under ART_DIR into OUT_DIR: PNG files (straight RGBA),
// OUT_DIR/sprites.json for the packer, and OUT_DIR/previews/ (check pictures,
// not shipped). A picture is redrawn only when its expanded source changed,
// which .bake-cache.json remembers; the same sources give the same pixels.
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "Recipe.h"
#include "Render.h"
#include "Template.h"

using namespace artbake;
namespace fs = std::filesystem;

namespace {

constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Xors each byte in and then multiplies, wrapping modulo 2^64. The loop variable is an unsigned
// char because a negative signed char would sign-extend and flip the high bits of h too. The
// result is saved in the cache file, so it must be the same from run to run; changing it redraws
// everything.
uint64_t Fnv(const std::string& s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Six significant digits without trailing zeros: 0.5 gives "0.5", 1.0 gives "1", a third gives
// "0.333333".
std::string Shortest(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string SpritesJson(const std::vector<Job>& jobs) {
  std::string out = "[\n";
  bool first = true;
  for (const Job& j : jobs) {
    // Previews are left out, so the comma is decided by first and not by the position in jobs.
    if (j.preview) continue;
    if (!first) out += ",\n";
    first = false;
    out += "  {\"name\": " + nlohmann::json(j.name).dump() + ", \"atlas\": " + nlohmann::json(j.atlas).dump() +
           ", \"file\": " + nlohmann::json(j.file).dump() + ", \"w\": " + std::to_string(j.w) +
           ", \"h\": " + std::to_string(j.h) + ", \"border\": [" + std::to_string(j.border[0]) + ", " +
           std::to_string(j.border[1]) + ", " + std::to_string(j.border[2]) + ", " + std::to_string(j.border[3]) +
           "], \"pivot\": [" + Shortest(j.pivot[0]) + ", " + Shortest(j.pivot[1]) + "]}";
  }
  return out + "\n]\n";
}

// An unchanged file is not opened for writing, so its modification time stays and steps that
// depend on it need not run again.
void WriteIfChanged(const fs::path& file, const std::string& text) {
  if (fs::exists(file) && ReadAll(file) == text) return;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Functions the templates may call beyond the expression language: the emoji font, and (for
// pictures of a later stage) pictures already baked, whole or 9-sliced.
HostFunctions MakeHost(const std::vector<Job>& jobs, const fs::path& out, EmojiFont& emoji) {
  // The functions keep references to jobs, out and emoji, so all three must outlive the returned
  // map. The worker threads call them while expanding templates.
  HostFunctions host;
  host["emoji"] = [&emoji](const std::vector<Value>& a) {
    if (a.size() != 1) throw ExprError("emoji takes the code points");
    return Value::Str("data:image/png;base64," + Base64(emoji.Png(a[0].Text())));
  };
  // The picture's bytes become part of the expanded source and so of its hash: when the shown
  // picture changes, the one showing it is redrawn too.
  host["baked"] = [&jobs, &out](const std::vector<Value>& a) {
    if (a.size() != 1) throw ExprError("baked takes a sprite name");
    for (const Job& j : jobs) {
      if (j.name != a[0].Text() || j.preview) continue;
      if (!fs::exists(out / j.file))
        throw ExprError("\"" + j.name + "\" is not drawn yet: give this picture a later stage");
      return Value::Str("data:image/png;base64," + Base64(ReadAll(out / j.file)));
    }
    throw ExprError("no sprite \"" + a[0].Text() + "\" to show");
  };

  // The size is cut to whole pixels, so 120.9 becomes 120. The border comes from the named
  // sprite's own recipe.
  host["slice"] = [&jobs, &out](const std::vector<Value>& a) {
    if (a.size() != 3) throw ExprError("slice takes a sprite name, a width and a height");
    for (const Job& j : jobs)
      if (j.name == a[0].Text() && !j.preview)
        return Value::Str("data:image/png;base64," +
                          Base64(SlicePng(ReadAll(out / j.file), static_cast<int>(a[1].AsNumber()),
                                          static_cast<int>(a[2].AsNumber()), j.border.data())));
    throw ExprError("no sprite \"" + a[0].Text() + "\" to slice");
  };
  return host;
}

// Removes the files that no recipe makes any more, so the folder holds exactly what
// sprites.json and the previews list.
void RemoveStale(const std::vector<Job>& jobs, const fs::path& out, std::map<std::string, std::string>& cache) {
  std::set<std::string> made;
  for (const Job& j : jobs) made.insert(j.file);
  // Only these folders are searched; sprites.json, the cache and the stamp lie directly in out and
  // are not touched.
  for (const char* dir : {"sprites", "textures", "previews"}) {
    if (!fs::exists(out / dir)) continue;
    // Collected first and removed afterwards, so that the directory is not changed while the
    // iterator walks it.
    std::vector<fs::path> stale;
    for (const auto& e : fs::recursive_directory_iterator(out / dir))
      if (e.is_regular_file() && !made.count(fs::relative(e.path(), out).generic_string())) stale.push_back(e.path());
    for (const auto& f : stale) {
      fs::remove(f);
      cache.erase(fs::relative(f, out).generic_string());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: artbake ART_DIR OUT_DIR [--jobs N] [--only TEXT]\n");
    return 2;
  }
  const fs::path root = fs::absolute(argv[1]);
  const fs::path out = fs::absolute(argv[2]);
  // hardware_concurrency may return 0 when the number is unknown.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::string only;
  // Flags are read in pairs with their value; a last flag without one is ignored.
  for (int i = 3; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--jobs")
      threads = static_cast<unsigned>(std::stoi(argv[i + 1]));
    else if (flag == "--only")
      only = argv[i + 1];
  }

  std::vector<Job> jobs;
  try {
    jobs = LoadRecipes(root);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artbake: %s\n", e.what());
    return 1;
  }
  fs::create_directories(out);

  // The cache: file -> key of what was drawn there.
  const fs::path cacheFile = out / ".bake-cache.json";
  std::map<std::string, std::string> cache;
  if (fs::exists(cacheFile)) {
    try {
      cache = nlohmann::json::parse(ReadAll(cacheFile)).get<std::map<std::string, std::string>>();
    } catch (...) {
      // An unreadable cache only costs time: without keys, the pictures are drawn again.
      cache.clear();
    }
  }

  TemplateLibrary templates;
  EmojiFont emoji(kEmojiFont);
  HostFunctions host = MakeHost(jobs, out, emoji);

  // Guards errors, keys and cache while the workers run; the counters are atomic instead.
  std::mutex lock;
  std::vector<std::string> errors;
  std::map<std::string, std::string> keys;
  std::atomic<size_t> drawn{0};

  // Stage by stage: pictures, then those that show other pictures, then the previews.
  for (int stage : {0, 1, 2}) {
    std::vector<const Job*> pending;
    for (const Job& j : jobs)
      if (j.stage == stage && (only.empty() || j.name.find(only) != std::string::npos)) pending.push_back(&j);
    std::atomic<size_t> next{0};
    auto work = [&] {
      // Each thread takes the next free index, so no picture is drawn twice. With 3 pictures and 4
      // threads, one thread gets 3 and stops at once.
      for (size_t i; (i = next++) < pending.size();) {
        const Job& j = *pending[i];
        try {
          std::string source, key;
          if (!j.emoji.empty()) {
            source = emoji.Png(j.emoji);
            key = "emoji " + j.emoji;
          } else {
            source = templates.Expand(j.svg, j.vars, host);
            key = "svg";
          }
          // Size and padding change the pixels without showing in the source, so they belong to
          // the key, as in "svg 64x32 pad 0 " followed by the hash.
          key += " " + std::to_string(j.w) + "x" + std::to_string(j.h) + " pad " + std::to_string(j.pad) + " " +
                 std::to_string(Fnv(source));
          {
            std::lock_guard g(lock);
            // Noted before the picture is drawn, which is fine because keys reach the cache file
            // only when no picture failed. After an error the run ends without saving them, so a
            // failed picture is tried again.
            keys[j.file] = key;
            if (cache.count(j.file) && cache[j.file] == key && fs::exists(out / j.file)) continue;
          }
          // Drawn outside the lock, or the threads would wait for each other.
          Image img = j.emoji.empty() ? RenderSvg(source, j.w, j.h, j.name) : RenderPicture(source, j.w, j.h, j.pad);
          BleedEdges(img, 3);
          WritePng(out / j.file, img);
          ++drawn;
        } catch (const std::exception& e) {
          std::lock_guard g(lock);
          errors.push_back(j.origin + ": " + j.name + ": " + e.what());
        }
      }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    // Waits for the whole stage, as the next one may read the files written here.
    for (auto& t : pool) t.join();
  }

  if (!errors.empty()) {
    // Threads finish in varying order; sorting makes the report the same each time.
    std::sort(errors.begin(), errors.end());
    for (const auto& e : errors) std::fprintf(stderr, "artbake: %s\n", e.c_str());
    return 1;
  }
  // Keep the keys of pictures not drawn this time (--only).
  for (const auto& [file, key] : keys) cache[file] = key;
  // Must come before the cache is written, as it also erases the keys of the files it removes.
  if (only.empty()) RemoveStale(jobs, out, cache);
  WriteIfChanged(cacheFile, nlohmann::json(cache).dump(1) + "\n");
  WriteIfChanged(out / "sprites.json", SpritesJson(jobs));
  // Written on each successful run even if nothing was redrawn, unlike the two files above.
  std::ofstream(out / ".stamp", std::ios::trunc) << jobs.size() << " pictures\n";
  std::printf("artbake: %zu pictures, %zu drawn\n", jobs.size(), drawn.load());
  return 0;
}
