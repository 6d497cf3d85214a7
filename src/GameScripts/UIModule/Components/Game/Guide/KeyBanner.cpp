/*
 * Runs the key banner as one timed sequence: show, animate once, fade the text, announce the end,
 * hide.
 */
#include "GameScripts/UIModule/Components/Game/Guide/KeyBanner.h"

#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(KeyBanner)

Kivra::Task<> KeyBanner::ShowKeyBanner(bool cake) {
  if (!cake) co_await Kivra::Seconds(0.8f);
  node()->SetActive(true);
  // The fade below leaves the text's alpha at 0, so without this reset a second showing would have
  // no visible text.
  if (text) {
    Kivra::Color c = text->color;
    c.a = 1;
    text->color = c;
  }
  if (skeleton && skeleton->state()) skeleton->state()->SetAnimation(0, "animation", false);
  co_await Kivra::Seconds(1.8f);
  if (text) co_await Kivra::Tween::Fade(text.Get(), 0.0f, 0.2f);
  // The board waits on this: tell first, then tidy the view.
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::KeyTileGuideEnd);
  node()->SetActive(false);
}

}  // namespace MainGame
