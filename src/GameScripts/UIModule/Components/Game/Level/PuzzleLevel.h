#pragma once
// The key bar of a level box: collected keys fly into a progress bar beside a
// chest; in some groups a 150 s countdown runs, and a full bar opens the box.
// The record is the key-reward manager's; the bar only shows it, so each
// set-up rebuilds the bar from the record.
#include <string>

#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

class GamePanel;

class PuzzleLevel : public Kivra::Component {
  KIVRA_COMPONENT(PuzzleLevel, Kivra::Component, countdownObj, countdown, timer, pass, skeleton, progress, progressText,
                  key, target, anim)
 public:
  static constexpr float PuzzleTime = LevelRandomRewardMgr::PuzzleTime;
  static constexpr const char* RewardPanelName = "LevelRewardPanel";

  Kivra::Ref<Kivra::Node> countdownObj;
  Kivra::Ref<ZorvFramework::MyMeshText> countdown;
  Kivra::Ref<Kivra::Node> timer;
  Kivra::Ref<MyButton> pass;
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;
  Kivra::Ref<Kivra::UIImage> progress;
  Kivra::Ref<ZorvFramework::MyMeshText> progressText;
  Kivra::Ref<Kivra::Node> key;
  Kivra::Ref<Kivra::Node> target;
  Kivra::Ref<Kivra::Node> anim;

  void Init(GamePanel* panel);
  void InitView(int lv) { (void)lv; }
  void UpdateInfo(const LevelRandomRewardInfo& info, bool laterCreateGame);
  void StartGame() { _startGame = true; }
  // Each build starts from a clean bar: nothing of the last board's keys is pending.
  void ResetFlags();

  // Counts merged keys in the record at once (unless the box failed).
  void RecordKeys(int count);
  // The flight of those keys into the bar; the record was written already.
  void PlayAddKeysAnim(Kivra::Vec3 position, int count, bool solve);
  void HandleMergeKeyTile(Kivra::Vec3 position, int count, bool solve);
  // The record is complete but the bar's last key has not landed.
  bool NeedShowReward() const { return _full && !_finished; }
  void ShowRewardAnim();
  void UpdateLanguage();
  void DoShowAnim();
  void DoHideAnim();
  Kivra::Task<> PassLevel(float delay);
  void UpdateTime();
  void PlaySkeletonAnim(const std::string& name, bool loop);

  bool TimeMode() const { return _timeMode; }
  bool Failed() const { return _failed; }
  bool Full() const { return _full; }
  bool Finished() const { return _finished; }
  int Current() const { return _current; }

  void Start() override;
  void Update() override;

 private:
  Kivra::Task<> PlayAddKey(Kivra::Vec3 position, bool solve, float delay);
  Kivra::Task<> AddKeys(Kivra::Vec3 position, int count, bool solve);
  void OnChestComplete();
  void OnPassClick();
  std::string FinishedText() const;

  bool _timeMode = false;
  Kivra::Ref<GamePanel> _panel;
  bool _startGame = false;
  int _current = 0;
  int _max = 0;
  bool _full = false;
  bool _finished = false;
  bool _failed = false;
};

}  // namespace MainGame
