/*
 * Fills the testers' panel and turns its buttons, input fields and sliders into calls on the
 * game's managers and stored data. Opening the panel reads the game mode, wires the widgets,
 * writes the state text, clones the experiment rows from a template and sets up the vibration
 * sliders. A level or seed handler follows one order: change the manager, rebuild the text through
 * UpdateMessage, then send DebugChangeLevel, so that listeners and text meet the new state. The
 * seed handlers also depend on the mode kept in _gameMode.
 */
#include "GameScripts/UIModule/UIPanels/DebugPanel/DebugPanel.h"

#include <fmt/format.h>

#include <charconv>

#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Template.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Helper/VibrateHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsDialogs.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "device/NativePlugin/AndroidNativeHelpter.h"

namespace MainGame {

// The bindings below join DEBUG_CONTENT to the paths as adjacent string literals, which a constant
// could not do, and the macro is undefined right after them. A path spells out nested node names,
// so moving or renaming a node of the panel means changing its path here.
ZORV_REGISTER_PANEL(DebugPanel, 0, 0)

#define DEBUG_CONTENT "+Content/Scroll View/Viewport/Content/"
ZORV_BIND_UI(DebugPanel, {"+Content/+Back", &DebugPanel::Back}, {"+Content/+Folding", &DebugPanel::Folding},
             {DEBUG_CONTENT "+Message/Text", &DebugPanel::Message},
             {DEBUG_CONTENT "Level/+Level", &DebugPanel::LevelField}, {DEBUG_CONTENT "Level/+Skip", &DebugPanel::Skip},
             {DEBUG_CONTENT "Level/+MinPassLevel", &DebugPanel::MinPassLevel},
             {DEBUG_CONTENT "+btnSum", &DebugPanel::BtnSum},
             {DEBUG_CONTENT "+btnSum/+NextLevel", &DebugPanel::NextLevel},
             {DEBUG_CONTENT "+btnSum/+LastLevel", &DebugPanel::LastLevel},
             {DEBUG_CONTENT "+btnSum/+NextSeed", &DebugPanel::NextSeed},
             {DEBUG_CONTENT "+btnSum/+LastSeed", &DebugPanel::LastSeed},
             {DEBUG_CONTENT "+btnSum/sun1/+PassLevel", &DebugPanel::PassLevel},
             {DEBUG_CONTENT "+btnSum/sun1/+AddCoins", &DebugPanel::AddCoins},
             {DEBUG_CONTENT "+btnSum/sun2/+Copy", &DebugPanel::Copy},
             {DEBUG_CONTENT "+btnSum/sun2/+FixScene", &DebugPanel::FixScene},
             {DEBUG_CONTENT "+btnSum/sun3/+playAdsReward", &DebugPanel::PlayAdsReward},
             {DEBUG_CONTENT "+btnSum/sun3/+playAdsinter", &DebugPanel::PlayAdsInter},
             {DEBUG_CONTENT "+btnSum/+PassAllDaily", &DebugPanel::PassAllDaily},
             {DEBUG_CONTENT "+btnSum/+Cake", &DebugPanel::Cake},
             {DEBUG_CONTENT "+btnSum/+LevelName", &DebugPanel::LevelName},
             {DEBUG_CONTENT "Vibrate/Amplitude/Amplitude/+Amplitude", &DebugPanel::Amplitude},
             {DEBUG_CONTENT "Vibrate/Frequency/Frequency/+Frequency", &DebugPanel::Frequency},
             {DEBUG_CONTENT "Vibrate/Duration/Duration/+Duration", &DebugPanel::Duration},
             {DEBUG_CONTENT "Vibrate/Amplitude/+AmplitudeText", &DebugPanel::AmplitudeText},
             {DEBUG_CONTENT "Vibrate/Frequency/+FrequencyText", &DebugPanel::FrequencyText},
             {DEBUG_CONTENT "Vibrate/Duration/+DurationText", &DebugPanel::DurationText})
#undef DEBUG_CONTENT

using ZorvFramework::UIArgs;

namespace {
void Toast(const std::string& text) { PanelHelper::ShowMessage(text, 2.5f); }

// Takes the text as a number only when from_chars uses up all of it. "12" gives 12 and "-3" gives
// -3, while "12a", " 12", "+5", an empty text and a number too large for int give nullopt.
std::optional<int> ParseInt(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // The end check is what refuses trailing characters: for "12a" from_chars reports success with
  // 12 and stops at the "a".
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  return v;
}

// Two decimals whatever the value, so 0.5 reads "0.50".
std::string F2(float v) { return fmt::format("{:.2f}", v); }
}  // namespace

// Rows of one section must stay next to each other, because InitAbTests writes a title wherever
// the section differs from the row before. The key also names the row's node, and groups is the
// number of the last group button, so 5 gives buttons 1 to 5.
const std::vector<DebugPanel::Experiment>& DebugPanel::Experiments() {
  // Built on the first call and kept until the program ends, so the returned reference and its
  // strings stay valid.
  static const std::vector<Experiment> list{
      {"[1.0.20]", "激励道具", "TEST_PropsTips", 5},
      {"[1.0.20]", "复活实验", "TEST_Revive_Skip", 3},
      {"[1.0.20]", "木质版测试", "TEST_Wood_826", 7},
      {"[1.0.20]", "消除升阶策略实验", "TEST_Syllabic_814_2", 3},
      {"[1.0.20]", "热启动广告策略实验2", "TEST_HotRetrun2", 4},
      {"[1.0.20]", "(未启用)新复活前插页广告策略实验", "TEST_Int_Bef_Revive_Two", 2},
      {"[1.0.20]", "激励广告增加格子实验", "TEST_SpaceRv", 5},
      {"[1.0.20]", "美国增加推送频次", "TEST_USPush_Times", 3},
      {"[1.0.20]", "首页新实验", "TEST_Syllabic_905", 5},
      {"[1.0.20]", "401_500：关卡难度与映射实验", "TEST_Level401_500_KEY", 3},
      {"[1.0.20]", "帧率测试V2", "TEST_User_Frame_V2", 2},
      {"[1.0.19]", "连续过关", "TEST_VictoryBasket", 3},
      {"[1.0.19]", "有多条推送不清除前面的推送", "TEST_Push_Clear", 2},
      {"[1.0.19]", "回归奖励", "TEST_BackReward", 3},
      {"[1.0.19]", "用户分层（老年关提升难度用户）", "test_segmentation1", 2},
      {"[1.0.19]", "飞行轨迹和特效实验", "TEST_FlyEffect", 4},
      {"[1.0.19]", "加载实验", "TEST_Loading", 2},
      {"[1.0.19]", "BGM替换实验", "TEST_BGM", 2},
      {"[1.0.19]", "推送美术实验", "TEST_Push_Art_V1", 4},
      {"[1.0.19]", "新老年关实验TEST_Oldfriendly1 ", "TEST_Oldfriendly1", 9},
      {"[1.0.19]", "复活前插页广告策略实验", "TEST_Int_Bef_Revive", 2},
      {"[1.0.19]", "200~300关实验", "TEST_Level201_300", 3},
      {"[1.0.19]", "300~400关实验", "TEST_Level301_400", 3},
      {"[1.0.18]", "转盘+结算界面实验", "TEST_Turntable", 6},
      {"[1.0.18]", "音效替换实验", "TEST_SoundEffect_814", 2},
      {"[1.0.18]", "Combo语音替换实验", "TEST_Combo_814", 5},
      {"[1.0.18]", "首页关卡开始插页广告实验", "TEST_HomeStart_Inter", 2},
      {"[1.0.18]", "主界面修改实验", "TEST_FBG_814", 6},
      {"[1.0.18]", "第五关插页广告策略实验", "TEST_Level5_Inter", 2},
      {"[1.0.18]", "首次失败插页广告策略优化实验 ", "TEST_First_Fail_V2", 2},
      {"[1.0.17]", "每日奖励", "TEST_DailyReward", 3},
      {"[1.0.17]", "每日首次失败广告策略实验", "TEST_First_Fail", 2},
      {"[1.0.17]", "宝箱关", "test_keyreward_no", 5},
      {"[1.0.17]", "Day5后用户更换Vask id", "test_vask_day5", 2},
      {"[1.0.17]", "插页广告保底层不展示实验重启", "TEST_VaskABC_V2", 5},
      {"[1.0.17]", "死亡复活减色机制", "TEST_Death_Reduction_color", 2},
      {"[1.0.17]", "TEST_Coreusers_Inter ", "TEST_Coreusers_Inter", 4},
      {"[1.0.17]", "版本更新弹窗提示实验", "TEST_Update_Tips_More", 2},
      {"[1.0.17]", "关卡难度策略实验（100关全量用户）", "TEST_New_Level101_200", 2},
      {"[1.0.16]", "每日挑战", "TEST_Challenge", 3},
      {"[1.0.16]", "元素底板以及对应特效实验", "TEST_Tilebg", 5},
      {"[1.0.16]", "累计过关 TEST_PassLevelBonus", "TEST_PassLevelBonus", 7},
      {"[1.0.16]", "插页广告与好评弹窗提前出现，不同Cap时间测试（新用户）TEST_Inter_Advance_Country",
       "TEST_Inter_Advance_Country", 3},
      {"过往实验", "免费复活系统实验 TEST_Free_Revive", "TEST_Free_Revive", 5},
      {"过往实验", "续步系统 新实验 TEST_CoinBack_NEW ", "TEST_CoinBack_NEW", 4},
      {"过往实验", "推送 新分组 TEST_Push_V_NewKay", "TEST_Push_V_NewKay", 2},
      {"过往实验", "TEST_Level401_500 ", "TEST_Level401_500", 2},
      {"过往实验", "TEST_Level501_600 ", "TEST_Level501_600", 2},
      {"过往实验", "蛋糕挑战过往分组1 ", "TEST_Cake_Challenge", 2},
      {"过往实验", "蛋糕挑战过往分组2 ", "TEST_Cake_Challenge_V2", 2},
  };
  return list;
}

// "level_12" and "a.b" pass; "a/b", "a\b" and "a..b" do not. An empty name passes as well, so
// OnLevelNameEdited deals with blank text before it asks here.
bool DebugPanel::IsSafeLevelName(const std::string& name) {
  // The name becomes part of a resource name: it must stay one name.
  return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

void DebugPanel::OnPanelOpen(const UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  // The pointer form of any_cast gives null for another type instead of throwing, so a missing or
  // different first argument means Normal, and the second cast runs only when the type is known to
  // fit.
  _gameMode = !args.empty() && std::any_cast<GameMode>(&args[0]) ? std::any_cast<GameMode>(args[0]) : GameMode::Normal;
  Wire();
  UpdateMessage();
  // Has to come before the folding loop below, which can hide only rows that already exist. Title
  // rows stay visible there.
  InitAbTests();
  InitVibration();
  // The list opens with its sections folded.
  if (testItems)
    for (size_t i = 0; i < testItems->childCount(); ++i)
      if (auto* row = testItems->child(i)->GetComponent<DebugAbTestItem>(); row && !row->IsTitle)
        row->node()->SetActive(false);
}

// Connects the widgets to their handlers, with the panel passed as the owner of each connection.
// The level jumps return tasks, and the click does not wait for them to end.
void DebugPanel::Wire() {
  Kivra::Ref<DebugPanel> self(this);
  OnButtonClick(Back.Get(), this, [self] { self->CloseSelfPanel(); });
  OnButtonClick(Folding.Get(), this, [self] { self->OnFolding(); });
  OnButtonClick(Skip.Get(), this, [self] { self->OnSkip(); });
  // Shares its handler with PassLevel below, so both buttons do the same.
  OnButtonClick(MinPassLevel.Get(), this, [self] { self->OnPassLevel(); });
  OnButtonClick(NextLevel.Get(), this, [self] { self->OnNextLevel(); });
  OnButtonClick(LastLevel.Get(), this, [self] { self->OnLastLevel(); });
  // One handler serves both seed buttons; the flag gives the direction.
  OnButtonClick(NextSeed.Get(), this, [self] { self->OnSeed(true); });
  OnButtonClick(LastSeed.Get(), this, [self] { self->OnSeed(false); });
  OnButtonClick(PassLevel.Get(), this, [self] { self->OnPassLevel(); });
  OnButtonClick(AddCoins.Get(), this, [self] { self->OnAddCoins(); });
  OnButtonClick(Copy.Get(), this, [self] { self->OnCopy(); });
  OnButtonClick(FixScene.Get(), this, [] {
    if (ConfigMgr* config = ConfigMgr::S()) config->FixUsedScenes();
  });
  OnButtonClick(PlayAdsReward.Get(), this, [] {
    // The answer is only written to the log; this callback hands out no reward.
    AdsHelper::S().ShowReward(4, "", false, [](bool granted, std::string type) {
      Kivra::Log::Error(Kivra::Format("测试激励播放{0} /{1}", granted ? "True" : "False", type));
    });
  });
  OnButtonClick(PlayAdsInter.Get(), this, [] { AdsHelper::S().ShowInterstitial("win", "", false, nullptr, false); });
  OnButtonClick(PassAllDaily.Get(), this, [] { DailyMgr::S().PassAllDaily(); });
  // Both fields report when editing ends, so their handlers get the finished text and not each
  // typed character.
  if (Cake) Cake->onEndEdit.Add(this, &DebugPanel::OnCakeEdited);
  if (LevelName) LevelName->onEndEdit.Add(this, &DebugPanel::OnLevelNameEdited);
}

// Collects the state, writes it to the label and the level field, and returns the same text even
// when neither widget is bound. Handlers call it after their change, since nothing here refreshes
// the text by itself.
std::string DebugPanel::UpdateMessage() {
  LevelMgr* levels = LevelMgr::S();
  // Without a LevelMgr the level comes from the saved data, and the seed count and current colours
  // below read 0.
  const int level = levels ? levels->Level() : SaveData::GameLevel();
  std::string text;
  text += Kivra::Format("User Coins:{0}\n", UserMgr::S().Coins());
  text += Kivra::Format("Level:{0}\n", level);
  text += Kivra::Format("Seed Count:{0},    Current Seed:{1}\n", levels ? int(levels->Info().seeds.size()) : 0,
                        LevelCacheMgr::S().GetSeedIndex());
  text += Kivra::Format("Base Color = {0}, Current Colors = {1}\n", SaveData::BaseColorCount(),
                        levels ? levels->Colors() : 0);
  text += "Level File Name:" + UserData::UserLevelName + "\n";
  if (Message) Message->text = text;
  // Set without notifying, so that filling in the field does not count as an edit by the tester.
  if (LevelField) LevelField->SetTextWithoutNotify(Kivra::Format("{0}", level));
  return text;
}

// Jumps to the level typed in LevelField, which is read at the click. With level 12 open, "15"
// loads 15, refreshes the text and sends the event; "12" does nothing; "1x" is logged and leaves
// the level as it was.
Kivra::Task<> DebugPanel::OnSkip() {
  Kivra::Ref<DebugPanel> self(this);
  LevelMgr* levels = LevelMgr::S();
  if (!levels || !LevelField) co_return;
  const std::optional<int> level = ParseInt(LevelField->text);
  if (!level) {
    Kivra::Log::Error("DebugPanel: the level field is not a number: " + LevelField->text);
    co_return;
  }
  if (*level == levels->Level()) co_return;
  // Awaited before the next two lines, because the text and the listeners of the event need the
  // new level; without the wait they could still find the old one.
  co_await levels->DebugUpdateToLevel(*level);
  self->UpdateMessage();
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::DebugChangeLevel);
}

// Unlike OnSkip, this refreshes the text and sends the event even when there is no LevelMgr.
Kivra::Task<> DebugPanel::OnNextLevel() {
  Kivra::Ref<DebugPanel> self(this);
  if (LevelMgr* levels = LevelMgr::S()) co_await levels->DebugUpdateToNextLevel();
  self->UpdateMessage();
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::DebugChangeLevel);
}

