#pragma once
// One tile of the board, taken from the pool "CardItemPool": its logical
// state (icon, cell, layer, the tiles that cover it, whether it has left the
// board, is free or is merging, its special kind) and its look (face, shade,
// special overlays, animator states, the preview overlay). The board moves it
// between board and tray; the tile only reports taps and keeps its look.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/Async/Cancel.h"
#include "Engine/Core/Delegate.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "GameScripts/Model/CardType.h"
#include "GameScripts/UIModule/Components/Game/BaseTouch.h"
#include "GameScripts/UIModule/Components/Game/GameCardParts.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

class GameCard : public BaseTouch {
  KIVRA_COMPONENT(GameCard, BaseTouch, content, canvas, icon, shader, particle, particleNew, animator, touchAnim,
                  CakeImage, CakeLint, plate, _GameCardStyle, effect_trail, VictoryBasketFirecrackersSkeleton,
                  VictoryBasketrainbowSkeleton, VictoryBasketStateSkeleton, glow)
 public:
  GameCard();

  // The board's tap handler, added when it creates the tile.
  Kivra::Event<GameCard*> OnTapMatchCardClick;

  // Template parts.
  Kivra::Ref<Kivra::Node> content;  // scaled and shaken; holds the face, the overlays and the hit area
  Kivra::Ref<Kivra::CanvasGroup> canvas;
  Kivra::Ref<Kivra::UIImage> icon;
  Kivra::Ref<Kivra::UIImage> shader;
  Kivra::Ref<Kivra::UIParticleSystem> particle;
  Kivra::Ref<Kivra::UIParticleSystem> particleNew;
  Kivra::Ref<Kivra::Animator> animator;  // states "Fly", "Merge", "Last", "Back"
  Kivra::Ref<GameCardTouchAnim> touchAnim;
  Kivra::Ref<Kivra::UIImage> CakeImage;
  std::vector<Kivra::Ref<Kivra::Node>> CakeLint;
  Kivra::Ref<Kivra::UIImage> plate;
  Kivra::Ref<GameCardStyle> _GameCardStyle;
  Kivra::Ref<Kivra::Node> effect_trail;
  Kivra::Ref<Kivra::Node> VictoryBasketFirecrackersSkeleton;  // copied for a bomb tile
  Kivra::Ref<Kivra::Node> VictoryBasketrainbowSkeleton;       // copied for a rainbow tile
  Kivra::Ref<GameCardTouchAnim> VictoryBasketStateSkeleton;
  Kivra::Ref<Kivra::Node> glow;  // what the merge clip lights; reset by Init
  Kivra::Ref<Kivra::Node> VictoryBasketobj;

  int32_t Id() const { return _id; }
  int32_t Row() const { return _row; }
  int32_t Col() const { return _col; }
  int32_t Layer() const { return _layer; }
  bool Matched() const { return _matched; }
  bool CanTouch() const { return _canTouch; }
  bool Grouped() const { return _merged; }
  float OffsetY() const { return _offsetY; }
  // Shared with the level's cell and the saved board's entry; may be null.
  const std::shared_ptr<CardType>& cardType() const { return _cardType; }
  bool IsKeyTile() const { return KindOf(_cardType) == CardType::Key; }
  const std::string& CardId() const { return _cardId; }
  const std::vector<Kivra::Ref<GameCard>>& TopCards() const { return _top; }
  bool NeedKeyGuide() const { return _needKeyGuide; }
  bool ShadeShown() const;

  void Init(int32_t id, int32_t row, int32_t col, int32_t layer, std::shared_ptr<CardType> type, bool keyGuide);
  void UpdateOffsetY(float offsetY) { _offsetY = offsetY; }
  void UpdateTopCards(const std::vector<Kivra::Ref<GameCard>>& cards) { _top = cards; }
  void CleanTop() { _top.clear(); }
  void UpdateCanTouch(bool animate);
  void UpdateMatched() { _matched = true; }
  void Undo();
  void UpdateGrouped();
  void ReplaceWithCard(GameCard* other);
  void Replace(int32_t id);

  // The face's uniform scale, at once or tweened (after a delay).
  void UpdateContentScale(float scale);
  void UpdateContentScale(float scale, float seconds);
  void UpdateContentScale(float scale, float seconds, float delay);

  void PlayLevelEnterAnim(float scale, float delay);
  void PlayMatchedAnim(float delay);
  void PlayLastMatchedAnim(float delay);
  void PlayFlyAnim();
  void PlayMergeAnim();
  void PlayLastMergeAnim();
  void PlayBackAnim();
  void StopAnim();
  void PlayReplaceAnim();
  void PlaySkipAnim();
  void PlayLockedAnim();
  void ShowGuideMode();
  void ShowKeyTileGuide();
  void ShowPropsTileGuide();

  void Cake_Click_Event();
  void Cake_Click_Check();
  bool OpenCake() const { return KindOf(_cardType) == CardType::Cake; }
  bool GetGameCatdState(int32_t type) const { return _cardType && _cardType->Cardtype == type; }
  bool GetIsVictoryBasketState() const;
  Kivra::Sprite GetIconWithId() const;
  Kivra::Sprite GetCakeImage() const;

  // The tweens and waits of the game this tile belongs to end with it; a
  // pooled tile lives on as another game's tile.
  void SetGameToken(Kivra::CancelToken token) { _token = std::move(token); }
  const Kivra::CancelToken& gameToken() const { return _token; }
  // The ids on the board, so an id the current skin lacks is drawn apart.
  static void SetBoardIds(std::vector<int32_t> ids);

  void OnTouchClick() override;
  void OnLongTouchClick() override;
  void OnLongTouchEnd() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshFace();
  void ShowCakeStage();
  void CheckVictoryBasketTile();
  void PlayState(const char* state);
  void OnUserClickGameCard(int key, const ZorvFramework::EventParams& args);
  void OnUserSkinHandle(int key, const ZorvFramework::EventParams& args);
  void SendCakeCollected();
  Kivra::Task<> MergeAfter(float delay, std::string state, Kivra::CancelToken token);
  Kivra::Task<> EnterAfter(float scale, float delay, Kivra::CancelToken token);

  int32_t _id = 0;
  int32_t _row = 0;
  int32_t _col = 0;
  int32_t _layer = 0;
  bool _matched = false;
  bool _canTouch = false;
  bool _merged = false;
  bool _animing = false;
  int32_t _skin = 0;
  std::string _cardId;
  bool _needKeyGuide = false;
  float _offsetY = 0;
  std::shared_ptr<CardType> _cardType;
  std::vector<Kivra::Ref<GameCard>> _top;
  Kivra::CancelToken _token;
  Kivra::Tween _contentTween;
  Kivra::Tween _shadeTween;
  Kivra::Vec2 _plateHome{0, 0};
};

}  // namespace MainGame
