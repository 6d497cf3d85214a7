// The avatar pictures and their frame colours, shared by the leaderboard,
// the home screen and the avatar dialog.
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "Engine/Core/Format.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"

namespace MainGame {

// Pictures exist for ids 1 to 12 by this rule; another id, such as 0 or 13, gets img_avatar1, so a
// bad stored id still yields a name.
std::string CakeChallenge_Handle::IconNameWithId(int32_t userIconId) {
  return Kivra::Format("img_avatar{0}", userIconId >= 1 && userIconId <= 12 ? userIconId : 1);
}

Kivra::Sprite CakeChallenge_Handle::GetIconWithId(int32_t userIconId) {
  return ZorvFramework::SpriteLoader::S().GetSpriteByName(IconNameWithId(userIconId));
}

void CakeChallenge_Handle::GetIconColor(int32_t userIconId, Kivra::Color& top, Kivra::Color& bottom) {
  struct Pair {
    const char* top;
    const char* bottom;
  };
  static constexpr Pair kFrames[] = {
      {"#88A314", "#9CB920"}, {"#6FE8DD", "#7BF6EB"}, {"#81CF9F", "#8EE8B1"}, {"#FFBF24", "#FFCE58"},
      {"#52BEF5", "#6CCDFF"}, {"#BC77AA", "#DB9FCB"}, {"#FF7487", "#FF8D9C"}, {"#17A3E5", "#34BEFF"},
      {"#FFC800", "#FFE587"}, {"#FFAFC4", "#FFB7CA"}, {"#A7A59A", "#C1BEAD"}, {"#BE74EA", "#E59CFF"},
  };
  // Ids count from 1 and the table from 0: id 3 reads entry 2. Id 1 and ids out of range share
  // entry 0, in line with the fallback of IconNameWithId, so picture and frame stay matched.
  const Pair& p = kFrames[userIconId >= 2 && userIconId <= 12 ? userIconId - 1 : 0];
  top = HexToRGB(p.top);
  bottom = HexToRGB(p.bottom);
}

Kivra::Color CakeChallenge_Handle::HexToRGB(std::string_view hex) {
  if (hex.starts_with('#')) hex.remove_prefix(1);
  const auto channel = [&](size_t at) -> float {
    // A missing or half channel reads as 0, so a short text gives a darker colour and no
    // out-of-range read.
    if (hex.size() < at + 2) return 0;
    int v = 0;
    // A character that is no hex digit adds 0 but still takes its place. For "#88A314" the red
    // channel is 8 * 16 + 8 = 136, or about 0.53; alpha is fixed at 1.
    for (char ch : hex.substr(at, 2)) {
      v *= 16;
      if (ch >= '0' && ch <= '9')
        v += ch - '0';
      else if (ch >= 'a' && ch <= 'f')
        v += ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F')
        v += ch - 'A' + 10;
    }
    return float(v) / 255.0f;
  };
  return {channel(0), channel(2), channel(4), 1};
}

}  // namespace MainGame