Kivra::Task<> DebugPanel::OnLastLevel() {
  Kivra::Ref<DebugPanel> self(this);
  if (LevelMgr* levels = LevelMgr::S()) co_await levels->DebugUpdateToLastLevel();
  self->UpdateMessage();
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::DebugChangeLevel);
}

// Moves to the next or previous seed of the mode the panel was opened with. The calls return no
// task to wait for, so the refresh and the event follow at once.
void DebugPanel::OnSeed(bool next) {
  // Comes before the index moves; done afterwards, it would also throw away whatever the move had
  // put in the cache.
  LevelCacheMgr::S().CleanLevelCache(_gameMode);
  if (LevelMgr* levels = LevelMgr::S()) {
    if (next)
      levels->DebugUpdateToNextSeedIndex(_gameMode);
    else
      levels->DebugUpdateToLastSeedIndex(_gameMode);
  }
  UpdateMessage();
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::DebugChangeLevel);
}

// Only announces the pass: what a passed level changes is up to the listeners of PassedLevel. The
// event goes out before the panel starts to close.
void DebugPanel::OnPassLevel() {
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::PassedLevel);
  CloseSelfPanel();
}

void DebugPanel::OnAddCoins() {
  // Each click adds 1000 coins; the refresh after it brings the coins line up to date.
  UserMgr::S().AddCoins(1000, "Debug", true);
  UpdateMessage();
}

