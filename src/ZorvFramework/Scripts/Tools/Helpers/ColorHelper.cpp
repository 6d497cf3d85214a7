/*
 * Reads a colour from hex text or from a table of names, and finds a clip's length by scanning a
 * controller's states. Neither lookup signals failure: the fallbacks, white and 0, look the same
 * as a real white or a clip of zero length.
 */
#include "ZorvFramework/Scripts/Tools/Helpers/ColorHelper.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ZorvFramework {

Kivra::Color ColorHelper::GetColor(std::string_view text) {
  struct Named {
    std::string_view name;
    Kivra::Color color;
  };
  // Names must be lower case here, because the text is lowered before the comparison. "green" is
  // the half-bright one; full green is "lime".
  static constexpr Named kNames[] = {
      {"red", {1, 0, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"blue", {0, 0, 1, 1}},
      {"darkblue", {0, 0, 0.627451f, 1}},
      {"lightblue", {0.678431f, 0.847059f, 0.901961f, 1}},
      {"purple", {0.501961f, 0, 0.501961f, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"silver", {0.752941f, 0.752941f, 0.752941f, 1}},
      {"grey", {0.501961f, 0.501961f, 0.501961f, 1}},
      {"gray", {0.501961f, 0.501961f, 0.501961f, 1}},
      {"black", {0, 0, 0, 1}},
      {"orange", {1, 0.647059f, 0, 1}},
      {"brown", {0.647059f, 0.164706f, 0.164706f, 1}},
      {"maroon", {0.501961f, 0, 0, 1}},
      {"green", {0, 0.501961f, 0, 1}},
      {"olive", {0.501961f, 0.501961f, 0, 1}},
      {"navy", {0, 0, 0.501961f, 1}},
      {"teal", {0, 0.501961f, 0.501961f, 1}},
      {"aqua", {0, 1, 1, 1}},
  };
  if (text.size() == 5 && text.front() == '#') {  // "#RGBA": the one form FromHex lacks
    // The first four characters form a "#RGB" text. The alpha digit is repeated into a six-digit
    // grey whose red channel serves as alpha: "#F008" reads "#F00" and "#888888", so alpha is
    // 136/255, about 0.53.
    if (auto c = Kivra::Color::FromHex(std::string(text.substr(0, 4)))) {
      if (auto a = Kivra::Color::FromHex("#" + std::string(6, text[4]))) return {c->r, c->g, c->b, a->r};
    }
    return Kivra::Color::White();
  }
  if (!text.empty() && text.front() == '#') return Kivra::Color::FromHex(text).value_or(Kivra::Color::White());
  // Letter case is ignored but spaces are not trimmed, so " red" ends up white.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (auto& n : kNames)
    if (n.name == lower) return n.color;
  return Kivra::Color::White();
}

float AnimatorHelper::GetAnimatorLength(const Kivra::Animator* animator, std::string_view name) {
  if (!animator || !animator->controller) return 0;
  // States without a clip are skipped.
  for (auto& state : animator->controller->states)
    if (state.clip && state.clip->name == name) return state.clip->length;
  return 0;
}

}  // namespace ZorvFramework
