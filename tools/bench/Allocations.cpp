/*
 * Replaces the global operator new and delete with forms over malloc and free that count calls on
 * a thread while its counting is on. With tracing on as well, each counted call also stores its
 * stack in one fixed buffer. PrintAllocationTrace later turns the stored addresses into names with
 * dladdr and the addr2line tool, groups equal stacks, prints them and empties the buffer. Tracing
 * alone records nothing, since Count returns before it when counting is off.
 */
#include "Allocations.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace bench {
namespace {
// These have constant initialisers, so operator new can read them even when a static constructor
// allocates before main.
thread_local bool t_counting = false;
thread_local int64_t t_count = 0;

// A traced allocation: its frame and return addresses, innermost first.
constexpr int kDepth = 48;
struct Record {
  int frame;
  int depth;
  std::array<void*, kDepth> pcs;
};
// With 8-byte pointers a record takes 392 bytes, so the buffer is about 78 MB, taken at the first
// traced allocation. Once it is full, further calls are still counted but not recorded.
constexpr size_t kMaxRecords = 200000;
thread_local bool t_tracing = false;
thread_local bool t_inTrace = false;
thread_local int t_frame = 0;
// Taken with malloc and never freed: records outlive the counting thread's
// own containers and must not count themselves.
Record* t_records = nullptr;
size_t t_recordCount = 0;

void Trace() {
  // An operator new made while a stack is being taken returns here instead of recursing.
  if (t_inTrace || t_recordCount >= kMaxRecords) return;
  t_inTrace = true;
  if (!t_records) t_records = static_cast<Record*>(std::malloc(sizeof(Record) * kMaxRecords));
  if (t_records) {
    Record& r = t_records[t_recordCount++];
    r.frame = t_frame;
    r.depth = backtrace(r.pcs.data(), kDepth);
  }
  t_inTrace = false;
}

void Count() {
  if (!t_counting) return;
  ++t_count;
  if (t_tracing) Trace();
}

void* Allocate(std::size_t size) {
  Count();
  // malloc(0) may return null, which would look like a failure, while operator new must return a
  // real pointer for size zero.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count();
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100 bytes
  // at alignment 64 become 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

// A demangled name without its return type, template arguments and
// parameters: "Kivra::DrawList::Draw".
std::string ShortName(const std::string& name) {
  std::string out;
  int depth = 0;
  for (char c : name) {
    // The depth rises before the test and falls after it, so the brackets themselves are dropped
    // with what they enclose. The check on depth keeps a lone closing bracket, as in operator->,
    // from taking it below zero.
    if (c == '<' || c == '(') ++depth;
    if (depth == 0) out += c;
    if ((c == '>' || c == ')') && depth > 0) --depth;
  }
  for (const std::string_view suffix : {" const", " &", " &&"})
    if (out.ends_with(suffix)) out.resize(out.size() - suffix.size());
  // The return type is the words before the first qualified one.
  for (size_t at = 0; at < out.size();) {
    const size_t space = out.find(' ', at);
    if (out.substr(at, space - at).find("::") != std::string::npos) return out.substr(at);
    if (space == std::string::npos) break;
    at = space + 1;
  }
  return out;
}

// The allocator's own frames and the standard library's: the site is the
// first frame past them.
bool Plumbing(const std::string& name) {
  return name.rfind("bench::", 0) == 0 || name.rfind("operator new", 0) == 0 || name.rfind("std::", 0) == 0 ||
         name.rfind("__gnu_cxx::", 0) == 0 || name == "??" || name.rfind("fmt::", 0) == 0;
}

// Each address's inline chain, innermost first, as "Name file:line".
std::map<void*, std::vector<std::string>> Symbolize(const std::vector<void*>& pcs) {
  // Grouped by binary, so that addr2line runs once for each and not once for each address.
  std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byObject;
  for (void* pc : pcs) {
    Dl_info info{};
    if (!dladdr(pc, &info) || !info.dli_fname) continue;
    // A return address points behind its call, which may already be the next source line; one byte
    // less lies inside the call. Taking off the load base gives the offset within the binary:
    // 0x7f0000001235 at base 0x7f0000000000 becomes 0x1234.
    const auto offset = reinterpret_cast<uintptr_t>(pc) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    byObject[info.dli_fname].push_back({pc, offset});
  }
  std::map<void*, std::vector<std::string>> out;
  const std::string list =
      (std::filesystem::temp_directory_path() / ("bench-pcs-" + std::to_string(getpid()))).string();
  for (const auto& [object, entries] : byObject) {
    const std::string file = object.empty() || object.find('/') == std::string::npos ? "/proc/self/exe" : object;
    {
      // The inner scope closes the list, and so flushes it, before addr2line reads it.
      std::ofstream addresses(list);
      for (const auto& [pc, offset] : entries) addresses << std::hex << "0x" << offset << "\n";
    }
    const std::string command = fmt::format("addr2line -a -f -C -i -e '{}' < '{}'", file, list);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) continue;
    size_t at = 0;
    std::vector<std::string>* chain = nullptr;
    std::string function;
    char line[4096];
    // For each address addr2line prints the address itself, then a function line and a file line
    // for every inlined level. An address line moves on to the next entry, which relies on the
    // output keeping the order of the list; name tells which of the two lines is due. The chain
    // pointer stays valid, as a std::map doesn't move its elements.
    for (bool name = true; std::fgets(line, sizeof line, pipe);) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      if (text.rfind("0x", 0) == 0 && at < entries.size()) {
        chain = &out[entries[at++].first];
        name = true;
      } else if (chain && name) {
        function = ShortName(text);
        name = false;
      } else if (chain) {
        const size_t slash = text.rfind('/');
        chain->push_back(function + " " + (slash == std::string::npos ? text : text.substr(slash + 1)));
        name = true;
      }
    }
    pclose(pipe);
  }
  std::filesystem::remove(list);
  return out;
}

