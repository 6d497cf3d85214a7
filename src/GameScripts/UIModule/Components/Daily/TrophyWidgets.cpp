/*
 * Fills trophy images and labels from TrophyInfo records, matching them by month key. A TrophyLine
 * clones a template cell for each record and keeps the resulting TrophyItem for later lookup,
 * while RewardTrophy searches DailyMgr's list itself. Sprites are looked up by name when a view is
 * filled.
 */
#include "GameScripts/UIModule/Components/Daily/TrophyWidgets.h"

#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(RewardTrophy)
KIVRA_REGISTER_COMPONENT(TrophyItem)
KIVRA_REGISTER_COMPONENT(TrophyLine)

namespace {
Kivra::Sprite SpriteOf(const std::string& name) { return ZorvFramework::SpriteLoader::S().GetSpriteByName(name); }
}  // namespace

// The key is stored before the search, so Key() gives the last one asked for even when no trophy
// matched and the node was left as it was.
void RewardTrophy::ShowRewardTrophy(const std::string& key) {
  _key = key;
  _info.reset();
  for (const auto& info : DailyMgr::S().Trophies())
    if (info.Key() == key) {
      _info = info;
      break;
    }
  if (!_info) return;
  node()->SetActive(true);
  if (trophy) trophy->sprite = SpriteOf(_info->trophy);
  if (message)
    message->text = ZorvFramework::I18NMgr::GetCurStr(
        "DC_Cups", {DailyMgr::FormatMonthSortStr(_info->date.Month()), _info->date.Year()});
  if (content) ZorvFramework::TweenHelper::DoPopAnim(content.Get(), true, 0.33f);
}

void RewardTrophy::PlayFlyAnim() { node()->SetActive(false); }

void TrophyItem::Init(const Kivra::DateTime& month, const std::string& trophyName, bool light) {
  _key = DailyMgr::FormatMonthKey(month);
  const Kivra::Sprite sprite = SpriteOf(trophyName);
  // Both images get the same sprite and light picks the active one, so UpdateToLight can swap them
  // without another lookup.
  if (trophy) {
    trophy->sprite = sprite;
    trophy->node()->SetActive(light);
  }
  // The unearned cup shows as its own outline darkened, with a question mark.
  if (mask) {
    mask->sprite = sprite;
    mask->node()->SetActive(!light);
  }
  if (question) question->node()->SetActive(!light);
  if (date) date->text = DailyMgr::FormatMonthSortStr(month.Month());
}

Kivra::Routine TrophyItem::UpdateToLight() {
  // Not awaited: this fade lasts the same 0.15 s as the mask's, so waiting for the mask covers
  // both.
  if (question) Kivra::Tween::Fade(question.Get(), 0, 0.15f);
  if (mask) co_await Kivra::Tween::Fade(mask.Get(), 0, 0.15f);
  if (trophy) trophy->node()->SetActive(true);
  if (mask) mask->node()->SetActive(false);
  if (question) question->node()->SetActive(false);
}

void TrophyLine::Init(const std::vector<TrophyInfo>& infos) {
  if (!item || !content) return;
  item->SetActive(false);
  for (const auto& info : infos) {
    Kivra::Own<Kivra::Node> cell = Kivra::Clone(item.Get(), content.Get());
    cell->SetName("Trophy_" + info.Key());
    // The copy comes from a template that was just switched off.
    cell->SetActive(true);
    if (auto* t = cell->GetComponent<TrophyItem>()) {
      t->Init(info.date, info.trophy, info.hasTrophy);
      _items.emplace_back(t);
    }
  }
}

// Gives nullptr for a key that has no cell on this line.
TrophyItem* TrophyLine::GetTrophyItem(const std::string& key) const {
  for (const auto& t : _items)
    if (t && t->Key() == key) return t.Get();
  return nullptr;
}

}  // namespace MainGame
