/*
 * Runs a tile's state and look through one game. Init resets a pooled tile, the board hands it the
 * tiles that cover it, and UpdateCanTouch turns those into a tappable flag and a shade. A tap
 * either shakes a blocked tile or raises the tap delegate. Cake tiles react to one another over
 * the event bus: a click broadcast carries the clicked tile's _cardId, and a listening cake either
 * reports itself collected or moves on a stage. Scale tweens, shade fades and delayed clips take
 * the game token when they start, so the token must be set before them.
 */
#include "GameScripts/UIModule/Components/Game/GameCard.h"

#include <algorithm>

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/TileHelper.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GameCard)

namespace {

// One list shared by all tiles, built on first use.
std::vector<int32_t>& BoardIdList() {
  static std::vector<int32_t> ids;
  return ids;
}

Kivra::Sprite Named(std::string_view name) { return ZorvFramework::SpriteLoader::S().GetSpriteByName(name); }

// Stages 1 to 4 each have a picture; from 5 on the cake overlay is hidden and click events are
// ignored.
constexpr int kCakeDone = 5;

}  // namespace

GameCard::GameCard() = default;

// Faces already drawn keep their sprite until something refreshes them.
void GameCard::SetBoardIds(std::vector<int32_t> ids) { BoardIdList() = std::move(ids); }

// Alpha counts too: a fade starts at 0, so the shade is not reported as shown until the tween has
// moved it.
bool GameCard::ShadeShown() const { return shader && shader->node()->activeSelf() && shader->color.a > 0; }

// The fields are stored first because the icon, cake and overlay steps below read them. _matched
// in particular must be false before ShowCakeStage, which would otherwise mark a cake as finished.
// The vertical offset and the game token are not touched here; they have their own setters.
void GameCard::Init(int32_t id, int32_t row, int32_t col, int32_t layer, std::shared_ptr<CardType> type,
                    bool keyGuide) {
  _cardType = std::move(type);
  _id = id;
  _row = row;
  _col = col;
  _layer = layer;
  _matched = false;
  _canTouch = false;
  _merged = false;
  _needKeyGuide = keyGuide;
  _skin = SaveData::UserSkin();
  // Id 7 at row 2, column 3, layer 1 gives "7_2_3_1", the key by which a cake recognises its own
  // click.
  _cardId = Kivra::Format("{0}_{1}_{2}_{3}", id, row, col, layer);
  _top.clear();
  _contentTween.Kill();
  _shadeTween.Kill();
  if (icon) icon->sprite = GetIconWithId();
  if (shader) shader->node()->SetActive(false);
  if (CakeImage) CakeImage->node()->SetActive(false);
  if (canvas) canvas->alpha = 1;
  // Left off until PlayState needs a clip.
  if (animator) animator->SetEnabled(false);
  // Whatever the clips moved goes back: the tile's own turn, the glow.
  node()->SetLocalRotation(Kivra::Quat(1, 0, 0, 0));
  if (glow) glow->SetLocalScale(Kivra::Vec3(0, 0, 1));
  if (touchAnim) touchAnim->HideAnim();
  if (VictoryBasketStateSkeleton) VictoryBasketStateSkeleton->HideAnim();
  if (effect_trail) effect_trail->SetActive(false);
  if (content) content->SetLocalPosition(Kivra::Vec3(0));
  ShowCakeStage();
  for (auto& piece : CakeLint)
    if (piece) piece->SetActive(false);
  if (_GameCardStyle) _GameCardStyle->Init();
  CheckVictoryBasketTile();
}

// A key tile whose guide is still pending shows the ordinary face for its id; ShowKeyTileGuide
// clears the flag and the key icon takes over.
Kivra::Sprite GameCard::GetIconWithId() const {
  const int32_t kind = KindOf(_cardType);
  if (kind == CardType::Cake) return Named("img_cake");
  if (kind == CardType::Key && !_needKeyGuide) return Named("icon_block_key");
  return TileHelper::GetBoardTileIconWithId(_id, _skin, BoardIdList());
}

