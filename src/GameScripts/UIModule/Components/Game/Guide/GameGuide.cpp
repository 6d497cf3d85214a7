/*
 * Shows the guides that lie over the game panel: the tap tutorial of the first levels, the
 * one-time prop introductions, the full-tray tips and the banners. GameGuide keeps the present
 * guide in _guide, and HideGuide reads it to decide what has to be undone. Lift raises the
 * explained node above the overlay by its canvas, and Drop restores it; one node is raised at a
 * time. The full-tray tips run as timed tasks, and _isFullGuideShowing holds back background taps
 * until their last stage. TouchGuide walks through its tiles one by one, and GuideHand replays the
 * tapping hand.
 */
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GuideHand)
KIVRA_REGISTER_COMPONENT(TouchGuide)
KIVRA_REGISTER_COMPONENT(Guid_Event)
KIVRA_REGISTER_COMPONENT(GameGuide)

namespace {
using ZorvFramework::Show;
void FadeInText(Kivra::Node* top) {
  if (!top) return;
  top->SetActive(true);
  if (auto* text = top->GetComponentInChildren<ZorvFramework::MyMeshText>()) {
    // The text starts transparent so that it does not flash at full strength before the fade
    // begins.
    text->color = Kivra::Color(1, 1, 1, 0);
    Kivra::Tween::Fade(text, 1.0f, 0.25f);
  }
}
}  // namespace

// ---- hand ----

void GuideHand::PlayHandAnim() {
  if (!skeleton) return;
  // Also names the starting animation, so a skeleton whose state is not built yet has it set for
  // later.
  skeleton->startingAnimation = "animation";
  if (skeleton->state()) skeleton->state()->SetAnimation(0, "animation", false);
}

void GuideHand::Start() {
  // Without autoPlay the hand moves only when PlayHandAnim is called from outside, as
  // TouchGuide::UpdateHand does in step with the flying tile.
  if (!autoPlay) return;
  PlayHandAnim();
  _time = Kivra::Clock::Current().time();
}

void GuideHand::Update() {
  if (!autoPlay) return;
  const float now = Kivra::Clock::Current().time();
  // The animation does not loop, so it is started again once more than a second has passed. The
  // count restarts from the present frame, and any excess is not carried over.
  if (now - _time > 1) {
    PlayHandAnim();
    _time = now;
  }
}

// ---- tap tutorial ----

void TouchGuide::Show(const std::vector<Kivra::Ref<GameCard>>& cards, const char* text, float height,
                      const char* event) {
  // With no tiles to point at, the whole guide is switched off, and neither the text nor the log
  // event is touched.
  if (cards.empty()) {
    node()->SetActive(false);
    return;
  }
  // Arms the pop-up: the next ShowMessage scales the box from 0 to 1, and later calls leave it at
  // full size.
  _enter = false;
  _cards = cards;
  // The namespace is spelled out because the member Show hides the free function of that name
  // inside this class.
  ZorvFramework::Show(hand, false);
  if (content) {
    content->node()->SetActive(false);
    content->SetSizeDelta({928, height});
    content->node()->SetLocalPosition({0, -360, 0});
    content->node()->SetLocalScale(Kivra::Vec3(0));
  }
  if (message) message->SetText(ZorvFramework::I18NMgr::GetCurStr(std::string_view(text)));
  EventHelper::LogEvent(event);
}

void TouchGuide::ShowLevel1Guide(const std::vector<Kivra::Ref<GameCard>>& cards) {
  Show(cards, "Guide_Level1", 176, "Guide_First_Show");
}

void TouchGuide::ShowLevel2Guide(const std::vector<Kivra::Ref<GameCard>>& cards) {
  // Show returns before storing an empty list, so without this the tiles of the level 1 guide
  // would stay in _cards.
  _cards.clear();
  Show(cards, "Guide_Level2", 238, "Guide_Second_Show");
}

void TouchGuide::ShowMessage() {
  ZorvFramework::Show(hand, true);
  if (!content) return;
  content->node()->SetActive(true);
  // UpdateTouchGuide comes through here for each tile, but the box should grow only at the first.
  if (!_enter) ZorvFramework::TweenHelper::DoScale(content->node(), 1, 0.25f);
  _enter = true;
}

// Moves the hand to the first tile of the list that still exists and is not matched, and returns
// it. If the first of three is already matched, the second is returned. When none is left the
// guide switches itself off and returns null.
GameCard* TouchGuide::UpdateTouchGuide() {
  ShowMessage();
  if (_card) _card->node()->Destroy();
  _card = {};
  for (const auto& card : _cards)
    if (card && !card->Matched()) {
      // World position is used because the hand and the tile need not share a parent.
      if (hand) hand->node()->SetPosition(card->node()->position());
      return card.Get();
    }
  node()->SetActive(false);
  return nullptr;
}

