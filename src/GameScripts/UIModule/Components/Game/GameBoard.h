#pragma once
// The level in play: tiles stacked in layers on a half-tile grid, the tray of
// slots below them, and the flow from the first tile popping in to the win or
// the loss. The game screen is its only driver; the rules themselves are the
// plain functions of GameScripts/Rules.
//
// Split by topic: GameBoard.cpp (build, covering, teardown), .Tray.cpp (tap,
// tray, triples, win and loss), .Save.cpp (saved board and resume),
// .Props.cpp (undo, shuffle, solve, revive), .Capacity.cpp (tray size, the
// extra slot, special tiles).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Async/Cancel.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/OrderedMap.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/BoardCache.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/UIModule/Components/Game/BoardSize.h"
#include "GameScripts/UIModule/Components/Game/Effects/GameBoardBreathe.h"
#include "GameScripts/UIModule/Components/Game/Effects/SolveAnim.h"
#include "GameScripts/UIModule/Components/Game/GameCard.h"

namespace SdkAdapter {
class AdsMgr;
class BaseAd;
}  // namespace SdkAdapter

namespace MainGame {

class GamePanel;

using CardRef = Kivra::Ref<GameCard>;
using CardList = std::vector<CardRef>;

class GameBoard : public Kivra::Component {
  KIVRA_COMPONENT(GameBoard, Kivra::Component, content, match, holder, Merge_A, Merge_Cold, Merge_Wood,
                  Merge_TEST_Wood_826_3D, Merge_TEST_Wood_826_New3, Merge_TEST_Wood_826_3D_New3, solveAnim, breathe,
                  enterDelayTime, SynthesisSum, mergeOffset, lastCard1MoveTime, lastCard1MoveTime2, lastCard1MoveTime3,
                  lastCard1MoveY, lastOtherCardMoveTime, lastOtherCardMoveTime2, lastOtherCardScaleTime, CardScale,
                  CardScaleViwe, cardFlyTime, BasketPropAddTile, BasketPropAddTile_TL, BasketPropAddTile_TLBasket8,
                  PropBasket, BasketBack, Cards_Seven_image_btn, Cards_Eight_image_btn, Cards_Eight, Cards_Cards,
                  Cards_Get_Seven, Cards_Get_Seven_time, Card_Time_Text, Cards_Get_Eight, Cards_Get_time_Eight,
                  Card_Time_Text_Eight, MatchedList7, MatchedList8, RetryNumber)
 public:
  static constexpr const char* kPoolName = "CardItemPool";
  static constexpr const char* kCardTemplate = "Game/GameCard";
  // Makes the pool of tiles from the tile template, once. New tiles are
  // copies of one tile made from it: a copy shares its pictures and
  // skeletons, where each instantiation reads them again (about 1.5 ms a
  // tile against 0.02, which a large board's build cannot afford).
  static void AddCardPool(Kivra::Own<Kivra::Object> cardTemplate);
  // A pool whose instances are copies of one made from `prefab` when it is a
  // template.
  static void AddPoolOfCopies(const std::string& name, Kivra::Own<Kivra::Object> prefab, int max, int init);