// The suffix runs one behind the stage: stage 2 is "block_cake1". Stage 0, a null type and 5 or
// more fall to the default.
Kivra::Sprite GameCard::GetCakeImage() const {
  const int32_t stage = _cardType ? _cardType->Cardindex : 0;
  switch (stage) {
    case 1:
      return Named("block_cake");
    case 2:
      return Named("block_cake1");
    case 3:
      return Named("block_cake2");
    case 4:
      return Named("block_cake3");
    default:
      return Named("img_cake");
  }
}

void GameCard::RefreshFace() {
  if (icon) icon->sprite = GetIconWithId();
}

// The stage lives in the shared CardType, so finishing a matched cake here also changes what the
// other holders of that object see.
void GameCard::ShowCakeStage() {
  if (!OpenCake()) return;
  if (_matched) {
    _cardType->Cardindex = kCakeDone;
    if (CakeImage) CakeImage->node()->SetActive(false);
    if (icon) icon->sprite = Named("img_cake");
    return;
  }
  const bool unfinished = _cardType->Cardindex < kCakeDone;
  if (CakeImage) {
    CakeImage->node()->SetActive(unfinished);
    if (unfinished) CakeImage->sprite = GetCakeImage();
  }
}

// Undoes what the tile's previous kind left behind before dressing it for the new one, since a
// pooled tile changes kind.
void GameCard::CheckVictoryBasketTile() {
  if (plate) {
    plate->SetNativeSize();
    plate->color = Kivra::Color(1, 1, 1, 1);
    if (auto* rect = plate->rectTransform()) rect->SetAnchoredPosition(_plateHome);
  }
  if (VictoryBasketobj) VictoryBasketobj->Destroy();
  VictoryBasketobj.Reset();
  const int32_t kind = KindOf(_cardType);
  // The copy hangs under content, so it scales and shakes with the face. It is remembered in
  // VictoryBasketobj so that the next pass can destroy it.
  auto overlay = [&](Kivra::Node* source, Kivra::Vec2 at) {
    if (!source || !content) return;
    Kivra::Own<Kivra::Node> copy = Kivra::Clone(source, content.Get());
    if (!copy) return;
    copy->SetActive(true);
    copy->SetSiblingIndex(2);
    if (auto* rect = copy->rectTransform()) rect->SetAnchoredPosition(at);
    VictoryBasketobj = copy.Get();
  };
  auto hint = [&](const char* skin) {
    if (VictoryBasketStateSkeleton) VictoryBasketStateSkeleton->SetSkin(skin);
  };
  if (kind == CardType::Bomb) {
    overlay(VictoryBasketFirecrackersSkeleton.Get(), {0, 0});
    if (plate) plate->color.a = 0;
    hint("prop3");
  } else if (kind == CardType::AddCount) {
    if (plate) {
      plate->sprite = Named("block_add1");
      // Measured from the stored home position, so repeated passes do not add up the 15 units.
      if (auto* rect = plate->rectTransform()) rect->SetAnchoredPosition(_plateHome + Kivra::Vec2(0, 15));
    }
    hint("prop1");
  } else if (kind == CardType::Rainbow) {
    overlay(VictoryBasketrainbowSkeleton.Get(), {0, 11});
    if (plate) plate->color.a = 0;
    hint("prop2");
  }
  if (kind >= CardType::Bomb && kind <= CardType::Rainbow && plate) plate->SetNativeSize();
}

bool GameCard::GetIsVictoryBasketState() const {
  const int32_t kind = KindOf(_cardType);
  // A range test, so it depends on the order of the CardType values: whatever is numbered from
  // Bomb to Rainbow counts as special.
  return kind >= CardType::Bomb && kind <= CardType::Rainbow;
}

