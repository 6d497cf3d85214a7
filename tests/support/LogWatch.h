#pragma once
// Fails the running test on any error line it did not list as expected.
// Lines are kept, not printed; an unexpected one is shown in the failure.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Log.h"

namespace Kivra::Testing {

class LogWatch {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogWatch();
  // Checks once more.
  ~LogWatch();
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  // Error lines containing this are expected.
  void Expect(std::string substring);
  // Whether any line (of any level) contained this.
  bool Saw(std::string_view substring) const;
  const std::vector<Line>& lines() const { return lines_; }

  // Fails the test once for each unexpected error line since the last check.
  void Check();

 private:
  std::vector<Line> lines_;
  std::vector<std::string> expected_;
  size_t checked_ = 0;
  int hook_ = 0;
};

}  // namespace Kivra::Testing
