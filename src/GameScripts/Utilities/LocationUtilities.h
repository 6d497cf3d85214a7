#pragma once
// The player's country code: the stored IP answer first (in release mode),
// then the mobile network, then the device locale, then the platform's region.
#include <string>

namespace MainGame {

// The IP lookup's answer; the game reads only countryCode.
struct IpInfo {
  std::string as, city, country, countryCode, query, region, regionName, status, timezone, isp, lat, lon, org, zip;
};

class LocationUtilities {
 public:
  static std::string GetCountyCode();
  // Upper-cased ISO countries; empty when unknown or on failure (logged).
  static std::string GetCountryFromSim();
  static std::string GetCountryFormResources();
  // countryCode of a stored answer; empty when it is not JSON or lacks one.
  static std::string CountryOfAnswer(const std::string& answer);

  // Set by tests in place of every source; empty asks them.
  static inline std::string countyCode;
};

}  // namespace MainGame
