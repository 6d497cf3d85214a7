#pragma once
// The shipped configuration tables and their lookups.
#include <cstdint>
#include <optional>

#include "GameScripts/Model/SeedColor.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

// TODO: planned header of the configuration tables, not written yet; until
// then no difficulty segment is known.
class ConfigMgr : public ZorvFramework::TMonoSingleton<ConfigMgr> {
  KIVRA_COMPONENT(ConfigMgr, ZorvFramework::TMonoSingleton<ConfigMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/ConfigMgr";

  // The first difficulty segment that ends at this level.
  std::optional<SeedColor> GetSeedColor(int32_t level) {
    (void)level;
    return std::nullopt;
  }
};

}  // namespace MainGame
