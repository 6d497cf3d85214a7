#pragma once
// Analytics events by name with string-keyed, typed parameters.
#include <string>
#include <string_view>

#include "Engine/Core/OrderedMap.h"
#include "Engine/Core/Value.h"

namespace MainGame {

using EventParamMap = Kivra::OrderedMap<std::string, Kivra::Value>;

// TODO: planned header of the analytics router's facade, not written yet;
// the bodies below drop every event until the router and its adapters exist.
class EventHelper {
 public:
  static void LogEvent(std::string_view name) { (void)name; }
  static void LogEvent(std::string_view name, std::string_view key, const Kivra::Value& value) {
    (void)name, (void)key, (void)value;
  }
  static void LogEvent(std::string_view name, const EventParamMap& parameters) { (void)name, (void)parameters; }
  // A conversion event: by name to analytics and by token to attribution.
  static void LogIncreaseEvent(std::string_view fbEvent, std::string_view adjustEvent) {
    (void)fbEvent, (void)adjustEvent;
  }
};

}  // namespace MainGame
