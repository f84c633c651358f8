// The baker's computations over small hand-made arrays: the neighbour rule (its pairs, ties, strictly
// smaller deviations, passed-over pairs and unreached vertices), the nearest vertex and the anchor
// strength of vertex colours as a stream hands them.
#include "avatar/entries/bind_bake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::avatar::entries {
namespace {

using maths::vector3;

// A flat square in z = 0 facing +z: every edge lies square to every normal.
const std::vector<vector3> kSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<vector3> kUp(4, vector3(0, 0, 1));

TEST(BindBakeTest, EachTriangleWeighsItsPairsABThenBCThenCB) {
  // One triangle: a takes b, b takes c, and c takes b (not a).
  const NeighbourChoice one = ChooseNeighbours(kSquare, kUp, {0, 1, 2});
  EXPECT_EQ(one.neighbours, (std::vector<int>{1, 2, 1, 3})) << "vertex 3 is in no triangle: itself";
  // The tangent is the normal crossed with the edge, normalised: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
  EXPECT_NEAR(glm::distance(one.tangents[0], vector3(0, 1, 0)), 0.0f, 1e-6f);
  EXPECT_NEAR(glm::distance(one.tangents[2], vector3(1, 0, 0)), 0.0f, 1e-6f) << "(0, 0, 1) x (c to b)";
  EXPECT_EQ(one.tangents[3], vector3(0, 0, 1)) << "an unreached vertex keeps (0, 0, 1)";
  EXPECT_NEAR(one.deviations[0], std::abs(std::asin(1.0) - kBakePi / 2), 1e-12);
}

TEST(BindBakeTest, EqualDeviationsKeepTheFirstTriangleAndOnlySmallerOnesReplace) {
  // Both triangles give vertex 0 a square edge (deviation about 0): the first one's neighbour stays.
  EXPECT_EQ(ChooseNeighbours(kSquare, kUp, {0, 1, 2, 0, 3, 2}).neighbours[0], 1);
  EXPECT_EQ(ChooseNeighbours(kSquare, kUp, {0, 3, 2, 0, 1, 2}).neighbours[0], 3);

  // Vertex 0's normal leans towards +x: its edge to 1 (along x) deviates, its edge to 3 (along y)
  // does not, so the later triangle wins; the other order keeps 3 as well.
  std::vector<vector3> leaning = kUp;
  leaning[0] = glm::normalize(vector3(1, 0, 1));
  const NeighbourChoice later = ChooseNeighbours(kSquare, leaning, {0, 1, 2, 0, 3, 2});
  EXPECT_EQ(later.neighbours[0], 3);
  EXPECT_NEAR(later.deviations[0], 0.0, 1e-6);
  EXPECT_NEAR(glm::length(later.tangents[0]), 1.0f, 1e-6f);
  EXPECT_EQ(ChooseNeighbours(kSquare, leaning, {0, 3, 2, 0, 1, 2}).neighbours[0], 3);
}

TEST(BindBakeTest, PairsWithoutADirectionAndBrokenTrianglesArePassedOver) {
  const struct {
    const char* what;
    std::vector<vector3> positions, normals;
    std::vector<std::uint32_t> indices;
    int vertex0;  // vertex 0's neighbour
  } cases[] = {
      {"a zero normal", kSquare, {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {0, 1, 2}, 0},
      {"an edge of no length, then a good one",
       {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       kUp,
       {0, 1, 2, 0, 3, 2},
       3},
      {"an edge along the normal", {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 0}}, kUp, {0, 1, 2}, 0},
      {"an index past the vertices", kSquare, kUp, {0, 9, 2}, 0},
      {"an incomplete last triangle", kSquare, kUp, {0, 1}, 0},
  };
  for (const auto& c : cases) {
    const NeighbourChoice choice = ChooseNeighbours(c.positions, c.normals, c.indices);
    EXPECT_EQ(choice.neighbours[0], c.vertex0) << c.what;
    for (const vector3& t : choice.tangents) EXPECT_TRUE(std::isfinite(glm::length(t))) << c.what;
  }
}

TEST(BindBakeTest, TheNearestVertexIsTheFirstOnTiesAndNoneFrom1000On) {
  const std::vector<vector3> points{{2, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 0.5f, 0}};
  const std::optional<NearestVertex> nearest = FindNearestVertex(points, {0, 0, 0});
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->index, 3);
  EXPECT_FLOAT_EQ(nearest->distance, 0.5f);
  EXPECT_EQ(FindNearestVertex({{0, 0, 1}, {0, 0, -1}}, {0, 0, 0})->index, 0) << "equal distances: the first";
  EXPECT_FALSE(FindNearestVertex({{1000, 0, 0}}, {0, 0, 0})) << "the search starts from 1000";
  EXPECT_FALSE(FindNearestVertex({}, {0, 0, 0}));
}

// Colours as a mesh file stores them (0..1 floats) read back as bytes, then the anchor rule.
TEST(BindBakeTest, AnchorsFollowRedAndGreenAsTheStreamHandsThemInBytes) {
  const struct {
    int red, green;
    std::optional<double> strength;
  } cases[] = {
      {122, 64, 0.05},          // r = 0.953, g = 0.5
      {122, 115, 0.8984375},    // g = 115 / 128
      {122, 40, 0.001},         // g = 0.3125
      {121, 64, std::nullopt},  // r = 0.945: not anchored
      {255, 102, 0.05},         // g = 0.797: below 0.8
      {255, 103, 103 / 128.0},  // g = 0.805
  };
  tamrixcore::VertexStream stream;
  ASSERT_TRUE(
      stream.SetVertexType(tamrixcore::ATTRIBUTE_COLOR0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4));
  for (const auto& c : cases)
    ASSERT_TRUE(stream.PushVertexData(tamrixcore::ATTRIBUTE_COLOR0,
                                      std::vector<float>{c.red / 255.0f, c.green / 255.0f, 0.0f, 1.0f}));
  const auto colours = stream.GetColorData();
  ASSERT_TRUE(colours);
  ASSERT_EQ(colours->size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ((*colours)[i], maths::vector4(c.red, c.green, 0, 255));
    const std::optional<double> strength = AnchorStrength((*colours)[i].x, (*colours)[i].y);
    ASSERT_EQ(strength.has_value(), c.strength.has_value()) << c.red << " " << c.green;
    if (strength) {
      EXPECT_DOUBLE_EQ(*strength, *c.strength) << c.red << " " << c.green;
    }
  }
  tamrixcore::VertexStream plain;
  EXPECT_FALSE(plain.GetColorData()) << "no colour attribute";
}

}  // namespace
}  // namespace glimmora::avatar::entries
