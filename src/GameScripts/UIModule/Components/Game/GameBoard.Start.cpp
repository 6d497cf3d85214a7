// The level-start pieces laid over the board (key tiles and the victory
// basket's props) and the board's side of the tap tutorial.
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/UIModule/Components/Game/GameCardUtilities.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

namespace {
// A basket prop flies only to a tile still on this board.
bool Present(const CardRef& card) { return card && !card->Matched() && card->node()->activeInHierarchy(); }
}  // namespace

// Tapped tiles remain in _cards, so the matched test is what keeps the guide off them.
void GameBoard::ShowKeyTile() {
  for (auto& [layer, cards] : _cards)
    for (const CardRef& card : cards)
      if (card && !card->Matched() && card->GetGameCatdState(CardType::Key)) card->ShowKeyTileGuide();
}

// Finds the tiles that carry basket props and sends the props to them. With several tiles of one
// kind, the last one visited is the target.
void GameBoard::VictorStartAnim() {
  const int32_t streak = VictoryBasketMgr::GetVictoryBasketCount();
  if (streak <= 0) return;
  // Emptied first, so a kind missing from this board does not keep a tile from an earlier run.
  _cardTypeBomb = _cardTypeAddCount = _cardTypeRainbow = {};
  for (auto& [layer, cards] : _cards)
    for (const CardRef& card : cards) {
      if (!card) continue;
      if (card->GetGameCatdState(CardType::Bomb)) _cardTypeBomb = card;
      if (card->GetGameCatdState(CardType::AddCount)) _cardTypeAddCount = card;
      if (card->GetGameCatdState(CardType::Rainbow)) _cardTypeRainbow = card;
    }
  if (PropBasket) PropBasket->SetActive(true);
  if (!BasketBack) return;
  // One group per streak length, and every streak of three or more shares PropSum3.
  const char* name = streak == 1 ? "PropSum1" : streak == 2 ? "PropSum2" : "PropSum3";
  if (Kivra::Node* group = BasketBack->Find(name)) MovePropAnim(Kivra::Ref<Kivra::Node>(group), GameToken());
}

// Shows the group for a second, flies the props out, then shrinks them 0.2 s later while the tiles
// show theirs.
Kivra::Task<> GameBoard::MovePropAnim(Kivra::Ref<Kivra::Node> group, Kivra::CancelToken token) {
  group->SetActive(true);
  co_await Wait(1, token);
  const int32_t streak = VictoryBasketMgr::GetVictoryBasketCount();
  struct Leg {
    const char* prop;
    CardRef tile;
  };
  std::vector<std::pair<Kivra::Ref<Kivra::Node>, CardRef>> flying;
  const Leg legs[] = {{"Prop1", _cardTypeBomb}, {"Prop2", _cardTypeAddCount}, {"Prop3", _cardTypeRainbow}};
  // The streak limits the flights: 2 sends Prop1 and Prop2, while 5 still sends only three. A prop
  // whose tile is missing or was tapped during the wait is passed over.
  for (int i = 0; i < 3 && i < streak; ++i) {
    Kivra::Node* prop = group->Find(legs[i].prop);
    if (!prop || !Present(legs[i].tile)) continue;
    // The prop starts from the basket each time, however the last run left it.
    prop->SetLocalScale(Kivra::Vec3(1));
    Kivra::Tween::Move(prop, legs[i].tile->node()->position(), fly_prop_Time).SetToken(token);
    if (prop->childCount() > 0) prop->child(0)->SetActive(true);
    // Only props that really set off are remembered, so the loop below leaves the others alone.
    flying.emplace_back(Kivra::Ref<Kivra::Node>(prop), legs[i].tile);
  }
  co_await Wait(0.2f, token);
  for (auto& [prop, tile] : flying) {
    if (!prop) continue;
    ZorvFramework::TweenHelper::DoScale(prop.Get(), 0, Scale_prop_Time).SetToken(token);
    // Tested again because the tile may have been tapped while the prop was on its way.
    if (Present(tile)) tile->ShowPropsTileGuide();
  }
}

// Level 1 offers the top layer whatever its number, level 2 only while the top layer is 1. In
// other cases the list is empty.
CardList GameBoard::GetTouchGuideCards(int level) const {
  const auto it = _cards.find(_topLayer);
  if (it == _cards.end()) return {};
  if (level == 1 || (level == 2 && _topLayer == 1)) return it->second;
  return {};
}

// Gives the next free slot, counted from the tiles in the tray; the argument is not used. Slots
// are 136 apart and centred on the fourth: n = 0 gives -408, n = 3 gives 0 and n = 6 gives 408.
Kivra::Vec3 GameBoard::GetMovePos(int) {
  const int32_t n = _matchCount;
  float x = float(n) * 136 - 408;
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_SpaceRv) > 1 && !UserData::S()->Card_Is_Six())
    x = Cards_GetMatchedIndexPos(n);
  return {x, _holderOffsetY, 0};
}

// Shows a copy of the tile flying to the tray while the real one stays in place. The previous copy
// and its sequence are cleared first, so passing null simply ends the guide.
void GameBoard::UpdateTouchGuide(GameCard* card) {
  if (_card) _card->node()->Destroy();
  _card = {};
  _sequence.Kill();
  if (!card || !match) return;
  Kivra::Own<Kivra::Node> copy = Kivra::Clone(card->node(), match.Get());
  GameCard* ghost = copy ? copy->GetComponent<GameCard>() : nullptr;
  if (!ghost) return;
  _card = Kivra::Ref<GameCard>(ghost);
  ghost->SetGameToken(GameToken());
  ghost->ShowGuideMode();
  const float s = 0.8f * _size.scale;
  copy->SetLocalScale({s, s, 1});
  ghost->UpdateContentScale(1);
  // The copy hangs under the tray's node, so it is placed by world position to lie over the tile
  // it imitates.
  copy->SetPosition(card->node()->position());
  if (ghost->canvas) ghost->canvas->alpha = 0;
  const Kivra::Vec3 target = GetMovePos(card->Id());
  const int fly = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_FlyEffect);
  _sequence = fly == 1 || fly == 2
                  ? GameCardUtilities::PlayGuideAnim(ghost, _panel.Get(), {target.x, target.y}, cardFlyTime)
                  : GameCardUtilities::PlayNewGuideAnim(ghost, _panel.Get(), {target.x, target.y}, cardFlyTime, 0.3f,
                                                        true, 0.8f);
}

void GameBoard::StopBreathing() {
  if (breathe) breathe->EndBreathingAnim();
}

// True in play once two slots or fewer are free. If MatchedMaxCount were 7, that would begin with
// the fifth tile.
bool GameBoard::IsTriggerIncentiveTip() const {
  return State() == GameState::Gaming && MatchedMaxCount - _matchCount <= 2;
}

}  // namespace MainGame
