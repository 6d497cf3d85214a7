// Building a board, the covering rule, and the teardown.
#include "GameScripts/UIModule/Components/Game/GameBoard.h"

#include <algorithm>
#include <map>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Rules/Covering.h"
#include "GameScripts/Rules/Tray.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Game/Effects/GameBoardBreathe.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UserData.h"
#include "SdkAdapter/Ads/AdsMgr.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GameBoard)

GameMode GameBoard::Mode() const { return _panel ? _panel->GameMode() : GameMode::Normal; }
// The state is kept by the panel, not here. Without a panel it reads as None, which refuses taps,
// and SetState does nothing.
GameState GameBoard::State() const { return _panel ? _panel->gameState : GameState::None; }
void GameBoard::SetState(GameState state) {
  if (_panel) _panel->UpdateGameState(state);
}

Kivra::Task<> GameBoard::Wait(float seconds, Kivra::CancelToken token) {
  (void)token;  // a cancelled game stops this wait and its awaiter
  co_await Kivra::Seconds(seconds);
}

void GameBoard::OnEnable() {
  _ads = &SdkAdapter::AdsMgr::S();
  _ads->onAdLoaded.Add(this, [this](SdkAdapter::BaseAd* ad) { Card_Check_Handle(ad); });
}

// Only the manager it listened to: none is made while the app shuts down.
void GameBoard::OnDisable() {
  if (_ads) _ads->onAdLoaded.RemoveAll(this);
  _ads.Reset();
}

// ---- set-up ----

void GameBoard::Init(GamePanel* panel) {
  _panel = panel;
  const int wood = ABTestMgr::S().GetABTestGroup("TEST_Wood_826");
  // These two groups place tray tiles at height 3.7 in place of the default -4; every tray move
  // reads this value.
  if (wood == 3 || wood == 7) _holderOffsetY = 3.7f;
  auto* pools = ZorvFramework::GameObjectPoolMgr::S();
  // The pool outlives a level, so the template is loaded only when no pool of that name exists.
  if (pools && !pools->HasPool(kPoolName))
    if (auto card = Kivra::Assets::Get().Load<Kivra::Template>(kCardTemplate)) AddCardPool(std::move(card));
  // Init is called for each level; the sounds are requested by the first call alone.
  if (_sounds.empty())
    for (const std::string& name : AudioControllerMgr::BoardSounds())
      _sounds.push_back(Kivra::Assets::Get().LoadAsync(name));
  Cards_Btn_Handle();
}

void GameBoard::AddCardPool(Kivra::Own<Kivra::Object> cardTemplate) {
  AddPoolOfCopies(kPoolName, std::move(cardTemplate), 100, 10);
}

// Does nothing when the pool exists, so callers may ask again. An object that is not a template is
// pooled as it is, and so is a template that gives no instance.
void GameBoard::AddPoolOfCopies(const std::string& name, Kivra::Own<Kivra::Object> prefab, int max, int init) {
  auto* pools = ZorvFramework::GameObjectPoolMgr::S();
  if (!pools || pools->HasPool(name)) return;
  if (auto* tpl = dynamic_cast<Kivra::Template*>(prefab.Get())) {
    // The instance the others are copied from waits under a hidden holder and is never played.
    Kivra::Own<Kivra::Node> holder = Kivra::Node::Create(name + "Master", pools->node());
    // Hidden before the master is made under it, so the master is never shown.
    holder->SetActive(false);
    if (Kivra::Own<Kivra::Node> master = tpl->Instantiate(holder.Get())) prefab = std::move(master);
  }
  pools->AddPool(name, std::move(prefab), max, init);
}

// Only a normal level resumes from a saved board. The flag is set first because it decides how
// LevelMgr reads the level.
void GameBoard::InitLevelInfo() {
  _configsForResume = Mode() == GameMode::Normal && HasLevelCache();
  _configs = Mode() == GameMode::Daily ? DailyMgr::S().GetLevelInfo() : LevelMgr::S()->GetLevelInfo(_configsForResume);
}

