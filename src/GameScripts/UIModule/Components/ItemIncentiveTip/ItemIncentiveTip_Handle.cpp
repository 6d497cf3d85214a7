/*
 * Offers the idle hint through a state machine in the singleton, with a view that plays the slides
 * and forwards the tap. StartListen enters Listen and starts a coroutine that counts seconds in
 * currentTime, while Update either restarts that count on a press or lets TriggerConditions open
 * the hint. Show ends by the ticker's count or by a tap on the button, and both lead to Wait. The
 * states share the one counter, so the transitions made here set it back to 0.
 */
#include "GameScripts/UIModule/Components/ItemIncentiveTip/ItemIncentiveTip_Handle.h"

#include "Engine/App/Input.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(ItemIncentiveTip)
KIVRA_REGISTER_COMPONENT(ItemIncentiveTip_Handle)

namespace {
GamePanel* OpenGame() {
  ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
  return ui ? ui->FindPanel<GamePanel>() : nullptr;
}
bool AnyAdReady() { return AdsHelper::S().IsRewardReady() || AdsHelper::S().IsInterstitialReady(); }
}  // namespace

// ---- the view ------------------------------------------------------------------------------------

void ItemIncentiveTip::Init(GamePanel* gamePanel) {
  _panel = gamePanel;
  if (ItemIncentiveTip_Handle* handle = ItemIncentiveTip_Handle::S()) handle->StartListen();
  // Init may run again on the same view; _bound keeps the click from being added twice. With no
  // button the flag stays false, because the null test comes first.
  if (btn_Ad && !std::exchange(_bound, true)) btn_Ad->AddListener(this, &ItemIncentiveTip::btn_Ad_Event);
}

void ItemIncentiveTip::btn_Ad_Event() {
  AudioHelper::S().PlaySoundShoot("propstips_click");
  if (ItemIncentiveTip_Handle* handle = ItemIncentiveTip_Handle::S()) handle->UseItemIncentiveTip();
}

void ItemIncentiveTip::StartAnim() {
  Kivra::Vec3 p = node()->localPosition();
  node()->SetLocalPosition({-760, p.y, p.z});
  node()->SetActive(true);
  if (img_progress) img_progress->fillAmount = 0;
  _show.Kill();
  // A slide-out still running from HideAnim would reach its end and switch the node off under the
  // new slide-in.
  Kivra::Tween::KillTarget(node());
  _show = Kivra::Sequence::Create();
  _show.SetLink(this);
  Kivra::Sequence& seq = _show;
  seq.Append(Kivra::Tween::LocalMoveX(node(), -443, 0.5f).SetEase(Kivra::Ease::OutBack));
  seq.AppendInterval(ItemIncentiveTip_Handle::SHOW_TIME);
  if (img_progress)
    seq.Append(
        Kivra::Tween::Fill(img_progress.Get(), 1, ItemIncentiveTip_Handle::ANIM_TIME).SetEase(Kivra::Ease::Linear));
  AudioHelper::S().PlaySoundShoot("propstips_start");
}

void ItemIncentiveTip::HideAnim() {
  _show.Kill();
  if (img_progress) Kivra::Tween::KillTarget(img_progress.Get());
  Kivra::Tween::KillTarget(node());
  // The node may be gone before the half second is over, so the callback tests the Ref before
  // using it.
  Kivra::Ref<Kivra::Node> self(node());
  Kivra::Tween::LocalMoveX(node(), -760, 0.5f).SetEase(Kivra::Ease::InBack).OnComplete([self] {
    if (self) self->SetActive(false);
  });
}

// ---- the timer -----------------------------------------------------------------------------------

bool ItemIncentiveTip_Handle::IsUnLockLevel() { return LevelMgr::S() && LevelMgr::S()->Level() > 12; }

void ItemIncentiveTip_Handle::StartListen() {
  if (!IsUnLockLevel()) return;
  currentTime = 0;
  currentstate = State::Listen;
  // Group 3 skips the board check, group 5 waits 10 s instead of 5, and group 4 gets both.
  const int group = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Turntable);
  if (group == 4 || group == 5) LISTEN_TIME = LISTEN_TIME_B;
  if (group == 3 || group == 4) IsPassCheckCardCount = true;
  // A new ticker; the old one stops at its next tick.
  Ticker(++_generation);
}

Kivra::Routine ItemIncentiveTip_Handle::Ticker(uint32_t generation) {
  while (generation == _generation && currentstate != State::Idle) {
    co_await Kivra::Seconds(1.0f);
    // Tested again after the wait, since StartListen or StopListen may have run during that
    // second. Two live tickers would count currentTime twice as fast.
    if (generation != _generation || currentstate == State::Idle) break;
    ++currentTime;
    // Listen has no branch here: its count is read by TriggerConditions. Ticks are not aligned
    // with the state change, so a Show that ends at count 8 (2 + 6) lasts roughly 7 to 8 seconds.
    if (currentstate == State::Wait && float(currentTime) >= MIN_TIME) {
      currentstate = State::Listen;
      currentTime = 0;
    } else if (currentstate == State::Show && float(currentTime) >= SHOW_TIME + ANIM_TIME) {
      currentstate = State::Wait;
      currentTime = 0;
      if (ItemIncentiveTip* tip = OpenTip()) {
        tip->HideAnim();
        EventHelper::LogEvent("props_tips_close");
      }
    }
  }
}

ItemIncentiveTip* ItemIncentiveTip_Handle::OpenTip() {
  GamePanel* game = OpenGame();
  return game ? game->incentiveTip() : nullptr;
}

void ItemIncentiveTip_Handle::Update() {
  if (currentstate != State::Listen) return;
  if (Kivra::Input::GetPointerDown()) {
    currentTime = 0;
    return;
  }
  TriggerConditions();
}

// Runs each frame in Listen without a press. When a later check fails the count is kept, so the
// hint can open in the first frame that the board and the advertisements allow it, without a new
// idle wait.
void ItemIncentiveTip_Handle::TriggerConditions() {
  if (float(currentTime) < LISTEN_TIME) return;
  GamePanel* game = OpenGame();
  if (!game) return;
  if (!IsPassCheckCardCount && !(game->Board() && game->Board()->IsTriggerIncentiveTip())) return;
  if (!AnyAdReady()) return;
  currentstate = State::Show;
  currentTime = 0;
  if (ItemIncentiveTip* tip = game->incentiveTip()) tip->StartAnim();
  EventHelper::LogEvent("start_app_gap");
}

void ItemIncentiveTip_Handle::UseItemIncentiveTip() {
  EventHelper::LogEvent("props_tips_click");
  // HideAnim leaves the button on screen for its slide; a second tap then finds Wait and goes no
  // further than the log.
  if (currentstate != State::Show) return;
  currentstate = State::Wait;
  currentTime = 0;
  if (ItemIncentiveTip* tip = OpenTip()) tip->HideAnim();
  if (AdsHelper::S().IsRewardReady())
    AdsHelper::S().ShowRewardADS_Check_Replace(
        12, false, Kivra::Callback<bool, std::string>(this, &ItemIncentiveTip_Handle::OnAdAnswer));
}

void ItemIncentiveTip_Handle::OnAdAnswer(bool rewarded, std::string format) {
  (void)format;
  if (!rewarded) {
    PanelHelper::ShowAdsFailed();
    return;
  }
  // The panel is looked up anew, as the advertisement may have run for a while since the tap.
  if (GamePanel* game = OpenGame()) game->IncentiveTipUseSolve();
}

}  // namespace MainGame
