#pragma once
// The revive dialog of a full tray: five seconds to revive by a rewarded
// advertisement or, in some groups, for 240 coins; a tap on the background
// gives up. It ends in ReviveGame or GameFailed, and closes itself in every path.
#include <string>
#include <vector>

#include "Engine/Render/Sprite.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class CircleProgress;

class GameRevivePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(GameRevivePanel, ZorvFramework::AbstractPanel, seconds)
  ZORV_UI_INFO(GameRevivePanel)
 public:
  static constexpr float kCountdown = 5;
  static constexpr int kReviveCoins = 240;

  // One picture per whole second elapsed, 0 to 4.
  std::vector<Kivra::Sprite> seconds;

  // Consecutive dialogs that failed while an advertisement was ready; and,
  // once that passed 1, the rest of the run shows the tap to restart.
  static inline int clickAdCount = 0;
  static inline bool isNot2Show = false;

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void CloseSelfPanel() override;
  // The arc keeps just above the dialog when the dialogs are sorted again.
  void OnSortingLayerUpdate() override;

  void OnReviewGame();
  void OnGoldReviewGame();
  void OnTapToRestartClick();

  float elapsed() const { return _time; }
  bool counting() const { return _countdown; }
  bool canTap() const { return _canTap; }
  bool revived() const { return _revived; }
  // The coin revive is offered to this player now.
  static bool CoinReviveOffered(int group, int level, int coins);

  Kivra::Ref<Kivra::Button> Background;
  Kivra::Ref<Kivra::Node> CountDown;
  Kivra::Ref<CircleProgress> Ring;
  Kivra::Ref<Kivra::UIImage> Second;
  Kivra::Ref<Kivra::Node> Dot;
  Kivra::Ref<Kivra::Button> Review;
  Kivra::Ref<Kivra::Node> Ads, Loading;
  Kivra::Ref<Kivra::Button> GoldButton;
  Kivra::Ref<Kivra::Node> LevelBox, Tap;

 private:
  bool HasLevelBox();
  void SetAdLook(bool loading, bool tap);
  Kivra::Task<> HandlerGameOver();
  void OnRewardCallback(bool reward, std::string adstype);
  void OnReviewRewardEarned(int id, const ZorvFramework::EventParams& args);
  void OnAdLoaded(int32_t adType);
  void OnResurrection(int id, const ZorvFramework::EventParams& args);
  void DropListeners();

  float _time = 0;
  bool _countdown = false;
  int _timeSecond = -1;
  bool _canTap = false;
  bool _skipRevive = false;
  bool _revived = false;
  bool _rewardShowed = false;
  bool _closing = false;
  GameMode _gameMode = GameMode::Normal;
};

}  // namespace MainGame
