#include "GameScripts/Utilities/GameUtilities.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "Host/Http.h"
#include "Host/Java/JavaBridge.h"

namespace MainGame {

bool GameUtilities::NetAvailable() { return Host::Http().IsReachable(); }

std::string GameUtilities::GetNetworkType() {
  try {
    Host::JavaClass player(Host::kEnginePlayerClass);
    auto activity = player.GetStatic<Host::JavaObject>("currentActivity");
    auto connectivity = activity.Call<Host::JavaObject>("getSystemService", "connectivity");
    // A device without the service has no network information either.
    if (!connectivity) return "No Network";
    auto info = connectivity.Call<Host::JavaObject>("getActiveNetworkInfo");
    if (!info || !info.Call<bool>("isConnected")) return "No Network";
    if (info.Call<int32_t>("getType") == 1) return "WiFi";
    switch (info.Call<int32_t>("getSubtype")) {
      case 1:
      case 2:
        return "2G";
      case 3:
        return "3G";
      case 13:
        return "4G";
      case 20:
        return "5G";
      default:
        return "Unknown Mobile";
    }
  } catch (const std::exception& e) {
    return std::string("Error: ") + e.what();
  }
}

bool GameUtilities::Overlaps(int row, int col, int otherRow, int otherCol) {
  return std::abs(col - otherCol) <= 1 && std::abs(row - otherRow) <= 1;
}

Kivra::Vec3 GameUtilities::GetPositionWithAngleAndDistance(Kivra::Vec3 position, float distance, float angle) {
  const double radians = double(angle) * std::numbers::pi / 180.0;
  return {float(double(position.x) + std::cos(radians) * double(distance)),
          float(double(position.y) + std::sin(radians) * double(distance)), 0.0f};
}

std::array<Kivra::Vec3, 3> GameUtilities::GetPath(Kivra::Vec3 start, Kivra::Vec3 end, float height, int) {
  Kivra::Vec3 control{start.x + 0.6f * (end.x - start.x), start.y + height, start.z};
  return {start, control, end};
}

}  // namespace MainGame
