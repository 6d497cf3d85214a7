#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.h"

#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Animation/Skeleton/AnimationState.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeHomeIcon.h"
#include "GameScripts/UIModule/Components/Daily/DailyRushWidgets.h"
#include "GameScripts/UIModule/Components/ItemIncentiveTip/ItemIncentiveTip_Handle.h"
#include "GameScripts/UIModule/Components/Reward/RewardView.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/UIModule/Components/Widgets/CoinsView.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GamePassedLevel)
KIVRA_CLIP_EVENT(GamePassedLevel, ShowProgress)
KIVRA_CLIP_EVENT(GamePassedLevel, CheckFristView)

using Kivra::Tween;
using ZorvFramework::I18NMgr;
using ZorvFramework::LanguageDefine;

namespace {

int Group(const char* test) { return ABTestMgr::S().GetABTestGroup(test); }
int CurrentLevel() { return LevelMgr::S() ? LevelMgr::S()->Level() : 1; }

void Show(const Kivra::Ref<Kivra::Node>& node, bool on) {
  if (node) node->SetActive(on);
}
template <class C>
void Show(const Kivra::Ref<C>& c, bool on) {
  if (c) c->node()->SetActive(on);
}
template <class C>
bool Active(const Kivra::Ref<C>& c) {
  return c && c->node()->activeInHierarchy();
}

Kivra::CanvasGroup* GroupOf(Kivra::Node* node) { return node ? node->GetComponent<Kivra::CanvasGroup>() : nullptr; }

// Makes a hidden button come up: shown at a scale and transparent.
void Arm(Kivra::Node* node, float scale) {
  if (!node) return;
  node->SetActive(true);
  node->SetLocalScale({scale, scale, 1});
  if (Kivra::CanvasGroup* g = GroupOf(node)) g->alpha = 0;
}

}  // namespace

float GamePassedLevel::Fill(int done, int step) { return step > 0 ? float(done) / float(step) : 0.0f; }

void GamePassedLevel::Move(Kivra::Node* node, float dx, float dy) {
  if (!node || !node->rectTransform()) return;
  node->rectTransform()->anchoredPosition += Kivra::Vec2(dx, dy);
}

void GamePassedLevel::Place(Kivra::Node* node, float x, float y) {
  if (!node || !node->rectTransform()) return;
  node->rectTransform()->anchoredPosition = {x, y};
}

Kivra::CancelToken GamePassedLevel::Token() {
  if (!_cancellation) _cancellation.emplace();
  return _cancellation->Token();
}

void GamePassedLevel::Start() {
  if (std::exchange(_bound, true)) return;
  if (New_NextBtn) New_NextBtn->onClick.Add(this, &GamePassedLevel::OnNextClick);
  if (nextButton) nextButton->onClick.Add(this, &GamePassedLevel::OnNextClick);
  if (settings)
    settings->onClick.Add(this, [] {
      PanelHelper::OpenPanelByName("SettingsPanel", {3});
      EventHelper::LogEvent("Ending_Suc_Setting_Click");
    });
  if (claim) claim->onClick.Add(this, &GamePassedLevel::claimClick);
  if (claim2) claim2->onClick.Add(this, &GamePassedLevel::claim2Click);
  if (GetAdsRewardBtn) GetAdsRewardBtn->onClick.Add(this, &GamePassedLevel::GetAdsRewardBtn_Event);
  if (GetRandomAdsRewardBtn) GetRandomAdsRewardBtn->onClick.Add(this, &GamePassedLevel::GetRandomAdsRewardBtn_Event);
  if (btn_turntable)
    btn_turntable->onClick.Add(this, [] {
      EventHelper::LogEvent("Slot_Entry");
      PanelHelper::OpenPanelByName("TurnTablePanel");
    });
  if (coinsView) coinsView->OnCoinsViewClick = [] { PanelHelper::OpenPanelByName("ShopPanel"); };
}

void GamePassedLevel::OnEnable() {
  auto& bus = ZorvFramework::EnumEventSystem::S();
  bus.Register(ZorvFramework::EngineEventID::OnLanguageChange,
               ZorvFramework::OnEvent(this, &GamePassedLevel::HandleEvent));
  bus.Register(GameEvent::CakeSuccessClickNext,
               ZorvFramework::OnEvent(this, &GamePassedLevel::CakeSuccessClickNextEvnet));
  bus.Register(GameEvent::TurnTableCoolDownStart,
               ZorvFramework::OnEvent(this, &GamePassedLevel::TurnTableCoolDownEvent));
}