void GameBoard::CreateGame() {
  // What the last game started ends here, before its tiles go back.
  _game.Renew();
  // Tells a DoCloseGame still returning tiles that they may now belong to a new game.
  ++_gameSerial;
  _built = false;
  // A board being built is not in play: no tap or prop reaches it meanwhile.
  if (State() == GameState::Gaming || State() == GameState::Pause) SetState(GameState::None);
  CreateGameTask(_game.Token());
}

// Clears the last game, builds a saved or a fresh board, and opens it to taps at the very end.
// Reset comes before anything is built, and InitData before any tile is placed, since positions
// come from _size.
Kivra::Task<> GameBoard::CreateGameTask(Kivra::CancelToken token) {
  if (breathe && holder) breathe->originalScale = holder->localScale();
  _topLayer = 0;
  _animPlaying = false;
  _delayTime = 0;
  _step = 0;
  _won = false;
  _lost = false;
  _reviving = false;
  _doFinished = false;
  Reset();
  InitData();
  // A level starts with the ordinary tray; the extra slot decides below.
  MatchedMaxCount = 7;
  for (Kivra::Node* frame : {BasketPropAddTile.Get(), BasketPropAddTile_TL.Get(), BasketPropAddTile_TLBasket8.Get()})
    if (frame) frame->SetActive(false);
  if (_panel) _panel->ResetKeyHeader();
  Cards_Handle();
  if (std::optional<BoardCache> saved = TakeSavedBoard()) {
    co_await RecoverGame(std::move(*saved), token);
  } else {
    // The record is made before LogLevelStart, which reads its retry count.
    LevelCacheMgr::S().CreateGame();
    LogLevelStart();
    co_await CreateBoard(token);
  }
  // Counted from the tray itself, without tiles already leaving: five tiles of which three are
  // grouped give 2.
  _matchCount = int32_t(_matchCards.size()) - LeavingCount();
  // A saved tray that was full would take no tap and never lose.
  if (_matchCount >= MatchedMaxCount) {
    // Leaves one free slot: a tray resumed with 7 tiles gets 8 places.
    MatchedMaxCount = _matchCount + 1;
    CheckMatchaed(false);
  }
  InitBoardCache();
  if (_panel) _panel->UpdateProps();
  // On a fresh board _delayTime has grown by enterDelayTime for each layer: ten layers at 0.15 s
  // give 1.5, and the wait is 1.75 s, long enough for the last layer to start entering.
  co_await Wait(_delayTime + 0.25f, token);
  _built = true;
  // A running guide keeps its state and is not overwritten.
  if (State() != GameState::Guide) SetState(GameState::Gaming);
  if (_panel) _panel->ShowGameGuide();
  StartBreathing();
  VictorStartAnim();
}

// Daily and normal levels send the same fields under different event names. The second event goes
// out only for a normal level that carries a random reward.
void GameBoard::LogLevelStart() {
  const bool daily = Mode() == GameMode::Daily;
  EventParamMap args;
  const auto& record = LevelCacheMgr::S().GetLevelCache();
  args["seed"] = LevelCacheMgr::S().GetSeedIndex();
  args["retry"] = record ? record->retry : 0;
  args["coin"] = UserMgr::S().Coins();
  args["real_level"] = daily ? DailyMgr::S().RealLevel() : LevelMgr::S()->RealLevel();
  args["segmentation"] = SaveData::BaseColorCount();
  auto* cake = CakeChallenge_Handle::S();
  args["challenge"] = cake ? cake->CakeOpenNumber() : 0;
  args["cake"] = SaveData::UserCakeNumberMAX() != 0 ? "yes" : "no";
  args["cube"] = SaveData::UserCakeNumberMAX();
  args["num"] = SaveData::UserCakeNumberSum();
  EventHelper::LogEvent(daily ? "DC_Level_Start" : "Game_Level_Start", args);
  if (!daily && LevelRandomRewardMgr::S().IsRandomRewardLevel(LevelMgr::S()->Level()))
    EventHelper::LogEvent("KeyReward_total_start", args);
}

