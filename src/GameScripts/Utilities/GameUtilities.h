#pragma once
// Network state, the signing of the game's own web requests, the tile overlap
// test of the board and two geometry helpers for effects.
#include <array>
#include <string>

#include "Engine/Core/Math.h"

namespace MainGame {

class GameUtilities {
 public:
  // Any internet reachability, carrier data or local network.
  static bool NetAvailable();
  // "No Network", "WiFi", "2G", "3G", "4G", "5G", "Unknown Mobile", or
  // "Error: " and the failure.
  static std::string GetNetworkType();
  // The URL with its query and "app_ver", "platform" and "timestamp" (each
  // unless present) ordered by key and followed by "sign": the MD5 of that
  // query and `key`. The key itself never travels.
  static std::string GetSignWebRequestUrl(const std::string& url, const std::string& key);
  // 32 lower-case hex digits of the UTF-8 bytes.
  static std::string GetMD5Lower(const std::string& str);
  // Tiles on the half-tile grid overlap when row and column each differ by
  // at most 1; layers are the caller's business.
  template <class Card>
  static bool CheckTopTile(const Card& card, const Card& other) {
    return Overlaps(card.row, card.col, other.row, other.col);
  }
  static bool Overlaps(int row, int col, int otherRow, int otherCol);
  static Kivra::Vec3 GetPositionWithAngleAndDistance(Kivra::Vec3 position, float distance, float angle);
  static std::array<Kivra::Vec3, 3> GetPath(Kivra::Vec3 start, Kivra::Vec3 end, float height, int segments);
};

}  // namespace MainGame
