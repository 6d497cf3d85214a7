#pragma once
// Places the board area and the tray area on the game screen.
#include "Engine/Scene/Component.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace MainGame {

class GameBoardPositionResolver : public Kivra::Component {
  KIVRA_COMPONENT(GameBoardPositionResolver, Kivra::Component, cards, content)
 public:
  Kivra::Ref<Kivra::RectTransform> cards;    // the tray area
  Kivra::Ref<Kivra::RectTransform> content;  // the board area

  // levelPuzzle: a key-reward level in normal mode, which needs room for its
  // header.
  void UpdateGameBoard(bool levelPuzzle);
};

}  // namespace MainGame
