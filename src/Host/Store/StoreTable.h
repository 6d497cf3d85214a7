#pragma once
// One set of typed values by key inside the player's database. The desktop
// keeps two in one file: the player's key-value store and the plain
// preference store, so one frame's writes to both land in one transaction.
// Reads come from memory; writes reach the disk at the end of the frame.
#include <string_view>

#include "Engine/Core/Value.h"

namespace Host {

class StoreTable {
 public:
  virtual ~StoreTable() = default;

  // The value, or null when absent. A value keeps its kind: string, bool,
  // integer (32 or 64 bits), float or double.
  virtual const Kivra::Value* Find(std::string_view key) const = 0;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Only scalar kinds are kept; null, arrays and objects are refused (false).
  virtual bool Put(std::string_view key, Kivra::Value value) = 0;
  // Answers whether there was a value.
  virtual bool Remove(std::string_view key) = 0;
  virtual void Clear() = 0;
  virtual size_t Count() const = 0;
};

}  // namespace Host
