/*
 * Lays out the tray and the board area by rewriting their anchors, offsets and sizes; one test
 * group shifts the tray, another picks a stretching or a fixed-size board.
 */
#include "GameScripts/UIModule/Components/Game/GameBoardPositionResolver.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GameBoardPositionResolver)

void GameBoardPositionResolver::UpdateGameBoard(bool levelPuzzle) {
  if (!cards || !content) return;
  auto& ab = ABTestMgr::S();
  const int wood = ab.GetABTestGroup("TEST_Wood_826");
  // The level flag wins over the test group: a key level gets -432 even in group 7.
  const float trayY = levelPuzzle ? -432.0f : wood == 7 ? -254.0f : wood == 3 ? -259.0f : -251.0f;
  cards->SetAnchors({0.5f, 1}, {0.5f, 1});
  if (ab.GetABTestGroup("TEST_Scale_814") == 2) {
    cards->SetAnchoredPosition({0, trayY});
    content->SetAnchorMax({0.5f, 1});
    content->SetAnchorMin({0.5f, 0});
    // Read back so that only y changes and the x offsets are kept.
    Kivra::Vec2 top = content->offsetMax();
    Kivra::Vec2 bottom = content->offsetMin();
    top.y = levelPuzzle ? -536.0f : -355.0f;
    bottom.y = levelPuzzle ? 213.0f : 399.0f;
    content->SetOffsetMax(top);
    content->SetOffsetMin(bottom);
    return;
  }
  content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  content->SetSizeDelta({1056, 1152});
  content->node()->SetLocalPosition({0, levelPuzzle ? -166.0f : 15.0f, 0});
  cards->SetAnchoredPosition({0, trayY});
}

}  // namespace MainGame
