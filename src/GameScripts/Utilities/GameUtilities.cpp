/*
 * Static helpers that keep no state of their own. Network questions go to the host: reachability
 * through its HTTP layer, the connection type through Android's Java services. Request signing
 * rebuilds a URL's query in sorted order and hashes it with GetMD5Lower, while the board and
 * effect helpers are plain arithmetic.
 */
#include "GameScripts/Utilities/GameUtilities.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <openssl/evp.h>

#include <map>

#include <fmt/format.h>
#include "GameScripts/Utilities/TimeUtilities.h"
#include "Host/Http.h"
#include "Host/Java/JavaBridge.h"
#include "device/NativePlugin/DeviceUtilities.h"

namespace MainGame {

bool GameUtilities::NetAvailable() { return Host::Http().IsReachable(); }

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Percent escapes decoded, '+' kept: the query as the signer reads it.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape is decoded only when two hex digits follow: "%41" becomes "A", while "%4" at the
    // end or "%zz" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}
}  // namespace

// The signed text must match what is sent, byte for byte, before the key is added. With query
// "b=2&a=1" the hash covers a, app_ver, b, platform, timestamp in that order, joined by '&', with
// `key` directly after the last value.
std::string GameUtilities::GetSignWebRequestUrl(const std::string& url, const std::string& key) {
  const size_t question = url.find('?');
  const std::string base = url.substr(0, question);
  std::map<std::string, std::string> pairs;  // ordered by key, as signed
  if (question != std::string::npos) {
    const std::string query = Unescape(std::string_view(url).substr(question + 1));
    size_t start = 0;
    while (start <= query.size() && !query.empty()) {
      size_t end = query.find('&', start);
      if (end == std::string::npos) end = query.size();
      const std::string part = query.substr(start, end - start);
      const size_t eq = part.find('=');
      // The split is at the first '=', so "a=b=c" gives "b=c". A name without '=' is sent as
      // "name=", and the last of repeated names wins.
      if (!part.empty()) pairs[part.substr(0, eq)] = eq == std::string::npos ? "" : part.substr(eq + 1);
      start = end + 1;
    }
  }
  // try_emplace leaves a value the caller put in the URL untouched.
  pairs.try_emplace("app_ver", std::to_string(Tarvo::Tools::AppUtilities::GetAppVersionCode()));
  pairs.try_emplace("timestamp", std::to_string(TimeUtilities::CurrentTimeMillis()));
  pairs.try_emplace("platform", "android");
  std::string canonical;
  for (auto& [k, v] : pairs) {
    if (!canonical.empty()) canonical += '&';
    canonical.append(k).append("=").append(v);
  }
  return base + "?" + canonical + "&sign=" + GetMD5Lower(canonical + key);
}

std::string GameUtilities::GetMD5Lower(const std::string& str) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(str.data(), str.size(), digest, &length, EVP_md5(), nullptr);
  std::string out;
  // Two digits per byte, zero-padded, so 5 gives "05" and the length stays fixed.
  for (unsigned int i = 0; i < length; ++i) out += fmt::format("{:02x}", digest[i]);
  return out;
}

std::string GameUtilities::GetNetworkType() {
  try {
    Host::JavaClass player(Host::kEnginePlayerClass);
    auto activity = player.GetStatic<Host::JavaObject>("currentActivity");
    auto connectivity = activity.Call<Host::JavaObject>("getSystemService", "connectivity");
    // A device without the service has no network information either.
    if (!connectivity) return "No Network";
    auto info = connectivity.Call<Host::JavaObject>("getActiveNetworkInfo");
    // Android returns a null object when no network is active.
    if (!info || !info.Call<bool>("isConnected")) return "No Network";
    if (info.Call<int32_t>("getType") == 1) return "WiFi";
    // Reached by any connected network that is not WiFi; a subtype not listed is "Unknown Mobile".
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

// A tile at (4,4) overlaps (5,5) but not (4,6). It also overlaps itself, so callers scanning a
// board must skip the tile being tested.
bool GameUtilities::Overlaps(int row, int col, int otherRow, int otherCol) {
  return std::abs(col - otherCol) <= 1 && std::abs(row - otherRow) <= 1;
}

// The angle is in degrees, counter-clockwise from +x with y up: from (1,2), distance 3 and angle
// 90 give (1,5). The incoming z is dropped and 0 returned.
Kivra::Vec3 GameUtilities::GetPositionWithAngleAndDistance(Kivra::Vec3 position, float distance, float angle) {
  const double radians = double(angle) * std::numbers::pi / 180.0;
  return {float(double(position.x) + std::cos(radians) * double(distance)),
          float(double(position.y) + std::sin(radians) * double(distance)), 0.0f};
}

std::array<Kivra::Vec3, 3> GameUtilities::GetPath(Kivra::Vec3 start, Kivra::Vec3 end, float height, int) {
  // The middle point lies 60% of the way along x and `height` above the start, not the end: from
  // (0,0) to (10,4) with height 5 it is (6,5).
  Kivra::Vec3 control{start.x + 0.6f * (end.x - start.x), start.y + height, start.z};
  return {start, control, end};
}

}  // namespace MainGame
