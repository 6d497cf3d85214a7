/*
 * Runs the toast as a small state machine: ShowMessage sets the text and deadline, Update starts
 * the fade-out once that has passed, and DeactivateLater switches the node off. The _handler flag
 * means the clock is running, _enter that the fade-in has finished, and _hide that a hide is due.
 */
#include "GameScripts/UIModule/Components/Effect/GameToast.h"

#include <algorithm>
#include "Engine/Scene/Node.h"

#include "Engine/Tween/Tween.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/Utilities/TimeUtilities.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GameToast)

void GameToast::Start() {
  if (!cavs) return;
  cavs->overrideSorting = true;
  cavs->sortingLayerName = "Toast";
  cavs->sortingOrder = 10;
}

void GameToast::ShowMessage(const std::string& msg, float time) {
  if (message) message->text = msg;
  if (canvas) canvas->alpha = 0;
  node()->SetActive(true);
  if (Kivra::RectTransform* rect = rectTransform()) {
    const float textHeight = message ? message->preferredHeight() : 0;
    // Adds 40 to the text height: 200 gives 240, while 100 gives 140 and is raised to 164.
    rect->SetSizeDelta({rect->sizeDelta().x, std::max(textHeight + 40, MinHeight)});
  }
  if (canvas) {
    Kivra::Tween::KillTarget(canvas.Get());
    // A toast already fully shown takes the new text at full opacity instead of fading in again.
    if (_enter)
      canvas->alpha = 1;
    else
      Kivra::Tween::Fade(canvas.Get(), 1, 0.5f).OnComplete(this, [this] { _enter = true; });
  }
  _hide = false;
  _handler = true;
  _time = TimeUtilities::CurrentTimeMillis();
  _maxTime = int(time * 1000);
}

void GameToast::Update() {
  if (!_handler || TimeUtilities::CurrentTimeMillis() - _time <= _maxTime) return;
  _hide = true;
  _handler = false;
  _enter = false;
  if (canvas) Kivra::Tween::Fade(canvas.Get(), 0, 0.5f).OnComplete(this, [this] { _enter = false; });
  DeactivateLater();
}

Kivra::Routine GameToast::DeactivateLater() {
  co_await Kivra::Seconds(0.55f);
  // ShowMessage clears _hide, so a message that arrived during the fade-out keeps the node active.
  if (!_hide) co_return;
  node()->SetActive(false);
  if (OnToastHide) OnToastHide();
}

void GameToast::HideMessage() {
  _hide = true;
  _handler = false;
  _enter = false;
  node()->SetActive(false);
}

}  // namespace MainGame
