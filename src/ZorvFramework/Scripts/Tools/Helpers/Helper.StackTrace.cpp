// The caller chain read from the executable's own symbol table, so it works
// without exported symbols. A frame outside the executable (the C library's
// start-up, a shared library) ends the chain.
#include <cxxabi.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ZorvFramework/Scripts/Tools/Helpers/Helper.h"

namespace ZorvFramework {

namespace {

struct Symbol {
  uintptr_t start, end;
  std::string name;
};

struct SymbolTable {
  std::vector<Symbol> symbols;  // by address
  uintptr_t bias = 0;

  SymbolTable() {
    int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st{};
    void* map = fstat(fd, &st) == 0 ? mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (map == MAP_FAILED) return;
    Read(static_cast<const char*>(map), size_t(st.st_size));
    munmap(map, size_t(st.st_size));
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* self) {
          static_cast<SymbolTable*>(self)->bias = info->dlpi_addr;
          return 1;  // the first entry is the executable
        },
        this);
  }

  void Read(const char* base, size_t size) {
    if (size < sizeof(Elf64_Ehdr)) return;
    auto* eh = reinterpret_cast<const Elf64_Ehdr*>(base);
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_ident[EI_CLASS] != ELFCLASS64) return;
    if (eh->e_shoff + size_t(eh->e_shnum) * sizeof(Elf64_Shdr) > size) return;
    auto* sections = reinterpret_cast<const Elf64_Shdr*>(base + eh->e_shoff);
    for (int i = 0; i < eh->e_shnum; ++i) {
      const Elf64_Shdr& s = sections[i];
      if (s.sh_type != SHT_SYMTAB || s.sh_link >= eh->e_shnum) continue;
      const Elf64_Shdr& strings = sections[s.sh_link];
      if (s.sh_offset + s.sh_size > size || strings.sh_offset + strings.sh_size > size) continue;
      auto* syms = reinterpret_cast<const Elf64_Sym*>(base + s.sh_offset);
      for (size_t k = 0; k < s.sh_size / sizeof(Elf64_Sym); ++k) {
        const Elf64_Sym& sym = syms[k];
        if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0 || sym.st_name >= strings.sh_size) continue;
        symbols.push_back({uintptr_t(sym.st_value), uintptr_t(sym.st_value + std::max<uint64_t>(sym.st_size, 1)),
                           std::string(base + strings.sh_offset + sym.st_name)});
      }
    }
    std::sort(symbols.begin(), symbols.end(), [](const Symbol& a, const Symbol& b) { return a.start < b.start; });
  }

  uintptr_t Offset(uintptr_t pc) const { return pc - bias; }

  const Symbol* Find(uintptr_t pc) const {
    pc -= bias;
    auto it =
        std::upper_bound(symbols.begin(), symbols.end(), pc, [](uintptr_t p, const Symbol& s) { return p < s.start; });
    if (it == symbols.begin()) return nullptr;
    --it;
    return pc < it->end ? &*it : nullptr;
  }
};

const SymbolTable& Symbols() {
  static const SymbolTable table;
  return table;
}

// "ns::Type::Method(args) const" to "Type::Method".
std::string TypeAndMethod(const std::string& mangled) {
  int status = 0;
  char* raw = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : mangled;
  std::free(raw);
  for (size_t at; (at = name.find("(anonymous namespace)")) != std::string::npos;) name.replace(at, 21, "anonymous");
  for (size_t at; (at = name.find("[abi:")) != std::string::npos;) name.erase(at, name.find(']', at) + 1 - at);
  std::string plain;
  int depth = 0;
  for (char c : name) {
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (c == '(' && depth == 0) break;
    if (depth == 0 && c != '<' && c != '>') plain += c;
  }
  size_t last = plain.rfind("::");
  if (last == std::string::npos) return plain;
  size_t before = last == 0 ? std::string::npos : plain.rfind("::", last - 1);
  return before == std::string::npos ? plain : plain.substr(before + 2);
}

