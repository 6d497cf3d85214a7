#pragma once
// Files served on loopback, with the misbehaviours downloads must survive: a
// range answered with the whole file (200), a body cut short, a stall after
// the headers. Every request is logged with its range.
#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Host/LoopbackServer.h"

class FileServer {
 public:
  struct Seen {
    std::string path, range, connection;
  };

  FileServer() : server_([this](const LoopbackRequest& r, const LoopbackServer::Send& send) { Serve(r, send); }) {}

  void Put(const std::string& path, std::string content) {
    std::lock_guard g(lock_);
    files_[path] = std::move(content);
  }
  // The next answers to `path` stop after `bytes` of body (the connection closes).
  void CutAfter(const std::string& path, size_t bytes, int times = 1) {
    std::lock_guard g(lock_);
    cuts_[path] = {bytes, times};
  }
  void Stall(const std::string& path) {
    std::lock_guard g(lock_);
    stalls_.push_back(path);
  }
  void IgnoreRanges(bool on) {
    std::lock_guard g(lock_);
    ignoreRanges_ = on;
  }
  std::vector<Seen> seen() const {
    std::lock_guard g(lock_);
    return seen_;
  }
  int Count(const std::string& path) const {
    int n = 0;
    for (auto& s : seen())
      if (s.path == path) ++n;
    return n;
  }
  std::string Url(const std::string& path) const { return server_.Url(path); }

 private:
  void Serve(const LoopbackRequest& r, const LoopbackServer::Send& send) {
    std::string body, status = "200 OK", extra;
    size_t cut = std::string::npos;
    bool stall = false;
    {
      std::lock_guard g(lock_);
      seen_.push_back({r.path, r.Header("Range"), r.Header("Connection")});
      auto f = files_.find(r.path);
      if (f == files_.end()) {
        send(LoopbackServer::Answer(404, "missing"));
        return;
      }
      body = f->second;
      const std::string range = r.Header("Range");
      if (!range.empty() && !ignoreRanges_) {
        size_t from = std::stoul(range.substr(6));
        extra = "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
                std::to_string(body.size()) + "\r\n";
        body = body.substr(from);
        status = "206 Partial Content";
      }
      if (auto c = cuts_.find(r.path); c != cuts_.end() && c->second.second > 0) {
        cut = c->second.first;
        --c->second.second;
      }
      stall = std::find(stalls_.begin(), stalls_.end(), r.path) != stalls_.end();
    }
    const std::string head = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n" + extra + "\r\n";
    if (!send(head)) return;
    if (stall) {  // until the client gives up, at most three seconds
      for (int i = 0; i < 300 && send(""); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    send(cut == std::string::npos ? body : body.substr(0, cut));
  }

  mutable std::mutex lock_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::pair<size_t, int>> cuts_;
  std::vector<std::string> stalls_;
  std::vector<Seen> seen_;
  bool ignoreRanges_ = false;
  LoopbackServer server_;  // last: it stops before the rest goes
};

// Deterministic bytes that a test can tell apart at every offset.
inline std::string Pattern(size_t n, uint32_t seed = 7) {
  std::string s(n, '\0');
  for (auto& c : s) {
    seed = seed * 1664525u + 1013904223u;
    c = char(seed >> 24);
  }
  return s;
}
