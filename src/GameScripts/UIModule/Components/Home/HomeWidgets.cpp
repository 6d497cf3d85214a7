/*
 * Applies the player's experiment groups to the home screen: background picture, decoration, logo
 * and button sprites. It also wires the login-award button to its panel. Groups are looked up when
 * needed through one helper, and group 3 of the wood test overrides the other tests for both
 * picture and logo. The decoration and the logo are built in routines that first wait a frame or
 * two, so they are not there yet when Init returns.
 */
#include "GameScripts/UIModule/Components/Home/HomeWidgets.h"

#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(HomeBackground)
KIVRA_REGISTER_COMPONENT(HomeLogo)
KIVRA_REGISTER_COMPONENT(HomeUIABTest)
KIVRA_REGISTER_COMPONENT(DailyawardBtn)

namespace {
int Group(const char* test) { return ABTestMgr::S().GetABTestGroup(test); }
}  // namespace

// ---- background ----------------------------------------------------------------------------------

std::string HomeBackground::PictureName(int wood826, int syllabic905) {
  // Checked first, so wood group 3 wins whatever the second argument is: (3, 5) gives home_wood,
  // while (1, 5) gives Homebg4 and (1, 2) falls through to Homebg1.
  if (wood826 == 3) return "home_wood";
  if (syllabic905 == 3 || syllabic905 == 4) return "Homebg2";
  if (syllabic905 == 5) return "Homebg4";
  return "Homebg1";
}

std::string HomeBackground::CurrentPictureName() {
  return PictureName(Group(ABTestMgr::TEST_Wood_826), Group(ABTestMgr::TEST_Syllabic_905));
}

void HomeBackground::Init() {
  if (!_image) _image = node()->GetComponent<Kivra::UIImage>();
  UpdateBackground();
  AddDecoration();
}

void HomeBackground::UpdateBackground() {
  if (!_image) return;
  const int wood = Group(ABTestMgr::TEST_Wood_826);
  const int syllabic = Group(ABTestMgr::TEST_Syllabic_905);
  _image->sprite = ZorvFramework::SpriteLoader::S().GetSpriteByName(CurrentPictureName());
  // With the wood picture the ripples keep whatever state they already had.
  if (wood == 3) return;
  if (WaterRipples) WaterRipples->SetActive(syllabic == 3 || syllabic == 4);
}

Kivra::Routine HomeBackground::AddDecoration() {
  co_await Kivra::Frames(2);
  if (Group(ABTestMgr::TEST_FBG_814) != 3 || !holder || !skeleton) co_return;
  const int syllabic = Group(ABTestMgr::TEST_Syllabic_905);
  // Groups up to 1 get the first template, 2 and 4 the new one; 3 and anything above 4 get no
  // decoration.
  const Kivra::Template* pick = syllabic <= 1                      ? skeleton.Get()
                                : (syllabic == 2 || syllabic == 4) ? Newskeleton.Get()
                                                                   : nullptr;
  if (pick) pick->Instantiate(holder.Get());
}

// ---- logo ----------------------------------------------------------------------------------------

std::string HomeLogo::GetLogoName() {
  // Under Home/: the bare names are the logo pictures'.
  if (Group(ABTestMgr::TEST_Wood_826) == 3) return "Home/Logo";
  const int fbg = Group(ABTestMgr::TEST_FBG_814);
  return fbg >= 2 && fbg <= 4 ? "Home/Logo813" : "Home/Logo";
}

void HomeLogo::Init() { Load(); }

Kivra::Routine HomeLogo::Load() {
  co_await Kivra::NextFrame();
  // One logo per opening of the screen.
  if (_logo) _logo->Destroy();
  _loader = ZorvFramework::ResLoader::Allocate("GameCard");
  Kivra::Own<Kivra::Object> asset = _loader->LoadSync(GetLogoName());
  // An asset that is missing or not a template ends the load here, with the previous logo already
  // destroyed.
  auto* logo = dynamic_cast<Kivra::Template*>(asset.Get());
  if (!logo) co_return;
  Kivra::Own<Kivra::Node> made = logo->Instantiate(node());
  if (!made) co_return;
  made->SetLocalPosition({0, 0, 0});
  // Remembered so that the next Load can destroy it before adding another.
  _logo = made.Get();
}

// ---- button styling ------------------------------------------------------------------------------

void HomeUIABTest::CheckHomeUIABTest() {
  const int g = Group(ABTestMgr::TEST_FBG_814);
  if (g == 2 || g == 3)
    SetUIState(true);
  else if (g >= 4 && g <= 6)
    SetUIState(false);
}

// Nothing here restores the old icons or hides jindu1 and jindu2 again, so switching styles on the
// same screen would leave both shown.
void HomeUIABTest::SetUIState(bool _isDark) {
  if (jindu) jindu->SetActive(false);
  for (auto& img : OldIConList)
    if (img) img->node()->SetActive(false);
  if (Daily) Daily->sprite = DailySprite2;
  if (Play) Play->sprite = PlaySprite2;
  if (PlayMask) PlayMask->sprite = PlayMaskSprite2;
  for (auto& img : IConList) {
    if (!img) continue;
    img->node()->SetActive(true);
    img->sprite = _isDark ? IConBg1 : IConBg2;
  }
  if (_isDark && jindu1) jindu1->SetActive(true);
  if (!_isDark && jindu2) jindu2->SetActive(true);
}

// ---- login-award button --------------------------------------------------------------------------

void DailyawardBtn::OnEnable() {
  // OnEnable runs at each activation; the flag keeps a second listener from being added, which
  // would open the panel twice per click.
  if (std::exchange(_bound, true)) return;
  auto* button = node()->GetComponent<Kivra::Button>();
  if (!button) return;
  Kivra::Ref<Kivra::Node> self(node());
  button->onClick.Add(this, [self] {
    std::function<void()> refresh = [self] {
      // The panel receives this callback and may run it later, so the node is tested before use.
      if (self) self->SetActive(DailyawardMgr::HomeShowICon());
    };
    PanelHelper::OpenPanelByName("DailyawardPanel", {refresh, 1}, true);
    EventHelper::LogEvent("daily_reward_main_click");
  });
}

}  // namespace MainGame