void GamePassedLevel::OnDisable() {
  auto& bus = ZorvFramework::EnumEventSystem::S();
  bus.UnRegister(ZorvFramework::EngineEventID::OnLanguageChange,
                 ZorvFramework::OnEvent(this, &GamePassedLevel::HandleEvent));
  bus.UnRegister(GameEvent::CakeSuccessClickNext,
                 ZorvFramework::OnEvent(this, &GamePassedLevel::CakeSuccessClickNextEvnet));
  bus.UnRegister(GameEvent::TurnTableCoolDownStart,
                 ZorvFramework::OnEvent(this, &GamePassedLevel::TurnTableCoolDownEvent));
}

// ---- show ----------------------------------------------------------------------------------------

bool GamePassedLevel::CakeHandle() {
  if (CakeHomeIconBtn) CakeHomeIconBtn->InitView(false);
  if (!CakeChallenge_Handle::OpenCkaeTest()) return false;
  CakeChallenge_Handle* cake = CakeChallenge_Handle::S();
  if (!cake) return false;
  if (CakeChallenge_Handle::FristOpenCake) CakeFristOpen = true;
  if (!CakeChallenge_Handle::ShowCakeViewState || CakeChallenge_Handle::FristOpenCake) {
    if (cake->GetCakeState(CakeState::UserHaveRankNoChange) && CakeHomeIconBtn) CakeHomeIconBtn->FlyAnimation();
  } else if (SaveData::UserCakeNumberSum() > 0) {
    cake->ShowCakeView(true, false);
    return true;
  }
  if (CakeHomeIconBtn) CakeHomeIconBtn->InitView(cake->CheckStartCakeState());
  return false;
}

void GamePassedLevel::SetCaptions() {
  I18NMgr& texts = I18NMgr::S();
  const std::string title = texts.GetCurrentLanguageStr(LanguageDefine::Ending_Suc_Title, {_level});
  if (level) level->text = title;
  if (New_Level) New_Level->text = title;
  if (Next_Old_Text) Next_Old_Text->text = texts.GetCurrentLanguageStr(LanguageDefine::Ending_Suc_Title, {_level + 1});
  if (nextText)
    nextText->text = _toNextScene ? texts.GetCurrentLanguageStr("Ending_Bg_Next")
                                  : texts.GetCurrentLanguageStr(LanguageDefine::Ending_Suc_Next, {_nextLevel});
  if (claim2)
    if (Kivra::Node* first = claim2->node()->child(0))
      if (auto* caption = first->GetComponentInChildren<Kivra::Text>(true))
        caption->text = texts.GetCurrentLanguageStr("Shop_Suc_Next") +
                        " \xC3\x97"
                        "2";
}

