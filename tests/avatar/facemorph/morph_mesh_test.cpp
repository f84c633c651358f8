// The morph mesh: the triangle table's sheet over the template face, and the point layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "avatar/facemorph/defined.h"

namespace glimmora::avatar::facemorph {
namespace {

using defined::DELAUNAY_INDICE_WITH_MOUTH;
using Triangle = std::array<int, 3>;

// Splits the flat table into rows of three, keeping the order of the corners, since the winding
// and the row tests depend on it.
std::vector<Triangle> Triangles() {
  const auto& table = DELAUNAY_INDICE_WITH_MOUTH();
  std::vector<Triangle> triangles;
  // The size must be a multiple of 3, or the last row would read past the end; the first test pins
  // it to 774 = 258 * 3.
  for (std::size_t k = 0; k < table.size(); k += 3)
    triangles.push_back({table[k], table[k + 1], table[k + 2]});
  return triangles;
}

// The template face in its image, as the table was made on it (169 points, then the image size).
std::vector<maths::vector2> TemplatePoints() {
  std::ifstream in(GLIMMORA_TEST_DATA "/facemorph/template_points.txt");
  std::vector<maths::vector2> points;
  float x = 0, y = 0;
  while (in >> x >> y) points.emplace_back(x, y);
  // A file that cannot be opened gives an empty list, so a caller checks for 170 entries before
  // indexing.
  return points;
}

std::set<int> UnusedPoints() {
  // Four single points and the 15 even numbers from 2 to 30 make 19; the other 169 - 19 = 150
  // points must all occur in the table.
  std::set<int> unused{74, 77, 104, 105};
  for (int k = 2; k <= 30; k += 2) unused.insert(k);
  return unused;
}

TEST(MorphTriangleTable, HoldsOnlyUsedPointsOfTheLayout) {
  const auto& table = DELAUNAY_INDICE_WITH_MOUTH();
  ASSERT_EQ(table.size(), 774u);
  const std::set<int> unused = UnusedPoints();
  std::set<int> used;
  for (std::uint16_t i : table) {
    // The layout has 129 landmarks and 40 border points, so 168 is the highest number a vertex can
    // have.
    EXPECT_LE(i, 168);
    EXPECT_FALSE(unused.contains(i)) << "point " << i << " belongs to no triangle";
    used.insert(i);
  }
  EXPECT_EQ(used.size(), 150u);
}

TEST(MorphTriangleTable, IsOneSheetBoundedByTheFrame) {
  // Counts each edge by direction. In a sheet wound one way throughout, two neighbouring triangles
  // run along their common edge in opposite directions, so no directed edge may occur twice.
  std::map<std::pair<int, int>, int> directed;
  for (const Triangle& t : Triangles()) {
    for (int k = 0; k < 3; ++k) ++directed[{t[k], t[(k + 1) % 3]}];
  }
  std::set<std::pair<int, int>> edges;
  std::set<std::pair<int, int>> single;
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " traversed twice one way";
    // Ordering the two ends makes both directions of an edge the same entry in the set.
    const auto undirected = std::minmax(edge.first, edge.second);
    edges.insert(undirected);
    // An edge whose reverse never occurs has a triangle on one side only, so it lies on the
    // boundary.
    if (!directed.contains({edge.second, edge.first})) single.insert(undirected);
  }
  std::set<int> vertices;
  for (const Triangle& t : Triangles()) vertices.insert(t.begin(), t.end());
  EXPECT_EQ(vertices.size(), 150u);
  EXPECT_EQ(edges.size(), 407u);
  // 150 - 407 + 258 = 1, the Euler number of a sheet without holes. The edges agree: 258 * 3 = 774
  // sides are 367 shared edges counted twice plus 40 single ones.
  EXPECT_EQ(Triangles().size(), 258u);

  // The border ring: the left edge down, the bottom edge, the right edge up, the top edge back.
  std::vector<int> ring;
  // Between the left and right columns, even numbers lie on the top edge and odd ones on the
  // bottom, hence the steps of 2. The four runs hold 11 + 9 + 11 + 9 = 40 points.
  for (int i = 129; i <= 139; ++i) ring.push_back(i);
  for (int i = 141; i <= 157; i += 2) ring.push_back(i);
  for (int i = 168; i >= 158; --i) ring.push_back(i);
  for (int i = 156; i >= 140; i -= 2) ring.push_back(i);
  ASSERT_EQ(ring.size(), 40u);
  std::set<std::pair<int, int>> ringEdges;
  // The remainder joins the last point to the first and so closes the ring.
  for (std::size_t k = 0; k < ring.size(); ++k)
    ringEdges.insert(std::minmax(ring[k], ring[(k + 1) % ring.size()]));
  EXPECT_EQ(single, ringEdges);
}

TEST(MorphTriangleTable, EveryTriangleIsWoundNegativelyOnTheTemplateFace) {
  const std::vector<maths::vector2> p = TemplatePoints();
  ASSERT_EQ(p.size(), 170u);
  // Entry 169 is the image size and not a point of the face.
  const float w = p[169].x, h = p[169].y;
  double covered = 0;
  for (const Triangle& t : Triangles()) {
    const maths::vector2 a = p[t[0]], b = p[t[1]], c = p[t[2]];
    // The cross product of two sides is twice the signed area, and its sign tells the winding.
    // Doubles keep rounding small in the sum.
    const double area = double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y);
    EXPECT_LT(area, 0) << t[0] << " " << t[1] << " " << t[2];
    covered -= area / 2;
  }
  // With every triangle wound the same way inside the frame ring, a sum equal to the picture's
  // area leaves no room for overlaps or gaps.
  EXPECT_NEAR(covered, double(w) * h, 1e-3);
}

