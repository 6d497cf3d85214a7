#pragma once
// A test's end of the real executable's automation server: one JSON line
// each way over the loopback. Each test reads the answer with its own parser.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace Scenarios {

class AutomationClient {
 public:
  AutomationClient() = default;
  AutomationClient(const AutomationClient&) = delete;
  AutomationClient& operator=(const AutomationClient&) = delete;
  ~AutomationClient() {
    if (fd_ >= 0) close(fd_);
  }

  // Tries until the game takes the connection or `seconds` have passed.
  bool Connect(int port, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(uint16_t(port));
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return true;
      close(fd_);
      fd_ = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Sends `request` as a line and waits for the answer's line; none once the
  // game has gone.
  std::optional<std::string> AskLine(const std::string& request) {
    const std::string line = request + "\n";
    if (send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size())) return std::nullopt;
    for (;;) {
      if (auto nl = in_.find('\n'); nl != std::string::npos) {
        std::string answer = in_.substr(0, nl);
        in_.erase(0, nl + 1);
        return answer;
      }
      char chunk[65536];
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return std::nullopt;
      in_.append(chunk, size_t(n));
    }
  }

 private:
  int fd_ = -1;
  std::string in_;
};

}  // namespace Scenarios