void GamePassedLevel::ShowPassedLevel() {
  const bool tookOver = CakeHandle();
  if (tookOver && ShowCakeViewState) {
    ShowCakeViewState = false;
    return;
  }
  _BtnPos_VictoryBasket = VictoryBasketMgr::S() && VictoryBasketMgr::S()->IsShowVictoryBasket();
  ShowCakeViewState = true;
  if (coinsView) coinsView->UpdateCoins();

  _level = CurrentLevel();
  _nextLevel = _level + 1;
  _clickedNext = DoubleClickState = RewardAdsBtnState = ShowDailyRushPanelState = false;
  Show(New_NextBtn, false);
  Show(reward, false);
  Show(claim2, false);
  Show(claim, false);
  Show(GetAdsRewardBtn, false);
  Show(GetRandomAdsRewardBtn, false);
  Show(nextCanvas, false);
  Show(progressObj, true);
  if (Kivra::CanvasGroup* g = GroupOf(progressObj.Get())) g->alpha = 1;
  if (progressCanvas) progressCanvas->alpha = 1;
  if (box) {
    box->SetLocalScale({0.5217391f, 0.5217391f, 1});
    box->SetLocalPosition({361, -18, 0});
    box->SetActive(false);
  }
  Show(boxImg, true);

  _toNextScene = ConfigMgr::S() && ConfigMgr::S()->CheckToNextScene(_level);
  if (Group(ABTestMgr::TEST_Wood_826) == 3) _toNextScene = false;
  SetCaptions();

  InitReward();
  EventHelper::LogEvent("Ending_Suc_Pop_Show");
  AudioHelper::S().PlaySoundShoot("level_passed");
  const bool shift = !std::exchange(_shifted, true);
  if (shift && Group(ABTestMgr::TEST_PassGift_Reward) == 2) Place(BannerView.Get(), 0, -508);
  ShowPassedLevelAsync();

  // Daily-rush icon.
  Show(DailIconBtn_DailIconBtn, false);
  if (UserData* data = UserData::S(); data && data->SuccessShowIconCheck() && DailIconBtn_DailIconBtn) {
    Show(DailIconBtn_DailIconBtn, true);
    DailIconBtn_DailIconBtn->InitLast();
    if (data->GetDailyRushShowA_count() < 50) DailIconBtn_DailIconBtn->PlayFlyAnim();
  }
  const bool slot = (TurnTableActivity_Handle::CheckConfigLoadFinish() && TurnTableActivity_Handle::S() &&
                     TurnTableActivity_Handle::S()->IsShowEntry());
  Show(TurnTableActivity, slot);
  if (slot && !isTurntableCoolDown) FillTimeCoroutine();

  node()->SetActive(true);
  if (anim) anim->SetEnabled(true);
  if (shift) NewViewCheck();
  if (shift) CheckBtnPos_VictoryBasket();
}

Kivra::Routine GamePassedLevel::ShowPassedLevelAsync() {
  co_await Kivra::NextFrame();
  const int win = Group(ABTestMgr::TEST_WinReward);
  if (win <= 1 || !ConfigMgr::S()) co_return;
  const RewardInfo info = ConfigMgr::S()->GetRewardInfo(_level);
  const int lv = CurrentLevel();
  if (Progress(info) == 0)
    Place(progressObj.Get(), 0, 21.5f);
  else if (((win == 2 || win == 4) && lv >= 6) || ((win == 3 || win == 5) && lv >= 16))
    Place(progressObj.Get(), 0, 100);
}

void GamePassedLevel::NewViewCheck() {
  if (Group(ABTestMgr::TEST_Turntable) > 1) {
    if (TitleTextSum) {
      TitleTextSum->alpha = 0;
      Tween::Fade(TitleTextSum.Get(), 1, 0.25f).SetDelay(0.6f);
    }
    Show(Banner, false);
    Show(NewTop, true);
    if (DailIconBtn_DailIconBtn) Move(DailIconBtn_DailIconBtn->node(), 0, -90);
    Move(RightTop.Get(), 0, -90);
  } else {
    Show(Banner, true);
    Show(NewTop, false);
  }
}

void GamePassedLevel::CheckBtnPos_VictoryBasket() {
  Show(DownContent, _BtnPos_VictoryBasket);
  if (!_BtnPos_VictoryBasket) return;
  for (Kivra::Node* n : {GetAdsRewardBtn ? GetAdsRewardBtn->node() : nullptr,
                         GetRandomAdsRewardBtn ? GetRandomAdsRewardBtn->node() : nullptr,
                         nextCanvas ? nextCanvas->node() : nullptr, claim2 ? claim2->node() : nullptr,
                         claim ? claim->node() : nullptr, New_NextBtn ? New_NextBtn->node() : nullptr})
    Move(n, 0, 110);
  if (TipsBtn)
    TipsBtn->onClick.Add(this, [] {
      if (VictoryBasketMgr* basket = VictoryBasketMgr::S()) basket->Success_ShowVictoryBasketPanel();
    });
  const int count = VictoryBasketMgr::S()->GetVictoryBasketCount();
  const float fills[] = {0, 0.33f, 0.66f, 1};
  if (VictoryBasketProgress) VictoryBasketProgress->fillAmount = fills[std::clamp(count, 0, 3)];
  if (count > 0 && lintSum)
    if (Kivra::Node* mark = lintSum->child(size_t(std::min(count, 3) - 1))) mark->SetActive(true);
}

// ---- the gift ------------------------------------------------------------------------------------

