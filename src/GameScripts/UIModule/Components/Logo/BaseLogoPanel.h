#pragma once
// The base of the two start-up screens: it finishes the loading while the
// last start-up stages run, then moves on to the first screen.
//
// Two sequences start when it opens. One finishes start-up a step a frame and
// goes on after the screen has closed; the other runs the progress bar over
// the screen's delay time and then opens the home screen (or, for a player
// on level 1, the game). A notification prompt can hold the screen; the
// prompt then moves it on through ToNextPanel.
#include "Engine/Async/Task.h"
#include "Engine/Tween/Tween.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class BaseLogoPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(BaseLogoPanel, ZorvFramework::AbstractPanel)
 public:
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  // Finishes a held screen and opens the first one; once.
  void ToNextPanel();
  virtual float GetDelayTime() { return 0.7f; }
  virtual void UpdateProgress(float progress) { (void)progress; }

  bool closed() const { return _closed; }
  float progress() const { return _progress; }
  // The staged start-up has run every step, or stopped at a failed one.
  bool initEnded() const { return _initEnded; }

 protected:
  bool SkipToNext();
  // The configuration tables have ended their load, in success or failure.
  bool TablesReady() const;
  void InitCardPool();
  void LogDeviceInfo();

 private:
  Kivra::Task<> InitOthers();
  Kivra::Routine ToGameAnim();
  Kivra::Routine MoveOn();
  // The progress tween from `from` to `to`; `store` keeps the value too.
  Kivra::Tween RunProgress(float from, float to, float seconds, bool store);
  void OpenFirstScreen();

  bool _closed = false;
  float _progress = 0;
  bool _initEnded = false;
  bool _configStarted = false;
  Kivra::Own<ZorvFramework::ResLoader> _cardLoader;
};

}  // namespace MainGame