// Copies the push token, not the message shown on the panel. With no token stored, the clipboard
// is left as it was.
void DebugPanel::OnCopy() {
  const std::string token = SaveData::FCMToken();
  if (token.empty()) {
    Toast("Copy Failed, Token is null");
    return;
  }
  Tarvo::Tools::NativeTools::CopyTextToClipboard(token);
  Toast("Copy Succeed");
}

// Stores the number through SaveData. "3" stores 3; "3 " or a cleared field shows the error
// message and keeps the earlier number.
void DebugPanel::OnCakeEdited(std::string text) {
  const std::optional<int> n = ParseInt(text);
  if (!n) {
    Toast("数据错误");
    return;
  }
  SaveData::SetUserCakeNumber(*n);
  Toast(Kivra::Format("本关获得蛋糕数已设置为: {0}", *n));
}

// Blank text turns the named level file off, a refused name changes nothing, and an accepted name
// is stored and turned on. Spaces around an accepted name are kept, as the text is not trimmed.
void DebugPanel::OnLevelNameEdited(std::string text) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    // Only the switch is cleared; OpenLevelGmName keeps its last value, so readers have to look at
    // the state first.
    UserData::OpenLevelGmState = false;
    Kivra::Log::Error("关闭！读取关卡文件名");
    return;
  }
  if (!IsSafeLevelName(text)) {
    Toast("数据错误");
    return;
  }
  // The name is set before the state, so the state is never on with the previous name still in
  // place.
  UserData::OpenLevelGmName = text;
  UserData::OpenLevelGmState = true;
  Kivra::Log::Error("开启！设置读取关卡文件名" + text);
}