Kivra::Routine GamePassedLevel::InitReward() {
  co_await Kivra::NextFrame();
  if (!ConfigMgr::S()) co_return;
  _info = ConfigMgr::S()->GetRewardInfo(_level);
  if (reward) reward->InitRewardInfo(_info);
  // Once per view, however often it is shown.
  if (_info.level == _level && !std::exchange(_granted, true)) AddReward();
  const int p = Progress(_info);
  if (progressText) progressText->text = Kivra::Format("{0}/{1}", p - 1, _info.step);
  if (progress) progress->fillAmount = Fill(p - 1, _info.step);
}

void GamePassedLevel::AddReward() {
  if (_info.level != _level) return;
  // The counters show it through the flight, not at once.
  if (_info.type == RewardType::Coins)
    UserMgr::S().AddCoins(_info.count, "level", false);
  else if (_info.type == RewardType::Undo || _info.type == RewardType::Solve || _info.type == RewardType::Shuffle)
    UserMgr::S().AddProp(_info.type, _info.count, "passgift");
  EventHelper::LogEvent("Pass_Level_Reward_Get");
}

void GamePassedLevel::ShowProgress() { ProgressAnim(); }

Kivra::Routine GamePassedLevel::ProgressAnim() {
  const int p = Progress(_info);
  if (progressText) progressText->text = Kivra::Format("{0}/{1}", p - 1, _info.step);
  if (progress) progress->fillAmount = Fill(p - 1, _info.step);
  co_await Kivra::Seconds(0.25f);
  if (progress) co_await Tween::Fill(progress.Get(), Fill(p, _info.step), 0.25f);
  if (progressText) progressText->text = Kivra::Format("{0}/{1}", p, _info.step);
  const bool gift = _info.level == _level;
  if (gift) co_await PlayBoxAnim();
  co_await Kivra::Seconds(0.25f);
  if (!gift) ShowNextBtn(false, Token());
  if (button) button->SetEnabled(true);
}

Kivra::Task<> GamePassedLevel::PlayBoxAnim() {
  if (anim) anim->SetEnabled(false);
  Show(boxImg, false);
  Show(box, true);
  if (progressCanvas) Tween::Fade(progressCanvas.Get(), 0, 0.15f);
  const int gift = Group(ABTestMgr::TEST_PassGift_Reward);
  const bool claims = gift == 2 && _level > 15;
  // A group that offers no claim buttons gets the delayed Next, whatever the level.
  if (!claims) ShowNextBtn(true, Token());
  if (reward) reward->ShowReward();
  co_await Kivra::Seconds(1.0f);
  AudioHelper::S().PlaySoundShoot("open_box");
  co_await Kivra::Seconds(0.75f);
  Show(box, false);
  co_await Kivra::Seconds(0.5f);
  if (!claims) {
    CheckDailyRushPanel();
    co_return;
  }
  for (auto* b : {claim.Get(), claim2.Get()}) {
    if (!b) continue;
    Arm(b->node(), 0);
    Tween::Scale(b->node(), 1, 0.5f).SetEase(Kivra::Ease::OutBack);
    if (Kivra::CanvasGroup* g = GroupOf(b->node())) Tween::Fade(g, 1, 0.35f);
  }
  if (claim2)
    if (Kivra::Node* first = claim2->node()->child(0)) {
      const bool ready = AdsHelper::S().IsRewardReady() || AdsHelper::S().IsInterstitialReady();
      if (Kivra::Node* img = first->Find("Image")) img->SetActive(ready);
      if (Kivra::Node* loading = first->Find("Loading")) loading->SetActive(!ready);
    }
  CheckDailyRushPanel();
}

void GamePassedLevel::claimClick() {
  EventHelper::LogEvent("Game_Pass_Reward_Claim");
  if (_claiming || _adPending || std::exchange(DoubleClickState, true)) return;
  DelayNextClick(false);
}