  // ---- scene ----
  Kivra::Ref<Kivra::RectTransform> content;  // the board area; parent of the layer nodes
  Kivra::Ref<Kivra::Node> match;             // the tray: parent of every tapped tile
  Kivra::Ref<Kivra::Node> holder;            // the tray frame
  Kivra::Own<Kivra::Template> Merge_A, Merge_Cold, Merge_Wood, Merge_TEST_Wood_826_3D, Merge_TEST_Wood_826_New3,
      Merge_TEST_Wood_826_3D_New3;
  Kivra::Ref<SolveAnim> solveAnim;
  Kivra::Ref<GameBoardBreathe> breathe;
  float enterDelayTime = 0.15f;
  Kivra::Ref<Kivra::Node> SynthesisSum;  // parent of the merge bursts of ordinary triples
  float mergeOffset = -0.2f;
  float lastCard1MoveTime = 0.28333333f;
  float lastCard1MoveTime2 = 0.083333336f;
  float lastCard1MoveTime3 = 0.05f;
  float lastCard1MoveY = -268;
  float lastOtherCardMoveTime = 0.28333333f;
  float lastOtherCardMoveTime2 = 0.25f;
  float lastOtherCardScaleTime = 0.25f;
  float CardScale = 0.89f;
  float CardScaleViwe = 0.943662f;
  float cardFlyTime = 0.33f;
  Kivra::Ref<Kivra::Node> BasketPropAddTile, BasketPropAddTile_TL, BasketPropAddTile_TLBasket8, PropBasket, BasketBack;
  // The extra slot.
  Kivra::Ref<Kivra::Button> Cards_Seven_image_btn, Cards_Eight_image_btn;
  Kivra::Ref<Kivra::Node> Cards_Eight, Cards_Cards, Cards_Get_Seven, Cards_Get_Seven_time, Cards_Get_Eight,
      Cards_Get_time_Eight;
  Kivra::Ref<Kivra::Text> Card_Time_Text, Card_Time_Text_Eight;
  std::vector<Kivra::Ref<Kivra::RectTransform>> MatchedList7, MatchedList8;
  int32_t RetryNumber = 10;

  // Tray capacity: 7, changed only by the extra slot and the add-count tile.
  int32_t MatchedMaxCount = 7;
  // Slot markers the eight-slot layout reads, chosen lazily.
  std::vector<Kivra::Ref<Kivra::RectTransform>> MatchedList;

  // ---- called by the game screen, in this order for each level ----
  void Init(GamePanel* panel);
  void InitLevelInfo();
  // A given layer map in place of the level's (the level tool, tests).
  void InitLevelInfo(LevelLayers layers) {
    _configs = std::move(layers);
    _configsForResume = false;
  }
  // Starts the build; returns at once.
  void CreateGame();
  // Returns the tiles to the pool, one layer a frame, and ends every sequence
  // and tween of this game.
  Kivra::Task<> DoCloseGame();
  bool HasLevelCache();
  bool IsPlayingAnim() const { return _animPlaying; }
  int32_t StepCount() const { return _step; }

  // ---- props and revive ----
  bool CanUndo() const { return _matchCount > 0; }
  void Undo();
  void Shuffle();
  void SolveGame();
  // A lost board comes back: tray tiles return and the faces are re-dealt.
  void ReviewGame();
  // Shuffle is refused on an empty board, so the caller asks before paying.
  bool CanShuffle() const;

  // ---- extra slot ----
  void Cards_Btn_Handle();
  void Cards_Handle();
  void CardBtnAddClick();
  void Card_Click_Event(bool ok, std::string format);
  void Cards_AddCount();
  void Cards_Failed_Handel();
  void Card_Btn_Refresh();
  // The older advertisement manager loaded one: an interstitial or a rewarded
  // advertisement refreshes the extra slot's marks.
  void Card_Check_Handle(SdkAdapter::BaseAd* ad);

  // ---- tray ----
  void OnTapMatchCardClick(GameCard* card);
  void UpdateMatchedPos();
  float Cards_GetMatchedIndexPos(int index);
  bool CheckHasTile() const;
  // Finishes the level at once as won.
  Kivra::Task<> DoGameFinished();
  void StartBreathing();

  // ---- read by the screen, tutorials and tests ----
  const Kivra::OrderedMap<int32_t, CardList>& Cards() const { return _cards; }
  const CardList& MatchCards() const { return _matchCards; }
  int32_t MatchCount() const { return _matchCount; }
  int32_t TopLayer() const { return _topLayer; }
  const BoardSize& Size() const { return _size; }
  const BoardCache& Cache() const { return _cache; }
  GamePanel* Panel() const { return _panel.Get(); }
  float HolderOffsetY() const { return _holderOffsetY; }
  // The grouped tray order: icons in the order they first entered.
  CardList GroupedTray() const;
  // Tiles on the board (not matched).
  CardList BoardTiles() const;
  // The game's token: every sequence and tween of this game ends with it.
  Kivra::CancelToken GameToken() const { return _game.Token(); }
  // For each icon, board tiles plus tray tiles not leaving is a multiple of
  // three; empty when it holds, else what is wrong.
  std::string CheckInvariant() const;
  // The same over the stored record.
  static std::string CheckInvariant(const BoardCache& cache);
  // What makes a saved board unfit to resume, empty when it is fit: each
  // tile once, in a cell of its layer (of `level`, when given), the tray
  // made of tapped tiles and within the largest tray, and the triples
  // whole. Saves that are simply over (none, lost, emptied, of another
  // level) are not faults.
  static std::string SavedBoardFault(const BoardCache& cache, const LevelLayers* level);
  // The board built and in play (after the end of a build, before closing).
  bool IsBuilt() const { return _built; }

