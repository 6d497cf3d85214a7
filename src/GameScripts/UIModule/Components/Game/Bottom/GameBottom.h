/*
 * Splits the prop bar into an interface, one implementation and a holder that outlives the bars it
 * builds. A tap runs from a PropItem's button to NormalBottom, which raises its event; GameBottom
 * listens to that and raises its own event of the same name. Listeners should therefore subscribe
 * to GameBottom, whose events survive when Init replaces the bar. State updates and animations
 * take the opposite way down.
 */
#pragma once
// The prop bar under the board: Undo, Shuffle and Solve. The holder builds the
// bar of the player's art experiment and forwards the game screen's calls.
#include "Engine/Core/Delegate.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Template.h"
#include "GameScripts/UIModule/Components/Game/Bottom/PropItem.h"

namespace MainGame {

// What GameBottom needs from a bar. A new bar style derives from this and sits on the root of its
// template; it has to raise the three events itself, since GameBottom hears of taps through them
// alone.
class BaseBottom : public Kivra::Component {
  KIVRA_COMPONENT(BaseBottom, Kivra::Component)
 public:
  Kivra::Event<> OnSolveClick, OnUndoClick, OnShuffleClick;

  virtual void Init() = 0;
  virtual void UseUndo() = 0;
  virtual void UseShuffle() = 0;
  virtual void UseSolve() = 0;
  virtual Kivra::Vec3 GetSolvePosition() = 0;
  virtual void UpdateUndoState(bool unlocked, bool enable, bool isFree, int cnt) = 0;
  virtual void UpdateShuffleState(bool unlocked, bool enable, bool isFree, int cnt) = 0;
  virtual void UpdateSolveState(bool unlocked, bool enable, bool isFree, int cnt) = 0;
  virtual void OnTipsProp(int prop) = 0;
  virtual Kivra::Node* GetShuffle() = 0;
  virtual Kivra::Node* GetSolve() = 0;
  virtual Kivra::Node* GetUndo() = 0;
};

class NormalBottom : public BaseBottom {
  KIVRA_COMPONENT(NormalBottom, BaseBottom, solve, undo, shuffle)
 public:
  // Coin prices of one use. PropTips.cpp repeats the Solve and Shuffle prices for its hints, so a
  // change here has to be made there too.
  static constexpr int SolvePrice = 200;
  static constexpr int UndoPrice = 100;
  static constexpr int ShufflePrice = 150;

  Kivra::Ref<PropItem> solve, undo, shuffle;

  void Init() override;
  void UseUndo() override;
  void UseShuffle() override;
  void UseSolve() override;
  Kivra::Vec3 GetSolvePosition() override;
  void UpdateUndoState(bool unlocked, bool enable, bool isFree, int cnt) override;
  void UpdateShuffleState(bool unlocked, bool enable, bool isFree, int cnt) override;
  void UpdateSolveState(bool unlocked, bool enable, bool isFree, int cnt) override;
  void OnTipsProp(int prop) override;
  Kivra::Node* GetShuffle() override;
  Kivra::Node* GetSolve() override;
  Kivra::Node* GetUndo() override;

 private:
  void SolveClicked() { OnSolveClick.Invoke(); }
  void UndoClicked() { OnUndoClick.Invoke(); }
  void ShuffleClicked() { OnShuffleClick.Invoke(); }
};

class GameBottom : public Kivra::Component {
  KIVRA_COMPONENT(GameBottom, Kivra::Component, normal, wood, blue)
 public:
  Kivra::Own<Kivra::Template> normal, wood, blue;
  Kivra::Event<> OnSolveClick, OnUndoClick, OnShuffleClick;

  // A new bar of the player's art; the screen subscribes before this.
  void Init();
  // Null before Init and after an Init that could not build a bar. The next Init destroys the bar,
  // so don't keep this pointer across it.
  BaseBottom* Bar() const { return _bottom.Get(); }

  void UseUndo();
  void UseShuffle();
  void UseSolve();
  void UpdateUndoState(bool unlocked, bool enable, bool isFree, int cnt);
  void UpdateShuffleState(bool unlocked, bool enable, bool isFree, int cnt);
  void UpdateSolveState(bool unlocked, bool enable, bool isFree, int cnt);
  void OnTipsProp(int prop);
  Kivra::Node* GetUndo();
  Kivra::Node* GetShuffle();
  Kivra::Node* GetSolve();
  Kivra::Vec3 GetSolvePosition();

 private:
  void SolveClicked() { OnSolveClick.Invoke(); }
  void UndoClicked() { OnUndoClick.Invoke(); }
  void ShuffleClicked() { OnShuffleClick.Invoke(); }

  Kivra::Ref<BaseBottom> _bottom;
};

}  // namespace MainGame