// The file and line of each address (offsets into the executable), asked of
// the system's symbolizer in one run with no shell; remembered, so a repeated
// dump costs nothing more.
void FileAndLine(std::vector<uintptr_t> offsets, std::vector<std::pair<std::string, int>>& out) {
  static std::mutex mutex;
  static std::map<uintptr_t, std::pair<std::string, int>> known;
  std::lock_guard lock(mutex);
  // Our own executable by our pid: "self" would be the symbolizer's.
  std::vector<std::string> args{"addr2line", "-e", "/proc/" + std::to_string(getpid()) + "/exe"};
  for (uintptr_t o : offsets)
    if (!known.contains(o)) args.push_back(fmt::format("{:x}", o));
  if (args.size() > 3) {
    std::vector<std::pair<std::string, int>> answers;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      pid_t pid = 0;
      const bool spawned = posix_spawnp(&pid, "addr2line", &actions, nullptr, argv.data(), environ) == 0;
      posix_spawn_file_actions_destroy(&actions);
      close(fds[1]);
      std::string text;
      char buf[4096];
      for (ssize_t got; spawned && (got = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(got));
      close(fds[0]);
      if (spawned) waitpid(pid, nullptr, 0);
      for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (size_t d = line.find(" (discriminator"); d != std::string::npos) line.resize(d);
        const size_t colon = line.rfind(':');
        std::string file = colon == std::string::npos ? line : line.substr(0, colon);
        const int number = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
        file = file.empty() || file[0] == '?' ? "?" : std::filesystem::path(file).filename().string();
        answers.emplace_back(number > 0 ? file : "?", number > 0 ? number : 0);
      }
    }
    for (size_t i = 3; i < args.size(); ++i)
      known[std::strtoull(args[i].c_str(), nullptr, 16)] =
          i - 3 < answers.size() ? answers[i - 3] : std::pair<std::string, int>{"?", 0};
  }
  out.clear();
  for (uintptr_t o : offsets) out.push_back(known[o]);
}

}  // namespace

std::vector<Helper::CallerFrame> Helper::GetCallerFrames(int maxFrames) {
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::vector<CallerFrame> callers;
  std::vector<uintptr_t> offsets;
  bool started = false;
  for (int i = 0; i < n && int(callers.size()) < maxFrames; ++i) {
    // One byte back: the return address may already be the next line's.
    const uintptr_t pc = reinterpret_cast<uintptr_t>(frames[i]) - 1;
    const Symbol* s = Symbols().Find(pc);
    if (!s) {
      if (started) break;
      continue;
    }
    std::string entry = TypeAndMethod(s->name);
    if (!started) {
      started = entry == "Helper::GetCallerFrames";
      continue;
    }
    callers.push_back({std::move(entry), "?", 0});
    offsets.push_back(Symbols().Offset(pc));
  }
  std::vector<std::pair<std::string, int>> places;
  FileAndLine(offsets, places);
  for (size_t i = 0; i < callers.size() && i < places.size(); ++i) {
    callers[i].file = places[i].first;
    callers[i].line = places[i].second;
  }
  return callers;
}

std::string Helper::GetStackTraceModelName() {
  static const std::string kSkip = "ResponseWrite,ResponseWriteError,";
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::string text;
  // Our own frame, and any a sanitizer's wrapper adds before it, are dropped.
  for (int i = 0; i < n; ++i) {
    const Symbol* s = Symbols().Find(reinterpret_cast<uintptr_t>(frames[i]) - 1);
    if (!s) {
      if (text.empty()) continue;
      break;
    }
    std::string entry = TypeAndMethod(s->name);
    if (entry == "Helper::GetStackTraceModelName") {
      text.clear();
      continue;
    }
    if (kSkip.find(entry) != std::string::npos) continue;
    text = entry + "()->" + text;
  }
  while (!text.empty() && (text.back() == '-' || text.back() == '>')) text.pop_back();
  return text;
}

std::vector<std::string> Helper::GetCallerNames(int maxFrames) {
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::vector<std::string> names;
  bool started = false;
  for (int i = 0; i < n && int(names.size()) < maxFrames; ++i) {
    const Symbol* s = Symbols().Find(reinterpret_cast<uintptr_t>(frames[i]) - 1);
    if (!s) {
      if (started) break;
      continue;
    }
    std::string entry = TypeAndMethod(s->name);
    if (!started) {
      // Up to and including this function's own frame.
      started = entry == "Helper::GetCallerNames";
      continue;
    }
    names.push_back(std::move(entry));
  }
  return names;
}

}  // namespace ZorvFramework
