/*
 * Keeps a win streak in the save data and turns it into special tiles on the board and a basket
 * panel. Success_VictoryBasketDataHandle raises the count, and FixToVictoryBasketTile reads it for
 * a later board. Counting wins, placing tiles and opening the panel need a test group above 1,
 * while resetting and AddVictoryBasketCount work in any group.
 */
#include "GameScripts/Manager/VictoryBasketMgr.h"

#include <vector>

#include "Engine/Core/Random.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Rules/SpecialTiles.h"
#include "GameScripts/SaveData.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(VictoryBasketMgr)

namespace {
constexpr const char* kPanelName = "VictoryBasketPanel";

// The result is used as an index, so callers first make sure there is a candidate.
int32_t Draw(size_t candidates) { return Kivra::Random::Current().Range(0, int32_t(candidates)); }

// Two different cells: a bomb and an add-count tile.
void PlaceBombAndAddCount(std::vector<LevelLayer*>& cells) {
  // With a single cell the loop below could never find a different one and would not end.
  if (cells.size() < 2) return;
  const int32_t a = Draw(cells.size());
  int32_t b = Draw(cells.size());
  while (b == a) b = Draw(cells.size());
  cells[size_t(a)]->cardtype = std::make_shared<CardType>(CardType::Bomb, 0);
  cells[size_t(b)]->cardtype = std::make_shared<CardType>(CardType::AddCount, 0);
}

void OpenBasket(VictoryBasketMgr::OpenType type) {
  ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
  const int32_t id = ZorvFramework::UIDataTable::StringHash(kPanelName);
  // A panel that already exists is left as it is, so it is not opened twice.
  if (!ui || ui->FindPanel(id)) return;
  ui->OpenPanel(id, ZorvFramework::UIArgs{type});
}
}  // namespace

bool VictoryBasketMgr::IsShowVictoryBasket() {
  return ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_VictoryBasket) > 1;
}

int32_t VictoryBasketMgr::GetVictoryBasketCount() { return SaveData::VictoryBasketCount(); }

void VictoryBasketMgr::Success_VictoryBasketDataHandle() {
  if (IsShowVictoryBasket()) SaveData::SetVictoryBasketCount(SaveData::VictoryBasketCount() + 1);
}

// From -1 the next win gives 0, which places nothing, and the one after it gives 1, the single
// bomb.
void VictoryBasketMgr::ResertVictoryBasketCount() { SaveData::SetVictoryBasketCount(-1); }

void VictoryBasketMgr::AddVictoryBasketCount() { SaveData::SetVictoryBasketCount(SaveData::VictoryBasketCount() + 1); }

void VictoryBasketMgr::FixToVictoryBasketTile(LevelLayers& layers, const Rules::IconCounts& counts) {
  if (!IsShowVictoryBasket()) return;
  const int32_t streak = GetVictoryBasketCount();
  std::vector<LevelLayer*> cells = Rules::NormalCells(layers);
  switch (streak) {
    case 1:
      // A board without a normal cell keeps its tiles.
      if (!cells.empty()) cells[size_t(Draw(cells.size()))]->cardtype = std::make_shared<CardType>(CardType::Bomb, 0);
      break;
    case 2:
      PlaceBombAndAddCount(cells);
      break;
    case 3: {
      const auto icon = Rules::MostTilesIcon(counts);
      // Without such an icon the board gets no bomb or add-count tile either.
      if (!icon) return;
      std::vector<LevelLayer*> ofIcon = Rules::NormalCells(layers, icon);
      if (!ofIcon.empty()) {
        LevelLayer* rainbow = ofIcon[size_t(Draw(ofIcon.size()))];
        rainbow->cardtype = std::make_shared<CardType>(CardType::Rainbow, 0);
        // The rainbow cell leaves the candidates, or the bomb or add-count tile could replace it.
        // If no cell has the icon, those two are still placed.
        std::erase(cells, rainbow);
      }
      PlaceBombAndAddCount(cells);
      break;
    }
    // Counts below 1 or above 3 leave the board unchanged.
    default:
      break;
  }
}

void VictoryBasketMgr::Success_ShowVictoryBasketPanel() {
  if (IsShowVictoryBasket()) OpenBasket(OpenType::Success);
}

bool VictoryBasketMgr::Fail_ShowVictoryBasketPanel() {
  if (!IsShowVictoryBasket() || ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_VictoryBasket) != 3) return false;
  OpenBasket(OpenType::Fail);
  // True means that group 3 applies, even when OpenBasket found no UI manager or the panel already
  // there.
  return true;
}

bool VictoryBasketMgr::LevelISAddMatchedNumber() {
  (void)ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_VictoryBasket);
  return false;
}

void VictoryBasketMgr::SetLevelISAddMatchedNumber() {
  // Without a level manager the saved level id stays as it was.
  if (LevelMgr* levels = LevelMgr::S()) SaveData::SetVictoryBasketAddMatchedLevelID(levels->Level());
}

}  // namespace MainGame