// Flips the whole +btnSum block. By their paths the Cake and LevelName fields lie inside it and
// fold too, while the message, the level row and the vibration sliders stay.
void DebugPanel::OnFolding() {
  if (BtnSum) BtnSum->SetActive(!BtnSum->activeSelf());
}

// Writes one title row per run of equal sections, followed by that run's tests. Without the
// template or the list node there is nothing to build.
void DebugPanel::InitAbTests() {
  if (!testItem || !testItems) return;
  // Starts empty so that the first experiment differs from it and gets a title.
  std::string section;
  for (const Experiment& e : Experiments()) {
    // Compares the characters, not the pointers, then stores the new section and passes it on in
    // one step. The eleven "[1.0.20]" rows thus share one title, and the first "[1.0.19]" row
    // brings the next.
    if (section != e.section) InitTestItem(section = e.section);
    InitTestItem(e.title, e.key, e.groups);
  }
  // The template is hidden rather than removed, because later rows would be cloned from it too.
  testItem->node()->SetActive(false);
}

// Clones the template row under testItems and returns a pointer the caller does not own. Both
// members must be set, as nothing is checked here. The template node carries a DebugAbTestItem, so
// its copy has one as well, and callers use the result directly.
DebugAbTestItem* DebugPanel::NewTestItem(const std::string& name) {
  Kivra::Own<Kivra::Node> copy = Kivra::Clone(testItem->node(), testItems.Get());
  copy->SetName(name);
  // A copy of a hidden template would be hidden too, so the row is switched on explicitly.
  copy->SetActive(true);
  return copy->GetComponent<DebugAbTestItem>();
}

