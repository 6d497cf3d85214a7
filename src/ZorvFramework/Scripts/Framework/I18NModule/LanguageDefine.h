#pragma once
// The text keys: one member per line of content/texts/keys.txt, in its order,
// numbered from 1; None is no text. The build writes the list out of keys.txt
// (textcheck --key-list) as LanguageKeys.inc, one ZORV_TEXT_KEY(name) a line.
#include <array>
#include <cstdint>

#include "Engine/Core/EnumNames.h"

namespace ZorvFramework {

// clang-format off
enum class LanguageDefine : int32_t {
  None = 0,
#define ZORV_TEXT_KEY(name) name,
#include "ZorvFramework/Scripts/Framework/I18NModule/LanguageKeys.inc"
#undef ZORV_TEXT_KEY
};

inline constexpr int32_t kLanguageDefineCount = 0
#define ZORV_TEXT_KEY(name) + 1
#include "ZorvFramework/Scripts/Framework/I18NModule/LanguageKeys.inc"
#undef ZORV_TEXT_KEY
;

// The enum-name table, spelled out: too long for the macro's deduced array.
constexpr std::array<Kivra::EnumEntry<LanguageDefine>, kLanguageDefineCount + 1> KivraEnumNames(LanguageDefine*) {
  using L = LanguageDefine;
  return {{
    {L::None, "None"},
#define ZORV_TEXT_KEY(name) {L::name, #name},
#include "ZorvFramework/Scripts/Framework/I18NModule/LanguageKeys.inc"
#undef ZORV_TEXT_KEY
  }};
}
// clang-format on

}  // namespace ZorvFramework
