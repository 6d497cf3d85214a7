/*
 * Fills the home screen on opening and routes its taps to other panels. The play and daily buttons
 * stay hidden until the entrance clip calls ShowButtons, and the clip's end starts the mask sweep.
 * Each opening arms _entered and the first play or daily tap takes it, so that further taps on
 * either, on settings or on the slot entry are ignored while the panel waits to close. Bus events
 * rebuild the play text, start a level or start the slot clock, until OnClose unregisters them.
 */
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"

#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeHomeIcon.h"
#include "GameScripts/UIModule/Components/CakeChallenge/PictureItem.h"
#include "GameScripts/UIModule/Components/Daily/DailyRushWidgets.h"
#include "GameScripts/UIModule/Components/Home/HomeWidgets.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableEntry.h"
#include "GameScripts/UIModule/Components/Widgets/CoinsView.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

// A path may stand here twice to fill references of different types from one node: +Mask gives an
// image and a transition effect, +PictureItem the item and its button.
ZORV_REGISTER_PANEL(HomePanel, 0, 0)
ZORV_BIND_UI(HomePanel, {"SafeArea/+Settings", &HomePanel::Settings}, {"SafeArea/+Coins", &HomePanel::Coins},
             {"SafeArea/+Logo", &HomePanel::Logo}, {"SafeArea/+Daily", &HomePanel::Daily},
             {"SafeArea/+Daily/Text/Image/+Today", &HomePanel::Today},
             {"SafeArea/+Daily/+DailyDot", &HomePanel::DailyDot}, {"SafeArea/+Play", &HomePanel::Play},
             {"SafeArea/+Play/+Difficulty", &HomePanel::Difficulty}, {"SafeArea/+Play/+Expert", &HomePanel::Expert},
             {"SafeArea/+Play/+Mask", &HomePanel::Mask_Image}, {"SafeArea/+Play/+Mask", &HomePanel::Mask_Transition},
             {"SafeArea/+Play/+Level", &HomePanel::PlayText}, {"SafeArea/+Coming", &HomePanel::Coming},
             {"SafeArea/RightTop/+TurnTableActivity", &HomePanel::TurnTableActivity},
             {"SafeArea/RightTop/+TurnTableActivity/+btn_turntable", &HomePanel::btn_turntable},
             {"SafeArea/RightTop/+TurnTableActivity/+img_turntable_bg", &HomePanel::img_turntable_bg},
             {"SafeArea/RightTop/+TurnTableActivity/+img_turntable_bg/+tex_turntable_time",
              &HomePanel::tex_turntable_time},
             {"SafeArea/RightTop/+DailyawardBtn", &HomePanel::DailyawardBtn_DailyawardBtn},
             {"SafeArea/LeftTop/+DailIconBtn", &HomePanel::DailIconBtn_DailIconBtn},
             {"SafeArea/LeftTop/+CakeHomeIconBtn", &HomePanel::CakeHomeIconBtn_CakeHomeIcon},
             {"+PictureItem", &HomePanel::PictureItem_PictureItem}, {"+PictureItem", &HomePanel::PictureItem_MyButton})
KIVRA_CLIP_EVENT(HomePanel, ShowButtons)
KIVRA_CLIP_EVENT(HomePanel, OnEnterAnimFinished)

using ZorvFramework::EnumEventSystem;
using ZorvFramework::OnEvent;
using ZorvFramework::UIMgr;

void HomePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  _entered = true;
  InitView();
  InitViewPosition();
  InitDailyState();
  InitEvents();
  AudioHelper::S().PlayHomeBGM();
  EventHelper::LogEvent("Home_Page_Show");
}

void HomePanel::InitView() {
  if (anim) anim->SetEnabled(true);
  // Done before SetPlayText, which reads the current level for the button's text.
  if (LevelMgr* levels = LevelMgr::S()) levels->UpdateGameLevel(GameMode::Normal);
  for (Kivra::Button* b : {Coming.Get(), Play.Get(), Daily.Get()})
    if (b) b->node()->SetActive(false);
  SetPlayText();
  // State 0 shows one mark, state 1 the other, and another value neither. InitViewPosition reads
  // the same state to place the daily entry.
  const int state = UserData::GetUserState();
  if (Difficulty) Difficulty->SetActive(state == 0);
  if (Expert) Expert->SetActive(state == 1);
  if (HomeUIABTest_) HomeUIABTest_->CheckHomeUIABTest();
  ProfilePictureTest();
  // A come-back reward opens its own dialog and keeps the login award back this time.
  if (!BackRewardActivity_Handle::S()->Initialize()) CheckDailyAwardIconShow();
  const bool slot = TurnTableEntry::Shown();
  if (TurnTableActivity) TurnTableActivity->SetActive(slot);
  // A countdown from an earlier opening may still be running; a second one would write to the same
  // clock text.
  if (slot && !isTurntableCoolDown) TurnTableCoolDown();
  if (Logo) Logo->Init();
}

