// The lens patch and the eye mask as geometry: which eye point drives which vertex, the outline
// scaled about the centre, the fan, the open-eye test, the choice of one eye in an iris result, and
// the mask's three face blocks placed from the landmark arrays.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "beauty/lenses/defines.h"
#include "beauty/lenses/lens_patch.h"
#include "beauty/lenses/mask_mesh.h"

namespace glimmora::beauty {
namespace {

// Eye point i (1..20) of an eye about (0.1, -0.2), each a distinct direction and distance.
LensEyePoints SomeEye() {
  LensEyePoints eye{};
  // The square makes the direction from the centre differ for every point: point 10 lies at (0.2,
  // 0.1). The loop also fills point 20, so the centre has to be written after it.
  for (int i = 1; i <= kLensEyePoints; ++i) eye[i - 1] = {0.1f + 0.01f * i, -0.2f + 0.003f * i * i};
  eye[19] = {0.1f, -0.2f};
  return eye;
}

TEST(LensPatch, EachEyePointDrivesItsVertex) {
  struct Case {
    int point;
    std::optional<int> vertex;
  };
  // Point 19 drives nothing, and the numbers just outside 1 to 20 must give no vertex instead of
  // an index beyond the patch.
  const Case cases[] = {{1, 0},  {2, 3},   {9, 10}, {17, 18},          {18, 1},
                        {20, 2}, {19, {}}, {0, {}}, {21, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(LensVertexOf(c.point), c.vertex) << c.point;
  // A set drops repeats. Nineteen entries from the nineteen driving points therefore mean that no
  // two points share a vertex.
  std::set<int> driven;
  for (int point = 1; point <= kLensEyePoints; ++point)
    if (auto v = LensVertexOf(point)) driven.insert(*v);
  EXPECT_EQ(driven.size(), 19u) << "every vertex is driven by exactly one point";
}

TEST(LensPatch, TheOutlineScalesAboutTheCentre) {
  const LensEyePoints eye = SomeEye();
  const maths::vector2 c = eye[19];
  // Zero folds the outline onto the centre and a negative scale mirrors it; neither is clamped. At
  // -1, point 10 moves from (0.2, 0.1) to (0, -0.5) about the centre (0.1, -0.2).
  for (double scale : {1.0, 0.0, 1.5, -1.0}) {
    const LensVertices vertices = LensVertexPositions(eye, scale);
    for (int point = 1; point <= kLensEyePoints; ++point) {
      const std::optional<int> v = LensVertexOf(point);
      if (!v) continue;
      const maths::vector2 p = eye[point - 1];
      EXPECT_NEAR(vertices[*v].x, c.x + (p.x - c.x) * scale, 1e-6) << point << " at " << scale;
      EXPECT_NEAR(vertices[*v].y, c.y + (p.y - c.y) * scale, 1e-6) << point << " at " << scale;
      EXPECT_EQ(vertices[*v].z, 1.0f);
      EXPECT_EQ(vertices[*v].w, 1.0f);
    }
    EXPECT_NEAR(vertices[2].x, c.x, 1e-7) << "the centre vertex stays on the centre";
  }
  // Point 19 moves nothing: changing it leaves every vertex where it was.
  LensEyePoints moved = eye;
  // Far away from the eye, so that even a slight influence of point 19 would show in the exact
  // comparison below.
  moved[18] = {5.0f, 5.0f};
  const LensVertices a = LensVertexPositions(eye, 1.0), b = LensVertexPositions(moved, 1.0);
  for (int v = 0; v < kLensVertexCount; ++v) EXPECT_EQ(a[v], b[v]) << v;
}

TEST(LensPatch, TheFanRunsAboutTheCentreOverTheOutline) {
  const auto& fan = LensFanIndices();
  // The outline runs 0, 3, 4 and so on to 18, then 1, and back to 0. Each step along it makes one
  // triangle with the centre, vertex 2, as the last corner. The loop gives fifteen of them, and
  // the first and the two closing ones bring the count to 18.
  std::vector<std::array<int, 3>> expected = {{0, 3, 2}};
  for (int v = 3; v < 18; ++v) expected.push_back({v, v + 1, 2});
  expected.push_back({18, 1, 2});
  expected.push_back({1, 0, 2});
  ASSERT_EQ(expected.size(), 18u);
  for (std::size_t t = 0; t < expected.size(); ++t)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(fan[3 * t + k], expected[t][k]) << "triangle " << t;
}

TEST(LensPatch, AnEyeIsOpenWithItsCentreAndOneOutlinePointSeen) {
  struct Case {
    const char* what;
    bool centre;
    std::vector<int> outlineSeen;  // eye points 1..19 with a true flag
    bool open;
  };
  // The centre is necessary but not enough, and point 19 does not count as outline. The case with
  // point 18 guards the far end of the range that is searched.
  const Case cases[] = {
      {"centre unseen, whole outline seen",
       false,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
       false},
      {"centre seen, no outline point", true, {}, false},
      {"centre and one outline point", true, {7}, true},
      {"centre and the last outline point", true, {18}, true},
      {"centre and point 19 only", true, {19}, false},
  };
  for (const Case& c : cases) {
    LensEyeFlags flags{};
    // Flags are stored from 0 while eye points count from 1, so the centre, point 20, is flag 19.
    flags[19] = c.centre;
    for (int p : c.outlineSeen) flags[p - 1] = true;
    EXPECT_EQ(LensEyeOpen(flags), c.open) << c.what;
  }
}

// An iris result of `points` points, point i at (i, -i), confidence 1 where seen.
struct IrisResult {
  // The two counts are separate so that a test can give fewer confidences than points.
  explicit IrisResult(std::size_t count, std::size_t confidences) {
    for (std::size_t i = 0; i < count; ++i) points.push_back({float(i), -float(i)});
    this->confidences.assign(confidences, 1.0f);
  }
  std::vector<maths::vector2> points;
  std::vector<float> confidences;
};

TEST(LensPatch, OneEyeOfOnePersonIsTakenWhenThePersonIsWhollyThere) {
  struct Case {
    std::size_t points;
    std::int64_t person;
    bool right;
    std::optional<std::size_t> first;  // the result's index of eye point 1
  };
  // The first index is (person - 1) * 40, plus 20 for the right eye: person 3 starts at 80 and
  // their right eye at 100. The person must be complete even when the wanted eye is: with 79
  // points the left eye of person 2, at 40 to 59, is all there and still refused. Person numbers
  // below 1 give nothing.
  const Case cases[] = {
      {80, 3, false, std::nullopt},
      {120, 3, false, 80},
      {120, 3, true, 100},
      {60, 1, false, 0},
      {60, 1, true, 20},
      {60, 2, false, {}},
      {40, 0, false, {}},
      {40, 4, false, {}},
      {80, 2, true, 60},
      {79, 2, false, {}},
  };
  for (const Case& c : cases) {
    const IrisResult result(c.points, c.points);
    const std::optional<LensEye> eye = SelectLensEye(result.points, result.confidences, c.person, c.right);
    ASSERT_EQ(eye.has_value(), c.first.has_value()) << c.points << " points, person " << c.person;
    if (!eye) continue;
    // Each point's x is its own index in the result, so this checks all twenty points of the eye
    // and their order, not just the start.
    for (std::size_t i = 0; i < kLensEyePoints; ++i) EXPECT_EQ(eye->points[i].x, float(*c.first + i));
  }
}

TEST(LensPatch, ConfidencesDecideTheFlagsAndMissingOnesAreUnseen) {
  // The confidences end at index 29, in the middle of the right eye, whose points are 20 to 39.
  IrisResult result(40, 30);
  // These two sit on either side of the limit: 0.5 itself already counts as seen.
  result.confidences[0] = 0.49f;
  result.confidences[1] = 0.5f;
  const std::optional<LensEye> left = SelectLensEye(result.points, result.confidences, 1, false);
  ASSERT_TRUE(left);
  EXPECT_FALSE(left->flags[0]);
  EXPECT_TRUE(left->flags[1]);
  const std::optional<LensEye> right = SelectLensEye(result.points, result.confidences, 1, true);
  ASSERT_TRUE(right);
  // Right eye point i reads confidence 20 + i. Only the first ten exist, and the rest must come
  // out unseen without reading past the end.
  for (int i = 0; i < kLensEyePoints; ++i) EXPECT_EQ(right->flags[i], i < 10) << i;
  EXPECT_TRUE(SelectLensEye(result.points, {}, 1, false)) << "no confidences: every point unseen";
}

TEST(EyeMask, ThreeFaceBlocksOfTrianglesPerPlatform) {
  struct Case {
    LensPlatform platform;
    std::size_t triangles, pointsPerFace;
  };
  // Every platform but the phone shares the small layout. For it the expected size is 3 faces * 3
  // corners * 12 triangles = 108 indices over 48 vertices; for the phone it is 360 over 132.
  for (const Case& c : {Case{LensPlatform::Desktop, 12, 16}, Case{LensPlatform::Editor, 12, 16},
                        Case{LensPlatform::Unknown, 12, 16}, Case{LensPlatform::Phone, 40, 44}}) {
    const std::vector<std::uint16_t> indices = MaskIndices(c.platform);
    ASSERT_EQ(indices.size(), 3 * 3 * c.triangles);
    EXPECT_EQ(MaskLayoutFor(c.platform).vertexCount(), static_cast<int>(3 * c.pointsPerFace));
    const std::size_t perFace = 3 * c.triangles;
    for (std::size_t i = 0; i < perFace; ++i) {
      // The second and third blocks repeat the first, shifted by one and two faces' worth of
      // points. Together with the bound below, this keeps each triangle within the points of a
      // single face.
      EXPECT_EQ(indices[perFace + i], indices[i] + c.pointsPerFace);
      EXPECT_EQ(indices[2 * perFace + i], indices[i] + 2 * c.pointsPerFace);
      EXPECT_LT(indices[i], c.pointsPerFace);
    }
  }
  // The phone's first triangles: (B(0), A(0), B(1)), (B(1), A(0), A(1)) of the first eye, then of the second.
  const std::vector<std::uint16_t> phone = MaskIndices(LensPlatform::Phone);
  // On the phone A(k) is point k and B(k) is point 11 + k of an eye, and the second eye adds 22 to
  // both. An eye has 20 triangles, so its 60 indices end where those of the second begin.
  EXPECT_EQ(std::vector<std::uint16_t>(phone.begin(), phone.begin() + 6),
            (std::vector<std::uint16_t>{11, 0, 12, 12, 0, 1}));
  EXPECT_EQ(std::vector<std::uint16_t>(phone.begin() + 60, phone.begin() + 66),
            (std::vector<std::uint16_t>{33, 22, 34, 34, 22, 23}));
  // The last triangle of the first eye, (B(10), A(9), A(10)). It ends on the last points of both
  // rows and does not join back to the first.
  EXPECT_EQ(std::vector<std::uint16_t>(phone.begin() + 57, phone.begin() + 60),
            (std::vector<std::uint16_t>{21, 9, 10}));
}

// Landmark n (from 0) of face f (from 0) at (10 f + n, 3 n + f) pixels.
std::vector<maths::vector2> Landmarks(int faces, int perFace) {
  std::vector<maths::vector2> points;
  for (int f = 0; f < faces; ++f)
    for (int n = 0; n < perFace; ++n) points.push_back({10.0f * f + n, 3.0f * n + f});
  return points;
}

TEST(EyeMask, PointsArePlacedFromTheirLandmarksAndAbsentFacesLeaveTheView) {
  const float w = 400, h = 300;
  // The landmark numbers, counted from 1, behind the sixteen desktop points of a face. They are in
  // no sorted order, so the position in this list matters. The phone simply uses landmarks 1 to 44
  // in turn.
  const int eyes106[] = {53, 54, 73, 55, 56, 57, 74, 58, 62, 61, 76, 60, 59, 64, 77, 63};
  struct Case {
    LensPlatform platform;
    int faces, perFace;
    std::size_t extraPoints;  // beyond the whole faces: a face cut short
  };
  // Two whole faces and 50 more points leave the third incomplete, and it must be treated as
  // absent. The phone cases cover one face, all three and none.
  for (const Case& c : {Case{LensPlatform::Desktop, 1, 106, 0}, Case{LensPlatform::Desktop, 2, 106, 50},
                        Case{LensPlatform::Phone, 1, 134, 0}, Case{LensPlatform::Phone, 3, 134, 0},
                        Case{LensPlatform::Phone, 0, 134, 0}}) {
    std::vector<maths::vector2> landmarks = Landmarks(c.faces, c.perFace);
    for (std::size_t i = 0; i < c.extraPoints; ++i) landmarks.push_back({1, 1});
    const MaskLayout layout = MaskLayoutFor(c.platform);
    const std::vector<maths::vector4> positions = MaskPositions(layout, landmarks, w, h);
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(layout.vertexCount()));
    // Walks all three blocks whatever the number of faces, because the mesh keeps its size and
    // absent faces are only moved to the absent point.
    for (int f = 0; f < kMaskFaces; ++f)
      for (int j = 0; j < layout.pointsPerFace(); ++j) {
        const maths::vector4 p = positions[f * layout.pointsPerFace() + j];
        if (f >= c.faces) {
          EXPECT_EQ(p, kAbsentMaskPoint) << "face " << f;
          continue;
        }
        // Turned into an index from 0. For the first desktop point that is landmark 53, so n = 52
        // and the pixel on face 0 is (52, 156), which becomes (-0.74, -0.04) in a 400 by 300
        // frame.
        const int n = (c.platform == LensPlatform::Phone ? j + 1 : eyes106[j]) - 1;
        const maths::vector2 pixel{10.0f * f + n, 3.0f * n + f};
        EXPECT_NEAR(p.x, pixel.x / w * 2 - 1, 1e-6);
        // Pixel rows grow downwards and view units grow upwards, hence the reversed sign.
        EXPECT_NEAR(p.y, 1 - pixel.y / h * 2, 1e-6);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(p.w, 1.0f);
      }
  }
  // A whole face is given, so only the zero frame size, which would otherwise be divided by, can
  // make the first point absent.
  EXPECT_EQ(MaskPositions(MaskLayoutFor(LensPlatform::Desktop), Landmarks(1, 106), 0, 0).front(),
            kAbsentMaskPoint)
      << "no frame size: nothing is placed";
}

}  // namespace
}  // namespace glimmora::beauty
