#pragma once
// Which advertisement units exist: one JSON document per variant, read once
// at start-up. Names in the document are enum member names; the enums are
// derived from them by OnLoaded, or at once by the coded constructor.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Fields.h"

namespace SdkAdapter {

// In a preload request All counts as Interstitial.
enum class AdType : int32_t { All = 0, Banner = 1, Interstitial = 2, Reward = 3 };
KIVRA_ENUM_NAMES(AdType, All, Banner, Interstitial, Reward)

enum class AdPlatform : int32_t { Admob = 0, TradPlus = 1, Max = 2 };
KIVRA_ENUM_NAMES(AdPlatform, Admob, TradPlus, Max)

// Vask units form the priority waterfall; Normal units load in parallel.
enum class AdStrategy : int32_t { Normal = 0, Vask = 1 };
KIVRA_ENUM_NAMES(AdStrategy, Normal, Vask)

// Experiment variants that hold some units back until a level.
enum class AdTestStrategy : int32_t {
  Normal = 0,
  Group1 = 1,
  Group2 = 2,
  TestLevel15 = 3,
  TestLevel20 = 4,
  TestLevel30 = 5,
  TestLevel50 = 6
};
KIVRA_ENUM_NAMES(AdTestStrategy, Normal, Group1, Group2, TestLevel15, TestLevel20, TestLevel30, TestLevel50)

// Loading pace: retry counts, retry delays and check periods.
enum class AdLoadStrategy : int32_t { Normal = 0, Slow = 1 };
KIVRA_ENUM_NAMES(AdLoadStrategy, Normal, Slow)

struct AdConfig {
  std::string platformName;
  std::string adTypeName;
  std::string adStrategyName;
  std::string sceneName;
  std::string adUnit;
  int32_t priority = 0;

  AdConfig() = default;
  // Built in code: the names are written from the enums, which are set at once.
  AdConfig(AdPlatform plat, AdType type, AdStrategy strategy, std::string sceneName, std::string adUnit,
           int32_t priority);

  // Derives the enums from the names; throws on a name no member has.
  void OnLoaded();
  // "P{0}" for a waterfall unit, "N{0}" for a parallel one.
  std::string GetAdName() const;

  AdType adType() const { return m_AdType; }
  AdPlatform platform() const { return m_AdPlatform; }
  AdStrategy strategy() const { return m_AdStrategy; }

  KIVRA_FIELDS(AdConfig, platformName, adTypeName, adStrategyName, sceneName, adUnit, priority)

 private:
  AdType m_AdType = AdType::All;
  AdPlatform m_AdPlatform = AdPlatform::Admob;
  AdStrategy m_AdStrategy = AdStrategy::Normal;
};

struct AdPlatformConfig {
  // Consulted by the older manager only.
  bool enable = false;
  std::string platformName;
  std::string appId;
  int32_t rate = 0;
  std::vector<AdConfig> adConfigs;

  void OnLoaded();
  AdPlatform platform() const { return m_AdPlatform; }

  KIVRA_FIELDS(AdPlatformConfig, enable, platformName, appId, rate, adConfigs)

 private:
  AdPlatform m_AdPlatform = AdPlatform::Admob;
};

struct AdStrategyInfo {
  AdStrategy adStrategy = AdStrategy::Vask;
  AdTestStrategy testStrategy = AdTestStrategy::Normal;
  AdLoadStrategy loadStrategy = AdLoadStrategy::Slow;

  AdStrategyInfo() = default;
  AdStrategyInfo(AdStrategy adStrategy, AdTestStrategy testStrategy, AdLoadStrategy loadStrategy)
      : adStrategy(adStrategy), testStrategy(testStrategy), loadStrategy(loadStrategy) {}
};

}  // namespace SdkAdapter
