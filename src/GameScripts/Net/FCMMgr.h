#pragma once
// Push messaging: the device's token, registered with the maker's collection
// endpoint together with the device, its zone, its IP answer and whether
// notifications are on. Without an endpoint host in the settings nothing is sent.
#include <string>

#include "Engine/Async/Task.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class FCMMgr : public ZorvFramework::TSingleton<FCMMgr> {
 public:
  // Listens to the push service, then PostToken().
  void Init();
  // The stored or the native token, and an update when there is one.
  void PostToken();
  void OnTokenReceived(std::string token);
  void OnMessageReceived(std::string sender);
  // A token delivered from outside the game's own code.
  void OnKivraNotificationTokenReceived(const std::string& token);
  // Makes sure an IP answer is stored, then posts.
  Kivra::Task<> UpdateUserToken();
  void PostFcmToken();

 private:
  bool _listening = false;
};

// One post of a token.
class PostFCMToken : public Kivra::Object {
 public:
  void PostToken(std::string token, std::string location_info);
  static std::string GetPostBody(const std::string& token, const std::string& location_info);
  // "08:00:00", "-03:30:00": the zone's offset without daylight saving.
  static std::string UtcOffsetText(int32_t minutes);
  // The local zone's base offset in minutes, as the clock reports it.
  static int32_t BaseUtcOffsetMinutes();
  // The endpoint's address, or empty when registration is switched off.
  static std::string CollectUrl();

 private:
  static Kivra::Task<> Send(Kivra::Own<PostFCMToken> self, std::string token, std::string location_info);
};

}  // namespace MainGame
