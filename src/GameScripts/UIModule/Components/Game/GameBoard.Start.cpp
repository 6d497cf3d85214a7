// The level-start pieces laid over the board: key tiles and the victory
// basket's start animation.
#include "GameScripts/UIModule/Components/Game/GameBoard.h"

namespace MainGame {

// TODO: the victory basket's start animation (bomb, add-count and rainbow
// tiles fly in from the basket).
void GameBoard::VictorStartAnim() {}

}  // namespace MainGame
