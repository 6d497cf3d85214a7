#pragma once
// The background music of the home and game screens, cross-faded, and sound
// effects by name, on the framework's audio manager.
#include <string>
#include <string_view>

#include "Engine/Async/Task.h"
#include "ZorvFramework/Scripts/Framework/AudioModule/AudioMgr.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class AudioHelper : public ZorvFramework::TSingleton<AudioHelper> {
 public:
  void PlayHomeBGM();
  void PlayGameBGM();
  // Starts the last music again when music is on and it has stopped.
  void PlayBGM();
  int PlaySoundShoot(std::string_view soundName);
  int PlaySoundShoot(std::string_view soundName, float volume);
  void PlaySoundShootDelay(std::string_view soundName, float delay);
  void StopBGM();
  void StopSound(int id);
  Kivra::Task<> FadeInBGM(float duration);
  Kivra::Task<> FadeOutBGM(float duration);

  // The home and game music names for the player's group of "TEST_BGM".
  static std::string HomeMusic();
  static std::string GameMusic();

 private:
  Kivra::Task<> CrossFade(std::string name, float volume);
  Kivra::Task<> SoundAfter(std::string soundName, float delay);
  Kivra::Task<> Fade(float duration, bool in);

  int _bgmId = -1;
  // The music unit this helper last started.
  Kivra::Ref<ZorvFramework::AudioMgr::AudioUnit> _unit;
};

}  // namespace MainGame
