/*
 * Keeps each configuration's enum members in step with its name strings. The coded constructor
 * writes names from enums; after a document is read, OnLoaded goes the other way through Parse,
 * which throws std::invalid_argument for an unknown name. Until OnLoaded runs on a document's
 * entry, the accessors answer the defaults.
 */
#include "SdkAdapter/Ads/AdConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace SdkAdapter {

namespace {
template <class E>
E Parse(const std::string& name, const char* what) {
  if (auto e = Kivra::EnumParse<E>(name)) return *e;
  throw std::invalid_argument(fmt::format("ad config: \"{}\" is no {}", name, what));
}
}  // namespace

AdConfig::AdConfig(AdPlatform plat, AdType type, AdStrategy strategy, std::string sceneName, std::string adUnit,
                   int32_t priority)
    : platformName(Kivra::EnumName(plat)),
      adTypeName(Kivra::EnumName(type)),
      adStrategyName(Kivra::EnumName(strategy)),
      sceneName(std::move(sceneName)),
      adUnit(std::move(adUnit)),
      priority(priority),
      m_AdType(type),
      m_AdPlatform(plat),
      m_AdStrategy(strategy) {}

void AdConfig::OnLoaded() {
  m_AdType = Parse<AdType>(adTypeName, "ad type");
  m_AdPlatform = Parse<AdPlatform>(platformName, "ad platform");
  m_AdStrategy = Parse<AdStrategy>(adStrategyName, "ad strategy");
}

// Priority 2 gives "P2" for a Vask unit and "N2" for a Normal one.
std::string AdConfig::GetAdName() const {
  return fmt::format("{}{}", m_AdStrategy == AdStrategy::Vask ? "P" : "N", priority);
}

void AdPlatformConfig::OnLoaded() {
  m_AdPlatform = Parse<AdPlatform>(platformName, "ad platform");
  for (AdConfig& c : adConfigs) c.OnLoaded();
}

}  // namespace SdkAdapter
