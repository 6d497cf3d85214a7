#pragma once
// The game screen; opened with the game mode.
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class GamePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(GamePanel, ZorvFramework::AbstractPanel)
 public:
  GameState gameState = GameState::None;
};

}  // namespace MainGame