void GameBoard::InitData() { _size = InitBoardSize(); }

// Measures the rows and columns in use over all layers, so InitLevelInfo must have filled
// _configs. Without a content area, 1056 by 1152 is assumed.
BoardSize GameBoard::InitBoardSize() {
  int32_t minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
  BoardSize::ExtentOf(_configs, minRow, maxRow, minCol, maxCol);
  const Kivra::Vec2 area = content ? content->size() : Kivra::Vec2(1056, 1152);
  return BoardSize(area.x, area.y, minRow, maxRow, minCol, maxCol);
}

// One entry for each cell, repeats included: an icon on six cells is listed six times.
std::vector<int32_t> GameBoard::BoardIds() const {
  std::vector<int32_t> ids;
  for (const auto& [layer, cells] : _configs)
    for (const LevelLayer& c : cells) ids.push_back(c.group);
  return ids;
}

// Builds one layer a frame to spread the cost. GetOffsetY looks up the layer directly below, so
// that one has to be in _cards before the tiles above it are made.
Kivra::Task<> GameBoard::CreateBoard(Kivra::CancelToken token) {
  GameCard::SetBoardIds(BoardIds());
  for (auto& [layer, cells] : _configs) {
    Kivra::Node* node = CreateLayerTransform(layer);
    for (LevelLayer& cell : cells) {
      const float offsetY = GetOffsetY(layer, cell.x, cell.y);
      GameCard* card = CreateCard(node, cell.group, cell.x, cell.y, layer, offsetY, cell.cardtype, true);
      // A cell whose tile could not be made is left empty and the build goes on.
      if (!card) continue;
      AddToLayers(card, layer);
      _topLayer = std::max(_topLayer, layer);
      // Tiles of a layer share one delay: 0 for the first layer, then 0.15 and 0.3 s with the
      // default enterDelayTime.
      card->PlayLevelEnterAnim(_size.scale, _delayTime);
    }
    PlayCardSound(_delayTime);
    _delayTime += enterDelayTime;
    co_await Kivra::NextFrame();
  }
  (void)token;
  // Covering waits until every layer stands: the tiles over a tile come later, and _topLayer is
  // final only now.
  InitCardTouchState();
  UpdateCardTouchState(false);
}

void GameBoard::PlayCardSound(float delay) {
  // A tween that changes nothing, used as a timer: it ends with the game's token, so a cancelled
  // build plays no late sound.
  Kivra::Tween::Float(0, 1, delay, {}).SetToken(_game.Token()).SetLink(this).OnComplete([] {
    AudioHelper::S().PlaySoundShoot("card_enter");
  });
}

Kivra::Node* GameBoard::CreateLayerTransform(int32_t layer) {
  Kivra::Own<Kivra::Node> node =
      Kivra::Node::Create(Kivra::Format("layer_{0}", layer), content ? content->node() : this->node());
  node->SetLayer(Kivra::kLayerUI);
  auto* rect = node->AddComponent<Kivra::RectTransform>();
  rect->SetSizeDelta({100, 100});
  node->SetLocalScale(Kivra::Vec3(1));
  node->SetLocalPosition(Kivra::Vec3(0));
  // Remembered so that Reset can destroy the node with the game.
  _layers[layer] = node.Get();
  return node.Get();
}