// A stack as the sites past the plumbing: "A file:line < B file:line < C".
constexpr int kShown = 9;
std::string Site(const Record& r, const std::map<void*, std::vector<std::string>>& names) {
  std::string out;
  int shown = 0;
  // The site with its line, then its callers by name; the first three with
  // their lines too, as lambdas and inlined helpers share names.
  for (int i = 0; i < r.depth && shown < kShown; ++i) {
    auto it = names.find(r.pcs[size_t(i)]);
    if (it == names.end()) continue;
    for (const std::string& frame : it->second) {
      const std::string name = frame.substr(0, frame.find(' '));
      // Plumbing is skipped only until the site is found; a std:: frame further out is kept as a
      // caller.
      if (shown == 0 && Plumbing(name)) continue;
      out += (shown == 0 ? frame : " < " + (shown < 3 ? frame : name));
      // Leaves only this inline chain; the outer loop's condition then ends the walk.
      if (++shown == kShown) break;
    }
  }
  return out.empty() ? "(no symbols)" : out;
}

void PrintSites(std::FILE* out, const char* title, const std::vector<const Record*>& records, double frames,
                const std::map<void*, std::vector<std::string>>& names) {
  std::map<std::string, int> counts;
  for (const Record* r : records) ++counts[Site(*r, names)];
  std::vector<std::pair<int, std::string>> sorted;
  sorted.reserve(counts.size());
  for (const auto& [site, n] : counts) sorted.push_back({n, site});
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::fprintf(out, "bench: %s: %zu allocations\n", title, records.size());
  // 120 calls from one site over 60 frames print as 2.00.
  for (const auto& [n, site] : sorted) std::fprintf(out, "  %7.2f  %s\n", double(n) / frames, site.c_str());
}
}  // namespace

void CountAllocations(bool on) { t_counting = on; }
// A running total that is never reset; callers take the difference of two readings.
int64_t Allocations() { return t_count; }

void TraceAllocations(bool on) { t_tracing = on; }
void SetTraceFrame(int frame) { t_frame = frame; }

void PrintAllocationTrace(std::FILE* out, int frames) {
  if (!t_records || t_recordCount == 0) return;
  std::vector<void*> pcs;
  std::map<int, std::vector<const Record*>> byFrame;
  std::vector<const Record*> all;
  for (size_t i = 0; i < t_recordCount; ++i) {
    const Record& r = t_records[i];
    pcs.insert(pcs.end(), r.pcs.begin(), r.pcs.begin() + r.depth);
    byFrame[r.frame].push_back(&r);
    all.push_back(&r);
  }
  std::sort(pcs.begin(), pcs.end());
  // Stacks share most of their outer frames, so each address is looked up only once.
  pcs.erase(std::unique(pcs.begin(), pcs.end()), pcs.end());
  const auto names = Symbolize(pcs);
  PrintSites(out, "traced frames, a frame on average", all, std::max(frames, 1), names);
  std::vector<std::pair<size_t, int>> sizes;
  sizes.reserve(byFrame.size());
  for (const auto& [frame, records] : byFrame) sizes.push_back({records.size(), frame});
  std::sort(sizes.begin(), sizes.end());
  // There is at least one record here, so sizes is not empty. It is sorted by count, then frame:
  // the peak is last, and among four frames the median is the third. Frames without a recorded
  // allocation don't appear at all.
  const int peak = sizes.back().second, median = sizes[sizes.size() / 2].second;
  PrintSites(out, ("the frame with the most (" + std::to_string(peak) + ")").c_str(), byFrame[peak], 1, names);
  PrintSites(out, ("a median frame (" + std::to_string(median) + ")").c_str(), byFrame[median], 1, names);
  std::string above;
  for (const auto& [frame, records] : byFrame)
    if (records.size() != byFrame[median].size())
      above += " " + std::to_string(frame) + ":" + std::to_string(records.size());
  std::fprintf(out, "bench: frames unlike the median (frame:allocations):%s\n", above.c_str());
  // Starts the next trace at the front of the same buffer, so the Record pointers above must not
  // be used after this.
  t_recordCount = 0;
}

}  // namespace bench

// NOLINTBEGIN(misc-new-delete-overloads): the replaceable forms the game uses.
void* operator new(std::size_t size) { return bench::Allocate(size); }
void* operator new[](std::size_t size) { return bench::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return bench::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return bench::AllocateAligned(size, align); }
// Every form of delete can use free, as both malloc and aligned_alloc return memory it accepts.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// NOLINTEND(misc-new-delete-overloads)
