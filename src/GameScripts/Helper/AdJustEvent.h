#pragma once
// The attribution service's token of each conversion event, by the event's name.
#include <string>
#include <string_view>

namespace MainGame {

// TODO: planned header of the conversion tokens (account settings), not
// written yet; until then every token is empty.
class AdJustEvent {
 public:
  static std::string Token(std::string_view eventName) {
    (void)eventName;
    return {};
  }
};

}  // namespace MainGame
