#pragma once
// The sound experiments: replacement sounds, prop sounds, voiced combo words
// and the rising sound of a chain of merges.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Async/Task.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

class AudioControllerMgr : public ZorvFramework::TMonoSingleton<AudioControllerMgr> {
  KIVRA_COMPONENT(AudioControllerMgr, ZorvFramework::TMonoSingleton<AudioControllerMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/AudioControllerMgr";

  // "click_card" and "open_review" become their test's sounds under the test.
  static void PlayReplaceTestAudio(std::string_view audioName);
  // A prop's sound after `Time` seconds, under the test only.
  static void PlayTestAudio(std::string_view audioName, float Time);
  // The combo window in seconds; also picks the voice.
  static float AudioComboTestTimeout();
  static void AudioComboTestPlay(int value);
  // The sound name of a combo word.
  static std::string ComboSoundName(int value);
  // What a board plays on every level under the player's groups: the tiles
  // dealt in, tapped, refused and merged.
  static std::vector<std::string> BoardSounds();

  // One merge: a new chain after the window, else the next step of it.
  void PlayTestSyllabicAudio(bool PlayAudio);
  void SyllabicAudio(int value);
  void Reset();
  // A loss inside the window lets the chain go on after the revive.
  void CheckReviewTime();
  void CheckSetReviewTime();
  // A triple of the solve prop counts, silently.
  void AddCount();

  // Which voice the combo words use (no leading underscore: that is reserved here).
  static inline bool IsComboTestMan = false;
  float SyllabicTimeout = 4;
  float _lastCallTime = -999;
  int _callCount = 1;
  bool ReviewState = false;

 private:
  static Kivra::Task<> PlayAfter(std::string audioName, float delay);
  static float Now();
};

}  // namespace MainGame
