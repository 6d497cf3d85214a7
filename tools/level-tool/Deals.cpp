/*
 * Expands a level's seeds into the distinct group lists that colour reduction gives, and deals a
 * board from any one of them. The seed held in a ReachableDeal is what DealLayers takes; it deals
 * into a copy, so the level's own layers stay unchanged.
 */
#include "Deals.h"

#include "GameScripts/Rules/ColorReduction.h"
#include "GameScripts/Rules/Dealing.h"

namespace LevelTool {

std::string ReachableDeal::Name() const {
  return "seed " + std::to_string(seedIndex) + (removed < 0 ? "" : " less " + std::to_string(removed));
}

std::vector<ReachableDeal> ReachableDeals(const LevelInfo& info) {
  std::vector<ReachableDeal> out;
  for (size_t s = 0; s < info.seeds.size(); ++s) {
    const LevelSeed& seed = info.seeds[s];
    std::vector<LevelGroups> seen{seed.groups};
    out.push_back({int32_t(s), -1, seed});
    const auto groups = static_cast<int32_t>(seed.groups.size());
    // With six groups r runs 0, 1, 2. Even r = 0 passes through FixGroups, and is kept only if
    // that changes the stored groups.
    for (int32_t r = 0; groups > 4 && r <= groups - 4; ++r) {
      LevelSeed reduced{seed.seed, Rules::FixGroups(seed.groups, r)};
      bool dup = false;
      for (const auto& g : seen) dup = dup || g == reduced.groups;
      if (dup) continue;
      seen.push_back(reduced.groups);
      out.push_back({int32_t(s), r, reduced});
    }
  }
  return out;
}

LevelLayers DealLayers(const LevelLayers& layers, const LevelSeed& seed) {
  std::vector<int32_t> icons;
  for (int32_t i = 1; i <= static_cast<int32_t>(seed.groups.size()); ++i) icons.push_back(i);
  LevelLayers dealt = layers;
  Rules::Deal(dealt, seed, icons);
  return dealt;
}

}  // namespace LevelTool
