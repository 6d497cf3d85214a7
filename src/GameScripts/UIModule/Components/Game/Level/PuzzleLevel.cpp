/*
 * Drives the key bar of a level box. UpdateInfo loads the record into the bar; merged keys then go
 * into the record at once, while their flights advance the displayed count later. So _full follows
 * the record, and _current and _finished follow the display. When the last key lands, PassLevel
 * hides the chest and opens the reward panel. In time mode a countdown also runs during play, and
 * running out marks the box failed, which stops further counting.
 */
#include "GameScripts/UIModule/Components/Game/Level/PuzzleLevel.h"

#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Random.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(PuzzleLevel)

namespace {
LevelRandomRewardMgr& Boxes() { return LevelRandomRewardMgr::S(); }
}  // namespace

void PuzzleLevel::Init(GamePanel* panel) { _panel = Kivra::Ref<GamePanel>(panel); }

std::string PuzzleLevel::FinishedText() const {
  return ZorvFramework::I18NMgr::GetCurStr(std::string_view("Cake_Event_Finished"));
}

void PuzzleLevel::Start() {
  const int group = ABTestMgr::S().GetABTestGroup(ABTestMgr::TestKeyRewardNo);
  _timeMode = group == 2 || group == 3;
  if (countdownObj) countdownObj->SetActive(false);
  if (skeleton && skeleton->state())
    skeleton->state()->complete.Add(this, [this](Kivra::TrackEntry*) { OnChestComplete(); });
  if (pass) {
    ZorvFramework::AppConfig* config = ZorvFramework::AppConfig::S();
    pass->node()->SetActive(config && config->appMode == ZorvFramework::APP_MODE::DebugMode);
    pass->AddListener(this, &PuzzleLevel::OnPassClick);
  }
}

// Goes straight to the reward panel without changing the key count or the record.
void PuzzleLevel::OnPassClick() { PassLevel(0); }

// Leaves _timeMode alone, since that is chosen once in Start and not per board.
void PuzzleLevel::ResetFlags() {
  _startGame = false;
  _current = _max = 0;
  _full = _finished = _failed = false;
}

void PuzzleLevel::UpdateInfo(const LevelRandomRewardInfo& info, bool laterCreateGame) {
  _current = info.current;
  _max = info.count;
  // Both flags agree here because no key is in flight: the bar is drawn straight from the record.
  // With 3 of 10 keys the fill is 0.3 and both are false; with 10 of 10 both are true and later
  // keys no longer fly.
  _full = _finished = _current >= _max;
  _failed = info.failed;
  if (countdownObj) countdownObj->SetActive(false);
  if (_current < _max) {
    if (progress) progress->fillAmount = float(info.current) / float(info.count);
    if (progressText) progressText->SetText(Kivra::Format("{0}/{1}", info.current, info.count));
  } else {
    if (progress) progress->fillAmount = 1;
    if (progressText) progressText->SetText(FinishedText());
  }
  // The order sets the priority: a failed box shows as failed even when its keys are complete, and
  // an opened one is not offered again.
  if (_failed) {
    PlaySkeletonAnim("FailIdle", true);
    ZorvFramework::Show(timer, false);
  } else if (info.reward) {
    PlaySkeletonAnim("OpenIdle", true);
    ZorvFramework::Show(timer, false);
  } else if (_full) {
    ZorvFramework::Show(timer, false);
    PlaySkeletonAnim("CloseIdle", true);
    // The box was filled but its reward flag is still off, so the reward panel is opened again
    // after a second.
    if (laterCreateGame) PassLevel(1);
  } else {
    ZorvFramework::Show(timer, true);
    PlaySkeletonAnim("CloseIdle", true);
  }
  if (_timeMode) {
    if (countdownObj) countdownObj->SetActive(true);
    // Writes the countdown text now, because Update does nothing until StartGame has been called.
    UpdateTime();
  }
}

void PuzzleLevel::Update() {
  if (!_timeMode || !_startGame || _full || _failed) return;
  if (!_panel || _panel->gameState != GameState::Gaming) return;
  UpdateTime();
}

// Brings the manager's clock up to date before reading it. With 84.5 s used of 150, 65.5 remain
// and the text reads 01:05. A missing record counts as no time used.
void PuzzleLevel::UpdateTime() {
  Boxes().UpdateTime();
  const auto& info = Boxes().Info();
  float remaining = PuzzleTime - (info ? info->time : 0);
  if (remaining < 0) {
    // Makes Update return early from now on, so the failure is not reported and animated again
    // each frame.
    _failed = true;
    Boxes().UpdateFailed();
    PlaySkeletonAnim("Fail", false);
    remaining = 0;
  }
  const int whole = int(remaining);
  if (countdown) countdown->SetText(Kivra::Format("{0:D2}:{1:D2}", whole / 60, whole % 60));
}

// Runs when any chest animation completes, so it checks the name: only Fail passes on to the
// FailIdle loop and hides the timer.
void PuzzleLevel::OnChestComplete() {
  Kivra::TrackEntry* current = skeleton && skeleton->state() ? skeleton->state()->GetCurrent(0) : nullptr;
  if (!current || current->name() != "Fail") return;
  PlaySkeletonAnim("FailIdle", true);
  if (timer) timer->SetActive(false);
}

