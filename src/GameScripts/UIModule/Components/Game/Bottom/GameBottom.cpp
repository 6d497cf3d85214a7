/*
 * Picks the prop bar for the player's experiment group and relays between that bar and the screen.
 * GameBottom::Init has to run first: until a bar exists, the other GameBottom calls do nothing, or
 * return null or a zero vector. Calls go down from GameBottom to the bar and on to one PropItem,
 * while clicks come back up through the events of each layer. References are checked at each step,
 * so a bar may lack a button without breaking the others.
 */
#include "GameScripts/UIModule/Components/Game/Bottom/GameBottom.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"

namespace MainGame {

KIVRA_REGISTER_ABSTRACT(BaseBottom)
KIVRA_REGISTER_COMPONENT(NormalBottom)
KIVRA_REGISTER_COMPONENT(GameBottom)

void NormalBottom::Init() {
  if (solve && solve->button) solve->button->AddListener(this, &NormalBottom::SolveClicked);
  if (undo && undo->button) undo->button->AddListener(this, &NormalBottom::UndoClicked);
  if (shuffle && shuffle->button) shuffle->button->AddListener(this, &NormalBottom::ShuffleClicked);
  // PropItem::UpdateState compares the player's coins with this price, so Init has to come before
  // the first state update.
  if (solve) solve->Init(SolvePrice, "ic_solve", "ic_solve_ing");
  if (undo) undo->Init(UndoPrice, "ic_back", "ic_back_ing");
  if (shuffle) shuffle->Init(ShufflePrice, "ic_shuffle", "ic_shuffle_ing");
}

void NormalBottom::UseUndo() {
  if (undo) undo->PlayUseAnim();
}
void NormalBottom::UseShuffle() {
  if (shuffle) shuffle->PlayUseAnim();
}
void NormalBottom::UseSolve() {
  if (solve) solve->PlayUseAnim();
}
Kivra::Vec3 NormalBottom::GetSolvePosition() { return solve ? solve->node()->position() : Kivra::Vec3(0); }
void NormalBottom::UpdateUndoState(bool unlocked, bool enable, bool isFree, int cnt) {
  if (undo) undo->UpdateState(unlocked, enable, isFree, cnt);
}
void NormalBottom::UpdateShuffleState(bool unlocked, bool enable, bool isFree, int cnt) {
  if (shuffle) shuffle->UpdateState(unlocked, enable, isFree, cnt);
}
void NormalBottom::UpdateSolveState(bool unlocked, bool enable, bool isFree, int cnt) {
  if (solve) solve->UpdateState(unlocked, enable, isFree, cnt);
}
// The numbers are those of PropTips: 1 is Shuffle and 2 is Solve. Undo has no hint, and other
// values are ignored.
void NormalBottom::OnTipsProp(int prop) {
  if (prop == 2 && solve) solve->ShowHintAnim();
  if (prop == 1 && shuffle) shuffle->ShowHintAnim();
}
Kivra::Node* NormalBottom::GetShuffle() { return shuffle ? shuffle->node() : nullptr; }
Kivra::Node* NormalBottom::GetSolve() { return solve ? solve->node() : nullptr; }
Kivra::Node* NormalBottom::GetUndo() { return undo ? undo->node() : nullptr; }

void GameBottom::Init() {
  const int group = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826);
  // Group 3 gets the wood bar, group 7 the blue one, and every other group the normal one.
  const Kivra::Template* chosen = group == 3 ? wood.Get() : group == 7 ? blue.Get() : normal.Get();
  const float y = group == 3 ? 80.0f : 81.0f;
  // The old bar goes first, and _bottom is emptied so that an early return below leaves no
  // reference to a destroyed bar.
  if (_bottom) _bottom->node()->Destroy();
  _bottom = {};
  if (!chosen) return;
  Kivra::Own<Kivra::Node> bar = chosen->Instantiate(node());
  if (!bar) return;
  bar->SetLocalPosition({0, y, 0});
  // The template's root node has to carry the component derived from BaseBottom; otherwise _bottom
  // stays empty and the forwarded calls do nothing.
  _bottom = Kivra::Ref<BaseBottom>(bar->GetComponent<BaseBottom>());
  if (!_bottom) return;
  _bottom->Init();
  // These subscriptions belong to the new bar's events and are made again for each bar. Listeners
  // on GameBottom's own events are untouched by a rebuild.
  _bottom->OnShuffleClick.Add(this, &GameBottom::ShuffleClicked);
  _bottom->OnUndoClick.Add(this, &GameBottom::UndoClicked);
  _bottom->OnSolveClick.Add(this, &GameBottom::SolveClicked);
}

void GameBottom::UseUndo() {
  if (_bottom) _bottom->UseUndo();
}
void GameBottom::UseShuffle() {
  if (_bottom) _bottom->UseShuffle();
}
void GameBottom::UseSolve() {
  if (_bottom) _bottom->UseSolve();
}
void GameBottom::UpdateUndoState(bool unlocked, bool enable, bool isFree, int cnt) {
  if (_bottom) _bottom->UpdateUndoState(unlocked, enable, isFree, cnt);
}
void GameBottom::UpdateShuffleState(bool unlocked, bool enable, bool isFree, int cnt) {
  if (_bottom) _bottom->UpdateShuffleState(unlocked, enable, isFree, cnt);
}
void GameBottom::UpdateSolveState(bool unlocked, bool enable, bool isFree, int cnt) {
  if (_bottom) _bottom->UpdateSolveState(unlocked, enable, isFree, cnt);
}
void GameBottom::OnTipsProp(int prop) {
  if (_bottom) _bottom->OnTipsProp(prop);
}
Kivra::Node* GameBottom::GetUndo() { return _bottom ? _bottom->GetUndo() : nullptr; }
Kivra::Node* GameBottom::GetShuffle() { return _bottom ? _bottom->GetShuffle() : nullptr; }
Kivra::Node* GameBottom::GetSolve() { return _bottom ? _bottom->GetSolve() : nullptr; }
// A zero vector also stands for a missing bar or Solve button, so callers can't tell that from a
// real position at the origin.
Kivra::Vec3 GameBottom::GetSolvePosition() { return _bottom ? _bottom->GetSolvePosition() : Kivra::Vec3(0); }

}  // namespace MainGame
