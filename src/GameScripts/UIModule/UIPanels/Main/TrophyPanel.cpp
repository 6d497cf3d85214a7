/*
 * Lays out the trophies in rows of three cloned from the line template, then fades the panel in
 * and, if a month key was passed, flies that month's cup to its cell. _key links the steps:
 * InitTrophies leaves that month unlit, and PlayCollectTrophy finds the cell by the same key and
 * lights it on landing. The rows must therefore exist before PlayEnterAnim reaches its last step.
 */
#include "GameScripts/UIModule/UIPanels/Main/TrophyPanel.h"

#include <any>

#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/UIModule/Components/Daily/TrophyWidgets.h"
#include "GameScripts/UIModule/UIPanels/Main/DailyChallengePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using ZorvFramework::UIMgr;

ZORV_REGISTER_PANEL(TrophyPanel, 0, 0)
ZORV_BIND_UI(TrophyPanel, {".", &TrophyPanel::canvasGroup}, {"CurtainLight/Light", &TrophyPanel::Light},
             {"Content", &TrophyPanel::Content}, {"Curtain", &TrophyPanel::Curtain}, {"Top/Back", &TrophyPanel::Back},
             {"Trophy", &TrophyPanel::Trophy})

void TrophyPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  // A key kept from an earlier opening would leave that month unlit and replay its flight.
  _key.reset();
  _closed = false;
  if (args.size() == 1) {
    // An argument of another type leaves _key empty: the event is still logged, but no cup flies.
    if (const auto* key = std::any_cast<std::string>(&args[0])) _key = *key;
    EventHelper::LogEvent("DC_Cup_Collect");
  }
  InitView();
  InitTrophies();
  if (Back) Back->onClick.Add(this, [this] { OnBackClick(); });
  PlayEnterAnim();
}

void TrophyPanel::InitView() {
  if (canvasGroup) canvasGroup->alpha = 0;
  if (Curtain) Curtain->SetActive(false);
  if (Trophy) Trophy->node()->SetActive(false);
  if (Light) Light->node()->SetActive(false);
}

bool TrophyPanel::CheckHasTrophy(const Kivra::DateTime& date) const {
  // An empty _key differs from every string, so without a key DailyMgr alone decides. With one,
  // that month counts as not yet earned until its cup lands.
  return DailyMgr::S().CheckHasTrophy(date) && DailyMgr::FormatMonthKey(date) != _key;
}

void TrophyPanel::InitTrophies() {
  if (!line || !Content) return;
  line->SetActive(false);
  auto& trophies = DailyMgr::S().Trophies();
  // The flags are written into the manager's own list, so the month held back is marked there too.
  for (auto& info : trophies) info.hasTrophy = CheckHasTrophy(info.date);
  // Seven trophies give rows of 3, 3 and 1, named Line1 to Line3; the min keeps the last row
  // inside the list.
  for (size_t i = 0; i < trophies.size(); i += 3) {
    const std::vector<TrophyInfo> row(trophies.begin() + long(i),
                                      trophies.begin() + long(std::min(i + 3, trophies.size())));
    Kivra::Own<Kivra::Node> copy = Kivra::Clone(line.Get(), Content.Get());
    copy->SetName("Line" + std::to_string(i / 3 + 1));
    copy->SetActive(true);
    if (auto* l = copy->GetComponent<TrophyLine>()) {
      l->Init(row);
      _lines.emplace_back(l);
    }
  }
}

Kivra::Routine TrophyPanel::PlayEnterAnim() {
  // Not awaited, so the fade runs during the one-second wait below.
  if (canvasGroup) Kivra::Tween::Fade(canvasGroup.Get(), 1, 0.5f);
  if (Curtain) {
    Curtain->SetActive(true);
    Kivra::Tween::LocalMoveY(Curtain.Get(), Curtain->localPosition().y, 0.5f);
  }
  co_await Kivra::Seconds(1.0f);
  if (Light) {
    // Made transparent before it is activated, so the light does not flash at full strength before
    // its fade.
    Light->color = Kivra::Color{1, 1, 1, 0};
    Light->node()->SetActive(true);
    Kivra::Tween::Fade(Light.Get(), 1, 0.25f);
  }
  co_await Kivra::Seconds(0.3f);
  co_await PlayCollectTrophy();
}

TrophyItem* TrophyPanel::GetTrophyItem() const {
  if (!_key) return nullptr;
  for (const auto& l : _lines)
    if (l)
      if (TrophyItem* item = l->GetTrophyItem(*_key)) return item;
  return nullptr;
}

Kivra::Routine TrophyPanel::PlayCollectTrophy() {
  TrophyItem* cell = GetTrophyItem();
  // The usual way out when the panel was opened without a key, or no cell matches it.
  if (!cell || !Trophy || !cell->trophy) co_return;
  Kivra::Ref<TrophyItem> target(cell);
  Trophy->sprite = cell->trophy->sprite;
  Trophy->SetNativeSize();
  // The fade at the end leaves the image at alpha 0, so full opacity is restored before each
  // flight.
  Trophy->color = Kivra::Color{1, 1, 1, 1};
  Trophy->node()->SetActive(true);
  co_await Kivra::Seconds(0.1f);
  co_await Kivra::Tween::Move(Trophy->node(), target->trophy->node()->position(), 0.5f);
  // The cell lights up while the flying cup still covers it, and the fade then reveals it.
  target->UpdateToLight();
  co_await Kivra::Tween::Fade(Trophy.Get(), 0, 0.15f);
  Trophy->node()->SetActive(false);
}

Kivra::Routine TrophyPanel::OnBackClick() {
  // The calendar that opened us may still be closing; asking for it now would close both.
  if (_closed || UIMgr::S()->FindPanel<DailyChallengePanel>()) co_return;
  // Set before the wait, so a second tap during it returns at once.
  _closed = true;
  PanelHelper::ShowDailyPanel(2, std::nullopt, false);
  co_await Kivra::Seconds(0.2f);
  CloseSelfPanel();
}

}  // namespace MainGame
