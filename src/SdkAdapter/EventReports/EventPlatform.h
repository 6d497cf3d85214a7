#pragma once
// Where an analytics report goes: one service, or every one configured.
#include <cstdint>

#include "Engine/Core/EnumNames.h"

namespace SdkAdapter {

enum class EventPlatform : int32_t { All = 0, Firebase = 1, Facebook = 2, Adjust = 3 };
KIVRA_ENUM_NAMES(EventPlatform, All, Firebase, Facebook, Adjust)

}  // namespace SdkAdapter
