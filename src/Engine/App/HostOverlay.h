#pragma once
// What the host shows over the game: an advertisement card, a store sheet.
// An overlay is a component on a root node. While it is enabled the game is
// paused beneath it, as on a phone; the overlay still draws above everything
// (its own canvas, on a sorting layer after all others), takes all input (a
// full-screen blocker, and a raycaster that works while paused), gets the
// back key, and runs on its own clock: Tick is its update, since no game
// update runs during the pause.
//
//   class TestAdCard final : public HostOverlay {
//     KIVRA_COMPONENT(TestAdCard, HostOverlay)
//     void Tick(float seconds) override { if (time() > 5) closeButton->SetActive(true); }
//   };
//   Node::Create("TestAd")->AddComponent<TestAdCard>();  // opens
//   card->Close();                                     // resumes the game
#include <vector>

#include "Engine/Scene/Component.h"

namespace Kivra {

class HostOverlay : public Component {
  KIVRA_COMPONENT(HostOverlay, Component)
 public:
  static constexpr const char* kSortingLayer = "HostOverlay";

  // Seconds on the overlay's own clock since it opened.
  double time() const { return time_; }
  // Real seconds since the last tick; the game's clock stands meanwhile.
  virtual void Tick(float realSeconds) {}
  // The back key while this is the topmost overlay.
  virtual void OnBack() {}

  // Hides and destroys it; the game resumes unless something else keeps it paused.
  void Close();

  // The open overlays, last opened last.
  static std::vector<HostOverlay*> Open();
  static HostOverlay* Top();
  // Whether a node is part of an open overlay.
  static bool Contains(const Node* node);
  // Runs every open overlay's clock; the app calls this each frame.
  static void TickAll(float realSeconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  double time_ = 0;
};

// Why the game is paused: the window is minimised, or an overlay is open.
// The engine's pause follows these; nothing else should set it.
namespace PauseReasons {
void SetMinimized(bool minimized);
bool minimized();
}  // namespace PauseReasons

}  // namespace Kivra