// A null or matched cover does not block: with two covers, one matched and one not, the tile stays
// blocked. The test group changes only the shade, never _canTouch.
void GameCard::UpdateCanTouch(bool animate) {
  if (_top.empty()) {
    _canTouch = true;
    _shadeTween.Kill();
    if (shader) shader->node()->SetActive(false);
    return;
  }
  _canTouch = std::all_of(_top.begin(), _top.end(), [](const Kivra::Ref<GameCard>& t) { return !t || t->Matched(); });
  if (!shader) return;
  const int group = ABTestMgr::S().GetABTestGroup("TEST_Shadow");
  bool show = !_canTouch;
  // With A on B on C, C is shaded because B is covered, while B is not, because nothing lies on A;
  // neither B nor C can be tapped.
  if (group == 2) {
    // Shade only under a tile that is itself covered.
    show = std::any_of(_top.begin(), _top.end(), [](const Kivra::Ref<GameCard>& t) {
      if (!t || t->Matched()) return false;
      const auto& above = t->TopCards();
      return std::any_of(above.begin(), above.end(), [](const Kivra::Ref<GameCard>& a) { return a && !a->Matched(); });
    });
  } else if (group == 3) {
    show = false;
  }
  Kivra::Node* shade = shader->node();
  if (!show) {
    _shadeTween.Kill();
    shade->SetActive(false);
    return;
  }
  // Fades in only from hidden. An animated call on a shade already active does nothing, so a
  // running fade is not restarted.
  if (animate && !shade->activeSelf()) {
    shader->color.a = 0;
    shade->SetActive(true);
    _shadeTween = Kivra::Tween::Fade(shader.Get(), 1, 0.15f).SetToken(_token);
  } else if (!animate) {
    _shadeTween.Kill();
    shader->color.a = 1;
    shade->SetActive(true);
  }
}

// Works from the cover list as it stands, so that must be up to date first.
void GameCard::Undo() {
  _matched = false;
  UpdateCanTouch(true);
}

// Being matched, the tile no longer blocks those under it, but they notice only at their own next
// UpdateCanTouch.
void GameCard::UpdateGrouped() {
  _merged = true;
  _matched = true;
  if (shader) shader->node()->SetActive(false);
}

// Only the cell and offset change hands; ids, types and cover lists stay with each tile.
void GameCard::ReplaceWithCard(GameCard* other) {
  if (!other || other == this) return;
  std::swap(_row, other->_row);
  std::swap(_col, other->_col);
  std::swap(_layer, other->_layer);
  std::swap(_offsetY, other->_offsetY);
}

void GameCard::Replace(int32_t id) {
  _id = id;
  RefreshFace();
}

// The running tween is stopped first, or its next step would overwrite this scale.
void GameCard::UpdateContentScale(float scale) {
  _contentTween.Kill();
  if (content) content->SetLocalScale(Kivra::Vec3(scale, scale, 1));
}

void GameCard::UpdateContentScale(float scale, float seconds) { UpdateContentScale(scale, seconds, 0); }

void GameCard::UpdateContentScale(float scale, float seconds, float delay) {
  if (!content) return;
  _contentTween.Kill();
  _contentTween = Kivra::Tween::Scale(content.Get(), Kivra::Vec3(scale, scale, 1), seconds).SetDelay(delay);
  _contentTween.SetToken(_token);
}

// Overshoots and settles: a scale of 0.8 grows to 0.88 in 0.3 s, then returns to 0.8 in 0.1 s.
// Both phases share _contentTween, so one Kill stops whichever is running.
void GameCard::PlayLevelEnterAnim(float scale, float delay) {
  if (!content) return;
  _contentTween.Kill();
  _contentTween = Kivra::Tween::Scale(content.Get(), Kivra::Vec3(1.1f * scale, 1.1f * scale, 1), 0.3f)
                      .SetDelay(delay)
                      .SetToken(_token)
                      .OnComplete(this, [this, scale] {
                        _contentTween =
                            Kivra::Tween::Scale(content.Get(), Kivra::Vec3(scale, scale, 1), 0.1f).SetToken(_token);
                      });
}

// The merged flag is set before the delay, so Grouped() is already true while the clip waits.
void GameCard::PlayMatchedAnim(float delay) {
  _merged = true;
  MergeAfter(delay, "Merge", _token);
}

void GameCard::PlayLastMatchedAnim(float delay) {
  _merged = true;
  MergeAfter(delay, "Last", _token);
}

