#pragma once
// The desktop's record of what the outside services received: one JSON
// object a line, in the data folder, so a player or a test can read what a
// phone would have sent. The file is rotated at a size cap (the older half is
// kept as `.1`), so it never grows without end.
//
//   {"time":"2026-01-01T12:00:00.016","frame":1,"service":"analytics","call":"event",
//    "name":"start_app","params":{"level":1,"buy":0.5,"noads":"no"}}
//
// Typed values keep their JSON types: strings, integers, doubles (always with
// a point or an exponent, so 2.0 reads back as a double) and bools. A phone's
// services may answer on threads of their own, so lines may come from any
// thread; each is written whole.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Engine/Core/Value.h"

namespace Host::Desktop {

class Journal : public std::enable_shared_from_this<Journal> {
 public:
  static constexpr size_t kDefaultCap = 4u << 20;

  // `path` is the file; the desktop's is DataFolder()/journal.jsonl.
  explicit Journal(std::string path, size_t capBytes = kDefaultCap);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // The running engine's, in the data folder.
  static std::shared_ptr<Journal> Running();
  static std::shared_ptr<Journal> MakePlatform();

  // One line: the time, the frame, then `fields`' members in order.
  void Append(std::string_view service, std::string_view call, const Kivra::Value& fields);
  // A member of a line: a text, a value, or an object's members as they stand.
  using Member = std::variant<std::string_view, const Kivra::Value*, const Kivra::Value::ObjectType*>;
  // The same line from members named one by one (none of them a common one),
  // written straight into a buffer kept from line to line: what a service
  // receives may be sent from a frame that should allocate nothing.
  void Append(std::string_view service, std::string_view call,
              std::initializer_list<std::pair<std::string_view, Member>> fields);

  const std::string& path() const { return path_; }
  // Every line of the file and of its rotated older half, oldest first.
  static std::vector<Kivra::Value> Read(const std::string& path);

 private:
  bool Open();
  void Write(const std::string& text);
  // A warning to log, if any.
  std::string WriteLocked(const std::string& text);
  std::string path_;
  // Held only to take or give back the kept line and to write one; never
  // while logging, whose hooks may write here.
  std::mutex lock_;
  std::string line_;  // kept from line to line
  size_t cap_;
  size_t size_ = 0;
  int fd_ = -1;
  bool failed_ = false;
};

// JSON text of `v` in which floating-point numbers stay floating point.
std::string TypedJson(const Kivra::Value& v);

}  // namespace Host::Desktop
