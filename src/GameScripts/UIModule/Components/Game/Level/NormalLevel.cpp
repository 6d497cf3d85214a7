/*
 * Fills the level headers above the board: the level text, a badge chosen by the user state, and
 * for the cake header a counter read from the save data. The cake header runs the plain set-up
 * first and then places the label itself, so that order matters.
 */
#include "GameScripts/UIModule/Components/Game/Level/NormalLevel.h"

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UserData.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(BaseLevel)
KIVRA_REGISTER_COMPONENT(NormalLevel)
KIVRA_REGISTER_COMPONENT(CakeLevel)
KIVRA_REGISTER_COMPONENT(DragonLevel)

namespace {
constexpr int kHard = 0;
constexpr int kExtraHard = 1;

std::string CakeCount() { return Kivra::Format("{0}/{1}", SaveData::UserCakeNumber(), SaveData::UserCakeNumberMAX()); }
}  // namespace

// State 0 picks the hard sprites and 1 the extra-hard ones; any other state hides the background
// and leaves the sprites as they were.
bool NormalLevel::ShowBadge() {
  const int state = UserData::GetUserState();
  const bool shown = state == kHard || state == kExtraHard;
  if (background) {
    background->node()->SetActive(shown);
    if (shown) background->sprite = state == kHard ? hard : exHard;
  }
  if (fire && shown) fire->sprite = state == kHard ? hardFire : exHardFire;
  return shown;
}

void NormalLevel::InitView(int lv, bool levelPuzzle) {
  if (level) level->SetText(Kivra::Format("Lv {0}", lv));
  if (levelObj) levelObj->SetActive(!levelPuzzle);
  const bool badge = ShowBadge();
  if (level) level->node()->SetLocalPosition({badge ? 18.0f : 0.0f, 0, 0});
}

// Not virtual: a call through a NormalLevel pointer runs only the plain set-up.
void CakeLevel::InitView(int lv, bool levelPuzzle) {
  NormalLevel::InitView(lv, levelPuzzle);
  if (count) count->SetText(CakeCount());
  // The base call does not return the badge result, so it is read back from the background's
  // active flag.
  const bool badge = background && background->node()->activeSelf();
  if (level) level->node()->SetLocalPosition({badge ? 17.0f : 0.0f, 60, 0});
}

void CakeLevel::UpdatePosition(bool levelPuzzle) {
  Kivra::RectTransform* rect = rectTransform();
  if (!rect) return;
  const Kivra::Vec2 anchor = levelPuzzle ? Kivra::Vec2(1, 1) : Kivra::Vec2(0.5f, 1);
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetAnchoredPosition(levelPuzzle ? Kivra::Vec2(-138, -194) : Kivra::Vec2(0, -114));
}

void CakeLevel::UpdateCakeNumber() {
  if (count) count->SetText(CakeCount());
}

void DragonLevel::InitView(int, bool) { (void)UserData::GetUserState(); }

}  // namespace MainGame
