#pragma once
// The tutorial overlay of the game screen: the tap tutorial of levels 1 and 2
// (a hand and a ghost tile flying to the tray), the callouts that unlock
// Undo, Shuffle and Solve, the once-per-install full-tray tip, and the cake
// and key banners. The screen decides when each starts; the board supplies
// the tiles.
#include <vector>

#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/Components/Game/GameCard.h"
#include "GameScripts/UIModule/Components/Game/Guide/KeyBanner.h"
#include "GameScripts/UIModule/Components/Game/Level/CakeBanner.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

class GamePanel;

// The hand of the tutorials: its tap animation, replayed every second when automatic.
class GuideHand : public Kivra::Component {
  KIVRA_COMPONENT(GuideHand, Kivra::Component, skeleton, autoPlay)
 public:
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;
  bool autoPlay = false;
  void PlayHandAnim();
  void Start() override;
  void Update() override;

 private:
  float _time = 0;
};

// The tap tutorial: a callout and the hand over the next tutorial tile.
class TouchGuide : public Kivra::Component {
  KIVRA_COMPONENT(TouchGuide, Kivra::Component, hand, content, message)
 public:
  Kivra::Ref<GuideHand> hand;
  Kivra::Ref<Kivra::RectTransform> content;
  Kivra::Ref<ZorvFramework::MyMeshText> message;

  void ShowLevel1Guide(const std::vector<Kivra::Ref<GameCard>>& cards);
  void ShowLevel2Guide(const std::vector<Kivra::Ref<GameCard>>& cards);
  // The first tutorial tile not yet tapped, with the hand on it; none at the end.
  GameCard* UpdateTouchGuide();
  void UpdateHand();
  void ShowMessage();
  void ShowCardTouchGuide(GameCard* card) { (void)card; }

 private:
  void Show(const std::vector<Kivra::Ref<GameCard>>& cards, const char* text, float height, const char* event);

  Kivra::Ref<GameCard> _card;
  std::vector<Kivra::Ref<GameCard>> _cards;
  bool _enter = false;
};

// One full-tray tip of the extra-slot test.
class Guid_Event : public Kivra::Component {
  KIVRA_COMPONENT(Guid_Event, Kivra::Component, fullGuide, Content, Target, fullGuideTopComponent)
 public:
  Kivra::Ref<Kivra::Node> fullGuide;
  Kivra::Ref<Kivra::Node> Content;
  Kivra::Ref<Kivra::RectTransform> Target;
  Kivra::Ref<Kivra::Node> fullGuideTopComponent;

  void ShowGuid(Kivra::Node* tf);
  void ShowAnimUI();
  Kivra::Task<> ShowAnimText();
  void HindGuid();
};

class GameGuide : public Kivra::Component {
  KIVRA_COMPONENT(GameGuide, Kivra::Component, content, background, touchGuide, hand, backGuide, solveGuide,
                  shuffleGuide, fullGuide, fullGuideContent, fullGuideTarget, fullGuideTopComponent, fullGuide2,
                  fullGuideContent2, fullGuideTarget2, fullGuideTopComponent2, FullGuide_Cards6_ads,
                  FullGuide_Cards6_noads, FullGuide_Cards7_ads, FullGuide_Cards7_noads, cakeBanner, keyBanner)
 public:
  enum class GuideType { None = 0, Level1 = 1, Level2 = 2, CardFull = 3, Back = 4, Solve = 5, Shuffle = 6 };

  Kivra::Ref<Kivra::Canvas> content;
  Kivra::Ref<MyButton> background;
  Kivra::Ref<TouchGuide> touchGuide;
  Kivra::Ref<Kivra::Node> hand;
  Kivra::Ref<Kivra::Node> backGuide, solveGuide, shuffleGuide;
  Kivra::Ref<Kivra::Node> fullGuide, fullGuideContent;
  Kivra::Ref<Kivra::RectTransform> fullGuideTarget;
  Kivra::Ref<Kivra::Node> fullGuideTopComponent;
  Kivra::Ref<Kivra::Node> fullGuide2, fullGuideContent2;
  Kivra::Ref<Kivra::RectTransform> fullGuideTarget2;
  Kivra::Ref<Kivra::Node> fullGuideTopComponent2;
  Kivra::Ref<Guid_Event> FullGuide_Cards6_ads, FullGuide_Cards6_noads, FullGuide_Cards7_ads, FullGuide_Cards7_noads;
  Kivra::Ref<CakeBanner> cakeBanner;
  Kivra::Ref<KeyBanner> keyBanner;

  GuideType CurrentGuide() const { return _guide; }
  bool FullGuideShowing() const { return _isFullGuideShowing; }

  void Init(GamePanel* panel);
  void HideGuide();
  void ShowTouchGuide(int level, const std::vector<Kivra::Ref<GameCard>>& cards);
  GameCard* UpdateTouchGuide();
  void UpdateTouchGuideHand();
  void ShowBackGuide(Kivra::Node* tf);
  void ShowShuffleGuide(Kivra::Node* tf);
  void ShowSolveGuide(Kivra::Node* tf);
  void ShowFullGuide(Kivra::Node* tf);
  void NewShowFullGuide(Kivra::Node* tf, int type);
  void ShowFullGuide2(Kivra::Node* tf, bool levelPuzzle);
  void CakeGuide();
  Kivra::Task<> KeyGuide(bool cake);
  void OnBackgroundClick();

  void Start() override;

 private:
  void ShowPropGuide(Kivra::Node* tf, const char* flag, GuideType type, Kivra::Node* callout);
  void Lift(Kivra::Node* target, bool raycaster);
  void Drop();
  Kivra::Task<> StageFullGuide(Kivra::Ref<Kivra::Node> tf);
  Kivra::Task<> StageEventGuide(Kivra::Ref<Kivra::Node> tf, Kivra::Ref<Guid_Event> tip);
  Kivra::Task<> StageFullGuide2(Kivra::Ref<Kivra::Node> tf, bool levelPuzzle);

  bool _isFullGuideShowing = true;
  Kivra::Ref<GamePanel> _panel;
  GuideType _guide = GuideType::None;
  Kivra::Ref<Kivra::Canvas> _canvas;
  // What the lift changed, to give back: the panel renumbers its canvases, so
  // a lifted one is marked to keep its order, and one added for the lift goes.
  bool _addedCanvas = false;
  bool _addedFix = false;
  bool _prevOverride = false;
  int _prevOrder = 0;
};

KIVRA_ENUM_NAMES(GameGuide::GuideType, None, Level1, Level2, CardFull, Back, Solve, Shuffle)

}  // namespace MainGame