// State and token are taken by value because the coroutine outlives the call.
Kivra::Task<> GameCard::MergeAfter(float delay, std::string state, Kivra::CancelToken token) {
  if (delay > 0) co_await Kivra::Seconds(delay);
  // During the wait the tile may have been destroyed or its game ended; the token checked is the
  // one from the call, not the tile's current one.
  if (token.IsCancelled() || !IsAlive()) co_return;
  PlayState(state.c_str());
}

// One name serves as both trigger and state. The animator is enabled first because Init and
// StopAnim leave it off.
void GameCard::PlayState(const char* state) {
  if (!animator) return;
  animator->SetEnabled(true);
  animator->ResetTrigger(state);
  animator->SetTrigger(state);
  animator->Play(state, 0);
}

void GameCard::PlayFlyAnim() { PlayState("Fly"); }
void GameCard::PlayMergeAnim() { PlayState("Merge"); }
void GameCard::PlayLastMergeAnim() { PlayState("Last"); }
void GameCard::PlayBackAnim() { PlayState("Back"); }

void GameCard::StopAnim() {
  if (animator) animator->SetEnabled(false);
}

void GameCard::PlayReplaceAnim() {
  // The new burst needs both a wood group other than 3 and a background group of at least 2.
  const bool old =
      ABTestMgr::S().GetABTestGroup("TEST_Wood_826") == 3 || ABTestMgr::S().GetABTestGroup("TEST_Tilebg") < 2;
  if (auto* burst = old ? particle.Get() : particleNew.Get()) burst->Play();
  // Stays untappable until the next UpdateCanTouch.
  _canTouch = false;
  _shadeTween.Kill();
  if (shader) shader->node()->SetActive(false);
}

void GameCard::PlaySkipAnim() {
  if (touchAnim) touchAnim->ShowSolveAnim(GetIconWithId());
}

void GameCard::PlayLockedAnim() {
  // _animing keeps quick taps from stacking shakes; the completion callback recentres the face and
  // clears it.
  if (ABTestMgr::S().GetABTestGroup("TEST_Clickfail") != 2 || _animing || !content) return;
  _animing = true;
  AudioHelper::S().PlaySoundShoot("card_locked");
  Kivra::Tween::ShakePosition(content.Get(), 0.2f, Kivra::Vec3(6, 0, 0), 20, 0, true).OnComplete(this, [this] {
    if (content) content->SetLocalPosition(Kivra::Vec3(0));
    _animing = false;
  });
}

void GameCard::ShowGuideMode() {
  if (!canvas) return;
  canvas->alpha = 0.5f;
  canvas->interactable = false;
  canvas->blocksRaycasts = false;
}

void GameCard::ShowKeyTileGuide() {
  // Cleared first so that later refreshes keep the key icon. The animation therefore fetches the
  // ordinary face directly, as GetIconWithId no longer returns it.
  _needKeyGuide = false;
  const Kivra::Sprite key = Named("icon_block_key");
  if (icon) icon->sprite = key;
  if (touchAnim) touchAnim->ShowKeyTileAnim(TileHelper::GetBoardTileIconWithId(_id, _skin, BoardIdList()), key);
}

void GameCard::ShowPropsTileGuide() {
  if (!GetIsVictoryBasketState() || !VictoryBasketStateSkeleton) return;
  VictoryBasketStateSkeleton->ShowPropsTileAnim(GetIconWithId());
}

void GameCard::Cake_Click_Event() {
  // Sent before the stage becomes done: OnUserClickGameCard skips finished cakes, so this tile's
  // own collection would be lost otherwise.
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::UserClickGameCard, {std::any(_cardId)});
  if (!OpenCake()) return;
  _cardType->Cardindex = kCakeDone;
  if (CakeImage) CakeImage->node()->SetActive(false);
  if (icon) icon->sprite = Named("img_cake");
}

// Listeners must unpack four floats in this order: x scale, then world x, y and z.
void GameCard::SendCakeCollected() {
  const Kivra::Vec3 world = node()->position();
  const float scaleX = content ? content->localScale().x : 1.0f;
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::UserClickCakeGameCard,
                                           {std::any(scaleX), std::any(world.x), std::any(world.y), std::any(world.z)});
}