  // ---- level start (key tiles and the victory basket) ----
  void VictorStartAnim();
  // Every key tile still on the board shows its key.
  void ShowKeyTile();
  // Ends the tray's danger pulse at once.
  void StopBreathing();
  float fly_prop_Time = 0.4f;
  float Scale_prop_Time = 0.3f;

  // ---- tutorials ----
  // Level 1: the top layer's tiles; level 2: the same on a one-layer board.
  CardList GetTouchGuideCards(int level) const;
  // A ghost of `card` flies to the tray over and over; none removes it.
  void UpdateTouchGuide(GameCard* card);
  Kivra::Vec3 GetMovePos(int id);
  // The idle item hint asks: two or fewer free slots during play.
  bool IsTriggerIncentiveTip() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Build and covering (GameBoard.cpp).
  Kivra::Task<> CreateGameTask(Kivra::CancelToken token);
  Kivra::Task<> CreateBoard(Kivra::CancelToken token);
  Kivra::Node* CreateLayerTransform(int32_t layer);
  GameCard* CreateCard(Kivra::Node* tf, int32_t id, int32_t row, int32_t col, int32_t layer, float offsetY,
                       std::shared_ptr<CardType> type, bool needKeyGuide);
  void AddToLayers(GameCard* card, int32_t layer);
  float GetOffsetY(int32_t layer, int32_t row, int32_t col) const;
  void InitCardTouchState();
  void InitCardTop(GameCard* card);
  void UpdateCardTouchState(bool anim);
  void UpdateLayersIndex();
  void InitData();
  BoardSize InitBoardSize();
  void Reset();
  void ReleaseCard(const CardRef& card);
  void PlayCardSound(float delay);
  void LogLevelStart();
  std::vector<int32_t> BoardIds() const;
  Kivra::Task<> Wait(float seconds, Kivra::CancelToken token);

  // Tray (GameBoard.Tray.cpp).
  Kivra::Task<> HandlerAddToMatch(CardRef card, Kivra::CancelToken token);
  void PlayTouchCardAnim(GameCard* card);
  void PlayCardFlyAnim(GameCard* card, Kivra::Vec2 end);
  Kivra::OrderedMap<int32_t, CardList> GroupAllCards() const;
  Kivra::Task<> PlayMatchedCardsAnim(CardList group, Kivra::CancelToken token);
  Kivra::Task<> PlayLastMatchedCardsAnim(CardList group, Kivra::CancelToken token);
  Kivra::Task<> PlayMergeAnim(float delay, CardRef card, Kivra::CancelToken token);
  Kivra::Task<> PlayMergeAnimAt(float delay, Kivra::Vec3 pos, bool keyTile, Kivra::CancelToken token);
  Kivra::Template* GetMergeEffect();
  Kivra::Task<> ShowGameFinished(float delay);
  Kivra::Task<> LoseAfterTap(Kivra::CancelToken token);
  void TweenTrayTile(GameCard* card, float x, float scale, float faceScale);
  int32_t LeavingCount() const;

  // Saved board (GameBoard.Save.cpp).
  void InitBoardCache();
  void CacheAddMatchedCardCache(GameCard* card);
  void CacheMatchedCard(GameCard* card);
  // The tile leaves the saved tray; false when it was not there. Stored by
  // the caller, once for a whole triple.
  bool ForgetMatchedCard(GameCard* card);
  void CacheBackCard(GameCard* card);
  void CacheGameFinished();
  void StoreCache();
  std::optional<BoardCache> TakeSavedBoard();
  Kivra::Task<> RecoverGame(BoardCache cache, Kivra::CancelToken token);
  Kivra::Task<> RecoverMatchCardPos(Kivra::CancelToken token);

