#pragma once
// Result views of the level-complete view's family that no screen shows: the
// daily-passed and all-passed views, and the effect layer's revive-free,
// scene-change and loading views. Each does what it would when shown; the
// live flows run through the daily-passed, all-passed, scene-change and
// free-revive screens.
#include <optional>
#include <string>
#include <vector>

#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/Model/RewardInfo.h"
#include "GameScripts/Model/SceneInfo.h"
#include "GameScripts/UIModule/Components/Reward/RewardView.h"
#include "GameScripts/UIModule/Components/Widgets/AddCoinsAnim.h"
#include "GameScripts/UIModule/Components/Widgets/CircleProgress.h"
#include "GameScripts/UIModule/Components/Widgets/CoinsView.h"

namespace MainGame {

class GamePassedDaily : public Kivra::Component {
  KIVRA_COMPONENT(GamePassedDaily, Kivra::Component, date, settings, button, reward, coinsView, anim)
 public:
  Kivra::Ref<Kivra::Text> date;
  Kivra::Ref<Kivra::Button> settings, button;
  Kivra::Ref<RewardView> reward;
  Kivra::Ref<CoinsView> coinsView;
  Kivra::Ref<Kivra::Animator> anim;

  void Start() override;
  void ShowPassDaily();
  void ShowReward();
  void OnAnimatorFinished();
  Kivra::Task<> OnContinueClick();

 private:
  Kivra::Routine SetUpReward();
  void OnLanguage(int id, const ZorvFramework::EventParams& args) { (void)id, (void)args; }
  std::optional<RewardInfo> _info;
  bool _animing = false;
  Kivra::DateTime _date;
};

class GamePassedAll : public Kivra::Component {
  KIVRA_COMPONENT(GamePassedAll, Kivra::Component, home)
 public:
  Kivra::Ref<Kivra::Button> home;
  void Start() override;
  void ShowPassedAll(bool fromEnding);
  void OnHomeClick();

 private:
  bool _fromEnding = false;
};

// The free revive without an advertisement, as a view.
class AdsView : public Kivra::Component {
  KIVRA_COMPONENT(AdsView, Kivra::Component, Continue)
 public:
  Kivra::Ref<Kivra::Button> Continue;
  void Start() override;
  void OnContinueClick();
};

// The free revive with an advertisement, as a view.
class AdsLoading : public Kivra::Component {
  KIVRA_COMPONENT(AdsLoading, Kivra::Component, adsView)
 public:
  Kivra::Ref<AdsView> adsView;
  void OnEnable() override { Wait(); }

 private:
  Kivra::Routine Wait();
  void OnReward(bool reward, std::string format);
};

class GameSceneChange : public Kivra::Component {
  KIVRA_COMPONENT(GameSceneChange, Kivra::Component, title, level, content, Continue)
 public:
  Kivra::Ref<Kivra::Text> title, level, content;
  Kivra::Ref<Kivra::Button> Continue;
  void ShowSceneChange();
  void OnContinueClick();

 private:
  SceneInfo _info;
  bool _bound = false;
};

// The revive countdown as a view; the revive dialog is its live twin.
class GameReview : public Kivra::Component {
  KIVRA_COMPONENT(GameReview, Kivra::Component, seconds, Second, Ring, Dot, tapToRestart, background, adButton, ads,
                  loading, goldButton, freeRevive)
 public:
  std::vector<Kivra::Sprite> seconds;
  Kivra::Ref<Kivra::UIImage> Second;
  Kivra::Ref<CircleProgress> Ring;
  Kivra::Ref<Kivra::Node> Dot, tapToRestart;
  Kivra::Ref<Kivra::Button> background, adButton;
  Kivra::Ref<Kivra::Node> ads, loading;
  Kivra::Ref<Kivra::Button> goldButton;
  Kivra::Ref<AdsLoading> freeRevive;

  void ShowGameReview(GameMode gameMode);
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AdLook(bool ready);
  void OnAdLoaded(int32_t type);
  void OnAd();
  void OnGold();
  void OnTap();
  void OnReward(bool reward, std::string format);
  void OnHandle(int id, const ZorvFramework::EventParams& args);
  Kivra::Task<> GameOver();
  float _time = 0;
  bool _countdown = false, _canTap = false, _revived = false, _adShown = false, _over = false, _bound = false;
  GameMode _mode = GameMode::Normal;
};

// Keeps its canvas above the dialogs.
class GameLoading : public Kivra::Component {
  KIVRA_COMPONENT(GameLoading, Kivra::Component)
 public:
  void Start() override { Fix(); }
  void OnEnable() override { Fix(); }

 private:
  void Fix();
};

}  // namespace MainGame
