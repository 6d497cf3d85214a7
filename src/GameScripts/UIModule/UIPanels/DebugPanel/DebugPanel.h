#pragma once
// The testers' panel: the level state, jumps between levels and colour seeds,
// a passed level, coins, the cake count, a named level file, test
// advertisements, the push token, the daily challenge, the experiments' groups
// and the tap vibration's strength. Opened with the open game's mode.
#include <string>
#include <vector>

#include "Engine/UI/Widgets/InputField.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "Engine/UI/Widgets/Slider.h"
#include "GameScripts/DebugMode/DebugTools.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

class DebugPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(DebugPanel, ZorvFramework::AbstractPanel, testItems, testItem)
  ZORV_UI_INFO(DebugPanel)
 public:
  struct Experiment {
    const char* section;
    const char* title;  // empty: a section title row
    const char* key;
    int groups;
  };
  // The experiments the panel lists, by section.
  static const std::vector<Experiment>& Experiments();
  // A level file name a tester may type: no separators, no "..".
  static bool IsSafeLevelName(const std::string& name);

  Kivra::Ref<Kivra::Node> testItems;
  Kivra::Ref<DebugAbTestItem> testItem;

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  std::string UpdateMessage();

  Kivra::Task<> OnSkip();
  Kivra::Task<> OnNextLevel();
  Kivra::Task<> OnLastLevel();
  void OnSeed(bool next);
  void OnPassLevel();
  void OnAddCoins();
  void OnCopy();
  void OnCakeEdited(std::string text);
  void OnLevelNameEdited(std::string text);
  void OnFolding();
  // A row of the A/B list: a section title, or a test with group buttons 1 to lastGroup.
  void InitTestItem(const std::string& title);
  void InitTestItem(const std::string& title, const std::string& key, int lastGroup);

 private:
  void InitAbTests();
  DebugAbTestItem* NewTestItem(const std::string& name);
  void InitVibration();
  void Wire();

  GameMode _gameMode = GameMode::Normal;

  Kivra::Ref<Kivra::Button> Back;
  Kivra::Ref<Kivra::Button> Folding;
  Kivra::Ref<Kivra::Node> BtnSum;
  Kivra::Ref<ZorvFramework::MyMeshText> Message;
  Kivra::Ref<Kivra::InputField> LevelField;
  Kivra::Ref<Kivra::Button> Skip;
  Kivra::Ref<Kivra::Button> MinPassLevel;
  Kivra::Ref<Kivra::Button> NextLevel;
  Kivra::Ref<Kivra::Button> LastLevel;
  Kivra::Ref<Kivra::Button> NextSeed;
  Kivra::Ref<Kivra::Button> LastSeed;
  Kivra::Ref<Kivra::Button> PassLevel;
  Kivra::Ref<Kivra::Button> AddCoins;
  Kivra::Ref<Kivra::Button> Copy;
  Kivra::Ref<Kivra::Button> FixScene;
  Kivra::Ref<Kivra::Button> PlayAdsReward;
  Kivra::Ref<Kivra::Button> PlayAdsInter;
  Kivra::Ref<Kivra::Button> PassAllDaily;
  Kivra::Ref<Kivra::InputField> Cake;
  Kivra::Ref<Kivra::InputField> LevelName;
  Kivra::Ref<Kivra::Slider> Amplitude;
  Kivra::Ref<Kivra::Slider> Frequency;
  Kivra::Ref<Kivra::Slider> Duration;
  Kivra::Ref<ZorvFramework::MyMeshText> AmplitudeText;
  Kivra::Ref<ZorvFramework::MyMeshText> FrequencyText;
  Kivra::Ref<ZorvFramework::MyMeshText> DurationText;
};

}  // namespace MainGame
