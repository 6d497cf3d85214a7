#pragma once
#include <cstdint>

#include "Engine/Core/EnumNames.h"

namespace ZorvFramework {

// Languages by member name: the name is what "save_lan" stores and what the
// text tables' folders are called.
enum class AllLanguage : int32_t {
  Unknown = 0,
  English = 1,
  Spanish = 2,
  Indonesian = 3,
  Portuguese = 4,
  French = 5,
  Vietnamese = 6,
  Malaysia = 7,
  Turkish = 8,
  Russian = 9,
  Thai = 10,
  Polish = 11,
  Ukrainian = 12,
  German = 13,
  Romanian = 14,
  Bulgarian = 15,
  Italian = 16,
  Japanese = 17,
  Korean = 18,
  SimplifiedChinese = 19,
  TraditionalChinese = 20,
};
KIVRA_ENUM_NAMES(AllLanguage, Unknown, English, Spanish, Indonesian, Portuguese, French, Vietnamese, Malaysia, Turkish,
                 Russian, Thai, Polish, Ukrainian, German, Romanian, Bulgarian, Italian, Japanese, Korean,
                 SimplifiedChinese, TraditionalChinese)

}  // namespace ZorvFramework
