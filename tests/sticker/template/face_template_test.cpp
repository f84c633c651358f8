// The face template: the settled tables, the authored ones and the frames that join them. The
// triangle lists are checked as meshes: corners in range, no degenerate triangle, one orientation,
// and every edge shared by at most two triangles running it in opposite directions.
#include "sticker/template/facedefined.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/runtime.h"
#include "sticker/vocabulary/sticker2ddefine.h"
#include "testing/runtime_per_test.h"

namespace glimmora::sticker::facedefined {
namespace {

using Points = std::vector<Point>;

Point Canvas(Point stored) {
  return {stored.x + faceTexPointsOffset.x, stored.y + faceTexPointsOffset.y};
}
Point CanvasOfModel(Point model) {
  return {faceCenter.x + model.x, faceCenter.y - model.y};
}
Points CanvasPoints(std::span<const double> list, bool model = false) {
  Points out;
  for (std::size_t k = 0; k < list.size() / 2; ++k)
    out.push_back(model ? CanvasOfModel(PointAt(list, k)) : Canvas(PointAt(list, k)));
  return out;
}
double Cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The vertices of the shared face mesh on the template: landmarks, extrapolated points, head-model points.
Points SharedMeshVertices() {
  const FaceTemplate& t = Template();
  Points v = CanvasPoints(t.faceTexPointsExt);
  for (const Point& p : CanvasPoints(t.facePtAddXY, true)) v.push_back(p);
  return v;
}
Points MakeupMeshVertices() {
  const FaceTemplate& t = Template();
  Points v = CanvasPoints(t.faceTexPointsExt2);
  for (const Point& p : CanvasPoints(t.facePtAddDetailXY, true)) v.push_back(p);
  return v;
}
// The lip patch: its mouth points, then points 6-26, 37-41 and 46-47 of faceTexPointsExt2.
Points LipPatch(const Points& mouth) {
  const Points ext2 = CanvasPoints(Template().faceTexPointsExt2);
  Points v = mouth;
  for (int i = 6; i <= 26; ++i) v.push_back(ext2[i]);
  for (int i = 37; i <= 41; ++i) v.push_back(ext2[i]);
  for (int i : {46, 47}) v.push_back(ext2[i]);
  return v;
}

// The orientation the settled triangles share (the sign of their corners' cross product on the canvas).
double SettledOrientation() {
  const FaceTemplate& t = Template();
  const Points v = CanvasPoints(t.faceTexPoints);
  const double s = Cross(v[t.faceTriangles[0] - 1], v[t.faceTriangles[1] - 1], v[t.faceTriangles[2] - 1]);
  return s > 0 ? 1 : -1;
}

struct MeshCase {
  const char* name;
  std::span<const std::int64_t> triangles;
  int base;  // vertex numbers count from 0 or from 1
  Points vertices;
};

void ExpectMesh(const MeshCase& c, double orientation) {
  SCOPED_TRACE(c.name);
  ASSERT_EQ(c.triangles.size() % 3, 0u);
  std::map<std::pair<std::int64_t, std::int64_t>, int> directed;
  for (std::size_t i = 0; i < c.triangles.size(); i += 3) {
    std::int64_t v[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = c.triangles[i + k] - c.base;
      ASSERT_GE(v[k], 0);
      ASSERT_LT(v[k], static_cast<std::int64_t>(c.vertices.size()));
    }
    const double s = Cross(c.vertices[v[0]], c.vertices[v[1]], c.vertices[v[2]]);
    EXPECT_GT(std::abs(s), 1e-3) << "degenerate triangle " << i / 3;
    EXPECT_GT(s * orientation, 0) << "triangle " << i / 3 << " turns the other way";
    for (int k = 0; k < 3; ++k) ++directed[{v[k], v[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " is run twice the same way";
  }
}

TEST(FaceTemplate, DroppingTheBandAboveTheBrowsLeaves139Triangles) {
  glimmora::testing::TestRuntime rt;
  const FaceTemplate& t = Template();
  ASSERT_EQ(static_cast<std::int64_t>(t.faceTriangles.size()), faceTriIndexCount);
  int band = 0, onlyExtrapolated = 0;
  std::set<std::int64_t> corners;
  for (std::size_t i = 0; i < t.faceTriangles.size(); i += 3) {
    int extrapolated = 0;
    for (int k = 0; k < 3; ++k) {
      corners.insert(t.faceTriangles[i + k]);
      extrapolated += t.faceTriangles[i + k] >= 107;
    }
    band += extrapolated > 0;
    onlyExtrapolated += extrapolated == 3;
  }
  EXPECT_EQ(band, 34);
  EXPECT_EQ(173 - band, 139);
  EXPECT_EQ(onlyExtrapolated, 2);
  for (std::int64_t unused : {74, 77, 104, 105}) EXPECT_FALSE(corners.count(unused + 1)) << unused;
}

TEST(FaceTemplate, TemplatePointsFitTheCanvas) {
  glimmora::testing::TestRuntime rt;
  const FaceTemplate& t = Template();
  struct Case {
    const char* name;
    Points points;
  } cases[] = {{"faceTexPoints", CanvasPoints(t.faceTexPoints)},
               {"faceTexPointsExt", CanvasPoints(t.faceTexPointsExt)},
               {"faceTexPointsExt2", CanvasPoints(t.faceTexPointsExt2)},
               {"facemouth20points", CanvasPoints(t.facemouth20points)},
               {"facePtAddXY", CanvasPoints(t.facePtAddXY, true)},
               {"facePtAddDetailXY", CanvasPoints(t.facePtAddDetailXY, true)}};
  for (const Case& c : cases)
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      SCOPED_TRACE(std::string(c.name) + " point " + std::to_string(k));
      EXPECT_GT(c.points[k].x, 0);
      EXPECT_LT(c.points[k].x, t.cavasSize.width);
      EXPECT_GT(c.points[k].y, 0);
      EXPECT_LT(c.points[k].y, t.cavasSize.height);
    }
  // The face centre is on the canvas, and the stand-by face built from the template lies far outside
  // the view (-1..1) on both axes.
  EXPECT_LT(faceCenter.x, t.cavasSize.width);
  EXPECT_LT(faceCenter.y, t.cavasSize.height);
  for (std::size_t k = 0; k < static_cast<std::size_t>(facePointCount); ++k) {
    const Point p = PointAt(t.faceTexPoints, k);
    EXPECT_LT(p.x / t.cavasSize.width - 10, -9);
    EXPECT_LT(p.y / t.cavasSize.height - 10, -9);
  }
}

TEST(FaceTemplate, ListsHaveTheLengthsTheirReadersRelyOn) {
  glimmora::testing::TestRuntime rt;
  const FaceTemplate& t = Template();
  EXPECT_EQ(t.faceTexPoints.size(), 212u);
  EXPECT_GE(t.faceTexPointsExt.size(), 2u * 115);  // 2D stickers name points 0 to 114
  EXPECT_EQ(t.faceTexPointsExt2.size(), 2u * 226);
  EXPECT_EQ(t.facePtAddXY.size(), 16u);
  EXPECT_EQ(t.facePtAddZ.size(), 8u);
  EXPECT_EQ(t.facePtAddDetailXY.size(), 28u);
  EXPECT_EQ(t.facePtAddDetailZ.size(), 14u);
  EXPECT_EQ(t.facemouth20points.size(), 40u);
  EXPECT_EQ(facePointCount + facePointInterCount + static_cast<std::int64_t>(t.facePtAddXY.size() / 2),
            facePointCountExtend);
  EXPECT_GT(t.handSize.width, 0);
  EXPECT_GT(t.handSize.height, 0);
}

TEST(FaceTemplate, AuthoredTrianglesAreMeshesOverTheirVertices) {
  glimmora::testing::TestRuntime rt;
  const FaceTemplate& t = Template();
  const double orientation = SettledOrientation();
  const Points mouth64 = [&] {
    const Points ext2 = CanvasPoints(t.faceTexPointsExt2);
    return Points(ext2.begin() + 118, ext2.begin() + 182);
  }();
  // The settled triangles that the shared mesh draws (the band above the brows is degenerate on the
  // template, where its extrapolated points lie on the lines through their landmarks).
  std::vector<std::int64_t> kept;
  for (std::size_t i = 0; i < t.faceTriangles.size(); i += 3)
    if (std::max({t.faceTriangles[i], t.faceTriangles[i + 1], t.faceTriangles[i + 2]}) <= 106)
      kept.insert(kept.end(), t.faceTriangles.begin() + i, t.faceTriangles.begin() + i + 3);
  const MeshCase cases[] = {
      {"faceTriangles without the band", kept, 1, SharedMeshVertices()},
      {"faceIndexAdd", t.faceIndexAdd, 0, SharedMeshVertices()},
      {"faceEyesTriangles", t.faceEyesTriangles, 1, SharedMeshVertices()},
      {"faceTriangles2", t.faceTriangles2, 1, MakeupMeshVertices()},
      {"facefull20mouths", t.facefull20mouths, 1, LipPatch(CanvasPoints(t.facemouth20points))},
      {"facefull64mouths", t.facefull64mouths, 1, LipPatch(mouth64)},
  };
  for (const MeshCase& c : cases) ExpectMesh(c, orientation);
  // Together, the band, the kept triangles and the eyes make one mesh: no two overlap along an edge.
  std::vector<std::int64_t> whole = kept;
  for (std::int64_t v : t.faceIndexAdd) whole.push_back(v + 1);
  whole.insert(whole.end(), t.faceEyesTriangles.begin(), t.faceEyesTriangles.end());
  ExpectMesh({"the shared face mesh", whole, 1, SharedMeshVertices()}, orientation);
  // The shared mesh's lists join up: the band triangles use head-model points, and every head-model
  // point is used; the eye triangles cover exactly the eye openings.
  std::set<std::int64_t> used(t.faceIndexAdd.begin(), t.faceIndexAdd.end());
  for (std::int64_t v = 116; v < 124; ++v) EXPECT_TRUE(used.count(v)) << v;
  std::set<std::int64_t> makeup(t.faceTriangles2.begin(), t.faceTriangles2.end());
  EXPECT_EQ(makeup.size(), 240u);
  const Points v = SharedMeshVertices();
  double eyes = 0;
  for (std::size_t i = 0; i < t.faceEyesTriangles.size(); i += 3)
    eyes += std::abs(Cross(v[t.faceEyesTriangles[i] - 1], v[t.faceEyesTriangles[i + 1] - 1],
                           v[t.faceEyesTriangles[i + 2] - 1])) /
            2;
  double contours = 0;
  for (const auto& loop :
       {std::vector<int>{52, 53, 72, 54, 55, 56, 73, 57}, {58, 59, 75, 60, 61, 62, 76, 63}})
    for (std::size_t k = 0; k < loop.size(); ++k)
      contours += Cross({0, 0}, v[loop[k]], v[loop[(k + 1) % loop.size()]]) / 2;
  EXPECT_NEAR(eyes, std::abs(contours), 1e-6);
}

TEST(FaceTemplate, ExtendedPointsFollowTheirRules) {
  glimmora::testing::TestRuntime rt;
  const FaceTemplate& t = Template();
  for (std::size_t k = 0; k < static_cast<std::size_t>(facePointCount); ++k) {
    EXPECT_EQ(PointAt(t.faceTexPointsExt, k).x, PointAt(t.faceTexPoints, k).x);
    EXPECT_EQ(PointAt(t.faceTexPointsExt, k).y, PointAt(t.faceTexPoints, k).y);
  }
  for (std::size_t i = 0; i < kExtrapolations.size(); ++i) {
    const Extrapolation& e = kExtrapolations[i];
    const Point a = PointAt(t.faceTexPoints, e.a), b = PointAt(t.faceTexPoints, e.b);
    const Point p = PointAt(t.faceTexPointsExt, 106 + i);
    EXPECT_NEAR(p.x, a.x + (a.x - b.x) * e.f, 0.005) << i;
    EXPECT_NEAR(p.y, a.y + (a.y - b.y) * e.f, 0.005) << i;
  }
  // Detail points 0-47 are landmarks 0-32, 43-51 and 78-83.
  std::vector<int> landmarks;
  for (int i = 0; i <= 32; ++i) landmarks.push_back(i);
  for (int i = 43; i <= 51; ++i) landmarks.push_back(i);
  for (int i = 78; i <= 83; ++i) landmarks.push_back(i);
  for (std::size_t d = 0; d < landmarks.size(); ++d)
    EXPECT_EQ(PointAt(t.faceTexPointsExt2, d).x, PointAt(t.faceTexPoints, landmarks[d]).x) << d;
  // Eye-ring point i lies on the ray from the eye centre through contour point 48 + i (70 + i), at 1.25
  // times their distance.
  for (std::size_t i = 0; i < 44; ++i) {
    const Point centre = PointAt(t.faceTexPoints, i < 22 ? 104 : 105);
    const Point contour = PointAt(t.faceTexPointsExt2, 48 + i);
    const Point ring = PointAt(t.faceTexPointsExt2, 182 + i);
    EXPECT_NEAR(ring.x, centre.x + (contour.x - centre.x) * 1.25, 0.006) << i;
    EXPECT_NEAR(ring.y, centre.y + (contour.y - centre.y) * 1.25, 0.006) << i;
  }
  // The lip points are the lip landmarks.
  for (std::size_t k = 0; k < 20; ++k)
    EXPECT_EQ(PointAt(t.facemouth20points, k).y, PointAt(t.faceTexPoints, 84 + k).y);
  // Landmark 46 is the nose tip the 2D stickers pin to, at the end of the nose ridge.
  EXPECT_EQ(sticker2ddefine::nosePtIndex, 46);
  EXPECT_EQ(PointAt(t.faceTexPoints, 46).x, PointAt(t.faceTexPoints, 43).x);
  EXPECT_GT(PointAt(t.faceTexPoints, 46).y, PointAt(t.faceTexPoints, 45).y);
}

TEST(FaceTemplate, BlendTagsMaterialsAndSharedNames) {
  glimmora::testing::TestRuntime rt;
  const FaceTemplate& t = Template();
  EXPECT_EQ(BlendIndexOf("EYE_SHADOW"), BlendIndexOf("MAKEUP_EYE_SHADOW"));
  EXPECT_NE(BlendIndexOf("EYE_SHADOW"), 1);
  EXPECT_EQ(BlendIndexOf("NO_SUCH_TAG"), 1);
  EXPECT_EQ(BlendIndexOf(""), 1);
  std::int64_t highest = 1;
  for (const BlendTag& entry : t.blendMode) highest = std::max(highest, entry.index);
  for (const auto& list : {t.materialPath, t.materialPath3, t.materialPathSplit}) {
    EXPECT_EQ(static_cast<std::int64_t>(list.size()), highest);
    EXPECT_FALSE(MaterialAt(list, highest).empty());
    EXPECT_TRUE(MaterialAt(list, highest + 1).empty());
    EXPECT_TRUE(MaterialAt(list, 0).empty());
  }
  EXPECT_NE(MaterialAt(t.materialPath, 1), MaterialAt(t.materialPath3, 1));
  EXPECT_NE(MaterialAt(t.materialPath, 1), MaterialAt(t.materialPathSplit, 1));
  for (std::int64_t swap : t.blendSwap) EXPECT_TRUE(IsBlendSwap(swap));
  EXPECT_FALSE(IsBlendSwap(1));
  for (std::string_view name : {t.faceSharedStr.vertexPrefix, t.faceSharedStr.indices}) {
    EXPECT_NE(name, t.makeupfaceSharedStr.vertexPrefix);
    EXPECT_NE(name, t.makeupfaceSharedStr.indices);
  }
  EXPECT_GT(t.queue_camera_count_s, 0);
}

}  // namespace
}  // namespace glimmora::sticker::facedefined