void TouchGuide::UpdateHand() {
  if (hand) hand->PlayHandAnim();
}

// ---- full-tray tips of the extra-slot test ----

void Guid_Event::ShowGuid(Kivra::Node* tf) {
  Show(fullGuide, true);
  if (Content) Content->SetLocalScale(Kivra::Vec3(0));
  // The anchored position is copied without conversion, so Target lands on the tray only if both
  // have matching parents and anchors.
  if (Target && tf && tf->rectTransform()) Target->SetAnchoredPosition(tf->rectTransform()->anchoredPosition());
}

void Guid_Event::ShowAnimUI() {
  if (Content) ZorvFramework::TweenHelper::DoScale(Content.Get(), 1, 0.25f);
}

// Never suspends, so the fade has been started by the time the task finishes and a caller need not
// await it.
Kivra::Task<> Guid_Event::ShowAnimText() {
  FadeInText(fullGuideTopComponent.Get());
  co_return;
}

void Guid_Event::HindGuid() {
  Show(fullGuide, false);
  Show(fullGuideTopComponent, false);
}

// ---- the overlay ----

void GameGuide::Init(GamePanel* panel) { _panel = Kivra::Ref<GamePanel>(panel); }

void GameGuide::Start() {
  if (background) background->AddListener(this, &GameGuide::OnBackgroundClick);
  HideGuide();
}

// Undoes Lift and can be called when nothing is lifted. A canvas that Lift added is removed; one
// that was already there gets its former sorting back. Removal is immediate because Lift calls
// this and then looks for a canvas at once: one merely due for removal would be taken for the
// target's own.
void GameGuide::Drop() {
  if (Kivra::Canvas* canvas = _canvas.Get()) {
    Kivra::Node* target = canvas->node();
    if (_addedFix)
      if (auto* fix = target->GetComponent<ZorvFramework::FixCanvas>()) fix->DestroyImmediate();
    if (_addedCanvas) {
      if (auto* ray = target->GetComponent<Kivra::GraphicRaycaster>()) ray->DestroyImmediate();
      canvas->DestroyImmediate();
    } else {
      canvas->overrideSorting = _prevOverride;
      canvas->sortingOrder = _prevOrder;
    }
  }
  // Cleared even if the lifted node has died meanwhile, so that old flags are not applied to the
  // next target.
  _canvas = {};
  _addedCanvas = _addedFix = false;
}

// Hides every view whichever guide is open, then undoes the lift for the guides that use one. With
// _guide at None it only hides, so repeated calls neither drop nor log again.
void GameGuide::HideGuide() {
  Show(touchGuide, false);
  Show(background, false);
  for (auto* n : {&fullGuide, &fullGuideTopComponent, &fullGuide2, &fullGuideTopComponent2, &backGuide, &solveGuide,
                  &shuffleGuide, &hand})
    Show(*n, false);
  // The banners' own sequences go on; only their views hide.
  Show(cakeBanner, false);
  Show(keyBanner, false);
  for (auto* tip : {&FullGuide_Cards6_ads, &FullGuide_Cards6_noads, &FullGuide_Cards7_ads, &FullGuide_Cards7_noads})
    if (*tip) (*tip)->HindGuid();
  if (_guide == GuideType::CardFull) {
    Drop();
    EventHelper::LogEvent("Guide_Tips_Close");
  } else if (_guide == GuideType::Back || _guide == GuideType::Solve || _guide == GuideType::Shuffle) {
    Drop();
  }
  // Reset last, because the branches above still need the type.
  _guide = GuideType::None;
}

void GameGuide::Lift(Kivra::Node* target, bool raycaster) {
  if (!target) return;
  // Must come before the saved order is read: if the same node is lifted twice, the raised order
  // would otherwise be saved as its normal one.
  Drop();
  Kivra::Canvas* canvas = target->GetComponent<Kivra::Canvas>();
  _addedCanvas = !canvas;
  if (!canvas) {
    canvas = target->AddComponent<Kivra::Canvas>();
    // Only the prop guides ask for a raycaster, so that the raised button can still take taps on
    // its new canvas.
    if (raycaster && !target->GetComponent<Kivra::GraphicRaycaster>()) target->AddComponent<Kivra::GraphicRaycaster>();
  } else {
    _prevOverride = canvas->overrideSorting;
    _prevOrder = canvas->sortingOrder;
  }
  auto* fix = target->GetComponent<ZorvFramework::FixCanvas>();
  _addedFix = !fix;
  if (!fix) fix = target->AddComponent<ZorvFramework::FixCanvas>();
  fix->skip = true;
  _canvas = Kivra::Ref<Kivra::Canvas>(canvas);
  canvas->overrideSorting = true;
  // One above the overlay's own canvas: over an order of 20 the target draws at 21.
  canvas->sortingOrder = (content ? content->sortingOrder : 0) + 1;
}

