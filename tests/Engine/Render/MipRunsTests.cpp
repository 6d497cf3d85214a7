// The mip level each triangle of a draw samples, and the runs of one level.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Render/MipRuns.h"
#include "RenderFixture.h"

namespace Kivra {
namespace {

using testing::Quad;

constexpr int kTexels = 64;  // levels 0 to 6

// A whole 64-texel picture drawn `sx` by `sy` pixels a texel, turned by `angle`.
void AddQuad(std::vector<Vertex>& v, std::vector<uint32_t>& idx, float sx, float sy, float angle = 0) {
  const auto q = Quad({0, 0, kTexels * sx, kTexels * sy});
  // Taken before the corners are added, so the indices below point at this quad even when `v`
  // already holds others.
  const uint32_t first = uint32_t(v.size());
  for (Vertex corner : q) {
    const Vec2 p = corner.position;
    // Both old coordinates feed each new one, hence the copy in `p`. A rotation keeps side
    // lengths, so the scale stays `sx` by `sy`.
    corner.position = {p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)};
    v.push_back(corner);
  }
  for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) idx.push_back(first + i);
}

std::vector<MipRun> Runs(const std::vector<Vertex>& v, const std::vector<uint32_t>& idx) {
  std::vector<MipRun> runs;
  // With the identity matrix, positions count directly as pixels; 6 is the last level of a
  // 64-texel side.
  FindMipRuns(v, idx, Mat4(1.0f), Vec2(kTexels), 6, runs);
  return runs;
}

TEST(MipRuns, EachTriangleTakesTheNearestLevelOfTheTexelsAPixelSteps) {
  struct Case {
    const char* name;
    float sx, sy, angle;
    int level;
  };
  // Levels round on a log scale: 2^-1.5 is about 0.354 pixels a texel, or 1.5 levels down. By the
  // same sum 0.6 gives 0.74, so level 1, and 0.3 gives 1.74, so level 2.
  const float boundary = std::pow(2.0f, -1.5f);  // between levels 1 and 2
  const Case cases[] = {
      {"magnified", 3, 3, 0, 0},
      {"a little smaller", 0.75f, 0.75f, 0, 0},
      {"under two thirds", 0.6f, 0.6f, 0, 1},
      {"about half", 0.45f, 0.45f, 0, 1},
      {"just past the boundary", boundary * 0.99f, boundary * 0.99f, 0, 2},
      {"on the boundary", boundary, boundary, 0, MipRun::kUnknown},
      {"the narrower side decides", 0.9f, 0.3f, 0, 2},
      {"turned", 0.45f, 0.45f, 0.7f, 1},
      {"past the last level", 0.001f, 0.001f, 0, 6},
  };
  for (const auto& c : cases) {
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    AddQuad(v, idx, c.sx, c.sy, c.angle);
    const auto runs = Runs(v, idx);
    // Both triangles must share one run; the assert also guards the `runs[0]` reads below.
    ASSERT_EQ(runs.size(), 1u) << c.name;
    EXPECT_EQ(runs[0].level, c.level) << c.name;
    EXPECT_EQ(runs[0].count, 6u) << c.name;
  }
}

TEST(MipRuns, RunsFollowTheTrianglesInOrderAndEmptyOnesJoinAny) {
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  AddQuad(v, idx, 0.45f, 0.45f);
  idx.insert(idx.end(), {0, 0, 1});  // covers nothing
  // Exactly level 1, so it extends the first run across the empty triangle: 6 + 3 + 6 = 15
  // indices.
  AddQuad(v, idx, 0.5f, 0.5f);
  AddQuad(v, idx, 0.2f, 0.2f);
  AddQuad(v, idx, std::pow(2.0f, -1.5f), 1);
  // Level 1 again, but not adjacent to the first run, so it starts its own at index 27.
  AddQuad(v, idx, 0.45f, 0.45f);
  const auto runs = Runs(v, idx);
  ASSERT_EQ(runs.size(), 4u);
  const int levels[] = {1, 2, MipRun::kUnknown, 1};
  const uint32_t firsts[] = {0, 15, 21, 27}, counts[] = {15, 6, 6, 6};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].level, levels[i]) << i;
    EXPECT_EQ(runs[i].first, firsts[i]) << i;
    EXPECT_EQ(runs[i].count, counts[i]) << i;
  }
}

}  // namespace
}  // namespace Kivra
