#pragma once
// Drives the real app headless from a fresh install, shot by shot: each shot
// brings the game to a screen, lets it settle, and is then pictured and
// checked. A shot's faults are collected, not thrown, so one broken screen
// does not hide the others.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/App/App.h"

namespace gallery {

struct Options {
  std::string outDir;
  std::string language = "English";
  int width = 1080, height = 1920;
};

class Gallery;

struct Shot {
  std::string name;
  // Brings the game to the screen; false when it could not (a fault itself).
  std::function<bool(Gallery&)> open;
  // Undoes what `open` did, so the next shot starts from home.
  std::function<void(Gallery&)> close;
  // Seconds the screen runs before its picture: entrance clips and tweens end within this.
  double settle = 1.5;
};

// Every shot of the game, in order.
const std::vector<Shot>& Shots();

class Gallery {
 public:
  explicit Gallery(Options options);
  ~Gallery();

  // Starts the game; false, with the reason in faults(), when it does not.
  bool Start();
  // Runs one shot: open, settle, picture, check, close.
  void Take(const Shot& shot);

  void Step(int frames = 1);
  void Run(double seconds);
  // Steps until `done` holds, for at most `seconds` of game time.
  bool WaitFor(const std::function<bool()>& done, double seconds = 10);
  // Steps until the node at a path is active.
  bool WaitForNode(std::string_view path, double seconds = 10);
  // A tap at the centre of the node's rectangle, through real hit testing.
  bool Tap(std::string_view path);

  const std::vector<std::string>& faults() const { return faults_; }
  void Fault(std::string line) { faults_.push_back(std::move(line)); }

 private:
  void CheckScreen(const std::string& shot);
  std::string dataHome_;
  Options options_;
  std::unique_ptr<Kivra::App> app_;
  std::vector<std::string> faults_;
  std::vector<std::string> errorLines_;
  int logHook_ = 0;
  int64_t frames_ = 0;
};

}  // namespace gallery