// Any level other than 2 gets the level 1 guide. Neither of them lifts a node, so HideGuide has
// nothing to drop for them.
void GameGuide::ShowTouchGuide(int level, const std::vector<Kivra::Ref<GameCard>>& cards) {
  node()->SetActive(true);
  Show(touchGuide, true);
  if (!touchGuide) return;
  if (level == 2) {
    _guide = GuideType::Level2;
    touchGuide->ShowLevel2Guide(cards);
  } else {
    _guide = GuideType::Level1;
    touchGuide->ShowLevel1Guide(cards);
  }
}

GameCard* GameGuide::UpdateTouchGuide() { return touchGuide ? touchGuide->UpdateTouchGuide() : nullptr; }

void GameGuide::UpdateTouchGuideHand() {
  if (touchGuide) touchGuide->UpdateHand();
}

// Shows a prop introduction once per flag; later calls return before changing anything. The type
// passed must be one that HideGuide drops, or the button would stay raised.
void GameGuide::ShowPropGuide(Kivra::Node* tf, const char* flag, GuideType type, Kivra::Node* callout) {
  if (CPlayerPrefs::GetBool(flag, false, true)) return;
  // Stored before anything is shown, so the guide counts as seen even if the game is closed while
  // it is open. Flag and type are also in place when the panel updates its props.
  CPlayerPrefs::SetBool(flag, true, true);
  _guide = type;
  if (_panel) _panel->UpdateProps();
  if (callout) {
    callout->SetLocalScale(Kivra::Vec3(0));
    if (type == GuideType::Back && callout->rectTransform()) {
      const auto lan = ZorvFramework::I18NMgr::S().language();
      // Portuguese and Spanish get a box of 303 instead of 230; only the Back callout is resized.
      const bool tall = lan == ZorvFramework::AllLanguage::Portuguese || lan == ZorvFramework::AllLanguage::Spanish;
      callout->rectTransform()->SetSizeDelta({928, tall ? 303.0f : 230.0f});
    }
  }
  Show(background, true);
  if (callout) callout->SetActive(true);
  if (hand && tf) {
    hand->SetActive(true);
    hand->SetPosition(tf->position());
  }
  Lift(tf, true);
  if (callout) ZorvFramework::TweenHelper::DoScale(callout, 1, 0.25f);
}

void GameGuide::ShowBackGuide(Kivra::Node* tf) { ShowPropGuide(tf, "undo_unlocked", GuideType::Back, backGuide.Get()); }
void GameGuide::ShowShuffleGuide(Kivra::Node* tf) {
  ShowPropGuide(tf, "shuffle_unlocked", GuideType::Shuffle, shuffleGuide.Get());
}
void GameGuide::ShowSolveGuide(Kivra::Node* tf) {
  ShowPropGuide(tf, "solve_unlocked", GuideType::Solve, solveGuide.Get());
}

// The task is not returned, so callers go on at once and cannot wait for the stages.
void GameGuide::ShowFullGuide(Kivra::Node* tf) { StageFullGuide(Kivra::Ref<Kivra::Node>(tf)); }

// Takes a reference instead of a bare pointer because the tray may be destroyed during the waits.
Kivra::Task<> GameGuide::StageFullGuide(Kivra::Ref<Kivra::Node> tf) {
  // Background taps are ignored from here until the flag is set after the two waits, about 2 s in
  // all.
  _isFullGuideShowing = false;
  _guide = GuideType::CardFull;
  Show(background, true);
  Show(fullGuide, true);
  if (fullGuideContent) fullGuideContent->SetLocalScale(Kivra::Vec3(0));
  if (fullGuideTarget && tf && tf->rectTransform()) {
    Kivra::Vec2 at = tf->rectTransform()->anchoredPosition();
    const int wood = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826);
    // Follows the wood looks of the tray: an anchored y of 100 becomes 105 in group 3, 106 in
    // group 7 and stays 100 otherwise.
    at.y += wood == 3 ? 5.0f : wood == 7 ? 6.0f : 0.0f;
    fullGuideTarget->SetAnchoredPosition(at);
  }
  Lift(tf.Get(), false);
  co_await Kivra::Seconds(0.5f);
  if (fullGuideContent) ZorvFramework::TweenHelper::DoScale(fullGuideContent.Get(), 1, 0.25f);
  co_await Kivra::Seconds(1.5f);
  FadeInText(fullGuideTopComponent.Get());
  _isFullGuideShowing = true;
  // The tray sinks back under the overlay while the tip stays open. HideGuide calls Drop again
  // later, which then finds no canvas and changes nothing.
  if (_canvas && tf) Drop();
}

