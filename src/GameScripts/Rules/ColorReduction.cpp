/*
 * Picks the seed for an attempt and, when the player needs help, merges its smallest colour groups
 * into the others. SeedOfAttempt chooses the seed, PlanReduction works out how many groups to
 * drop, HandlerGroups limits that number, and FixGroups moves the triples.
 */
#include "GameScripts/Rules/ColorReduction.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Rules {

ReductionPlan PlanReduction(int32_t i, int32_t n, const ReductionInputs& inputs) {
  ReductionPlan plan;
  const float ratio = static_cast<float>(i) / static_cast<float>(n);
  if (i < 1) {
    plan = {0, -3, 4, 0};
  } else if (inputs.deathReductionGroup2) {
    plan = {ratio > 2 ? -4 : ratio > 1 ? -2 : 0, -4, 5, 0};
  } else {
    // With 3 seeds, attempt 3 has ratio 1 and step 0, attempts 4 to 6 have step -1, and attempt 7
    // has -2.
    plan = {ratio > 2 ? -2 : ratio > 1 ? -1 : 0, -3, 4, 0};
  }
  // Comes after the cases above because it replaces their keep and floor but leaves the step.
  if (inputs.segmentationGroup2) {
    plan.keep = 5;
    plan.floor = -5;
  }
  // Step -2, base -2 and floor -3 give max(-4, -3) = -3, so 3 groups are to go.
  plan.remove = std::abs(std::max(plan.step + inputs.baseColorCount, plan.floor));
  return plan;
}

LevelGroups HandlerGroups(const LevelGroups& groups, int32_t i, int32_t n, const ReductionInputs& inputs) {
  const ReductionPlan plan = PlanReduction(i, n, inputs);
  const auto count = static_cast<int32_t>(groups.size());
  if (count <= plan.keep) return groups;
  return FixGroups(groups, std::min(plan.remove, count - plan.keep));
}

LevelGroups FixGroups(const LevelGroups& groups, int32_t remove) {
  std::vector<std::pair<int32_t, int32_t>> sorted(groups.begin(), groups.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

  int32_t freed = 0;
  for (int32_t r = 0; r < remove && !sorted.empty(); ++r) {
    freed += sorted.back().second;
    sorted.pop_back();
  }
  if (!sorted.empty()) {
    size_t at = sorted.size();
    while (freed-- > 0) {
      // Counts 5, 3, 2, 1 with two removed free 3 triples; the remaining 5 and 3 become 6 and 5.
      at = at == 0 ? sorted.size() - 1 : at - 1;
      sorted[at].second += 1;
    }
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  LevelGroups out;
  for (const auto& [group, triples] : sorted) out.set(group, triples);
  return out;
}

LevelSeed SeedOfAttempt(const std::vector<LevelSeed>& seeds, int32_t i, const ReductionInputs& inputs) {
  if (seeds.empty()) throw std::invalid_argument("a level without seeds has no attempt seed");
  const auto n = static_cast<int32_t>(seeds.size());
  const LevelSeed& item = seeds[size_t(i % n)];
  if (i < n && inputs.baseColorCount == 0) return item;
  LevelSeed out;
  out.seed = item.seed;
  out.groups = HandlerGroups(item.groups, i, n, inputs);
  return out;
}

}  // namespace Rules
