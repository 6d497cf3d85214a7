#pragma once
// A player for the whole game, headless: it looks at the screen and touches
// it, nothing more. On the board it taps free tiles, first those that
// complete a triple in the tray, and uses a prop when the tray is nearly
// full; in a dialog it presses what a player would (claim, continue, close,
// skip); it watches advertisements through to their close button. Every
// touch goes through the real input path at a point where hit testing finds
// the thing it means, so a covered button is never pressed. It reads the
// board to choose, never writes it.
//
//   RoadPlayer player(app);
//   ASSERT_TRUE(player.PlayUntil([] { return SaveData::GameLevel() > 20; }, 3600));
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Math.h"

namespace Kivra {
class Node;
class Selectable;
namespace Testing {
class TestApp;
}
}  // namespace Kivra

namespace MainGame {
class GamePanel;
}

namespace Scenarios {

struct RoadStats {
  int taps = 0;                        // every touch
  int tileTaps = 0;                    // tiles from the board
  int props = 0;                       // prop buttons pressed
  int adsWatched = 0;                  // advertisement cards closed
  int boardsChecked = 0;               // times the board's invariant was checked
  std::map<std::string, int> presses;  // dialog buttons, by panel and button
};

class RoadPlayer {
 public:
  explicit RoadPlayer(Kivra::Testing::TestApp& app) : app_(app) {}

  // Plays until `done` holds; fails the test, with what the screen shows,
  // when `seconds` of game time pass first or when nothing on the screen can
  // be pressed for long.
  bool PlayUntil(const std::function<bool()>& done, double seconds);
  // What is on the screen, for a failure: the open panels, top last, and
  // the buttons a tap would reach.
  std::string Describe() const;

  const RoadStats& stats() const { return stats_; }
  // A failure once the board's invariant breaks; on by default.
  bool checkBoard = true;

 private:
  // One decision: a touch, or frames waited. False when nothing could be done.
  bool Turn();
  bool OnAdvertisement();
  bool OnBoard(MainGame::GamePanel* game);
  bool OnProps(MainGame::GamePanel* game);
  bool OnButtons();
  // Taps a node at the centre of its screen rectangle when a tap there
  // reaches it; answers whether it did.
  bool TapIfReachable(const Kivra::Node* node);
  void Tap(Kivra::Vec2 at);
  // Buttons a tap at their centre reaches; `wished`: only those worth pressing.
  std::vector<Kivra::Selectable*> ReachableButtons(bool wished) const;

  Kivra::Testing::TestApp& app_;
  RoadStats stats_;
  double idleSince_ = -1;
  double lastProp_ = -10;
  std::string lastPress_;
  int repeats_ = 0;
  bool failed_ = false;
};

}  // namespace Scenarios
