/*
 * Fills the skin dialog with one row per offered skin, keeps a single mark in _index and writes it
 * to the save only on Confirm. Tapping a row goes through OnSkinItemClick to SkinSelect, which
 * redraws the marks and stores nothing. Closing and confirming both go through BackToSettings,
 * which opens SettingsPanel with the _from value this dialog was given and then closes it, so
 * closing alone drops the mark.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/SkinPanel.h"

#include "Engine/Scene/Template.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsDialogs.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(SkinPanel, 0, 0)
ZORV_BIND_UI(SkinPanel, {"Content/+Close", &SkinPanel::CloseButton}, {"Content/+Confirm", &SkinPanel::ConfirmButton},
             {"Content/Scroll View/Viewport/+Content", &SkinPanel::ListContent})

using ZorvFramework::UIArgs;

std::vector<int32_t> SkinPanel::OfferedSkins() {
  // Group 4 of the test swaps the default skin for the similar one, so the list has three entries
  // either way and the two are never offered together.
  const bool similar = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Tiles_715) == 4;
  return {similar ? int32_t(SkinType::SkinSimilar) : int32_t(SkinType::SkinDefault), int32_t(SkinType::SkinMahjong),
          int32_t(SkinType::SkinFlowers)};
}

std::string SkinPanel::SkinName(int32_t skin) {
  switch (skin) {
    case 0:
      return "regular";
    case 1:
      return "Mahjong";
    case 2:
      return "Flowers";
    case 3:
      return "Similar";
    default:
      return "";
  }
}

void SkinPanel::OnPanelOpen(const UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  _from = ZorvFramework::EventArg<int>(args, 0, 0);
  _items.clear();
  if (item && ListContent) {
    for (int32_t skin : OfferedSkins()) {
      Kivra::Own<Kivra::Node> row = Kivra::Clone(item->node(), ListContent.Get());
      row->SetName("Skin" + std::to_string(skin));  // each row its own path
      row->SetActive(true);
      auto* cell = row->GetComponent<SkinItem>();
      cell->Init(skin, false);
      // The callback holds a Ref and checks it, so a tap reported after the dialog is gone does
      // nothing.
      cell->OnSkinItemClick = [self = Kivra::Ref<SkinPanel>(this)](int32_t s) {
        if (self) self->OnSkinItemClick(s);
      };
      _items.emplace_back(cell);
    }
    item->node()->SetActive(false);
  }
  // Starts from the saved skin. If that one is not offered, no row is marked, but _index still
  // holds it and Confirm stores it again.
  SkinSelect(SaveData::UserSkin());
  Kivra::Ref<SkinPanel> self(this);
  OnButtonClick(CloseButton.Get(), this, [self] {
    self->BackToSettings();
    EventHelper::LogEvent("Setting_Skin_Page_Close");
  });
  OnButtonClick(ConfirmButton.Get(), this, [self] { self->Confirm(); });
  EventHelper::LogEvent("Setting_Skin_Page_Show");
}

void SkinPanel::SkinSelect(int32_t index) {
  _index = index;
  for (auto& row : _items)
    if (row) row->UpdateSelect(row->Skin() == index);
}

void SkinPanel::OnSkinItemClick(int32_t skin) {
  if (skin < 0 || skin > 3) return;
  SkinSelect(skin);
  EventHelper::LogEvent("Setting_Skin_Page_Choose", "skin", Kivra::Value(SkinName(skin)));
}

void SkinPanel::Confirm() {
  // The choice goes with the close: none while the dialog refuses to close.
  if (isAnimating()) return;
  BackToSettings();
  SaveData::SetUserSkin(_index);
  // Sent after the store, so a listener that reads SaveData::UserSkin() gets the new skin.
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::UserSkinHandle);
  EventHelper::LogEvent("Setting_Skin_Page_Confirm", "skin", Kivra::Value(SkinName(SaveData::UserSkin())));
}

void SkinPanel::BackToSettings() {
  if (isAnimating()) return;
  ZorvFramework::UIMgr::S()->OpenPanel<SettingsPanel>(UIArgs{_from, 0});
  CloseSelfPanel();
}

}  // namespace MainGame
