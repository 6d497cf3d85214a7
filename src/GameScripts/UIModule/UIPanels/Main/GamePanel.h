#pragma once
// The game screen; opened with the game mode. The board calls it back for the
// prop buttons, the guides, praise words, key tiles and the finish.
#include "Engine/Core/Math.h"
#include "GameScripts/UIModule/Components/Game/BaseGamePanel.h"

namespace Kivra {
class Node;
}

namespace MainGame {

class GameBoard;

// TODO: the screen itself (registration, template, events, props, guides).
// The board's calls below are in place so the board can be built and tested
// first; each does nothing harmful until the screen fills it in.
class GamePanel : public BaseGamePanel {
  KIVRA_COMPONENT(GamePanel, BaseGamePanel)
 public:
  void InitEvents() override {}
  void RemoveEvents() override {}

  // TODO: refresh the prop buttons.
  void UpdateProps() {}
  // TODO: the level's guides after a build.
  void ShowGameGuide() {}
  // TODO: the first step's guide check (the undo guide on level 5).
  void CheckGuide() {}
  // TODO: moves the tap tutorial on.
  void UpdateTouchGuide() {}
  // TODO: the tutorial hand follows the ghost tile.
  void UpdateTouchGuideHand() {}
  // TODO: the full-tray guide pointing at the tray, once, above level 2.
  void ShowFullGuide(Kivra::Node* holder) { (void)holder; }
  // TODO: the full-tray tip of the extra-slot experiment.
  void NewShowFullGuide(Kivra::Node* holder, int type) { (void)holder, (void)type; }
  // TODO: praise words for quick successive triples.
  void HandleEncourageWord() {}
  // TODO: records keys for the key-reward box in the triple's own frame, so
  // the saved board and the box never disagree.
  void RecordKeyTiles(int count) { (void)count; }
  // TODO: the flight of collected keys to the key-reward header (recorded
  // already by RecordKeyTiles).
  void HandleMergeKeyTile(Kivra::Vec3 worldPos, int count, bool solve) { (void)worldPos, (void)count, (void)solve; }
  // TODO: each build clears the key header's flags.
  void ResetKeyHeader() {}
  // TODO: in normal mode the next level is stored and loaded now.
  void UpdateNextLevel() {}
  // TODO: the pass animation and the result.
  void ShowGamePassed() {}
  // TODO: the world position of the prop bar's solve button.
  Kivra::Vec3 GetSolvePosition() { return Kivra::Vec3(0); }
};

}  // namespace MainGame