void PuzzleLevel::PlaySkeletonAnim(const std::string& name, bool loop) {
  if (!skeleton || !skeleton->state()) return;
  // Clears the pose left by the previous animation before the open chest is shown.
  if (name == "OpenIdle") skeleton->SetToSetupPose();
  skeleton->state()->SetAnimation(0, name, loop);
}

void PuzzleLevel::RecordKeys(int count) {
  if (_failed) return;
  Boxes().HandleMergeKeyTile(count);
  const auto& info = Boxes().Info();
  // Read back after the record was written. If this merge fills the record, NeedShowReward is true
  // from here until the last key lands.
  _full = info && info->current >= info->count;
}

void PuzzleLevel::HandleMergeKeyTile(Kivra::Vec3 position, int count, bool solve) {
  if (_failed) return;
  RecordKeys(count);
  PlayAddKeysAnim(position, count, solve);
}

void PuzzleLevel::PlayAddKeysAnim(Kivra::Vec3 position, int count, bool solve) {
  if (_failed || _finished) return;
  AddKeys(position, count, solve);
}

// Starts the flights without awaiting them, so they overlap. For a solve, keys scatter around the
// position and leave in turn, after 0.5, 0.65 and 0.8 s for three keys; otherwise they leave
// together from one point.
Kivra::Task<> PuzzleLevel::AddKeys(Kivra::Vec3 position, int count, bool solve) {
  co_await Kivra::Seconds(solve ? 2.0f : 0.2f);
  for (int i = 0; i < count; ++i) {
    if (solve) {
      const float distance = Kivra::Random::Current().Range(0.1f, 0.5f);
      const auto angle = float(Kivra::Random::Current().Range(0, 360));
      Kivra::Vec3 at = GameUtilities::GetPositionWithAngleAndDistance(position, distance, angle);
      // Keeps the scattered key at the same depth as the tile.
      at.z = position.z;
      PlayAddKey(at, true, 0.5f + 0.15f * float(i));
    } else {
      PlayAddKey(position, false, 0.5f);
    }
  }
}

Kivra::Task<> PuzzleLevel::PlayAddKey(Kivra::Vec3 position, bool solve, float delay) {
  if (!target || !anim || !key) co_return;
  Kivra::Own<Kivra::Node> flying = Kivra::Clone(target.Get(), anim.Get());
  Kivra::Ref<Kivra::Node> fly(flying.Get());
  fly->SetPosition(position);
  fly->SetActive(true);
  co_await Kivra::Seconds(delay);
  if (Kivra::Animator* animator = fly->GetComponent<Kivra::Animator>()) animator->SetTrigger("Fly");
  const Kivra::Vec3 start = fly->position();
  ZorvFramework::TweenHelper::DoBezierMove(fly.Get(), start, key->position(), 10, 0, 0.666f, 0)
      .SetEase(Kivra::Ease::InSine);
  // Lasts as long as the 0.666 given to the move, so the key counts on arrival.
  co_await Kivra::Tween::Scale(fly.Get(), 1.0f, 0.666f);
  ++_current;
  // The floor of 1 avoids a division by zero if ResetFlags has cleared _max while a key was in
  // flight.
  if (progress) co_await Kivra::Tween::Fill(progress.Get(), float(_current) / float(std::max(_max, 1)), 0.15f);
  fly->Destroy();
  // Two keys landing together at 8 of 10 both raise _current before their fills end. The first to
  // resume finishes the bar, and the second stops here instead of opening the reward again.
  if (_finished) co_return;
  if (progressText) progressText->SetText(Kivra::Format("{0}/{1}", _current, _max));
  if (_current >= _max) {
    if (progressText) progressText->SetText(Kivra::Format("{0}/{1}", _max, _max));
    if (progress) progress->fillAmount = 1;
    if (progressText) progressText->SetText(FinishedText());
    _finished = true;
    PassLevel(solve ? 0.0f : 0.5f);
  }
}

Kivra::Task<> PuzzleLevel::PassLevel(float delay) {
  if (delay > 0) co_await Kivra::Seconds(delay);
  if (!skeleton) co_return;
  // Taken before the chest is hidden and handed to the panel as its argument.
  const Kivra::Vec3 chest = skeleton->node()->position();
  skeleton->node()->SetActive(false);
  ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
  const int32_t id = ZorvFramework::UIDataTable::StringHash(RewardPanelName);
  // Does nothing if the panel is already open, so repeated calls do not stack it.
  if (ui && !ui->FindPanel(id)) ui->OpenPanel(id, ZorvFramework::UIArgs{chest});
}

// Brings back the chest that PassLevel hid, now in its open state.
void PuzzleLevel::ShowRewardAnim() {
  if (skeleton) skeleton->node()->SetActive(true);
  PlaySkeletonAnim("OpenIdle", true);
  if (timer) timer->SetActive(false);
}

void PuzzleLevel::UpdateLanguage() {
  // Only the finished text needs translating; a count such as 3/10 reads the same in every
  // language.
  if (_current >= _max && progressText) progressText->SetText(FinishedText());
}

void PuzzleLevel::DoShowAnim() {
  if (skeleton) Kivra::Tween::Fade(skeleton.Get(), 1.0f, 0.5f);
}

void PuzzleLevel::DoHideAnim() {
  if (skeleton) Kivra::Tween::Fade(skeleton.Get(), 0.0f, 0.5f);
}

}  // namespace MainGame
