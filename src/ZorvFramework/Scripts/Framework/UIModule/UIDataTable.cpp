/*
 * Keeps the process-wide table of panel records, keyed by UI id, and makes ids from names.
 * Registration records built at start-up feed it, and lookups by id read it later.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"

#include <unordered_map>

#include "Engine/UI/Utf8.h"

namespace ZorvFramework {

namespace {
std::unordered_map<int32_t, std::unique_ptr<UIData>>& Map() {
  // Built on first use, so static registration records in other source files can add to it
  // whatever order they are initialised in.
  static std::unordered_map<int32_t, std::unique_ptr<UIData>> map;
  return map;
}
}  // namespace

void UIDataTable::Add(std::unique_ptr<UIData> data) {
  if (!data) return;
  // For an id already present try_emplace leaves data unmoved, and the refused record dies with
  // the parameter.
  Map().try_emplace(data->uiID(), std::move(data));
}

void UIDataTable::AddPanelData(int32_t uiHashID, std::string uiName, const Kivra::ComponentType* pType, bool singleton,
                               int32_t cacheCount) {
  Add(std::make_unique<UIData>(uiHashID, pType, std::move(uiName), singleton, cacheCount));
}

UIData* UIDataTable::GetById(int32_t uiID) {
  auto it = Map().find(uiID);
  return it == Map().end() ? nullptr : it->second.get();
}

int32_t UIDataTable::StringHash(std::string_view name) {
  uint32_t lane1 = 5381, lane2 = 5381;
  size_t index = 0;
  auto feed = [&](uint32_t unit) {
    if (index++ % 2 == 0)
      lane1 = (lane1 * 33u) ^ unit;
    else
      lane2 = (lane2 * 33u) ^ unit;
  };
  for (size_t i = 0; i < name.size();) {
    char32_t c = Kivra::Utf8::Next(name, i);
    if (c == 0) break;
    // Splits into a surrogate pair, two units: U+1F600 feeds 0xD83D, then 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      feed(0xD800u + (uint32_t(c) >> 10));
      feed(0xDC00u + (uint32_t(c) & 0x3FFu));
    } else {
      feed(uint32_t(c));
    }
  }
  return int32_t(lane1 + lane2 * 1566083941u);
}

UIInfoConfigAttribute::UIInfoConfigAttribute(std::string_view uiName, int32_t uiTYpe, int32_t cacheCount)
    : hashID(UIDataTable::StringHash(uiName)), uiType(uiTYpe), cacheCount(cacheCount) {
  UIDataTable::AddPanelData(hashID, std::string(uiName), nullptr, true, cacheCount);
}

}  // namespace ZorvFramework