  // Props and revive (GameBoard.Props.cpp).
  Kivra::Task<> DoUndo(Kivra::CancelToken token);
  Kivra::Task<> BackCard(CardRef card, Kivra::CancelToken token);
  CardRef GetLastCard() const;
  Kivra::Task<> DoShuffleNew(Kivra::CancelToken token);
  void ShuffleCards();
  Kivra::Task<> DoSolveNew(Kivra::CancelToken token);
  CardList GetNextMatchCards() const;
  int32_t GetRandomId() const;
  CardList GetCardWithLayerAndId(int32_t id, int32_t layer) const;
  static CardList GetRandomCards(const CardList& tiles, int32_t count);
  Kivra::Task<> ReviewGameTask(Kivra::CancelToken token);
  Kivra::Task<> DoReview(Kivra::CancelToken token);
  Kivra::Task<> DoShuffle(Kivra::CancelToken token);
  void PlayShuffleAnim();
  Kivra::Vec3 PushedFromCentre(Kivra::Vec3 cell, float distance) const;

  // Capacity and special tiles (GameBoard.Capacity.cpp).
  void Cards_ShowSixCount(bool owned);
  void Cards_ShowEightCount(bool owned);
  bool SlotOwned() const;
  void SetButtonMarks(Kivra::Button* button);
  void Cards_StartTime();
  Kivra::Routine CheckTimeRange();
  Kivra::Routine CountdownRoutine(double duration);
  void TimeEnd();
  void Cards_PlayTouchCardAnim(GameCard* card);
  void CardsGuidTips();
  void CheckCardMerge_Handle(GameCard* card);
  void Eliminate_Handle(GameCard* card);
  void CheckMatchaed(bool StartOpen);
  Kivra::Task<> RelayoutAfter(float seconds, Kivra::CancelToken token);

  GameMode Mode() const;
  GameState State() const;
  void SetState(GameState state);
  bool EightSlotLayout() const;

  Kivra::OrderedMap<int32_t, CardList> _cards;
  int32_t _topLayer = 0;
  bool _animPlaying = false;
  int32_t _step = 0;
  Kivra::OrderedMap<int32_t, Kivra::Ref<Kivra::Node>> _layers;
  CardList _matchCards;
  int32_t _matchCount = 0;
  BoardSize _size;
  LevelLayers _configs;
  BoardCache _cache;
  float _delayTime = 0;
  float _holderOffsetY = -4;
  Kivra::Ref<GamePanel> _panel;
  Kivra::Ref<Kivra::Template> _merge;
  bool _doFinished = false;
  // One per game: Reset and DoCloseGame cancel what the last game started.
  Kivra::CancelSource _game;
  bool _built = false;
  uint64_t _gameSerial = 0;
  bool _won = false;
  bool _lost = false;
  bool _reviving = false;
  // The level was read without its special tiles, for a saved board to resume.
  bool _configsForResume = false;
  Kivra::Ref<SdkAdapter::AdsMgr> _ads;  // the older manager whose loads refresh the marks
  // The sounds every board plays, read on the workers once and held while
  // the board lives, so that no tap or layer reads one.
  std::vector<Kivra::Own<Kivra::Object>> _sounds;
  Kivra::Routine time;
  uint64_t _countdownRun = 0;  // a new countdown ends the one before
  Kivra::DateTime startTimeStr;
  Kivra::DateTime nextRefreshTimeStr;

  // Level start and tutorials (GameBoard.Start.cpp).
  Kivra::Task<> MovePropAnim(Kivra::Ref<Kivra::Node> group, Kivra::CancelToken token);
  CardRef _cardTypeBomb, _cardTypeAddCount, _cardTypeRainbow;
  Kivra::Ref<GameCard> _card;  // the tutorial's ghost tile
  Kivra::Sequence _sequence;
};

}  // namespace MainGame