void HomePanel::SetPlayText() {
  if (PlayText)
    PlayText->text =
        ZorvFramework::I18NMgr::GetCurStr(ZorvFramework::LanguageDefine::Home_Play, {LevelMgr::CurrentLevel()});
}

void HomePanel::ProfilePictureTest() {
  const bool cakeOn = CakeChallenge_Handle::OpenCkaeTest();
  if (PictureItem_PictureItem) PictureItem_PictureItem->node()->SetActive(cakeOn);
  if (cakeOn) {
    // Without user data the avatar falls back to icon 1.
    if (PictureItem_PictureItem)
      PictureItem_PictureItem->Initialize(UserData::S() ? UserData::S()->UserIconID() : 1, false);
    if (PictureItem_MyButton)
      PictureItem_MyButton->onClick.Add(this, [] { PanelHelper::OpenPanelByName("ProfilePicturePanel", {1}, true); });
    if (CakeChallenge_Handle* cake = CakeChallenge_Handle::S()) {
      // Both checks run before the icon reads CheckStartCakeState, so it is set up from the state
      // they leave.
      cake->Cake_CheckHomeOpenState();
      cake->Cake_CheckHomeState();
      if (CakeHomeIconBtn_CakeHomeIcon) CakeHomeIconBtn_CakeHomeIcon->InitView(cake->CheckStartCakeState());
    }
  } else if (CakeHomeIconBtn_CakeHomeIcon) {
    CakeHomeIconBtn_CakeHomeIcon->node()->SetActive(false);
  }
  if (DailIconBtn_DailIconBtn) {
    // Without user data the entry counts as not due and is hidden. InitState runs only for an
    // entry that has just been shown.
    const bool rush = UserData::S() && UserData::S()->HomeCheckShow();
    DailIconBtn_DailIconBtn->node()->SetActive(rush);
    if (rush) DailIconBtn_DailIconBtn->InitState(0, false);
  }
}

// Sets the award button's visibility at once, and again from the callback given to the award
// panel, as HomeShowICon may answer differently by then. When no panel is due, the button keeps
// its first state.
void HomePanel::CheckDailyAwardIconShow() {
  if (DailyawardBtn_DailyawardBtn) DailyawardBtn_DailyawardBtn->node()->SetActive(DailyawardMgr::HomeShowICon());
  if (!DailyawardMgr::CheckShowDailyAwardPanel()) return;
  EventHelper::LogEvent("daily_reward_popup_show");
  // The callback holds the button instead of this panel and tests it first, as the home screen may
  // be gone when it runs.
  Kivra::Ref<DailyawardBtn> button = DailyawardBtn_DailyawardBtn;
  DailyawardMgr::PopDailyAwardPanel_Home([button] {
    if (button) button->node()->SetActive(DailyawardMgr::HomeShowICon());
  });
}

// Places the entries by the height of the UI root, or by 1920 when there is none. At 1920, y is
// 460.8: play stands there, daily at 685.8 for a negative user state and at 769.8 otherwise, and
// the avatar at 184.8 with its own x kept.
void HomePanel::InitViewPosition() {
  float height = 1920;
  if (UIMgr* ui = UIMgr::S(); ui && ui->uiRoot())
    if (Kivra::RectTransform* r = ui->uiRoot()->node()->rectTransform()) height = r->rect().height;
  // Both entries stand on the bottom edge.
  const float y = height * 0.24f;
  if (Play && Play->rectTransform()) Play->rectTransform()->SetAnchoredPosition({0, y});
  if (Daily && Daily->rectTransform())
    Daily->rectTransform()->SetAnchoredPosition({0, y + DailyOffset(UserData::GetUserState())});
  if (PictureItem_PictureItem)
    if (Kivra::RectTransform* r = PictureItem_PictureItem->rectTransform())
      r->SetAnchoredPosition({r->anchoredPosition().x, y - 276});
}

// The dot shows while today's puzzle is not passed. Without a daily mode the dot and the day stay
// untouched, which does not show because ShowButtons then leaves the entry hidden.
void HomePanel::InitDailyState() {
  DailyMgr& daily = DailyMgr::S();
  if (!daily.CheckHasDailyMode()) return;
  const Kivra::DateTime today = Kivra::DateTime::Today();
  if (DailyDot) DailyDot->SetActive(!daily.CheckDailyPassed(today));
  if (Today) Today->text = Kivra::Format("{0}", today.Day());
}