// Dresses a pooled tile for one cell. Returns null when the pool gives none, or when the node has
// no GameCard, which then goes straight back.
GameCard* GameBoard::CreateCard(Kivra::Node* tf, int32_t id, int32_t row, int32_t col, int32_t layer, float offsetY,
                                std::shared_ptr<CardType> type, bool needKeyGuide) {
  auto* pools = ZorvFramework::GameObjectPoolMgr::S();
  Kivra::Node* tile = pools ? pools->Allocate(kPoolName) : nullptr;
  if (!tile) return nullptr;
  auto* card = tile->GetComponent<GameCard>();
  if (!card) {
    pools->Recycle(kPoolName, tile);
    return nullptr;
  }
  tile->SetParent(tf, false);
  tile->SetLocalScale(Kivra::Vec3(1));
  tile->SetLocalPosition(_size.GetTilePosition(row, col, offsetY));
  // A reused tile may still carry tweens from its last game, and they would pull it off its cell.
  Kivra::Tween::KillTarget(tile);
  card->SetGameToken(_game.Token());
  card->Init(id, row, col, layer, std::move(type), needKeyGuide);
  card->UpdateOffsetY(offsetY);
  // The face starts at scale 0, to be brought in by the entry animation.
  card->UpdateContentScale(0);
  // Removed before it is added, so a reused tile never holds the handler twice.
  card->OnTapMatchCardClick.Remove(this, &GameBoard::OnTapMatchCardClick);
  card->OnTapMatchCardClick.Add(this, &GameBoard::OnTapMatchCardClick);
  return card;
}

// A tap leaves the tile in this list and only marks it, which is why readers of _cards test
// Matched.
void GameBoard::AddToLayers(GameCard* card, int32_t layer) { _cards[layer].push_back(card); }

// A tile exactly over another in the layer below sits 10 higher than that one, so a straight pile
// of three has offsets 0, 10 and 20. One that overlaps only in part, or has nothing below, gets 0.
float GameBoard::GetOffsetY(int32_t layer, int32_t row, int32_t col) const {
  const auto below = _cards.find(layer - 1);
  if (below == _cards.end()) return 0;
  for (const CardRef& c : below->second)
    if (c && c->Row() == row && c->Col() == col) return c->OffsetY() + 10;
  return 0;
}

// ---- covering ----

void GameBoard::InitCardTouchState() {
  for (auto& [layer, cards] : _cards)
    for (CardRef& c : cards)
      if (c) InitCardTop(c.Get());
}

// Gathers the tiles that overlap this one from every higher layer, not just the next. A tile of
// the top layer has none, so its state is settled here; the others get theirs from
// UpdateCardTouchState, called after this.
void GameBoard::InitCardTop(GameCard* card) {
  // Emptied first, as a reused tile may still list tiles of an earlier board.
  card->CleanTop();
  if (card->Layer() == _topLayer) {
    card->UpdateCanTouch(false);
    return;
  }
  CardList top;
  for (int32_t l = card->Layer() + 1; l <= _topLayer; ++l) {
    const auto cards = _cards.find(l);
    if (cards == _cards.end()) continue;
    for (const CardRef& c : cards->second)
      if (c && Rules::Overlaps(card->Row(), card->Col(), c->Row(), c->Col())) top.push_back(c);
  }
  card->UpdateTopCards(top);
}

// Only the state is worked out again; which tiles lie over which is kept from InitCardTop.
void GameBoard::UpdateCardTouchState(bool anim) {
  for (auto& [layer, cards] : _cards)
    for (CardRef& c : cards)
      if (c && !c->Matched()) c->UpdateCanTouch(anim);
}

void GameBoard::UpdateLayersIndex() {
  for (auto& [layer, cards] : _cards) {
    int index = 0;
    // The index moves on only for tiles still on the board, so it has no gaps: tapped tiles hang
    // under the tray and take no place here.
    for (CardRef& c : cards)
      if (c && !c->Matched()) c->node()->SetSiblingIndex(index++);
  }
}

bool GameBoard::CheckHasTile() const {
  for (const auto& [layer, cards] : _cards)
    for (const CardRef& c : cards)
      if (c && !c->Matched()) return true;
  return false;
}

CardList GameBoard::BoardTiles() const {
  CardList out;
  for (const auto& [layer, cards] : _cards)
    for (const CardRef& c : cards)
      if (c && !c->Matched()) out.push_back(c);
  return out;
}

// ---- teardown ----

