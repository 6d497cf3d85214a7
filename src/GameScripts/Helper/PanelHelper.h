#pragma once
// Opens the game's main screens by role, and reaches the top-layer effect
// panel for toasts, reward flights and the routing of game results. Each call
// returns at once; what it opens shows once the UI manager has loaded it.
#include <functional>
#include <optional>
#include <string_view>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Math.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace Kivra {
class Node;
}

namespace MainGame {

class EffectPanel;

class PanelHelper {
 public:
  static void ShowLoading();
  static void HideLoading();
  static void ShowHomePanel();
  static void ShowGamePanel(GameMode gameMode);
  static void ShowDailyPanel(int from, std::optional<Kivra::DateTime> date, bool win);
  static void ShowPassedAllLevel();
  // The effect panel on the top layer, once, at start-up.
  static void InitEffectPanel();
  static void ShowEffectPanel(GameResult result);
  static void ShowMessage(std::string_view messsage, float time);
  // The toast that an advertisement did not come ("ads_failed", 2.5 s).
  static void ShowAdsFailed();
  static void ShowGameReward(RewardType type, Kivra::Node* tf, Kivra::Vec3 pos, bool notify);
  static void RemoveEffect();
  // Moves whichever start-up screens are open on: the logo screen first.
  static void LogoToNextPanel();
  // `opened` runs at once while the effect panel is open, else once it has opened.
  static void OpenEffectPanel(std::function<void(EffectPanel*)> opened);
  static void OpenMaskPanel() {}
  // A panel another part of the game registers, by its class name; a warning,
  // not a failure, while that panel is not built in. `dialog` queues it.
  static void OpenPanelByName(std::string_view name, ZorvFramework::UIArgs args = {}, bool dialog = false);
  template <class T>
  static void OpenDialog() {
    ZorvFramework::UIMgr::S()->OpenPanel<T>();
  }
};

}  // namespace MainGame