void GamePassedLevel::claim2Click() {
  EventHelper::LogEvent("Game_Pass_Reward_Claim_Double");
  if (_claiming || _adPending || CakeFristOpen) return;
  AdsHelper& ads = AdsHelper::S();
  if (!ads.IsRewardReady() && !ads.IsInterstitialReady()) {
    PanelHelper::ShowMessage(I18NMgr::GetCurStr(LanguageDefine::ads_failed), 2.5f);
    return;
  }
  if (Kivra::Node* first = claim2->node()->child(0)) {
    if (Kivra::Node* img = first->Find("Image")) img->SetActive(true);
    if (Kivra::Node* loading = first->Find("Loading")) loading->SetActive(false);
  }
  _adPending = true;
  if (!ads.ShowRewardADS_Check_Replace(5, false,
                                       Kivra::Callback<bool, std::string>(this, &GamePassedLevel::OnDoubledAd)))
    _adPending = false;
}

void GamePassedLevel::OnDoubledAd(bool rewarded, std::string format) {
  _adPending = false;
  // A failed advertisement leaves both claims live.
  if (!rewarded || _claiming) return;
  EventHelper::LogEvent("Game_Pass_Reward_Get", "format", Kivra::Value(format));
  DelayNextClick(true);
}

Kivra::Task<> GamePassedLevel::DelayNextClick(bool doubled) {
  if (CakeFristOpen || std::exchange(_claiming, true)) co_return;
  Kivra::Button* buttons[] = {claim.Get(), claim2.Get()};
  for (auto* b : buttons)
    if (b) {
      b->interactable = false;
      // A claim during the pop-in: its growing tween would outlast the shrink.
      Tween::KillTarget(b->node());
    }
  if (doubled) {
    // Gone at once: a button left in place would take the taps meant for Next.
    for (auto* b : buttons)
      if (b) {
        b->node()->SetLocalScale({0, 0, 1});
        if (Kivra::CanvasGroup* g = GroupOf(b->node())) g->alpha = 0;
      }
    co_await Kivra::Seconds(0.5f);
    // Grant first: the view may go while the rest plays.
    AddReward();
    if (reward) {
      if (reward->anim) {
        reward->anim->SetActive(false);
        reward->anim->SetActive(true);
      }
      reward->GoldDoubleAnim();
    }
    co_await Kivra::Seconds(1.2f);
  } else {
    for (auto* b : buttons) {
      if (!b) continue;
      if (Kivra::CanvasGroup* g = GroupOf(b->node())) Tween::Fade(g, 0, 0.25f);
      Tween::Scale(b->node(), 0, 0.35f).SetEase(Kivra::Ease::OutBack);
    }
  }
  co_await FlyReward();
  if (progressCanvas) Tween::Fade(progressCanvas.Get(), 1, 0.5f);
  if (boxImg) {
    boxImg->SetActive(true);
    if (auto* img = boxImg->GetComponent<Kivra::UIImage>()) {
      img->color.a = 0;
      Tween::Fade(img, 1, 0.5f);
    }
  }
  if (ConfigMgr::S()) _info = ConfigMgr::S()->GetRewardInfo(_level + 1);
  if (progressText) progressText->text = Kivra::Format("{0}/{1}", 0, _info.step);
  if (progress) progress->fillAmount = 0;
  ShowNextBtn(false, Token());
}

Kivra::Task<> GamePassedLevel::FlyReward() {
  if (!reward) co_return;
  const Kivra::Vec3 from = reward->reward ? reward->reward->node()->position() : reward->node()->position();
  reward->node()->SetActive(false);
  if (_info.type == RewardType::Coins) {
    PanelHelper::ShowGameReward(RewardType::Coins, coinsView ? coinsView->Coins() : nullptr, from, false);
    AudioHelper::S().PlaySoundShoot("add_coins");
    co_await Kivra::Seconds(0.8f);
    if (coinsView) coinsView->PlayAddCoinsAnim();
    co_await Kivra::Seconds(0.7f);
    UserMgr::S().NotifyUpdateCoins();
  } else {
    PanelHelper::ShowGameReward(_info.type, nullptr, from, false);
    AudioHelper::S().PlaySoundShoot("add_prop");
    co_await Kivra::Seconds(1.0f);
  }
}

// ---- Next ----------------------------------------------------------------------------------------

