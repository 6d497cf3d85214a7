#pragma once

#include <cstdint>
#include <vector>

#include "GameScripts/Model/LevelSeed.h"

// Fewer colours for players who keep failing. The number of triples, and so
// of cells, never changes; only how they are split between colours.
namespace Rules {

// What the reduction asks of the player's state and A/B groups.
struct ReductionInputs {
  int32_t baseColorCount = 0;         // the player's base colour change
  bool deathReductionGroup2 = false;  // "TEST_Death_Reduction_color" in group 2
  bool segmentationGroup2 = false;    // "test_segmentation1" in group 2
};

struct ReductionPlan {
  int32_t step = 0;
  int32_t floor = 0;
  int32_t keep = 0;
  int32_t remove = 0;  // before it is limited by the groups to keep
};

// Step, floor, colours kept and colours to remove for attempt i of a level
// with n seeds.
ReductionPlan PlanReduction(int32_t i, int32_t n, const ReductionInputs& inputs);

// The groups of attempt i; with more groups than kept, they come back in
// ascending group number even when nothing is removed.
LevelGroups HandlerGroups(const LevelGroups& groups, int32_t i, int32_t n, const ReductionInputs& inputs);

// Removes the remove smallest groups and gives their triples back one at a
// time, from the smallest remaining group towards the largest, wrapping.
LevelGroups FixGroups(const LevelGroups& groups, int32_t remove);

// The seed of attempt i: seeds[i mod n], unchanged on the first pass through
// the seeds when the base change is 0, otherwise with reduced groups.
// Needs at least one seed.
LevelSeed SeedOfAttempt(const std::vector<LevelSeed>& seeds, int32_t i, const ReductionInputs& inputs);

}  // namespace Rules