void GameGuide::NewShowFullGuide(Kivra::Node* tf, int type) {
  // Every type other than 2, 3 and 4 falls to the six-card tip with ads.
  Kivra::Ref<Guid_Event> tip = type == 2   ? FullGuide_Cards6_noads
                               : type == 3 ? FullGuide_Cards7_ads
                               : type == 4 ? FullGuide_Cards7_noads
                                           : FullGuide_Cards6_ads;
  StageEventGuide(Kivra::Ref<Kivra::Node>(tf), tip);
}

// Runs on the same 0.5 s and 1.5 s timing as StageFullGuide, but leaves the views to the tip,
// which is tested again after each wait.
Kivra::Task<> GameGuide::StageEventGuide(Kivra::Ref<Kivra::Node> tf, Kivra::Ref<Guid_Event> tip) {
  _isFullGuideShowing = false;
  _guide = GuideType::CardFull;
  Show(background, true);
  if (tip) tip->ShowGuid(tf.Get());
  Lift(tf.Get(), false);
  co_await Kivra::Seconds(0.5f);
  if (tip) tip->ShowAnimUI();
  co_await Kivra::Seconds(1.5f);
  if (tip) tip->ShowAnimText();
  _isFullGuideShowing = true;
  if (_canvas && tf) Drop();
}

void GameGuide::ShowFullGuide2(Kivra::Node* tf, bool levelPuzzle) {
  StageFullGuide2(Kivra::Ref<Kivra::Node>(tf), levelPuzzle);
}

Kivra::Task<> GameGuide::StageFullGuide2(Kivra::Ref<Kivra::Node> tf, bool levelPuzzle) {
  _isFullGuideShowing = false;
  _guide = GuideType::CardFull;
  Show(background, true);
  Show(fullGuide2, true);
  if (fullGuideContent2) fullGuideContent2->SetLocalScale(Kivra::Vec3(0));
  if (fullGuideTarget2 && tf && tf->rectTransform())
    fullGuideTarget2->SetAnchoredPosition(tf->rectTransform()->anchoredPosition());
  // No banner advertisement shows in this game, so the tip sits low.
  (void)levelPuzzle;
  if (fullGuideTopComponent2 && fullGuideTopComponent2->rectTransform())
    fullGuideTopComponent2->rectTransform()->SetAnchoredPosition({0, 79});
  // This variant does not drop the tray at its last stage; it stays raised until HideGuide, which
  // drops it because _guide is CardFull.
  Lift(tf.Get(), false);
  co_await Kivra::Seconds(0.5f);
  if (fullGuideContent2) ZorvFramework::TweenHelper::DoScale(fullGuideContent2.Get(), 1, 0.25f);
  co_await Kivra::Seconds(1.5f);
  FadeInText(fullGuideTopComponent2.Get());
  _isFullGuideShowing = true;
}

void GameGuide::CakeGuide() {
  if (cakeBanner) cakeBanner->ShowCakeBanner();
}

Kivra::Task<> GameGuide::KeyGuide(bool cake) {
  // The two banners run one after the other: the key banner starts only when the cake banner's
  // task has finished.
  if (cake && cakeBanner) co_await cakeBanner->ShowCakeBanner();
  if (keyBanner) {
    co_await keyBanner->ShowKeyBanner(cake);
  } else {
    // Without its banner the board must still leave Guide.
    ZorvFramework::EnumEventSystem::S().Send(GameEvent::KeyTileGuideEnd);
  }
}

void GameGuide::OnBackgroundClick() {
  if (!_isFullGuideShowing) return;
  // Hiding comes before the follow-up, since HideGuide would also switch off any guide of this
  // overlay opened ahead of it.
  HideGuide();
  LevelMgr* levels = LevelMgr::S();
  if (levels && levels->Level() == 2 && _panel) _panel->ShowGameGuide();
  if (_panel && _panel->Board()) _panel->Board()->StartBreathing();
}

}  // namespace MainGame