Kivra::Task<> GamePassedLevel::ShowNextBtn(bool delayed, Kivra::CancelToken token) {
  const int state = UserData::GetUserState();
  Show(Difficulty, state == 0);
  Show(Expert, state == 1);
  if (delayed) co_await Kivra::Seconds(2.0f);
  if (!New_NextBtn) co_return;
  Kivra::Node* next = New_NextBtn->node();
  Arm(next, 0.7f);
  if (Diffanimtion) {
    Diffanimtion->node()->SetActive(true);
    Kivra::Color c = Diffanimtion->color;
    c.a = 0;
    Diffanimtion->color = c;
    if (Diffanimtion->state()) Diffanimtion->state()->SetAnimation(0, state == -1 ? "normal" : "Challenge", true);
  }
  const int win = Group(ABTestMgr::TEST_WinReward);
  const int lv = CurrentLevel();
  if (!delayed && Progress(_info) != 0 && win >= 2 && win <= 5) {
    const bool plain = (win == 2 && lv >= 6) || (win == 3 && lv >= 16);
    const bool random = (win == 4 && lv >= 6) || (win == 5 && lv >= 16);
    if (plain || random) {
      if (random) {
        _Tier.clear();
        UserData::GenerateRandomRewards(_Tier);
        _reward = UserData::RandomSelectByWeight(UserData::GetRewardPool(_Tier));
      }
      ShowAdReward(plain ? GetAdsRewardBtn : GetRandomAdsRewardBtn, random);
      next->SetActive(false);
      co_await Kivra::Seconds(plain ? 1.0f : _Tier == "Low" ? 1.5f : 3.2f);
      if (!nextCanvas) co_return;
      nextCanvas->node()->SetActive(true);
      if (!_BtnPos_VictoryBasket) Place(nextCanvas->node(), 0, state == -1 ? 418 : 354);
      if (Kivra::Node* d = nextCanvas->node()->Find("Difficulty")) d->SetActive(state == 0);
      if (Kivra::Node* e = nextCanvas->node()->Find("Expert")) e->SetActive(state == 1);
      nextCanvas->alpha = 0;
      Tween::Fade(nextCanvas.Get(), 1, 0.5f);
      co_await Kivra::Seconds(0.2f);
      CheckDailyRushPanel();
      co_return;
    }
  }
  if (Kivra::CanvasGroup* g = GroupOf(next)) Tween::Fade(g, 1, 0.3f);
  if (Diffanimtion) Tween::Fade(Diffanimtion.Get(), 1, 0.3f);
  co_await Tween::Scale(next, 1.05f, 0.3f);
  co_await Tween::Scale(next, 0.96f, 0.1f);
  co_await Tween::Scale(next, 1.0f, 0.2f);
  CheckDailyRushPanel();
}

void GamePassedLevel::OnNextClick() {
  if (CakeFristOpen || std::exchange(_clickedNext, true)) return;
  if (anim) anim->SetEnabled(false);
  AdsHelper::S().Level5_PlayInter();
  if ((TurnTableActivity_Handle::CheckConfigLoadFinish() && TurnTableActivity_Handle::S() &&
       TurnTableActivity_Handle::S()->IsAutoShowEntry())) {
    EventHelper::LogEvent("Slot_Auto_Entry");
    PanelHelper::OpenPanelByName("TurnTablePanel");
    _clickedNext = false;
    return;
  }
  NextClick();
}

Kivra::Task<> GamePassedLevel::NextClick() {
  if (nextCanvas) Tween::Fade(nextCanvas.Get(), 0, 0.2f);
  // No claim ran: the gift still sits in its cell.
  if (_info.level == _level) co_await FlyReward();
  // Route first; the view closes last.
  BackRewardActivity_Handle::S()->UsePassAd();
  if (ItemIncentiveTip_Handle* tip = ItemIncentiveTip_Handle::S()) tip->StartListen();
  if (_toNextScene) {
    EventHelper::LogEvent("Ending_Suc_Scenery_Click");
    PanelHelper::ShowEffectPanel(GameResult::NextScene);
    co_await Kivra::Seconds(0.25f);
  } else {
    EventHelper::LogEvent("Ending_Suc_Level_Click");
    ZorvFramework::EnumEventSystem::S().Send(GameEvent::PlayNext);
  }
  ClosePanel();
}

void GamePassedLevel::ClosePanel() {
  if (_cancellation) {
    _cancellation->Cancel();
    _cancellation.reset();
  }
  node()->SetActive(false);
  if (OnClose) OnClose();
}