void HomePanel::InitEvents() {
  if (Play) Play->onClick.Add(this, [this] { OnPlayClick(); });
  if (Daily) Daily->onClick.Add(this, [this] { OnDailyClick(); });
  if (Coming) Coming->onClick.Add(this, &HomePanel::OnComingClick);
  if (Settings) Settings->onClick.Add(this, &HomePanel::OnSettingsClick);
  if (btn_turntable) btn_turntable->onClick.Add(this, &HomePanel::TurnTableActivityClick);
  if (Coins) {
    // Unlike the clicks above, this callback is not added with the panel as its owner, so it
    // captures a reference and tests it before the call.
    Kivra::Ref<HomePanel> self(this);
    Coins->OnCoinsViewClick = [self] {
      if (self) self->OnCoinsViewClick();
    };
  }
  RegisterEvent(ZorvFramework::EngineEventID::OnLanguageChange, OnEvent(this, &HomePanel::HandleEvent));
  RegisterEvent(GameEvent::CakeSuccessClickNext, OnEvent(this, &HomePanel::CakeSuccessClickNextEvent));
  RegisterEvent(GameEvent::TurnTableCoolDownStart, OnEvent(this, &HomePanel::TurnTableCoolDownEvent));
}

// Undoes the registrations of InitEvents; otherwise a closed home screen would still answer the
// cake event by trying to start a level.
void HomePanel::OnClose() {
  AbstractPanel::OnClose();
  UnRegisterAllEvent();
}

void HomePanel::ShowButtons() {
  if (Play) Play->node()->SetActive(true);
  // The same test as in InitDailyState, so the entry appears only once its dot and day have been
  // filled in.
  if (Daily && DailyMgr::S().CheckHasDailyMode()) Daily->node()->SetActive(true);
}

void HomePanel::OnEnterAnimFinished() { RevealPlay(); }

// Called from an event of the entrance clip, so it waits a frame before switching off the animator
// that is playing that clip. InitView enables the animator again on the next opening. Without a
// mask effect the routine ends there.
Kivra::Routine HomePanel::RevealPlay() {
  co_await Kivra::NextFrame();
  if (anim) anim->SetEnabled(false);
  if (!Mask_Transition) co_return;
  // The tween goes on for half a second after this routine has ended, so the lambda keeps its own
  // reference and tests it at each step.
  Kivra::Ref<ZorvFramework::UITransitionEffect> mask = Mask_Transition;
  // The play button's shine sweeps across once.
  ZorvFramework::TweenHelper::DoFloat(0, 1, 0.5f, [mask](float t) {
    if (mask) mask->effectFactor = t;
  });
}

// The exchange reads _entered and clears it in one step: the first tap sees true and goes on,
// while a second tap, a daily tap or the cake event during the half-second wait sees false and
// ends at once. Without it, one visit could open the game screen twice.
Kivra::Task<> HomePanel::OnPlayClick() {
  if (!std::exchange(_entered, false)) co_return;
  AdsHelper::S().CheckHomeInsterAd();
  PanelHelper::ShowGamePanel(GameMode::Normal);
  EventHelper::LogEvent("Home_Page_Click_Level");
  // Stay up until the game screen has faded in over us.
  co_await Kivra::Seconds(0.5f);
  CloseSelfPanel();
}

// Shares _entered with OnPlayClick, so taking one entry also shuts the other. Home stays up for
// the same half second while the daily screen opens.
Kivra::Task<> HomePanel::OnDailyClick() {
  if (!std::exchange(_entered, false)) co_return;
  PanelHelper::ShowDailyPanel(0, std::nullopt, false);
  co_await Kivra::Seconds(0.5f);
  CloseSelfPanel();
}

void HomePanel::OnComingClick() { PanelHelper::ShowPassedAllLevel(); }

void HomePanel::OnSettingsClick() {
  // False once a play or daily tap has been taken, so that settings do not open from a screen
  // about to close.
  if (!_entered) return;
  PanelHelper::OpenPanelByName("SettingsPanel", {1});
  EventHelper::LogEvent("Home_Page_Click_Setting");
}

void HomePanel::OnCoinsViewClick() {
  PanelHelper::OpenPanelByName("ShopPanel", {1});
  EventHelper::LogEvent("Home_Page_Click_Shop");
}

void HomePanel::TurnTableActivityClick() {
  if (!_entered) return;
  EventHelper::LogEvent("Slot_Entry");
  PanelHelper::OpenPanelByName("TurnTablePanel");
}

// Registered for the language change alone, so the id and arguments are not needed. The play text
// is formatted in code with the level number and has to be built again in the new language.
void HomePanel::HandleEvent(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  SetPlayText();
}

// Goes on to a level as if play had been tapped, under the same _entered guard; the task is
// started and not awaited.
void HomePanel::CakeSuccessClickNextEvent(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  OnPlayClick();
}

// InitView may have started the countdown already, in which case the event changes nothing.
void HomePanel::TurnTableCoolDownEvent(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  if (!isTurntableCoolDown) TurnTableCoolDown();
}

// The flag stays true for the whole wait and both callers test it first, so one countdown runs at
// a time. Clearing it afterwards lets the next opening or event start another.
Kivra::Routine HomePanel::TurnTableCoolDown() {
  isTurntableCoolDown = true;
  co_await TurnTableEntry::CountDown(this, img_turntable_bg, tex_turntable_time);
  isTurntableCoolDown = false;
}

}  // namespace MainGame