TEST(MorphTriangleTable, HoldsTheFixedTrianglesInTheirBlocks) {
  const std::vector<Triangle> triangles = Triangles();
  // The first 142 triangles form one block and the remaining 116 the other; changing the number of
  // rows in the first block moves this split.
  const std::vector<Triangle> block1(triangles.begin(), triangles.begin() + 142);
  const std::vector<Triangle> block2(triangles.begin() + 142, triangles.end());
  struct Case {
    const std::vector<Triangle>* block;
    std::vector<Triangle> first;
    std::vector<Triangle> anywhere;
  };
  const Case cases[] = {
      {&block1,
       {{53, 52, 57}, {54, 73, 56}, {0, 1, 52}, {33, 52, 53}},
       {{97, 96, 103}, {98, 103, 102}, {97, 103, 98}, {99, 98, 101}, {98, 102, 101}, {99, 101, 100}}},
      {&block2,
       {{167, 157, 168}, {166, 157, 167}, {165, 23, 166}, {23, 21, 166}},
       {{129, 130, 140}, {138, 139, 141}, {158, 156, 159}, {167, 157, 168}}},
  };
  for (const Case& c : cases) {
    // Rows in first must stand at the very start of the block in this order, while those in
    // anywhere may stand at any row. Both compare corner by corner, so a rotated triangle would
    // not match.
    for (std::size_t k = 0; k < c.first.size(); ++k) EXPECT_EQ((*c.block)[k], c.first[k]) << "row " << k;
    for (const Triangle& t : c.anywhere) {
      EXPECT_NE(std::find(c.block->begin(), c.block->end(), t), c.block->end())
          << t[0] << " " << t[1] << " " << t[2];
    }
  }
  for (const Triangle& t : block1) EXPECT_LE(*std::max_element(t.begin(), t.end()), 103);
  // Block 2 reaches the face only at its outline.
  std::set<int> joined;
  for (const Triangle& t : block2) {
    for (int i : t) {
      // Points 106 to 128 are left out of the comparison. The table does use them, and as block 1
      // stops at 103 they occur in block 2 alone.
      if (i < 106) joined.insert(i);
    }
  }
  std::set<int> outline{0, 1, 32, 52, 61};
  for (int i = 3; i <= 31; i += 2) outline.insert(i);
  for (int i = 33; i <= 42; ++i) outline.insert(i);
  EXPECT_EQ(joined, outline);
}

TEST(MorphPointLayout, BorderPointsFollowTheGridRule) {
  // The border is a grid of tenths, here 48 by 64 pixels. Point 134 is five steps down the left
  // edge, 5 * 64 = 320, and 147 is the fourth odd number after 139, 4 * 48 = 192 along the bottom.
  const std::vector<maths::vector2> border = defined::BorderPoints(480, 640);
  ASSERT_EQ(border.size(), 40u);
  const std::pair<int, maths::vector2> cases[] = {
      {129, {0, 0}},   {134, {0, 320}},   {139, {0, 640}}, {140, {48, 0}},    {141, {48, 640}},
      {156, {432, 0}}, {157, {432, 640}}, {158, {480, 0}}, {168, {480, 640}}, {147, {192, 640}},
  };
  for (const auto& [number, point] : cases) {
    EXPECT_FLOAT_EQ(border[number - 129].x, point.x) << number;
    EXPECT_FLOAT_EQ(border[number - 129].y, point.y) << number;
  }
  const std::vector<maths::vector2> other = defined::BorderPoints(720, 960);
  EXPECT_NE(other, border);
  EXPECT_EQ(other[168 - 129], maths::vector2(720, 960));
}

TEST(MorphPointLayout, OnlyAFullLandmarkListGivesPoints) {
  // The length must be exactly 258: one number fewer or more is refused, and so is 516, two full
  // lists on end.
  for (std::size_t size : {0u, 257u, 259u, 516u}) {
    EXPECT_TRUE(defined::DelaunayPoints(std::vector<float>(size, 1.0f), 480, 640).empty()) << size;
  }
  std::vector<float> landmarks(258);
  // Each value is its own index, so point n must be (2n, 2n + 1): 128 gives (256, 257), and any
  // shift or swap would show.
  for (std::size_t k = 0; k < landmarks.size(); ++k) landmarks[k] = static_cast<float>(k);
  const std::vector<maths::vector2> points = defined::DelaunayPoints(landmarks, 480, 640);
  ASSERT_EQ(points.size(), 169u);
  EXPECT_EQ(points[0], maths::vector2(0, 1));
  EXPECT_EQ(points[128], maths::vector2(256, 257));
  EXPECT_EQ(points[129], maths::vector2(0, 0));
  EXPECT_EQ(points[168], maths::vector2(480, 640));
}

TEST(MorphPointLayout, TextureCoordinateAndPositionCorrespond) {
  struct Case {
    maths::vector2 point, uv, position;
  };
  // The coordinate is the point over the size and the position is 2 * uv - 1, with y not flipped:
  // (120, 480) gives (0.25, 0.75) and then (-0.5, 0.5). These values are exact in binary, so plain
  // equality holds.
  const Case cases[] = {
      {{240, 320}, {0.5f, 0.5f}, {0, 0}},
      {{0, 0}, {0, 0}, {-1, -1}},
      {{480, 640}, {1, 1}, {1, 1}},
      {{120, 480}, {0.25f, 0.75f}, {-0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defined::TextureCoordinate(c.point, 480, 640), c.uv);
    EXPECT_EQ(defined::DevicePosition(c.point, 480, 640), c.position);
  }
}

}  // namespace
}  // namespace glimmora::avatar::facemorph