// ---- advertisement rewards -------------------------------------------------------------------------

Kivra::Routine GamePassedLevel::ShowAdReward(Kivra::Ref<Kivra::Button> btn, bool random) {
  if (!btn) co_return;
  Show(Ads_Btn_background, false);
  Show(btnGlowBlue, false);
  Show(btnGlowPurple, false);
  Show(Adstilmeline, false);
  Show(AdstilmelinePurple, false);
  Show(Ads_Btn_textimage, false);
  if (Ads_Btn_textimage) Place(Ads_Btn_textimage->node(), 0, 0);
  Arm(btn->node(), 1);
  if (Kivra::CanvasGroup* g = GroupOf(btn->node())) Tween::Fade(g, 1, 0.2f);
  if (!random) {
    RewardAdsBtnState = true;
    co_return;
  }
  auto spriteOf = [this](RewardType t) -> const Kivra::Sprite& {
    return t == RewardType::Undo ? undo : t == RewardType::Solve ? solve : t == RewardType::Shuffle ? shuffle : coins;
  };
  if (AdsRewardSum) {
    const auto pool = UserData::GetRewardPool(_Tier);
    for (size_t i = 0; i < AdsRewardSum->childCount(); ++i) {
      Kivra::Node* cell = AdsRewardSum->child(i);
      const RewardInfo r = cell->name() == "UserItems" ? _reward : UserData::RandomSelectByWeight(pool);
      if (Kivra::Node* label = cell->child(0))
        if (auto* t = label->GetComponent<Kivra::Text>()) t->text = Kivra::Format("x{0}", r.count);
      if (Kivra::Node* icon = cell->child(1))
        if (auto* img = icon->GetComponent<Kivra::UIImage>()) img->sprite = spriteOf(r.type);
    }
    Place(AdsRewardSum.Get(), 0, 0);
  }
  co_await Kivra::Seconds(0.35f);
  AudioHelper::S().PlaySoundShoot("Rotation_M");
  if (AdsRewardSum) {
    auto scroll = Tween::LocalMoveY(AdsRewardSum.Get(), 2384, _Tier == "Low" ? 1.0f : 3.0f);
    if (AdsBtnEase.empty())
      scroll.SetEase(Kivra::Ease::OutCubic);
    else
      scroll.SetEase(AdsBtnEase);
  }
  if (_Tier == "Normal" || _Tier == "High") {
    const bool high = _Tier == "High";
    Show(high ? AdstilmelinePurple : Adstilmeline, true);
    Show(high ? btnGlowPurple : btnGlowBlue, true);
    if (Ads_Btn_background) Ads_Btn_background->sprite = Normal;
    if (Ads_Btn_textimage) {
      Ads_Btn_textimage->sprite = NICE_image;
      Ads_Btn_textimage->SetNativeSize();
      Show(Ads_Btn_textimage, true);
    }
    co_await Kivra::Seconds(0.66f);
    Show(Ads_Btn_background, true);
    if (high) {
      co_await Kivra::Seconds(0.84f);
      if (Ads_Btn_textimage) Ads_Btn_textimage->sprite = LUCKY_image;
      if (Ads_Btn_background) Ads_Btn_background->sprite = High;
    }
    AudioHelper::S().PlaySoundShoot("Rotation_nice");
  }
  co_await Kivra::Seconds(0.35f);
  if (_Tier == "High") AudioHelper::S().PlaySoundShoot("Rotation_lucky");
  RewardAdsBtnState = true;
}

void GamePassedLevel::GetAdsRewardBtn_Event() {
  EventHelper::LogEvent("Lv_WinReward_Tap");
  if (!AdsHelper::S().ShowRewardADS_Check_Replace(
          7, false, Kivra::Callback<bool, std::string>(this, &GamePassedLevel::OnAdReward)))
    PanelHelper::ShowMessage(I18NMgr::GetCurStr(LanguageDefine::ads_failed), 2.5f);
}

void GamePassedLevel::GetRandomAdsRewardBtn_Event() {
  if (!RewardAdsBtnState) return;
  EventHelper::LogEvent("Lv_WinReward_Tap", "num", Kivra::Value(_Tier));
  if (!AdsHelper::S().ShowRewardADS_Check_Replace(
          7, false, Kivra::Callback<bool, std::string>(this, &GamePassedLevel::OnAdReward)))
    PanelHelper::ShowMessage(I18NMgr::GetCurStr(LanguageDefine::ads_failed), 2.5f);
}

