/*
 * Runs the engine one hand-driven frame at a time, so a test decides when callbacks get a chance
 * to arrive. Two clocks are kept apart: the engine reads wallMs, which moves when a test adds to
 * it, while Until measures real time. A test can therefore jump past a time-out at once and still
 * be stopped if nothing happens.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Engine/Engine.h"
#include "Host/Http.h"
#include "Host/ScratchFolder.h"
#include "ZorvFramework/DownloadModule/FileServer.h"
#include "support/LogWatch.h"

// A scratch data folder, an engine, a file server and a watch on the log.
struct DownloadTest : ::testing::Test {
  ScratchFolder scratch;
  Kivra::Engine engine;
  Kivra::Testing::LogWatch log;
  FileServer files;
  int64_t wallMs = 1'700'000'000'000;  // the clock the downloaders' time-outs read

  DownloadTest() {
    engine.clock.wallSource = [this] { return wallMs; };
  }
  std::string Path(const std::string& name) const { return scratch.path + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
  }
  void Frame() {
    engine.Step(1.0 / 60);
    // The step is told 1/60 s however long it took; the sleep gives the sockets real time to move
    // data between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Frames until `done`, at most five seconds of real time.
  template <class F>
  bool Until(F done) {
    // Real time on purpose: wallMs stands still unless a test moves it, so a deadline on it would
    // never pass.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
    }
    return true;
  }
};

// The platform's client, on a metered mobile network.
struct MobileDataClient final : Host::IHttpClient {
  // Requests still go out for real; the wrapper changes just the answers about the network.
  std::shared_ptr<Host::IHttpClient> real = Host::IHttpClient::MakePlatform();
  void Send(Host::HttpRequest r, Kivra::Callback<Host::HttpResponse> done) override {
    real->Send(std::move(r), std::move(done));
  }
  std::shared_ptr<Host::HttpStreamHandle> Stream(Host::HttpRequest r,
                                                 std::shared_ptr<Host::HttpStreamSink> s) override {
    return real->Stream(std::move(r), std::move(s));
  }
  size_t pendingCount() const override { return real->pendingCount(); }
  bool IsReachable() const override { return true; }
  bool IsOnMobileData() const override { return true; }
};
