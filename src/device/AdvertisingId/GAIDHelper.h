#pragma once
// The advertising id, from the maker's reader plugin. The answer comes later,
// on the plugin's thread; callers switch to the main thread themselves.
#include <functional>
#include <optional>
#include <string>

#include "Host/Java/JavaBridge.h"

namespace Tarvo::Tools {

class GAIDHelper {
 public:
  static constexpr const char* ClassName = "com.tarvo.gaid.helper.GAIDReader";
  using Answer = std::function<void(const std::optional<std::string>& gaid, bool limitAdTracking)>;

  class GAIDCallbackProxy : public Host::JavaProxy {
   public:
    static constexpr const char* InterfaceName = "com.tarvo.gaid.helper.GAIDReader$ReaderCallback";
    explicit GAIDCallbackProxy(Answer callback);
    Answer callback;
  };

  // A failure to ask is logged and answered at once with no id.
  static void GetGAID(Answer callback);
};

}  // namespace Tarvo::Tools