// The prefix goes into the node's name only: "[1.0.20]" makes a node "Section [1.0.20]", while
// Init gets the bare title.
void DebugPanel::InitTestItem(const std::string& title) { NewTestItem("Section " + title)->Init(title); }

void DebugPanel::InitTestItem(const std::string& title, const std::string& key, int lastGroup) {
  NewTestItem(key)->Init(title, key, lastGroup);
}

// Sliders work in hundredths of the stored value: 0.5 puts the slider at 50, and moving it to 75
// stores 0.75 and writes "Amplitude: 0.75".
void DebugPanel::InitVibration() {
  // One slider, its label and the value behind them, so that three tunings share one loop. The
  // value points at a static member of VibrateHelper and stays valid for the handler after the
  // loop ends.
  struct Tuning {
    Kivra::Slider* slider;
    ZorvFramework::MyMeshText* label;
    const char* name;
    float* value;
  };
  for (Tuning t : {Tuning{Amplitude.Get(), AmplitudeText.Get(), "Amplitude: ", &VibrateHelper::_amplitude},
                   Tuning{Frequency.Get(), FrequencyText.Get(), "Frequency: ", &VibrateHelper::_frequency},
                   Tuning{Duration.Get(), DurationText.Get(), "Duration: ", &VibrateHelper::_duration}}) {
    // The handler below outlives this loop, so it captures this Ref, which it can test, instead of
    // the raw label pointer.
    Kivra::Ref<ZorvFramework::MyMeshText> label(t.label);
    if (label) label->text = t.name + F2(*t.value);
    // With no slider bound, the label still shows the current value.
    if (!t.slider) continue;
    // Set before the handler is added and without notifying, so opening the panel does not write
    // the value back.
    t.slider->SetValueWithoutNotify(*t.value * 100);
    // Takes t by copy, because the loop variable is gone by the time the slider moves.
    t.slider->onValueChanged.Add(this, [label, t](float v) {
      *t.value = v / 100;  // for this run only
      if (label) label->text = t.name + F2(*t.value);
    });
  }
}

}  // namespace MainGame
