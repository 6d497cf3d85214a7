#pragma once
// Analytics events by name with string-keyed, typed parameters. A game event
// goes to the analytics service with the four common parameters set over the
// caller's; a conversion event goes by name, bare, to analytics and app
// events, and by its token to attribution.
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

#include "Engine/Core/OrderedMap.h"
#include "Engine/Core/Value.h"

namespace MainGame {

using EventParamMap = Kivra::OrderedMap<std::string, Kivra::Value>;
struct EventParam {
  std::string_view key;
  Kivra::Value value;
};

class EventHelper {
 public:
  static void LogEvent(std::string_view evt, EventParamMap args);
  // The same, built in storage kept from one event to the next: an event may
  // be sent from a frame that should allocate nothing. A key given twice
  // keeps its first place and its last value.
  static void LogEvent(std::string_view evt, std::initializer_list<EventParam> params);
  static void LogEvent(std::string_view evt) { LogEvent(evt, std::initializer_list<EventParam>{}); }
  // A key equal to a common one ends with the common value.
  static void LogEvent(std::string_view evt, std::string_view key, const Kivra::Value& value);
  // The flag is not sent; only a real bool picks this, never a text.
  template <std::same_as<bool> B>
  static void LogEvent(std::string_view evt, B Stete) {
    (void)Stete;
    LogEvent(evt);
  }

  // "level", "reward", "buy", "noads", each over an entry of its name.
  static void AddCommonArgs(EventParamMap& args);
  static void LogIncreaseEvent(std::string_view fbEvent, std::string_view adjustEvent);
  // Straight to attribution, whatever the configuration says.
  static void TrackAdjustEvent(std::string_view evt);
  static void LogFacebookEvent(std::string_view evt);
  // The events of every start.
  static void LogAppOpen();
  static void LogNetState();
};

}  // namespace MainGame
