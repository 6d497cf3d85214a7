#pragma once
// A built-in unit document in the shape of the shipped ones: for each of
// interstitial ("inter") and rewarded ("reward"), three waterfall units of
// priorities 0 to 2 and one parallel unit of priority 5. The game reads the
// shipped documents; this stands by for tools and tests.
#include <string>
#include <tuple>

#include "SdkAdapter/Ads/AdConfig.h"

namespace SdkAdapter {

class AdsIdsHelper {
 public:
  static AdPlatformConfig GetAdPlatformConfig() {
    AdPlatformConfig config;
    config.enable = true;
    config.platformName = "Admob";
    config.appId = "tercet-desktop-app";
    config.rate = 100;
    for (auto [type, scene, name] :
         {std::tuple{AdType::Interstitial, "inter", "inter"}, std::tuple{AdType::Reward, "reward", "reward"}}) {
      config.adConfigs.emplace_back(AdPlatform::Admob, type, AdStrategy::Normal, scene,
                                    std::string("tercet-builtin-") + name + "-n5", 5);
      for (int p = 0; p < 3; ++p)
        config.adConfigs.emplace_back(AdPlatform::Admob, type, AdStrategy::Vask, scene,
                                      std::string("tercet-builtin-") + name + "-p" + std::to_string(p), p);
    }
    config.OnLoaded();
    return config;
  }
};

}  // namespace SdkAdapter