// Finishes the cake without a click broadcast, so other cakes do not advance. A second call
// reports nothing, as the stage is already 5.
void GameCard::Cake_Click_Check() {
  if (!OpenCake()) return;
  if (_cardType->Cardindex < kCakeDone) SendCakeCollected();
  _cardType->Cardindex = kCakeDone;
  if (CakeImage) CakeImage->node()->SetActive(false);
  if (icon) icon->sprite = Named("img_cake");
}

void GameCard::OnUserClickGameCard(int, const ZorvFramework::EventParams& args) {
  if (args.empty() || _matched) return;
  // The pointer form of any_cast gives null for another type instead of throwing, so such a
  // payload is ignored.
  const auto* key = std::any_cast<std::string>(&args[0]);
  if (!key) return;
  if (!OpenCake() || _cardType->Cardindex >= kCakeDone) return;
  if (*key == _cardId) {
    SendCakeCollected();
    return;
  }
  // Reads the covers rather than _canTouch, which PlayReplaceAnim clears whatever lies on top. A
  // buried cake does not advance.
  const bool free =
      std::all_of(_top.begin(), _top.end(), [](const Kivra::Ref<GameCard>& t) { return !t || t->Matched(); });
  if (!free) return;
  const int32_t stage = _cardType->Cardindex;
  // Stages count from 1 and the list from 0: stage 2 lights CakeLint[1] and becomes 3. Stage 0
  // advances without an effect.
  if (stage >= 1 && stage <= 4 && size_t(stage - 1) < CakeLint.size() && CakeLint[size_t(stage - 1)]) {
    CakeLint[size_t(stage - 1)]->SetActive(true);
    AudioControllerMgr::PlayTestAudio("special_caketile_match_2", 0);
  }
  _cardType->Cardindex = stage + 1;
  ShowCakeStage();
}

void GameCard::OnUserSkinHandle(int, const ZorvFramework::EventParams&) {
  _skin = SaveData::UserSkin();
  RefreshFace();
}

void GameCard::OnTouchClick() {
  BaseTouch::OnTouchClick();
  if (!_canTouch) {
    PlayLockedAnim();
    return;
  }
  // A tile that has already left the board must not be reported again.
  if (_matched) return;
  OnTapMatchCardClick(this);
}

void GameCard::OnLongTouchClick() {
  BaseTouch::OnLongTouchClick();
  if (_matched || !touchAnim) return;
  touchAnim->ShowLongTouchAnim(GetIconWithId());
}

void GameCard::OnLongTouchEnd() {
  BaseTouch::OnLongTouchEnd();
  if (_matched || !touchAnim) return;
  touchAnim->ShowLongTouchEndAnim();
}

// Stores the plate's template position as the base for later shifts.
void GameCard::Awake() {
  BaseTouch::Awake();
  if (plate)
    if (auto* rect = plate->rectTransform()) _plateHome = rect->anchoredPosition();
}

// Listening only while enabled keeps tiles resting in the pool from reacting to clicks.
void GameCard::OnEnable() {
  auto& bus = ZorvFramework::EnumEventSystem::S();
  bus.Register(GameEvent::UserClickGameCard, ZorvFramework::OnEvent(this, &GameCard::OnUserClickGameCard));
  bus.Register(GameEvent::UserSkinHandle, ZorvFramework::OnEvent(this, &GameCard::OnUserSkinHandle));
}

// Each registration in OnEnable needs its matching removal here, with the same object and method.
void GameCard::OnDisable() {
  auto& bus = ZorvFramework::EnumEventSystem::S();
  bus.UnRegister(GameEvent::UserClickGameCard, ZorvFramework::OnEvent(this, &GameCard::OnUserClickGameCard));
  bus.UnRegister(GameEvent::UserSkinHandle, ZorvFramework::OnEvent(this, &GameCard::OnUserSkinHandle));
}

}  // namespace MainGame
