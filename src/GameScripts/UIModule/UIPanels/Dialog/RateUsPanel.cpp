/*
 * Takes a star rating, counts in the player prefs how often the dialog was shown and submitted,
 * then moves on to the win interstitial and the result screen. Opening resets the state and
 * disables Submit. The first star tap grows the dialog, and the end of that growth enables Submit.
 * Submit and Close both end in Finish, whose _done flag makes later taps do nothing.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/RateUsPanel.h"

#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/RateUsMgr.h"
#include "GameScripts/UIModule/Components/Shop/ShopCells.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace MainGame {

ZORV_REGISTER_PANEL(RateUsPanel, 0, 0)
ZORV_BIND_UI(RateUsPanel, {"+Content", &RateUsPanel::Content}, {"+Content/+Close", &RateUsPanel::Close},
             {"+Content/+Center", &RateUsPanel::Center}, {"+Content/+Center/+Message", &RateUsPanel::Message},
             {"+Content/+Center/+Message/+Emoji", &RateUsPanel::Emoji}, {"+Content/+Submit", &RateUsPanel::Submit})

namespace {
// Blends from the size at the time of the call: a height of 600 growing to 766 is 683 at t = 0.5.
// The target is tested on each tick because the tween can outlast the node.
Kivra::Tween GrowTo(Kivra::RectTransform* rt, Kivra::Vec2 size, float seconds) {
  const Kivra::Vec2 from = rt->sizeDelta();
  Kivra::Ref<Kivra::RectTransform> target(rt);
  return ZorvFramework::TweenHelper::DoFloat(0, 1, seconds, [target, from, size](float t) {
    if (target) target->SetSizeDelta(from + (size - from) * t);
  });
}
}  // namespace

void RateUsPanel::OnUIInit() {
  BaseDialogPanel::OnUIInit();
  if (Close) Close->AddListener(this, &RateUsPanel::OnCloseClick);
  if (Submit) Submit->AddListener(this, &RateUsPanel::OnSubmit);
  for (auto& s : stars)
    if (s) s->OnRateUsStarClick.Add(this, &RateUsPanel::OnStarClick);
}

void RateUsPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  _result = ZorvFramework::EventArg<GameResult>(args, 0, GameResult::PassedLevel);
  _showed = false;
  _done = false;
  _star = 0;
  if (Submit) Submit->interactable = false;
  if (Message) Message->node()->SetActive(false);
  // Counts this opening too, so a stored 0 becomes 1 and sends the First event below.
  _count = CPlayerPrefs::GetInt(Constants::KEY_USER_RATE_US_COUNT, 0, true) + 1;
  CPlayerPrefs::SetInt(Constants::KEY_USER_RATE_US_COUNT, _count, true);
  EventHelper::LogEvent("Review_Pop_Show", "showtime", Kivra::Value(_count));
  if (_count == 1) EventHelper::LogEvent("Review_Pop_Show_First");
  if (_count == 2) EventHelper::LogEvent("Review_Pop_Show_Second");
}

void RateUsPanel::OnStarClick(int32_t id) {
  if (_done) return;
  _star = id;
  // Reads _star, so it must run after the assignment above.
  UpdateContent();
  for (auto& s : stars)
    if (s) s->UpdateStar(id);
  EventHelper::LogEvent("Review_Pop_Star", "star", Kivra::Value(id));
}

void RateUsPanel::UpdateContent() {
  // Only the first star grows the dialog; changing the rating later just swaps the message and
  // emoji.
  if (!_showed) {
    _showed = true;
    if (Content && Content->node()->rectTransform()) GrowTo(Content->node()->rectTransform(), {940, 766}, 0.25f);
    if (Center && Center->node()->rectTransform()) {
      Kivra::Ref<MyButton> submit = Submit;
      GrowTo(Center->node()->rectTransform(), {820, 284}, 0.25f).OnComplete([submit] {
        if (submit) submit->interactable = true;
      });
    }
  }
  if (Message) {
    Message->node()->SetActive(true);
    // Stars count from 1, so five stars read _keys[4]. There is no bounds check here: star ids
    // must stay within 1 to 5.
    Message->text = ZorvFramework::I18NMgr::GetCurStr(_keys[size_t(_star - 1)]);
  }
  // With fewer sprites than stars, the emoji keeps its last picture.
  if (Emoji && size_t(_star - 1) < emojis.size()) Emoji->sprite = emojis[size_t(_star - 1)];
}

void RateUsPanel::OnSubmit() {
  // A close asked during the pop-in is dropped: the tap must not count either.
  if (_done || _star < 1 || isAnimating()) return;
  const int submits = CPlayerPrefs::GetInt(Constants::KEY_USER_RATE_US_SUBMIT_COUNT, 0, true) + 1;
  CPlayerPrefs::SetInt(Constants::KEY_USER_RATE_US_SUBMIT_COUNT, submits, true);
  EventParamMap args;
  args["star"] = Kivra::Value(_star);
  args["showtime"] = Kivra::Value(_count);
  args["subtime"] = Kivra::Value(submits);
  EventHelper::LogEvent("Review_Pop_Submit", std::move(args));
  if (_star == 5) {
    RateUsMgr::ShowRateUs();
    CPlayerPrefs::SetBool(RateUsMgr::KEY_USER_RATE_US, true, true);
    EventHelper::LogEvent("Review_Pop_5Star_Submit");
  }
  Finish();
}

void RateUsPanel::OnCloseClick() {
  // Setting _done while the close is refused would leave the dialog open with dead buttons.
  if (_done || isAnimating()) return;
  Finish();
  EventHelper::LogEvent("Review_Pop_Close");
}

void RateUsPanel::Finish() {
  // Set first, so that a tap arriving during the close cannot route the result twice.
  _done = true;
  CloseSelfPanel();
  AdsHelper::S().ShowInterstitial("win");
  PanelHelper::ShowEffectPanel(_result);
}

}  // namespace MainGame