void GameBoard::ReleaseCard(const CardRef& card) {
  if (!card) return;
  // Back in the pool the tile must not report taps to this board, nor be moved by a tween begun
  // here.
  card->OnTapMatchCardClick.Remove(this, &GameBoard::OnTapMatchCardClick);
  Kivra::Tween::KillTarget(card->node());
  if (auto* pools = ZorvFramework::GameObjectPoolMgr::S()) pools->Recycle(kPoolName, card->node());
}

void GameBoard::Reset() {
  for (auto& [layer, cards] : _cards)
    for (CardRef& c : cards) ReleaseCard(c);
  for (CardRef& c : _matchCards) ReleaseCard(c);
  // Tiles hang under these nodes, so they are returned first; destroying a layer earlier would
  // take its tiles along.
  for (auto& [layer, node] : _layers)
    if (node) node->Destroy();
  _matchCards.clear();
  _cards.clear();
  _layers.clear();
  _matchCount = 0;
}

// Cancels the game first, so that no animation touches a tile already returned, then gives the
// tiles back one layer a frame.
Kivra::Task<> GameBoard::DoCloseGame() {
  _game.Cancel();
  _built = false;
  const uint64_t serial = _gameSerial;
  // Works on a copy: a new CreateGame clears _cards while this waits between frames, which would
  // break a loop over it.
  std::vector<CardList> layers;
  for (auto& [layer, cards] : _cards) layers.push_back(cards);
  for (CardList& cards : layers) {
    // A new build has begun and returned the rest; these tiles may be its own now.
    if (serial != _gameSerial) co_return;
    for (CardRef& c : cards) ReleaseCard(c);
    co_await Kivra::NextFrame();
  }
  co_await Kivra::NextFrame();
}

// ---- checks ----

CardList GameBoard::GroupedTray() const {
  // Orders all of _matchCards, leaving tiles included, so a slot stays taken until its tile is
  // erased.
  return Rules::GroupedOrder(_matchCards, [](const CardRef& c) { return c ? c->Id() : -1; });
}

int32_t GameBoard::LeavingCount() const {
  return int32_t(
      std::count_if(_matchCards.begin(), _matchCards.end(), [](const CardRef& c) { return c && c->Grouped(); }));
}

// Counts tiles by icon over board and tray and names each icon that is not a multiple of three.
// Two on the board and one in the tray pass; if one were lost, the text would read "icon 4: 2
// tiles; " for icon 4. It also checks that _matchCount fits the tray.
std::string GameBoard::CheckInvariant() const {
  std::map<int32_t, int32_t> counts;
  for (const auto& [layer, cards] : _cards)
    for (const CardRef& c : cards)
      if (c && !c->Matched()) ++counts[c->Id()];
  int32_t inTray = 0;
  // Leaving tiles are passed over, just as _matchCount no longer holds them.
  for (const CardRef& c : _matchCards)
    if (c && !c->Grouped()) ++counts[c->Id()], ++inTray;
  std::string wrong;
  for (auto [id, n] : counts)
    if (n % 3 != 0) wrong += Kivra::Format("icon {0}: {1} tiles; ", id, n);
  if (inTray != _matchCount) wrong += Kivra::Format("tray count {0} but {1} tiles not leaving; ", _matchCount, inTray);
  return wrong;
}

std::string GameBoard::CheckInvariant(const BoardCache& cache) {
  std::map<int32_t, int32_t> counts;
  for (const auto& [layer, cards] : cache.cards)
    for (const CardCache& c : cards)
      if (!c.matched) ++counts[c.id];
  for (const CardCache& c : cache.matchCards) ++counts[c.id];
  std::string wrong;
  for (auto [id, n] : counts)
    if (n % 3 != 0) wrong += Kivra::Format("saved icon {0}: {1} tiles; ", id, n);
  return wrong;
}

bool GameBoard::EightSlotLayout() const {
  // Needs the test group and Card_Is_Six being false, the same answer that makes
  // Cards_GetMatchedIndexPos choose MatchedList8.
  return ABTestMgr::S().GetABTestGroupBool("TEST_SpaceRv") && !UserData::S()->Card_Is_Six();
}

}  // namespace MainGame