void GamePassedLevel::OnAdReward(bool rewarded, std::string format) {
  (void)format;
  if (!rewarded) {
    PanelHelper::ShowMessage(I18NMgr::GetCurStr(LanguageDefine::ads_failed), 2.5f);
    return;
  }
  const bool random = GetRandomAdsRewardBtn && GetRandomAdsRewardBtn->node()->activeSelf();
  const RewardInfo prize = random ? _reward : RewardInfo(RewardType::Coins, 0, 50);
  // The reward dialog grants; it opens a frame later.
  ZorvFramework::TweenHelper::Delay(1.0f / 60.0f, [prize] { UserData::ShowRewardPanel({prize}); });
  if (random) {
    EventParamMap p;
    p["num"] = Kivra::Value(_Tier);
    p["type"] = Kivra::Value(std::string(Kivra::EnumName(prize.type)));
    EventHelper::LogEvent("Lv_WinReward_Suc", std::move(p));
  } else {
    EventHelper::LogEvent("Lv_WinReward_Suc");
  }
  Show(random ? GetRandomAdsRewardBtn : GetAdsRewardBtn, false);
}

// ---- hooks ---------------------------------------------------------------------------------------

void GamePassedLevel::CheckFristView() { CheckDailyRushPanel(); }

void GamePassedLevel::CheckDailyRushPanel() {
  UserData* data = UserData::S();
  if (!data || !data->SuccessPopCheck()) {
    CheckShowView();
    return;
  }
  if (std::exchange(ShowDailyRushPanelState, true)) return;
  auto* ui = ZorvFramework::UIMgr::S();
  if (ui && !ui->FindPanel(ZorvFramework::UIDataTable::StringHash("DailyRushPanel"))) {
    Kivra::Ref<GamePassedLevel> self(this);
    std::function<void()> action = [self] {
      if (self) self->CheckShowView();
    };
    PanelHelper::OpenPanelByName("DailyRushPanel", {action, 1}, true);
  }
}

void GamePassedLevel::CheckShowView() {
  if (!CakeChallenge_Handle::OpenCkaeTest() || !CakeChallenge_Handle::FristOpenCake || !CakeFristOpen) return;
  CakeFristOpen = false;
  if (CakeChallenge_Handle* cake = CakeChallenge_Handle::S()) cake->ShowCakeView(false, false);
}

void GamePassedLevel::HandleEvent(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  SetCaptions();
}

void GamePassedLevel::CakeSuccessClickNextEvnet(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  if (Active(New_NextBtn) || Active(nextCanvas))
    OnNextClick();
  else if (Active(claim))
    claimClick();
}

void GamePassedLevel::TurnTableCoolDownEvent(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  if (!isTurntableCoolDown) FillTimeCoroutine();
}

Kivra::Routine GamePassedLevel::FillTimeCoroutine() {
  isTurntableCoolDown = true;
  if (img_turntable_bg) img_turntable_bg->SetActive(true);
  while (true) {
    // Without its tables there is no entry and no clock.
    TurnTableActivity_Handle* turntable =
        TurnTableActivity_Handle::CheckConfigLoadFinish() ? TurnTableActivity_Handle::S() : nullptr;
    const std::optional<Kivra::DateTime> end =
        turntable && turntable->turnTableData ? std::optional(turntable->turnTableData->CoolDownTime) : std::nullopt;
    const Kivra::DateTime now = Kivra::DateTime::Now();
    if (!end || !(now < *end)) break;
    Show(img_turntable_bg, turntable->spinState == SpinState::CoolDown);
    const int64_t left = int64_t((*end - now).TotalSeconds());
    if (tex_turntable_time) tex_turntable_time->text = Kivra::Format("{0:D2}:{1:D2}", left / 60, left % 60);
    co_await Kivra::Seconds(1.0f);
  }
  isTurntableCoolDown = false;
  if (tex_turntable_time) tex_turntable_time->text.clear();
  Show(img_turntable_bg, false);
}

}  // namespace MainGame
