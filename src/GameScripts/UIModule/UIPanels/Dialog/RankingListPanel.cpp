/*
 * Shows the cake challenge: an intro while the player has no cakes, otherwise the ranking list,
 * with the prize view on top once it is due. Opening picks the face, builds the rows from the
 * cached robots plus the player, and then plays the first-cakes climb, the rank-change climb or
 * neither. The steps share myRobots, sorted by score, RankItems, the rows in that same order, and
 * m_UserrankItem with UserRankIndex, the player's row and starting rank. The climbs end in
 * AnimtionEndHandle, which unlocks input and asks for the prize; the countdown asks for it again
 * when time runs out.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/RankingListPanel.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Layout/LayoutGroup.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeHomeIcon.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"

namespace MainGame {

ZORV_REGISTER_PANEL(RankingListPanel, 0, 0)
ZORV_BIND_UI(RankingListPanel, {"+background", &RankingListPanel::background}, {"+Content", &RankingListPanel::Content},
             {"+Content/+ContentClose", &RankingListPanel::ContentClose}, {"+Content/+Tips", &RankingListPanel::Tips},
             {"+Content/TimeView/+ContentTime", &RankingListPanel::ContentTime},
             {"+Content/+Continue", &RankingListPanel::Continue}, {"+RankListView", &RankingListPanel::RankListView},
             {"+RankListView/Top/+RankTips", &RankingListPanel::RankTips},
             {"+RankListView/Top/+RankClose", &RankingListPanel::RankClose},
             {"+RankListView/Top/TimeView/+RankTime", &RankingListPanel::RankTime},
             {"+RankListView/+RankScrollView", &RankingListPanel::RankScrollView},
             {"+RankListView/+RankScrollView/Viewport/+RankListContent", &RankingListPanel::RankListContent},
             {"+RankListView/+NoClickPanel", &RankingListPanel::NoClickPanel},
             {"+RankListView/+ShowUserrankItem", &RankingListPanel::ShowUserrankItem},
             {"+RankListView/+RankListContinueView", &RankingListPanel::RankListContinueView},
             {"+RankListView/+RankListContinueView/+RankListContinue", &RankingListPanel::RankListContinue},
             {"+RankListView/+UserrankItem", &RankingListPanel::UserrankItem},
             {"+TipsViewSum", &RankingListPanel::TipsViewSum},
             {"+TipsViewSum/TipsView/+TapContinue", &RankingListPanel::TapContinue},
             {"+RewardView", &RankingListPanel::RewardView},
             {"+RewardView/Banner/+CompleteTitle", &RankingListPanel::CompleteTitle},
             {"+RewardView/RewardList/+Rewardsitem", &RankingListPanel::Rewardsitem},
             {"+RewardView/+RewardCount1", &RankingListPanel::RewardCount1},
             {"+RewardView/+RewardCount2", &RankingListPanel::RewardCount2},
             {"+RewardView/+Rewardclaim", &RankingListPanel::Rewardclaim},
             {"+RewardView/+boxSkip", &RankingListPanel::boxSkip}, {"+NoClickView", &RankingListPanel::NoClickView},
             {"+rankItem", &RankingListPanel::rankItem})

namespace {
// Added to the inset given to SetBottomInset: an inset of 300 puts the list's lower edge at 500.
constexpr float kPinnedRowBand = 200;
// A row's height and the list's spacing.
constexpr float kRowStep = 202;
using Kivra::Ease;
using Kivra::Tween;

// The handle must exist before this panel is used, since the pointer is dereferenced straight
// away.
CakeChallenge_Handle& Cake() { return *CakeChallenge_Handle::S(); }
using ZorvFramework::I18NMgr;
using ZorvFramework::Show;
}  // namespace

// Hours are not wrapped into days: 93784 seconds give 26:03:04. A negative span shows as 00:00:00.
std::string RankingListPanel::CountdownText(Kivra::TimeSpan left) {
  const int64_t total = std::max<int64_t>(0, left.ticks() / Kivra::TimeSpan::kTicksPerSecond);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(total / 3600), int(total / 60 % 60),
                int(total % 60));
  return text;
}

// The title changes after rank 6 but the lines change after 3 and 13, so ranks 5 and 10 share both
// lines under different titles. From rank 14 on the second line is empty, which GetGiftHandle
// shows as blank.
RankingListPanel::RewardTexts RankingListPanel::RewardTextsOf(int32_t rank) {
  const std::string_view title = rank <= 6 ? "Reward_Page_Vic_Title" : "Reward_Page_Ord_Title";
  if (rank == 1) return {title, "Reward_Page_Text_1st", "Reward_Page_Vic_Text1"};
  if (rank == 2) return {title, "Reward_Page_Text_2nd", "Reward_Page_Vic_Text1"};
  if (rank == 3) return {title, "Reward_Page_Text_3rd", "Reward_Page_Vic_Text1"};
  if (rank <= 13) return {title, "Reward_Page_Text2_4th", "Reward_Page_Vic_Text2"};
  return {title, "Reward_Page_Ord_Text", ""};
}

// None marks the player's own entry, not a missing type; InitData, RefaultRankItem and
// PodiumUpdate find the player by it.
std::string RankingListPanel::GetRobotTypeChinese(RobotType type) {
  switch (type) {
    case RobotType::None:
      return "玩家";
    case RobotType::Idle:
      return "静止";
    case RobotType::Growth:
      return "成长";
    case RobotType::Super:
      return "超级";
    case RobotType::Advanced:
      return "高级";
    case RobotType::Intermediate:
      return "中级";
    case RobotType::Normal:
      return "普通";
    case RobotType::Junior:
      return "初级";
  }
  return "未知类型";
}

// Read from a static flag when an event is logged, not from the arguments the panel was opened
// with.
std::string RankingListPanel::From() const {
  return CakeChallenge_Handle::CakeRankViewOpenPathIsHome ? "homepage" : "ending";
}

// ---- opening and closing ----------------------------------------------------------

void RankingListPanel::OnUIInit() {
  BaseDialogPanel::OnUIInit();
  if (RankClose) RankClose->onClick.Add(this, [this] { OnCloseClick(); });
  if (ContentClose)
    ContentClose->onClick.Add(this, [this] {
      // An accepted close sends two events, Ranking_Page_Close from OnCloseClick and then this
      // one.
      if (OnCloseClick()) EventHelper::LogEvent("Intro_Pop_Close");
    });
  if (Continue)
    Continue->onClick.Add(this, [this] {
      // Start does not go through OnCloseClick: it announces CakeSuccessClickNext, not
      // RankViewClosed. Both paths test and set _closing, so a quick tap on each button cannot run
      // both.
      if (_closing || isAnimating()) return;
      _closing = true;
      ZorvFramework::EnumEventSystem::S().Send(GameEvent::CakeSuccessClickNext);
      CloseSelfPanel();
      EventHelper::LogEvent("Intro_Pop_Start");
    });
  if (Tips)
    Tips->onClick.Add(this, [this] {
      OpenTipsClickState();
      EventHelper::LogEvent("Intro_Pop_Question");
    });
  if (RankTips)
    RankTips->onClick.Add(this, [this] {
      OpenTipsClickState();
      EventHelper::LogEvent("Ranking_Page_Question", "from", Kivra::Value(From()));
    });
  if (TipsViewSum)
    TipsViewSum->onClick.Add(this, [this] {
      // Stays false until TipsGuard has waited 2.6 seconds, so the tap that opened the rules
      // cannot also dismiss them.
      if (!CloseTipsClick) return;
      Show(TipsViewSum, false);
      EventHelper::LogEvent("Intro_Page_Continue");
    });
  if (RankListContinue)
    RankListContinue->onClick.Add(this, [this] {
      if (OnCloseClick()) EventHelper::LogEvent("Ranking_Pass_Page_Continue");
    });
  if (Rewardclaim)
    Rewardclaim->onClick.Add(this, [this] {
      // Just hides the display; GetGiftHandle has already paid the prize, so nothing is lost if
      // this button is never pressed.
      Show(RewardView, false);
      EventHelper::LogEvent("Reward_Page_Collect");
    });
  if (NoClickView) NoClickView->onClick.Add(this, [this] { ShowNoClickView(false); });
}

void RankingListPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  _cancellation = Kivra::CancelSource();
  Show(RewardView, false);
  Show(TipsViewSum, false);
  Show(NoClickView, false);
  Show(UserrankItem, false);
  // The pointer form of any_cast gives null for another type, so an argument that is not a bool
  // leaves m_IsPoPOpen as it was. When true, OnCloseClick also sends RankViewClosed.
  if (!args.empty())
    if (auto* pop = std::any_cast<bool>(&args[0])) m_IsPoPOpen = *pop;
  // Must run before initAnimation, which reads the flags, rows and UserRankIndex set here.
  // RankListContinueView is hidden in between because the climbs turn it on again.
  OpenState();
  Show(RankListContinueView, false);
  initAnimation();
  CheckTimeRange(Cake().CakeChallengeStartTime(), Cake().CakeChallengeEndTime());
}

void RankingListPanel::OnClose() {
  BaseDialogPanel::OnClose();
  _cancellation.Cancel();
}

bool RankingListPanel::OnCloseClick() {
  // A refused close (still animating, or already closing) must not run the
  // level-complete flow a second time.
  if (_closing || isAnimating()) return false;
  _closing = true;
  CloseSelfPanel();
  if (m_IsPoPOpen) ZorvFramework::EnumEventSystem::S().Send(GameEvent::RankViewClosed);
  EventHelper::LogEvent("Ranking_Page_Close", "from", Kivra::Value(From()));
  return true;
}

void RankingListPanel::ShowNoClickView(bool show) { Show(NoClickView, show); }

// ---- the faces -----------------------------------------------------------------

void RankingListPanel::OpenState() {
  RankAnimationState = false;
  if (SaveData::UserCakeNumberSum() != 0) {
    Show(RankListView, true);
    Show(background, true);
    Show(Content, false);
    // Both states are copied into members before DefaultState is called; InitData and
    // initAnimation work from the copies.
    if (Cake().GetCakeState(CakeState::UserHaveRankChange)) m_UserHaveRankCake = true;
    if (Cake().GetCakeState(CakeState::UserFirstHaveCake)) m_UserFirstHaveCake = true;
    Cake().DefaultState();
    InitData();
    AudioHelper::S().PlaySoundShoot("rank_show");
  } else {
    Show(RankListView, false);
    Show(background, false);
    Show(Content, true);
    EventHelper::LogEvent("Intro_Pop_Show");
  }
}

// RefaultRankItem takes row i as rank i + 1, so the podium rows must come first in the content,
// followed by the others from the top down.
std::vector<Cake_RankItem*> RankingListPanel::RowsInContent() const {
  std::vector<Cake_RankItem*> rows;
  if (RankListContent) RankListContent->GetComponentsInChildren(rows, true);
  return rows;
}

void RankingListPanel::InitData() {
  myRobots = Cake().GetLeveCache();
  if (!myRobots) myRobots = std::make_shared<RobotList>();
  for (const RobotData& r : *myRobots)
    ZorvFramework::Log::i(Kivra::Format("ID: {0}, Type: {1}, Username: {2}, Score: {3}", r.RankIdex,
                                        Kivra::EnumName(r.Type), r.Username, r.CurrentScore));
  const int32_t score = SaveData::UserCakeNumberSum();
  // Taken while the list holds the robots without the entry added below. Ranks count from 1 and
  // RankIdex from 0, hence the rank - 1.
  const int32_t rank = CakeChallenge_Handle::GetRankByScore(myRobots.get(), score);
  UserData* user = UserData::S();
  RobotData entry(rank - 1, RobotType::None, user->UserName(), user->UserIconID(), score);
  m_UserData = entry;
  if (ShowUserrankItem) ShowUserrankItem->InitView(entry);
  // The list entry starts with the score from before the new cakes, so the row begins at its old
  // place and can climb: a sum of 30 with 5 new cakes is sorted in at 25. First cakes start from
  // 0. The pinned row and m_UserData were given the full score above.
  if (m_UserFirstHaveCake)
    entry.CurrentScore = 0;
  else if (m_UserHaveRankCake)
    entry.CurrentScore = score - CakeChallenge_Handle::UserHaveCakeNumber;
  myRobots->push_back(entry);
  CakeChallenge_Handle::SortRobotsByScore(myRobots.get());

  for (size_t i = 0; i < myRobots->size(); ++i) {
    const RobotData& r = (*myRobots)[i];
    const bool player = r.Type == RobotType::None;
    // The first three entries reuse the podium rows already in RankItems; entry 3, which is rank
    // 4, is the first to be cloned from a template.
    if (i < 3 && i < RankItems.size() && RankItems[i]) {
      RankItems[i]->InitView(r);
      if (player) {
        UserRankIndex = int32_t(i) + 1;
        m_UserrankItem = RankItems[i];
      }
      continue;
    }
    // The player's row has a template of its own, so it can look different from the robots' rows.
    Cake_RankItem* source = player ? UserrankItem.Get() : rankItem.Get();
    if (!source || !RankListContent) continue;
    if (player) {
      UserRankIndex = int32_t(i) + 1;
      source->InitView(r);
    }
    Kivra::Own<Kivra::Node> copy = Kivra::Clone(source->node(), RankListContent.Get());
    // Needed because the templates are hidden, UserrankItem on opening and rankItem at the end of
    // this method; the clones made when MoveTop3 calls InitData again would stay hidden too.
    copy->SetActive(true);
    auto* row = copy->GetComponent<Cake_RankItem>();
    row->InitView(r);
    // Appended in sorted order so that RankItems[R - 1] is the row at rank R, which is how
    // MoveRank finds its target.
    RankItems.emplace_back(row);
    if (player) m_UserrankItem = row;
  }
  Show(rankItem, false);
}

void RankingListPanel::SetBottomInset(float inset) {
  if (!RankScrollView) return;
  if (auto* rect = RankScrollView->node()->GetComponent<Kivra::RectTransform>()) {
    // The pinned row of the player takes the band below the list's inset; the top edge stays.
    const Kivra::Vec2 min = rect->offsetMin();
    // The distance the lower edge has to rise. From 0 with an inset of 300 it is 500: the height
    // shrinks by 500 and, with a pivot of 0.5, the position moves up 250, which leaves the top
    // edge in place. Repeating the same inset gives 0 and changes nothing.
    const float dy = inset + kPinnedRowBand - min.y;
    rect->SetSizeDelta(rect->sizeDelta() - Kivra::Vec2(0, dy));
    rect->SetAnchoredPosition(rect->anchoredPosition() + Kivra::Vec2(0, dy * (1 - rect->pivot().y)));
  }
}

// An active layout group would put the rows back while they are being moved by hand. FlyRoutine
// turns it off; RefaultRankItem and MoveTop3 turn it on again.
void RankingListPanel::SetListLayout(bool on) {
  if (!RankListContent) return;
  if (auto* layout = RankListContent->GetComponent<Kivra::VerticalLayoutGroup>()) layout->SetEnabled(on);
  if (auto* fitter = RankListContent->GetComponent<Kivra::ContentSizeFitter>()) fitter->SetEnabled(on);
}

// ---- animations ------------------------------------------------------------------

void RankingListPanel::initAnimation() {
  RankAnimationState = true;
  Show(NoClickPanel, true);
  // First cakes take precedence when both flags are set.
  if (m_UserFirstHaveCake) {
    FirstCakesAnimation();
  } else if (m_UserHaveRankCake) {
    RankChangeAnimation();
  } else {
    Show(NoClickPanel, false);
    // Has to be cleared before ShowGift, which returns at once while an animation is marked as
    // running.
    RankAnimationState = false;
    ShowGift(0.5f);
    SetBottomInset(200);
  }
}

// The player starts with a score of 0, so the list first scrolls to its lower end. The 0.6 second
// wait covers the 0.5 second scroll before the cakes fly, and MoveRank then lifts the row.
Kivra::Routine RankingListPanel::FirstCakesAnimation() {
  Show(RankListContinueView, true);
  Show(RankListContinue, false);
  SetBottomInset(300);
  if (RankScrollView) {
    Kivra::Ref<Kivra::ScrollRect> scroll = RankScrollView;
    Tween::Float(RankScrollView->verticalNormalizedPosition(), 0, 0.5f,
                 [scroll](float v) {
                   if (scroll) scroll->SetVerticalNormalizedPosition(v);
                 })
        .SetTarget(RankScrollView.Get())
        .SetEase(Ease::InOutQuad);
  }
  co_await Kivra::Seconds(0.6f);
  if (m_UserrankItem)
    co_await FlyRoutine(m_UserrankItem->Gift ? m_UserrankItem->Gift->node() : m_UserrankItem->node(),
                        m_UserrankItem->cake.Get(), CakeChallenge_Handle::UserHaveCakeNumber);
  co_await MoveRank();
}

Kivra::Routine RankingListPanel::RankChangeAnimation() {
  m_UserHaveRankCake = false;
  Show(RankListContinueView, true);
  Show(RankListContinue, false);
  SetBottomInset(250);
  // Not awaited: the list scrolls to the old rank during the waits below.
  MoveRankScrollView(UserRankIndex, 0.5f);
  const int32_t next = CakeChallenge_Handle::GetRankByScore(myRobots.get(), SaveData::UserCakeNumberSum());
  const int32_t count = CakeChallenge_Handle::UserHaveCakeNumber;
  Kivra::Node* start = m_UserrankItem && m_UserrankItem->Gift ? m_UserrankItem->Gift->node() : nullptr;
  Kivra::Node* target = m_UserrankItem ? m_UserrankItem->cake.Get() : nullptr;
  // UserRankIndex is the old rank and next the new one. From 8 to 6 the row climbs in MoveRank,
  // from 8 to 2 MoveTop3 rebuilds the list, and from 2 to 1 PodiumUpdate changes the rows in
  // place.
  if (UserRankIndex > 3) {
    co_await Kivra::Seconds(next < 4 ? 0.3f : 0.6f);
    co_await FlyRoutine(start, target, count);
    if (next < 4)
      co_await MoveTop3();
    else
      co_await MoveRank();
  } else {
    co_await Kivra::Seconds(0.3f);
    co_await FlyRoutine(start, target, count);
    PodiumUpdate();
  }
}

Kivra::Routine RankingListPanel::FlyRoutine(Kivra::Node* start, Kivra::Node* target, int32_t count) {
  // The raw pointers become references before the first wait, because a node may be destroyed
  // while the routine is suspended; the checks below rely on that.
  Kivra::Ref<Kivra::Node> from(start), to(target);
  // Leaves the layout on for one more frame, so that newly cloned rows can be placed before it is
  // switched off.
  co_await Kivra::NextFrame();
  SetListLayout(false);
  std::vector<Kivra::Ref<Kivra::Node>> cakes;
  if (FlyCakeItem && from)
    for (int32_t i = 0; i < count; ++i) {
      cakes.push_back(CakeHomeIcon::PopFlyingCake(FlyCakeItem.Get(), node(), from->position(), 0.3f));
      co_await Kivra::Seconds(0.1f);
    }
  co_await Kivra::Seconds(0.3f);
  if (m_UserrankItem && m_UserrankItem->CakeNumber) {
    Kivra::Ref<Kivra::Text> text = m_UserrankItem->CakeNumber;
    // Counts on from the number shown, not from the saved sum. Showing 25 with 5 new cakes, it
    // runs to 30 in 0.8 seconds, which matches flights of 0.3 seconds started 0.1 apart.
    const int shown = text->text.empty() ? 0 : std::atoi(text->text.c_str());
    Tween::Float(float(shown), float(shown + count), float(count) * 0.1f + 0.3f, [text](float v) {
      if (text) text->text = std::to_string(int(v));
    }).SetTarget(text.Get());
  }
  for (auto& cake : cakes) {
    if (!cake || !to) continue;
    Tween::Move(cake.Get(), to->position(), 0.3f).SetEase(Ease::InOutQuad);
    Tween::Scale(cake.Get(), 1, 0.2f).SetEase(Ease::InOutQuad);
    co_await Kivra::Seconds(0.1f);
  }
  // Lets the last cake land before the cakes are replaced by their bursts.
  co_await Kivra::Seconds(0.3f);
  for (auto& cake : cakes) {
    if (!cake) continue;
    if (FlyCakeParticle && to) {
      Kivra::Own<Kivra::Node> burst = Kivra::Clone(FlyCakeParticle.Get(), node());
      burst->SetActive(true);
      burst->SetPosition(to->position());
      Kivra::Ref<Kivra::Node> keep(burst.Get());
      // An empty tween used as a timer: it removes the burst after 0.6 seconds without holding up
      // this routine.
      Tween::Float(0, 1, 0.6f, [](float) {}).SetTarget(burst.Get()).OnComplete([keep] {
        if (keep) keep->Destroy();
      });
    }
    cake->Destroy();
  }
}

Kivra::Routine RankingListPanel::MoveRankScrollView(int32_t rank, float seconds) {
  // The podium is child 0 of the content and holds ranks 1 to 3, so rank 4 is child 1 and rank 10
  // is child 7.
  index = rank < 4 ? 0 : rank - 3;
  co_await Kivra::NextFrame();
  if (!RankScrollView || !RankListContent || index < 0 || size_t(index) >= RankListContent->childCount()) co_return;
  float before = 0;
  for (int32_t i = 0; i < index; ++i)
    if (auto* rect = RankListContent->child(size_t(i))->GetComponent<Kivra::RectTransform>())
      before += rect->rect().height;
  auto* own = RankListContent->child(size_t(index))->GetComponent<Kivra::RectTransform>();
  auto* content = RankListContent->GetComponent<Kivra::RectTransform>();
  auto* viewport = RankListContent->parent()->GetComponent<Kivra::RectTransform>();
  if (!own || !content || !viewport) co_return;
  // The row's middle, measured from the top of the content, is to land in the middle of the
  // viewport. With 900 above a row of 202, a viewport of 1000 and content of 3000, s is 1001 and v
  // about 0.25, so the list goes to about 0.75. Position 1 is the top, hence 1 - v; rows near
  // either end are held to the limits, and content that fits stays at the top.
  const float s = before + own->rect().height / 2;
  const float range = content->rect().height - viewport->rect().height;
  const float v = range > 0 ? (s - viewport->rect().height / 2) / range : 0;
  const float to = v < 0 ? 1 : std::clamp(1 - v, 0.0f, 1.0f);
  Kivra::Ref<Kivra::ScrollRect> scroll = RankScrollView;
  co_await Tween::Float(RankScrollView->verticalNormalizedPosition(), to, seconds, [scroll](float x) {
    if (scroll) scroll->SetVerticalNormalizedPosition(x);
  }).SetTarget(RankScrollView.Get());
}

// R is the new rank, while UserRankIndex still holds the old one. Climbing from 8 to 5, the row
// flies to the place of RankItems[4], and children 2 to 4, ranks 5 to 7, each move down by
// kRowStep. The entries in myRobots are not reordered until the movement is over.
Kivra::Routine RankingListPanel::MoveRank() {
  const int32_t R = CakeChallenge_Handle::GetRankByScore(myRobots.get(), SaveData::UserCakeNumberSum());
  MoveRankScrollView(R, 0.5f);
  // Without a valid target there is nothing to move, but the closing step must still run or
  // NoClickPanel would stay up.
  if (R < 1 || R > int32_t(RankItems.size()) || !m_UserrankItem) {
    AnimtionEndHandle();
    co_return;
  }
  AudioHelper::S().PlaySoundShoot("rank_up_start");
  Kivra::Ref<Kivra::Node> row(m_UserrankItem->node());
  // The climbing row draws over the rows it passes.
  Kivra::Ref<Kivra::Canvas> canvas(row->GetComponent<Kivra::Canvas>());
  if (!canvas) canvas = row->AddComponent<Kivra::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = "Toast";
  // A nested canvas needs a raycaster of its own for its graphics to receive clicks.
  if (!row->GetComponent<Kivra::GraphicRaycaster>()) row->AddComponent<Kivra::GraphicRaycaster>();
  Tween::Scale(row.Get(), 1.1f, 0.2f).SetEase(Ease::InOutQuad);
  if (m_UserrankItem->backgpunGlow) {
    m_UserrankItem->backgpunGlow->node()->SetActive(true);
    m_UserrankItem->backgpunGlow->color.a = 0;
    Tween::Fade(m_UserrankItem->backgpunGlow.Get(), 1, 0.2f);
  }
  if (RankItems[size_t(R - 1)]) Tween::Move(row.Get(), RankItems[size_t(R - 1)]->node()->position(), 0.5f);
  // As long as the move above, which is not awaited itself.
  co_await Kivra::Seconds(0.5f);
  Tween::Scale(row.Get(), 1, 0.2f).SetEase(Ease::InOutQuad);
  co_await Kivra::Seconds(0.2f);
  Show(m_UserrankItem->UserRankParticle, true);
  // The rows passed make room, one row height down each.
  if (RankListContent && R >= 4)
    for (int32_t child = R - 3; child < UserRankIndex - 3 && size_t(child) < RankListContent->childCount(); ++child)
      if (auto* rect = RankListContent->child(size_t(child))->GetComponent<Kivra::RectTransform>();
          rect && RankListContent->child(size_t(child)) != row.Get())
        Tween::AnchorMoveY(rect, rect->anchoredPosition().y - kRowStep, 0.3f).SetEase(Ease::InOutQuad);
  if (m_UserrankItem->backgpunGlow) Tween::Fade(m_UserrankItem->backgpunGlow.Get(), 0, 0.2f);
  co_await Kivra::Seconds(0.4f);
  if (canvas) canvas->overrideSorting = false;
  // Puts the data in the new order and turns the layout on again, so the hand-moved rows settle
  // where the layout places them.
  RefaultRankItem();
  AudioHelper::S().PlaySoundShoot("rank_up_end");
  AnimtionEndHandle();
}

void RankingListPanel::RefaultRankItem() {
  if (!myRobots) return;
  auto player = std::ranges::find_if(*myRobots, [](const RobotData& r) { return r.Type == RobotType::None; });
  if (player == myRobots->end()) return;
  // Raises the entry from its starting score to the full sum; until now it has stood at the old
  // place.
  player->CurrentScore = SaveData::UserCakeNumberSum();
  const int32_t from = int32_t(player - myRobots->begin());
  // Both positions count from 0: climbing from rank 8 to 5 is from 7 to 4, and the row then
  // becomes child 4 - 2 = 2. RankIdex is renumbered afterwards to match the new order.
  const int32_t to = CakeChallenge_Handle::GetRankByScore(myRobots.get(), player->CurrentScore) - 1;
  CakeChallenge_Handle::MoveRobot(*myRobots, from, to);
  for (size_t i = 0; i < myRobots->size(); ++i) (*myRobots)[i].RankIdex = int32_t(i);
  // The player's own row moves to its new place among the content's
  // children (rank R >= 4 is child R - 3); every row then shows the entry at
  // its position.
  if (m_UserrankItem && RankListContent && m_UserrankItem->node()->parent() == RankListContent.Get() && to >= 3)
    m_UserrankItem->node()->SetSiblingIndex(to - 2);
  // Read again after the row has moved, so that RankItems follows the new order.
  std::vector<Cake_RankItem*> rows = RowsInContent();
  RankItems.assign(rows.begin(), rows.end());
  for (size_t i = 0; i < rows.size() && i < myRobots->size(); ++i) {
    rows[i]->InitView((*myRobots)[i]);
    // The player may now be shown by another row, above all on the podium, where the rows stay put
    // and the entries change places.
    if ((*myRobots)[i].Type == RobotType::None) m_UserrankItem = rows[i];
  }
  SetListLayout(true);
}

// Used when the player enters the podium from below. The row flies towards the first podium row
// and fades out; then the rows under the podium are destroyed and InitData builds the list again
// with the player in place.
Kivra::Routine RankingListPanel::MoveTop3() {
  if (RankScrollView) {
    Kivra::Ref<Kivra::ScrollRect> scroll = RankScrollView;
    Tween::Float(RankScrollView->verticalNormalizedPosition(), 1, 0.3f,
                 [scroll](float v) {
                   if (scroll) scroll->SetVerticalNormalizedPosition(v);
                 })
        .SetTarget(RankScrollView.Get())
        .SetEase(Ease::InOutQuad);
  }
  co_await Kivra::Seconds(0.3f);
  AudioHelper::S().PlaySoundShoot("rank_up_start");
  if (m_UserrankItem) {
    Kivra::Ref<Kivra::Node> row(m_UserrankItem->node());
    Tween::Scale(row.Get(), 1.1f, 0.2f).SetEase(Ease::InOutQuad);
    // The podium rows sit in a child of their own: aim at the world position.
    if (!RankItems.empty() && RankItems[0]) Tween::Move(row.Get(), RankItems[0]->node()->position(), 0.5f);
    co_await Kivra::Seconds(0.3f);
    if (auto* group = row->GetComponent<Kivra::CanvasGroup>()) Tween::Fade(group, 0, 0.25f);
    co_await Kivra::Seconds(0.25f);
  }
  AudioHelper::S().PlaySoundShoot("rank_up_end");
  // The rows below the podium are rebuilt; the destroyed ones leave the list too.
  std::erase_if(RankItems, [](const Kivra::Ref<Cake_RankItem>& r) {
    if (!r) return true;
    // The podium rows stay and keep indexes 0 to 2, where InitData looks for them.
    if (r->RankNumber <= 3) return false;
    r->node()->Destroy();
    return true;
  });
  // InitData finds the player's row anew. Both flags must be false by then, or it would sort the
  // player in at the old score again.
  m_UserrankItem = nullptr;
  m_UserFirstHaveCake = false;
  m_UserHaveRankCake = false;
  InitData();
  if (m_UserrankItem) {
    Show(m_UserrankItem->backgpunGlow, true);
    Show(m_UserrankItem->UserRankParticle, true);
  }
  SetListLayout(true);
  AnimtionEndHandle();
}

// For a player who was already on the podium. No row travels: the entries are sorted with the full
// score and RefaultRankItem redraws the rows from them.
void RankingListPanel::PodiumUpdate() {
  AudioHelper::S().PlaySoundShoot("rank_up_start");
  // Done before RefaultRankItem, which may point m_UserrankItem at another row and leave the glow
  // on the old one.
  if (m_UserrankItem) Show(m_UserrankItem->backgpunGlow, false);
  if (myRobots) {
    for (RobotData& r : *myRobots)
      if (r.Type == RobotType::None) r.CurrentScore = SaveData::UserCakeNumberSum();
    CakeChallenge_Handle::SortRobotsByScore(myRobots.get());
  }
  RefaultRankItem();
  if (m_UserrankItem) {
    Show(m_UserrankItem->backgpunGlow, true);
    Show(m_UserrankItem->UserRankParticle, true);
  }
  AnimtionEndHandle();
  AudioHelper::S().PlaySoundShoot("rank_up_end");
}

// The common end of the climbs. RankAnimationState has to be cleared before the ShowGift call,
// which would otherwise return without doing anything.
void RankingListPanel::AnimtionEndHandle() {
  Show(NoClickPanel, false);
  RankAnimationState = false;
  Show(RankListContinueView, true);
  Show(RankListContinue, true);
  if (RankListContinue)
    if (auto* group = RankListContinue->node()->GetComponent<Kivra::CanvasGroup>()) {
      group->alpha = 0;
      Tween::Fade(group, 1, 0.25f);
    }
  ShowGift(0);
}

// ---- the prize -------------------------------------------------------------------

void RankingListPanel::ShowGift(float delay) {
  // If time runs out during a climb, the request from TimeEnd stops here; AnimtionEndHandle makes
  // it again when the climb is over.
  if (RankAnimationState) return;
  ShowGiftAfter(delay);
}

Kivra::Routine RankingListPanel::ShowGiftAfter(float delay) {
  if (delay > 0) co_await Kivra::Seconds(delay);
  // Tested after the delay, so a change made during the wait still counts.
  if (Cake().CheckStartCakeState() || Cake().CakeChallengeGift_Kay()) co_return;
  co_await GetGiftHandle(SaveData::UserCakeNumberSum());
}

Kivra::Routine RankingListPanel::GetGiftHandle(int32_t score) {
  // Worked out before PayPrize, which clears the stored score; the texts, the event and
  // LogRobotsEnd go on using this rank and the score passed in.
  const int32_t rank = CakeChallenge_Handle::GetRankByScore(myRobots.get(), score);
  if (score <= 0 || rank < 1 || rank > int32_t(RankItems.size())) co_return;
  // Paid at once with the flag and the cleared score; only the display waits.
  Cake().PayPrize(rank);

  Show(RewardView, true);
  const RewardTexts texts = RewardTextsOf(rank);
  if (CompleteTitle) CompleteTitle->text = I18NMgr::GetCurStr(texts.title);
  // One text serves ranks 4 to 13, so the rank is filled in as its parameter; the other first
  // lines take none.
  const std::string line1 =
      rank >= 4 && rank <= 13 ? I18NMgr::GetCurStr(texts.line1, {rank}) : I18NMgr::GetCurStr(texts.line1);
  const std::string line2 = texts.line2.empty() ? std::string() : I18NMgr::GetCurStr(texts.line2);
  if (RewardCount1) RewardCount1->text = line1;
  if (RewardCount2) RewardCount2->text = line2;

  co_await Kivra::Seconds(1.7f);
  if (Rewardsitem)
    for (const RewardInfo& prize : CakeChallenge_Handle::CakeChallengeRewards(rank)) {
      Kivra::Own<Kivra::Node> cell = Kivra::Clone(Rewardsitem->node(), Rewardsitem->node()->parent());
      cell->SetActive(true);
      // The qualified name is needed because the member RewardView hides the class of the same
      // name here.
      cell->GetComponent<MainGame::RewardView>()->InitRewardInfo(prize);
    }
  EventHelper::LogEvent("Reward_Page_Show", {{"cake", Kivra::Value(score)},
                                             {"pass", Kivra::Value(Cake().CakeSuccessLevelNumber_Ing())},
                                             {"rank", Kivra::Value(rank)}});
  LogRobotsEnd(score);
}

void RankingListPanel::LogRobotsEnd(int32_t score) {
  RobotListRef stored = Cake().GetLeveCache();
  if (!stored) return;
  // A copy of the entry saved by InitData, with the score passed in because the stored sum has
  // been cleared by now. Once it is added and sorted, one event goes out per entry, the player's
  // included.
  RobotData player = m_UserData;
  player.CurrentScore = score;
  stored->push_back(player);
  CakeChallenge_Handle::SortRobotsByScore(stored.get());
  for (const RobotData& r : *stored)
    EventHelper::LogEvent("Robot_Data_End", {{"Robotid", Kivra::Value(r.Username)},
                                             {"def", Kivra::Value(std::string(Kivra::EnumName(r.Type)))},
                                             {"Iscore", Kivra::Value(r.InitScore)},
                                             {"Irank", Kivra::Value(r.OldIndex)},
                                             {"Erank", Kivra::Value(r.RankIdex)},
                                             {"Escore", Kivra::Value(r.CurrentScore)}});
}

// ---- countdown and rules -----------------------------------------------------------

void RankingListPanel::CheckTimeRange(Kivra::DateTime start, Kivra::DateTime end) {
  if (!node()->activeInHierarchy()) return;
  const Kivra::DateTime now = Kivra::DateTime::Now();
  // The end itself counts as over. RetryNumber is lowered before the test, so a starting value of
  // 3 lets TimeEnd run twice from here.
  if (now < start || now >= end) {
    if (--RetryNumber > 0) TimeEnd();
    return;
  }
  Countdown(end - now);
}

Kivra::Routine RankingListPanel::Countdown(Kivra::TimeSpan left) {
  int64_t total = left.ticks() / Kivra::TimeSpan::kTicksPerSecond;
  // Worked out from whole seconds, so 90.7 seconds left count as 90. The loop ends when the
  // counter reaches 0 or the clock passes this time, so a countdown held up while the app was
  // paused stops at its next tick and does not run on late.
  const Kivra::DateTime end = Kivra::DateTime::Now().AddSeconds(double(total));
  while (true) {
    if (total <= 0) break;
    TimeText = CountdownText(Kivra::TimeSpan(total * Kivra::TimeSpan::kTicksPerSecond));
    if (RankTime) RankTime->text = TimeText;
    if (ContentTime) ContentTime->text = TimeText;
    co_await Kivra::Seconds(1);
    --total;
    if (Kivra::DateTime::Now() >= end) break;
  }
  TimeEnd();
}

// Replaces both clocks with the finished text and asks for the prize at once.
void RankingListPanel::TimeEnd() {
  const std::string finished = I18NMgr::GetCurStr("Cake_Event_Finished");
  if (RankTime) RankTime->text = finished;
  if (ContentTime) ContentTime->text = finished;
  ShowGift(0);
}

void RankingListPanel::OpenTipsClickState() {
  Show(TipsViewSum, true);
  // Cleared before TipsGuard starts, so reopening the rules locks them again.
  CloseTipsClick = false;
  TipsGuard();
}

Kivra::Routine RankingListPanel::TipsGuard() {
  co_await Kivra::Seconds(2.6f);
  CloseTipsClick = true;
  // Logged when the rules can be dismissed, 2.6 seconds after they appeared, not on opening.
  EventHelper::LogEvent("Intro_Page_Show");
}

}  // namespace MainGame
