/*
 * Runs a three-reel slot dialog. A tap on spin or add asks the activity handle for a draw, has it
 * granted at once and only then starts SlotView, so the animation shows a prize that is already
 * settled. SlotView sets the timing while SlotAnim scrolls the reels beside it, and ShowReward and
 * ShowTimeLineEffect present the outcome. IsAniming locks the buttons until the show ends. The
 * spin button's face follows the handle's spinState through UpdateView. Draw 0 means no matching
 * line; other draws are looked up with FindRow.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/TurnTablePanel.h"

#include "Engine/App/Input.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Random.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableItem.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace MainGame {

using State = SpinState;
using ZorvFramework::EnumEventSystem;
using ZorvFramework::Log;

ZORV_REGISTER_PANEL(TurnTablePanel, 0, 0)
ZORV_BIND_UI(
    TurnTablePanel, {"Content/Buttons/btn_prize", &TurnTablePanel::btn_prize},
    {"Content/btn_close", &TurnTablePanel::btn_close}, {"Content/btn_info", &TurnTablePanel::btn_info},
    {"Content/Buttons/btn_add", &TurnTablePanel::btn_add}, {"Content/Buttons/btn_spin", &TurnTablePanel::btn_spin},
    {"Content/Buttons/btn_spin/fill", &TurnTablePanel::fill},
    {"Content/Buttons/btn_spin/fill/Badge/tex_freecount", &TurnTablePanel::tex_freecount},
    {"Content/Buttons/btn_spin/video", &TurnTablePanel::video},
    {"Content/Buttons/btn_spin/time", &TurnTablePanel::time},
    {"Content/Buttons/btn_spin/time/tex_spin_time", &TurnTablePanel::tex_spin_time},
    {"Content/Buttons/btn_spin/noad", &TurnTablePanel::noad}, {"Content/rewardwindow", &TurnTablePanel::rewardwindow},
    {"Content/Reels/Reel1/spin_1_anim", &TurnTablePanel::spin_1_anim},
    {"Content/Reels/Reel2/spin_2_anim", &TurnTablePanel::spin_2_anim},
    {"Content/Reels/Reel3/spin_3_anim", &TurnTablePanel::spin_3_anim}, {"reward_view", &TurnTablePanel::reward_view},
    {"child_info", &TurnTablePanel::child_info}, {"animView", &TurnTablePanel::animView},
    {"animView/btn_anim_continue", &TurnTablePanel::btn_anim_continue}, {"slotviewitem", &TurnTablePanel::slotviewitem},
    {"Content/anim_SlotMachineGlow", &TurnTablePanel::anim_SlotMachineGlow},
    {"Content/anim_SlotMachineTitle", &TurnTablePanel::anim_SlotMachineTitle},
    {"Content/anim_SlotMachineTitle/Sparkles", &TurnTablePanel::titleAnim},
    {"Content/Buttons/btn_spin/Anim", &TurnTablePanel::spinAnim},
    {"Content/Buttons/btn_add/Anim", &TurnTablePanel::addAnim}, {"Content/Buttons", &TurnTablePanel::effects},
    {"Content/Reels/Imagemask", &TurnTablePanel::Imagemask})

namespace {

// One cell's height along a reel. The offsets 150 and 450 in SlotAnim are half a cell and one and
// a half cells, so they must change with it.
constexpr float kCell = 300;

TurnTableActivity_Handle& Handle() { return *TurnTableActivity_Handle::S(); }
int Rows() {
  const auto& rows = TurnTableActivity_Handle::turnTableActivityDataList;
  return rows ? int(rows->size()) : 0;
}
void SetY(Kivra::Node* reel, float y) {
  if (reel && reel->rectTransform()) reel->rectTransform()->SetAnchoredPosition({0, y});
}
void Play(Kivra::SkeletonGraphic* skeleton, const char* animation, bool loop) {
  if (skeleton && skeleton->state()) skeleton->state()->SetAnimation(0, animation, loop);
}
Kivra::Tween ScrollTo(Kivra::Node* reel, float y, float seconds, Kivra::Ease ease, float delay) {
  return Kivra::Tween::AnchorMoveY(reel->rectTransform(), y, seconds).SetEase(ease).SetDelay(delay);
}
const char* SoundOf(int result) {
  switch (result) {
    case 2:
      return "turntable_midcoins_new";
    case 3:
      return "turntable_big_new";
    case 4:
      return "turntable_bigbig_new";
    case 5:
    case 6:
    case 7:
      return "turntable_tool_new";
    case 8:
    case 9:
      return "turntable_light_new";
    case 10:
      return "turntable_777_new";
    default:
      return nullptr;
  }
}

}  // namespace

void TurnTablePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  // InitView and UpdateView pick the button's face from spinState, so the state has to be
  // refreshed before the view is built.
  Handle().FreshState();
  InitView();
  InitEvents();
  InitSlotView();
  AudioHelper::S().PlaySoundShoot("turntable_show_new");
}

void TurnTablePanel::OnClose() {
  ++_countdown;  // the countdown and the load listener end with the dialog
  // Cleared here because a CountDown that finds its number outdated leaves the flag alone. Left
  // set, it would keep UpdateView from starting a countdown if this panel were opened again.
  _countdownRunning = false;
  AdsHelper::S().OnAdLoaded.Remove(this, &TurnTablePanel::OnAdLoaded);
  BaseDialogPanel::OnClose();
}

void TurnTablePanel::Update() {
  BaseDialogPanel::Update();
  if (Kivra::Input::GetKeyDown(Kivra::KeyCode::Z)) OnDebugJackpot();
}

void TurnTablePanel::SetMaskSpeed(float speed) {
  if (Imagemask) Imagemask->autoPlaySpeed = speed;
}

void TurnTablePanel::InitEvents() {
  if (btn_spin) btn_spin->onClick.Add(this, &TurnTablePanel::btn_spinClick);
  if (btn_add) btn_add->onClick.Add(this, &TurnTablePanel::btn_addClick);
  if (btn_info) btn_info->onClick.Add(this, &TurnTablePanel::btn_infoClick);
  if (child_info) child_info->onClick.Add(this, &TurnTablePanel::btn_info_continueClick);
  if (btn_prize) btn_prize->onClick.Add(this, &TurnTablePanel::btn_prizeClick);
  if (reward_view) reward_view->onClick.Add(this, &TurnTablePanel::reward_viewClick);
  if (btn_anim_continue) btn_anim_continue->onClick.Add(this, &TurnTablePanel::btn_anim_continueClick);
  if (btn_close) btn_close->onClick.Add(this, &TurnTablePanel::btn_close_Click);
}

void TurnTablePanel::InitSlotView() {
  const auto& rows = TurnTableActivity_Handle::turnTableActivityDataList;
  if (!rows || !slotviewitem) return;
  slotviewitem->SetActive(false);
  for (Kivra::Node* reel : {spin_1_anim.Get(), spin_2_anim.Get(), spin_3_anim.Get()}) {
    if (!reel) continue;
    for (size_t i = 0; i < reel->childCount(); ++i) reel->child(i)->Destroy();
    // Each strip holds the rows twice. A spin stops in the second copy, and the next spin first
    // jumps back to the same symbol in the first one, so a reel can keep scrolling the same way
    // without running out of cells.
    for (int copy = 0; copy < 2; ++copy)
      for (const auto& row : *rows) {
        Kivra::Own<Kivra::Node> cell = Kivra::Clone(slotviewitem.Get(), reel);
        cell->SetName(std::to_string(row.id));
        if (auto* item = cell->GetComponent<TurnTableItem>())
          item->Initialize(row, size_t(row.icon) < sprites.size() ? sprites[size_t(row.icon)] : Kivra::Sprite());
      }
  }
}

// OnPanelOpen starts this without waiting for it. In the three states with a usable button the
// face pops in, and UpdateView runs only after 0.57 s, since it would replace the btnIN animation
// with the idle one. The grey states have no entrance and wait a single frame.
Kivra::Routine TurnTablePanel::InitView() {
  for (Kivra::Node* face : {time.Get(), fill.Get(), video.Get(), noad.Get()})
    if (face) face->SetActive(false);
  const State state = Handle().spinState;
  if (state == State::WaitAdFill || state == State::NoFreeCount || state == State::FreeCount) {
    const auto& data = Handle().turnTableData;
    if (state == State::FreeCount && tex_freecount && data) tex_freecount->text = std::to_string(data->TurnCount);
    if (Kivra::Node* face = state == State::FreeCount ? fill.Get() : video.Get()) face->SetActive(true);
    if (btn_spin) ZorvFramework::TweenHelper::DoPopAnim(btn_spin->node(), true, 0.4f);
    Play(spinAnim.Get(), "btnIN", false);
    co_await Kivra::Seconds(0.57f);
  } else {
    co_await Kivra::NextFrame();
  }
  UpdateView();
  Play(addAnim.Get(), "idle", true);
}

void TurnTablePanel::UpdateView() {
  for (Kivra::Node* face : {time.Get(), fill.Get(), video.Get(), noad.Get()})
    if (face) face->SetActive(false);
  auto tint = [this](bool grey) {
    if (btn_spin)
      if (auto* image = btn_spin->node()->GetComponent<Kivra::UIImage>())
        image->color = grey ? Kivra::Color{0.6f, 0.6f, 0.6f, 1} : Kivra::Color{1, 1, 1, 1};
  };
  switch (Handle().spinState) {
    case State::CoolDown:
      // One countdown at a time, however often the view is redrawn.
      if (!_countdownRunning) CountDown();
      Play(spinAnim.Get(), "gary", false);
      tint(true);
      if (time) time->SetActive(true);
      break;
    case State::NoAdFill:
      Play(spinAnim.Get(), "gary", false);
      tint(true);
      if (noad) noad->SetActive(true);
      break;
    case State::FreeCount:
      Play(spinAnim.Get(), "idle", true);
      tint(false);
      if (const auto& data = Handle().turnTableData; tex_freecount && data)
        tex_freecount->text = std::to_string(data->TurnCount);
      if (fill) fill->SetActive(true);
      break;
    case State::WaitAdFill:
    case State::NoFreeCount:
      Play(spinAnim.Get(), "idle", true);
      tint(false);
      if (video) video->SetActive(true);
      break;
  }
  Play(addAnim.Get(), "idle", true);
}

// Each run takes a number from _countdown and goes on only while that is the latest, so OnClose or
// a newer run ends it at its next wake-up. The text and the event go out once a second. When the
// time is up, or there is no data, the state is refreshed and the view redrawn.
Kivra::Routine TurnTablePanel::CountDown() {
  const uint32_t mine = ++_countdown;
  _countdownRunning = true;
  while (mine == _countdown) {
    auto& data = Handle().turnTableData;
    const Kivra::DateTime now = Kivra::DateTime::Now();
    if (!data || !(now < data->CoolDownTime)) break;
    const Kivra::TimeSpan left = data->CoolDownTime - now;
    // Total minutes, not the minute part, so a wait of over an hour still fits two fields: 3725
    // seconds left shows as 62:05.
    const std::string text = Kivra::Format("{0:D2}:{1:D2}", int(left.TotalMinutes()), left.Seconds());
    if (tex_spin_time) tex_spin_time->text = text;
    EnumEventSystem::S().Send(GameEvent::TurnTableCoolDown, {true, text});
    co_await Kivra::Seconds(1.0f);
  }
  // An outdated run leaves without touching the flag, the event or the view, as they may belong to
  // a newer run by now.
  if (mine != _countdown) co_return;
  // Cleared before UpdateView, which starts a countdown only when none is marked as running. If
  // the refreshed state is still CoolDown, a new run takes over.
  _countdownRunning = false;
  EnumEventSystem::S().Send(GameEvent::TurnTableCoolDown, {false, std::string()});
  Handle().FreshState();
  UpdateView();
}

// The count swells to 1.5 and returns to 1.0, 0.1 s each way after a 0.25 s delay, so the flash is
// hidden about 0.45 s after the call. The Ref lets the end callback skip a flash node that is
// gone.
void TurnTablePanel::AdAnimCallBack() {
  if (!tex_freecount) return;
  Kivra::Node* count = tex_freecount->node();
  Kivra::Ref<Kivra::Node> flash(fill ? fill->Find("BuyEnergyTL") : nullptr);
  if (flash) flash->SetActive(true);
  auto pop = Kivra::Sequence::Create();
  pop.Append(Kivra::Tween::Scale(count, 1.5f, 0.1f).SetEase(Kivra::Ease::OutBack));
  pop.Append(Kivra::Tween::Scale(count, 1.0f, 0.1f).SetEase(Kivra::Ease::OutBack));
  pop.SetDelay(0.25f);
  pop.OnComplete([flash] {
    if (flash) flash->SetActive(false);
  });
}

void TurnTablePanel::btn_spinClick() {
  const bool running = IsAniming;
  // With free spins left, a tap gets feedback even during a spin, with the error animation and a
  // different shake, but the return below keeps it from drawing again.
  if (Handle().spinState == State::FreeCount && btn_spin) {
    Play(spinAnim.Get(), running ? "animationError" : "animation", false);
    Kivra::Tween::ShakeScale(btn_spin->node(), 0.3f,
                             running ? Kivra::Vec3(0.1f, -0.1f, 0) : Kivra::Vec3(0.06f, 0.06f, 0));
  }
  if (running) return;
  EventHelper::LogEvent("Slot_Start", "type", Kivra::Value("free"));
  int drawn = 0;
  if (Handle().StartSpinByFree(drawn)) {
    // The prize goes with the draw that stored the spin.
    Handle().GrantResult(drawn);
    SlotView(drawn);
    return;
  }
  // No spin was started and the state is NoAdFill, so the dialog waits for an ad to load. Contains
  // keeps repeated taps from adding the listener more than once.
  if (Handle().spinState == State::NoAdFill && !AdsHelper::S().OnAdLoaded.Contains({this, &TurnTablePanel::OnAdLoaded}))
    AdsHelper::S().OnAdLoaded.Add(this, &TurnTablePanel::OnAdLoaded);
}

// A rewarded ad that loads refreshes the state and the button, then the listener takes itself off;
// a later refused tap can add it again. Other ad types leave it waiting.
void TurnTablePanel::OnAdLoaded(int32_t type) {
  if (type != 3) return;  // rewarded units only
  Handle().FreshState();
  UpdateView();
  AdsHelper::S().OnAdLoaded.Remove(this, &TurnTablePanel::OnAdLoaded);
}

void TurnTablePanel::btn_addClick() {
  if (IsAniming) {
    Play(addAnim.Get(), "animationError", false);
    if (btn_add) Kivra::Tween::ShakeScale(btn_add->node(), 0.3f, Kivra::Vec3(0.1f, -0.1f, 0));
    return;
  }
  Play(addAnim.Get(), "animation", false);
  if (btn_add) Kivra::Tween::ShakeScale(btn_add->node(), 0.3f, Kivra::Vec3(0.06f, 0.06f, 0));
  EventHelper::LogEvent("Slot_Start", "type", Kivra::Value("coin"));
  int drawn = 0;
  if (Handle().StartSpinByCoin(drawn)) {
    Handle().GrantResult(drawn);
    SlotView(drawn);
  }
}

void TurnTablePanel::OnDebugJackpot() {
  const auto* config = ZorvFramework::AppConfig::S();
  if (!config || config->debugToolMode != ZorvFramework::DebugTool_MODE::Open || IsAniming) return;
  Handle().GrantResult(10);
  SlotView(10);
}

// One whole show, from lock to unlock. SlotAnim is started without being awaited and runs beside
// it, so only their waits keep the two in step: a changed delay in one needs a matching look at
// the other.
Kivra::Routine TurnTablePanel::SlotView(int drawn) {
  result = drawn;
  IsAniming = true;
  if (rewardwindow)
    for (const char* box : {"solve", "undo", "shuffle", "coin", "light"})
      if (Kivra::Node* n = rewardwindow->Find(box)) n->SetActive(false);
  Log::i("result:" + std::to_string(drawn));
  AudioHelper::S().PlaySoundShoot("turntable_start");
  SetMaskSpeed(2);
  Play(anim_SlotMachineGlow.Get(), "running", true);
  SlotAnim(drawn);
  co_await Kivra::Seconds(0.5f);
  UpdateView();
  // A copy, so the row stays valid across the waits below even if the activity list changes in the
  // meantime.
  std::optional<TurnTableActivity_Data> row;
  if (const TurnTableActivity_Data* found = drawn != 0 ? TurnTableActivity_Handle::FindRow(drawn) : nullptr)
    row = *found;
  SetMaskSpeed(4);
  // This wait ends scrolltime + 0.3 s after the start. The slowest reel starts 0.2 s late and
  // stops at about scrolltime + 0.2 s, so the prize appears just after it: with a scrolltime of 3,
  // at 3.3 s against 3.2 s.
  co_await Kivra::Seconds(scrolltime - 0.2f);
  if (drawn != 0) Log::i("ShowTimeLineEffect1" + std::to_string(Kivra::Clock::Current().unscaledTime()));
  Play(anim_SlotMachineGlow.Get(), "idle", true);
  Play(titleAnim.Get(), "change", false);
  if (anim_SlotMachineTitle) ZorvFramework::TweenHelper::DoScaleFromTo(anim_SlotMachineTitle.Get(), 1.15f, 1.0f, 0.3f);
  if (drawn != 0) {
    if (const char* sound = SoundOf(drawn)) AudioHelper::S().PlaySoundShoot(sound);
    SetMaskSpeed(0);
    ShowReward(row ? &*row : nullptr);
    ShowTimeLineEffect(drawn);
    // The jackpot gets an extra screen after 2 s. IsAniming stays set until that screen is up, so
    // btn_anim_continueClick can close it only from then on.
    if (drawn == 10) {
      co_await Kivra::Seconds(2.0f);
      if (animView) {
        animView->SetActive(true);
        ZorvFramework::TweenHelper::DoPopAnim(animView.Get(), true, 0.4f);
      }
    }
  } else {
    AudioHelper::S().PlaySoundShoot("turntable_coins_new");
    ShowTimeLineEffect(0);
    SetMaskSpeed(0);
    if (rewardwindow) rewardwindow->SetActive(true);
    if (btn_prize) btn_prize->node()->SetActive(false);
    ShowBox("coin", 1, "x" + std::to_string(5));
  }
  IsAniming = false;
}

Kivra::Routine TurnTablePanel::SlotAnim(int drawn) {
  const int n = Rows();
  Kivra::Node* reels[] = {spin_1_anim.Get(), spin_2_anim.Get(), spin_3_anim.Get()};
  // Zero before the first spin, when there is no earlier stop to go back from. Otherwise the event
  // with false goes out a frame before the jump, so its listeners can react before the reels move.
  if (lastresult != 0) {
    EnumEventSystem::S().Send(GameEvent::TurnTableAnim, {false, samplecount, blendstrenght, strenght});
    co_await Kivra::NextFrame();
    // One strip length lower: the same symbols stay in the line.
    const float base = float(lastresult) * kCell;
    // With lastresult 5 the base is 1500. After a match all three reels go to 1050; after a miss
    // they go to 1050, 1350 and 1650, one cell apart as they stopped.
    SetY(reels[0], base - 450);
    SetY(reels[1], isLastEmpty ? base - 150 : base - 450);
    SetY(reels[2], isLastEmpty ? base + 150 : base - 450);
  }
  isEmpty = drawn == 0;
  EnumEventSystem::S().Send(GameEvent::TurnTableAnim, {true, samplecount, blendstrenght, strenght});
  co_await Kivra::NextFrame();
  // ScrollTo uses the reels unchecked, and without rows there is no strip to stop on, so the spin
  // ends here without motion. SlotView carries on and still shows the prize.
  if (n == 0 || !reels[0] || !reels[1] || !reels[2]) {
    lastresult = drawn;
    co_return;
  }
  int stop = drawn;
  if (drawn == 0) {
    // Three different symbols in the line.
    const int c = int(Kivra::Random::Current().Range(float(n) * 0.5f, float(n - 3)));
    stop = c;
    // Only the member changes. SlotView keeps its own drawn of 0, so the outcome it shows is still
    // the one without a match.
    result = c;
    // With n = 10, c is cut down from a number between 5.0 and 7.0. For c = 5 this gives 15 * 300
    // - 150 = 4350, so the reels stop at 4050, 4350 and 4650, one cell apart, which puts three
    // neighbouring symbols in the line.
    const float d = float(c + n) * kCell - 150;
    ScrollTo(reels[0], d - 300, scrolltime, ease, 0);
    ScrollTo(reels[1], d, scrolltime, ease, 0.2f);
    ScrollTo(reels[2], d + 300, scrolltime, ease, 0.1f);
    isLastEmpty = true;
  } else {
    const TurnTableActivity_Data* row = TurnTableActivity_Handle::FindRow(drawn);
    stop = row ? row->index : 2;
    // With stop 2 and n = 10 this is 12 * 300 - 450 = 3150 for all three reels, so the same symbol
    // lines up. They scroll equally long but start 0, 0.2 and 0.1 s late, so the middle reel stops
    // last.
    const float y = float(stop + n) * kCell - 450;
    ScrollTo(reels[0], y, scrolltime, ease, 0);
    ScrollTo(reels[1], y, scrolltime, ease, 0.2f);
    ScrollTo(reels[2], y, scrolltime, ease, 0.1f);
    isLastEmpty = false;
  }
  // The reset of the next spin uses the stop row either way.
  lastresult = stop;
  co_await Kivra::Seconds(scrolltime + 0.2f);
  EnumEventSystem::S().Send(GameEvent::TurnTableAnim, {false, samplecount, blendstrenght, strenght});
}

// A missing window or box ends this quietly. A spriteIndex of -1 is out of range on purpose and
// keeps the icon the box already has. The label goes to whichever of the three text nodes the box
// contains.
Kivra::Routine TurnTablePanel::ShowBox(const char* name, int spriteIndex, std::string label) {
  if (!rewardwindow) co_return;
  Kivra::Ref<Kivra::Node> box(rewardwindow->Find(name));
  if (!box) co_return;
  box->SetActive(true);
  if (spriteIndex >= 0 && size_t(spriteIndex) < sprites.size())
    if (Kivra::Node* icon = box->Find("icon"))
      if (auto* image = icon->GetComponent<Kivra::UIImage>()) image->sprite = sprites[size_t(spriteIndex)];
  for (const char* text : {"tex_reward_coin", "tex_reward_light", "count"})
    if (Kivra::Node* t = box->Find(text))
      if (auto* label_ = t->GetComponent<Kivra::Text>()) label_->text = label;
  ZorvFramework::TweenHelper::DoPopAnim(box.Get(), true, 0.3f);
  if (std::string_view(name) != "coin") co_return;
  // The coin box hugs its icon and amount once the amount is laid out.
  co_await Kivra::NextFrame();
  if (!box || !box->rectTransform()) co_return;
  float width = 0;
  for (const char* part : {"icon", "tex_reward_coin"})
    if (Kivra::Node* p = box->Find(part); p && p->rectTransform()) {
      // An amount counts with its preferred width, capped by its own rect: an icon 100 wide and an
      // amount that needs 80 of its 120 make the box 180 wide.
      const auto* text = p->GetComponent<Kivra::Text>();
      width +=
          text ? std::min(text->preferredWidth(), p->rectTransform()->rect().width) : p->rectTransform()->rect().width;
    }
  box->rectTransform()->SetSizeDelta({width, 151});
}

Kivra::Routine TurnTablePanel::ShowReward(const TurnTableActivity_Data* row) {
  if (!row) {
    Log::e("[Turntable]ShowReward data is null");
    co_return;
  }
  if (rewardwindow) rewardwindow->SetActive(true);
  if (btn_prize) btn_prize->node()->SetActive(false);
  // A row can hold several rewards, and each opens its own box. Kinds 4 and 5 show the fixed
  // labels x1 and x3 and ignore Count, unlike the others.
  for (const auto& reward : row->rewards) {
    switch (reward.Name) {
      case 0:
        ShowBox("coin", 1, "x" + std::to_string(reward.Count));
        break;
      case 1:
        ShowBox("undo", -1, "x" + std::to_string(reward.Count));
        break;
      case 2:
        ShowBox("solve", -1, "x" + std::to_string(reward.Count));
        break;
      case 3:
        ShowBox("shuffle", -1, "x" + std::to_string(reward.Count));
        break;
      case 4:
        ShowBox("light", 4, "x1");
        UpdateView();
        break;
      case 5:
        ShowBox("light", 5, "x3");
        UpdateView();
        break;
      default:
        break;
    }
  }
}

void TurnTablePanel::OnTileSpinComplete(Kivra::TrackEntry*) {
  Play(titleAnim.Get(), "loop", true);
  if (titleAnim && titleAnim->state()) titleAnim->state()->complete.Remove(this, &TurnTablePanel::OnTileSpinComplete);
}

void TurnTablePanel::HideTimeLineEffect() {
  for (const char* name : {"TurnTableReward", "SlotsCoins"})
    if (Kivra::Node* n = effects ? effects->Find(name) : nullptr) n->SetActive(false);
}

// Works on clones, so the templates stay as they are for the next draw. All parts are turned off
// first, show() turns on the one for this draw, and the clones are destroyed after duration. The
// coin amounts are texts fixed here, not read from the row, so they must be kept in line with the
// prize data by hand.
Kivra::Routine TurnTablePanel::ShowTimeLineEffect(int drawn) {
  Log::i("ShowTimeLineEffect" + std::to_string(Kivra::Clock::Current().unscaledTime()));
  Kivra::Node* templateNode = effects ? effects->Find("TurnTableReward") : nullptr;
  Kivra::Node* coinsNode = effects ? effects->Find("SlotsCoins") : nullptr;
  if (!templateNode) co_return;
  Kivra::Own<Kivra::Node> clone = Kivra::Clone(templateNode, templateNode->parent());
  Kivra::Own<Kivra::Node> coins = coinsNode ? Kivra::Clone(coinsNode, coinsNode->parent()) : Kivra::Own<Kivra::Node>();
  static const char* kParts[] = {"TL_CoinS",     "TL_CoinM",   "TL_CoinL",   "TL_PropBack", "TL_PropShuffle",
                                 "TL_PropSolve", "TL_EnergyS", "TL_EnergyL", "TL_Coin777"};
  for (const char* part : kParts)
    if (Kivra::Node* p = clone->Find(part)) p->SetActive(false);
  auto show = [&](const char* part, const char* count) {
    if (Kivra::Node* p = clone->Find(part)) p->SetActive(true);
    if (count)
      if (Kivra::Node* label = clone->Find("rewards/tex_timeline_count"))
        if (auto* text = label->GetComponent<Kivra::Text>()) text->text = count;
  };
  float duration = 2.5f;
  bool withCoins = false;
  switch (drawn) {
    case 0:
      duration = 1.8f;
      withCoins = true;
      break;
    case 2:
      show("TL_CoinS", "x50");
      withCoins = true;
      break;
    case 3:
      show("TL_CoinM", "x200");
      withCoins = true;
      break;
    case 4:
      show("TL_CoinL", "x500");
      withCoins = true;
      break;
    case 5:
      show("TL_PropBack", nullptr);
      break;
    case 6:
      show("TL_PropShuffle", nullptr);
      break;
    case 7:
      show("TL_PropSolve", nullptr);
      break;
    case 8:
      show("TL_EnergyS", nullptr);
      duration = 3;
      break;
    case 9:
      show("TL_EnergyL", nullptr);
      duration = 3;
      break;
    case 10:
      show("TL_Coin777", nullptr);
      break;
    default:
      break;
  }
  Kivra::Ref<Kivra::Node> a(clone.Get()), b(coins.Get());
  if (drawn != 0) {
    clone->SetActive(true);
    ZorvFramework::TweenHelper::DoPopAnim(clone.Get(), true, 0.4f);
  }
  // The coins rise by 120 in half the duration: 0.9 s for draw 0, where they appear without the
  // clone, and 1.25 s for draws 2 to 4.
  if (coins && withCoins) {
    coins->SetActive(true);
    Kivra::Tween::LocalMoveY(coins.Get(), coins->localPosition().y + 120, duration * 0.5f);
  }
  co_await Kivra::Seconds(duration);
  if (a) a->Destroy();
  if (b) b->Destroy();
}

// IsAniming serves as a lock here too: for 2.6 s the info page cannot be clicked away, and spin,
// add and close do nothing. The callback checks its Ref in case the panel is gone by then.
void TurnTablePanel::btn_infoClick() {
  if (IsAniming || !child_info) return;
  IsAniming = true;
  child_info->node()->SetActive(true);
  ZorvFramework::TweenHelper::Delay(
      2.6f,
      [self = Kivra::Ref<TurnTablePanel>(this)] {
        if (self) self->IsAniming = false;
      },
      this);
}

void TurnTablePanel::btn_info_continueClick() {
  if (!IsAniming && child_info) child_info->node()->SetActive(false);
}

void TurnTablePanel::btn_prizeClick() {
  if (!IsAniming && reward_view) reward_view->node()->SetActive(true);
}

void TurnTablePanel::reward_viewClick() {
  if (!IsAniming && reward_view) reward_view->node()->SetActive(false);
}

void TurnTablePanel::btn_anim_continueClick() {
  if (!IsAniming && animView) animView->SetActive(false);
}

void TurnTablePanel::btn_close_Click() {
  if (!IsAniming) CloseSelfPanel();
}

}  // namespace MainGame
