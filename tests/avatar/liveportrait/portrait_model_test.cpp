// The face library's portrait model over the morph mesh's layout and the template face: its mesh, its
// blendshape displacements and its model-view, against the formulas of docs/platform.md.
#include "platform/face/tolmi/live_portrait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "avatar/facemorph/defined.h"
#include "avatar/liveportrait/portrait_fixture.h"

namespace glimmora::avatar::liveportrait {
namespace {

using face::tolmi::LivePortrait;

// Fits the portrait model to the template face and compares what its getters return with values
// computed independently from the same landmarks. The fixture runs Init, Fit and Triangulation in
// that order, and the tests then call Update for point displacements or UpdateModelview for the
// head's turn. Getters read the state left by the last such call, so cases that share one model
// also check that a new call replaces the previous pose instead of adding to it. Expected
// distances are in face widths, which ties them to the landmarks and not to pixels.
struct FittedModel {
  LivePortrait model{{facemorph::defined::DELAUNAY_INDICE_WITH_MOUTH(), &facemorph::defined::BorderPoints}};
  testing::TemplateFace face = testing::ReadTemplateFace();
  float width = 0;  // the face width: contour points 0 to 32

  FittedModel() {
    // Fit takes flat x, y lists: 106 face points make 212 numbers and the 23 forehead points 106
    // to 128 make 46. The template's remaining points are not passed in.
    std::vector<float> landmarks, forehead;
    for (int i = 0; i < 106; ++i) landmarks.insert(landmarks.end(), {face.points[i].x, face.points[i].y});
    for (int i = 106; i < 129; ++i) forehead.insert(forehead.end(), {face.points[i].x, face.points[i].y});
    // These are EXPECT and not ASSERT because gtest's fatal assertions return from the function,
    // which a constructor does not allow. A failed step is therefore recorded and the test body
    // still runs.
    EXPECT_TRUE(model.Init(face.size.x, face.size.y, "a", "b", "c", "d", "", "e"));
    EXPECT_TRUE(model.Fit(landmarks, forehead, {}, {}, {}, {}, {}, 0));
    EXPECT_TRUE(model.Triangulation(nullptr, {}, {}));
    width = glm::length(face.points[32] - face.points[0]);
  }
  // Displacement in the photo plane: the flag false asks for the point after Update, and the
  // template's own position is its rest. The depth is dropped by the conversion to two components.
  maths::vector2 Moved(int point) const {
    return maths::vector2(model.GetFacePoint(point, false)) - face.points[point];
  }
};

TEST(PortraitModel, ItsBlendshapesAreNamedInOrder) {
  LivePortrait model({});
  ASSERT_EQ(model.GetBSNumber(), 4);
  const char* names[] = {"jawOpen", "eyeBlink_L", "eyeBlink_R", "mouthSmile"};
  // The name's position is also the weight's position in the list given to Update, so a reordering
  // here would change what the weights of the displacement test drive.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(model.GetBSName(k), names[k]);
  EXPECT_EQ(model.GetBSName(4), "");
  EXPECT_EQ(model.GetBSName(-1), "");
}

TEST(PortraitModel, LandmarkListsOfTheWrongLengthAreNotFittedAndGiveNoMesh) {
  // The lengths count numbers, not points: 210 is one face point short, 214 one too many, and 44
  // one forehead point short. Just the exact pair 212 and 46 is accepted.
  const struct {
    std::size_t face, forehead;
    bool fitted;
  } cases[] = {{212, 46, true}, {210, 46, false}, {212, 44, false}, {0, 0, false}, {214, 46, false}};
  for (const auto& c : cases) {
    LivePortrait model({facemorph::defined::DELAUNAY_INDICE_WITH_MOUTH(), &facemorph::defined::BorderPoints});
    model.Init(100, 100, "", "", "", "", "", "");
    // All landmarks of a list share one position, so the accepted case shows that Fit judges the
    // lengths and does not refuse a face of zero width.
    EXPECT_EQ(model.Fit(std::vector<float>(c.face, 50.0f), std::vector<float>(c.forehead, 40.0f), {}, {}, {},
                        {}, {}, 0),
              c.fitted)
        << c.face << " " << c.forehead;
    // A refused Fit has to carry through: both later steps must report failure too, so a caller
    // that missed the first result still gets no mesh.
    EXPECT_EQ(model.Triangulation(nullptr, {}, {}), c.fitted);
    EXPECT_EQ(model.Update({}, {}, {}), c.fitted);
  }
}

TEST(PortraitModel, TheMeshLiesOnThePhotosLandmarksWithTheFaceFlaggedAndTheMouthOpen) {
  FittedModel fitted;
  const LivePortrait& model = fitted.model;
  // The mesh has 129 landmarks followed by 40 border points, 169 in all. Border point i of this
  // list is mesh vertex 129 + i, which is why the loop below subtracts 129.
  const std::vector<maths::vector2> border = facemorph::defined::BorderPoints(650, 800);
  ASSERT_EQ(model.GetFP3d().size(), 169u);
  ASSERT_EQ(model.GetTexCoords().size(), 169u);
  ASSERT_EQ(model.GetEnableProj().size(), 169u);
  for (int i = 0; i < 169; ++i) {
    const maths::vector2 at = i < 129 ? fitted.face.points[i] : border[i - 129];
    EXPECT_EQ(maths::vector2(model.GetFP3d()[i]), at) << i;
    EXPECT_EQ(model.GetTexCoords()[i], at / maths::vector2(650, 800)) << i;
    EXPECT_EQ(model.GetEnableProj()[i], i < 129 ? 1.0f : 0.0f) << i;
    // The template depth: a dome of 0.25 face widths over the nose tip, nothing past one face width.
    const float r = glm::length(at - fitted.face.points[46]) / fitted.width;
    // Worked values: at the nose tip r = 0 gives 0.25 widths, at half a width 0.25 * (1 - 0.25) =
    // 0.1875, and from one width on the max holds it at 0 where the formula would turn negative.
    // Border points are flat whatever their distance.
    const float depth = i < 129 ? 0.25f * fitted.width * std::max(0.0f, 1 - r * r) : 0.0f;
    EXPECT_NEAR(model.GetFP3d()[i].z, depth, 1e-3) << i;
  }
  // The table's triangles but those of the inner lips alone (the mouth opening).
  const auto& table = facemorph::defined::DELAUNAY_INDICE_WITH_MOUTH();
  // A multiset ignores the order of the triangles but still counts duplicates. The order of the
  // three indices inside a triangle does matter, so a changed winding fails.
  std::multiset<std::vector<std::uint32_t>> expected, made;
  for (std::size_t t = 0; t < table.size(); t += 3) {
    // All three corners must lie in 96 to 103 for a triangle to be left out; one with a single
    // corner on the outer lip stays, or the lips would have holes.
    const bool inner = table[t] >= 96 && table[t] <= 103 && table[t + 1] >= 96 && table[t + 1] <= 103 &&
                       table[t + 2] >= 96 && table[t + 2] <= 103;
    if (!inner) expected.insert({table[t], table[t + 1], table[t + 2]});
  }
  const std::vector<std::uint32_t>& tri = model.GetFaceTri();
  ASSERT_EQ(tri.size() % 3, 0u);
  for (std::size_t t = 0; t < tri.size(); t += 3) made.insert({tri[t], tri[t + 1], tri[t + 2]});
  EXPECT_EQ(made, expected);
  // Six is what the eight inner lip points give: a polygon of n corners splits into n - 2
  // triangles.
  EXPECT_EQ(table.size() / 3 - made.size(), 6u);
}

TEST(PortraitModel, EachBlendshapeMovesItsOwnPoints) {
  FittedModel fitted;
  const float e = fitted.width;
  const auto& p = fitted.face.points;
  // Weights follow the order of the blendshape names, and a list shorter than four leaves the
  // others at rest, so {0, 1} is the left blink alone. Photo y grows downwards: an opening jaw has
  // positive y, a rising mouth corner negative. The 5/9 is 1 - 4/9 for the contour point four
  // places from chin point 16; point 6 is ten places away, where that falloff has already ended.
  const struct {
    const char* what;
    std::vector<float> weights;
    int point;
    maths::vector2 moved;
  } cases[] = {
      {"jaw: the lower lip", {1}, 93, {0, 0.12f * e}},
      {"jaw: the inner lower lip", {0.5f}, 102, {0, 0.06f * e}},
      {"jaw: the chin", {1}, 16, {0, 0.12f * e}},
      {"jaw: the contour four from the chin", {1}, 12, {0, 0.12f * e * 5 / 9}},
      {"jaw: the upper lip stays", {1}, 87, {0, 0}},
      {"jaw: the contour past the chin's reach", {1}, 6, {0, 0}},
      {"left blink: the upper lid onto the lower", {0, 1}, 53, p[57] - p[53]},
      {"left blink halfway", {0, 0.5f}, 72, (p[73] - p[72]) * 0.5f},
      {"left blink: the other eye stays", {0, 1}, 59, {0, 0}},
      {"right blink", {0, 0, 1}, 60, p[62] - p[60]},
      {"smile: the left corner out and up", {0, 0, 0, 1}, 84, {-0.04f * e, -0.04f * e}},
      {"smile: the right corner", {0, 0, 0, 1}, 90, {0.04f * e, -0.04f * e}},
      {"smile: the lower lip stays", {0, 0, 0, 1}, 93, {0, 0}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(fitted.model.Update(c.weights, {}, {})) << c.what;
    EXPECT_NEAR(fitted.Moved(c.point).x, c.moved.x, 1e-3) << c.what;
    EXPECT_NEAR(fitted.Moved(c.point).y, c.moved.y, 1e-3) << c.what;
  }
  // The iris offsets move the pupils by the eye's width.
  ASSERT_TRUE(fitted.model.Update({}, {0.1f, -0.2f}, {0.3f, 0}));
  // Both components of an iris offset are scaled by the eye's corner-to-corner width, the vertical
  // one included: -0.2 moves the left pupil up by a fifth of the width, not of the eye's height.
  const float left = glm::length(p[55] - p[52]), right = glm::length(p[61] - p[58]);
  EXPECT_NEAR(fitted.Moved(104).x, 0.1f * left, 1e-3);
  EXPECT_NEAR(fitted.Moved(104).y, -0.2f * left, 1e-3);
  EXPECT_NEAR(fitted.Moved(105).x, 0.3f * right, 1e-3);
  // Rest points never move; more weights than blendshapes are refused.
  EXPECT_EQ(maths::vector2(fitted.model.GetFacePoint(93, true)), p[93]);
  EXPECT_FALSE(fitted.model.Update({0, 0, 0, 0, 1}, {}, {}));
}

TEST(PortraitModel, TheModelviewTurnsAndScalesAboutTheHeadCentre) {
  FittedModel fitted;
  // The pivot is the rest position of the nose tip. Its z is not zero, since the template depth
  // peaks there at 0.25 face widths, so a turn about the plane z = 0 would fail the pitch and yaw
  // cases.
  const maths::vector3 c = fitted.model.GetFacePoint(46, true);
  const float quarter = std::numbers::pi_v<float> / 2;
  // The angles are in radians and ordered pitch, roll, yaw: the second component turns within the
  // photo plane and the third about the vertical axis. Offset and expected are both relative to
  // the head centre.
  const struct {
    const char* what;
    maths::vector3 angles, translation, scale, offset, expected;
  } cases[] = {
      {"rest", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {10, 20, 30}, {10, 20, 30}},
      {"pitch: y onto z", {quarter, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 10, 0}, {0, 0, 10}},
      {"roll: x onto y", {0, quarter, 0}, {0, 0, 0}, {1, 1, 1}, {10, 0, 0}, {0, 10, 0}},
      {"yaw: x onto -z", {0, 0, quarter}, {0, 0, 0}, {1, 1, 1}, {10, 0, 0}, {0, 0, -10}},
      {"scale", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {10, 20, 30}, {20, 40, 60}},
      {"translation", {0, 0, 0}, {5, -5, 1}, {1, 1, 1}, {0, 0, 0}, {5, -5, 1}},
      {"scale before the turn", {0, quarter, 0}, {0, 0, 0}, {3, 3, 3}, {10, 0, 0}, {0, 30, 0}},
  };
  for (const auto& x : cases) {
    fitted.model.UpdateModelview(x.angles, x.translation, x.scale);
    // The fourth component 1 makes the matrix's translation apply. A zero offset with no
    // translation would land on c itself, which is the fixed point these cases rely on.
    const maths::vector4 moved = fitted.model.GetModelview() * maths::vector4(c + x.offset, 1);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(moved[k], c[k] + x.expected[k], 1e-3) << x.what << " " << k;
    EXPECT_EQ(fitted.model.GetStackedModelview(), fitted.model.GetModelview());
  }
}

TEST(PortraitModel, TheAnchorsAndFactorsAreFixedPointsOfTheLayout) {
  FittedModel fitted;
  const LivePortrait& m = fitted.model;
  EXPECT_EQ(m.GetHeadCenterIdx(), 46);
  EXPECT_EQ(m.GetForeHeadCenterIdx(), 117);
  EXPECT_EQ(m.GetLeftFaceCenterIdx(), 8);
  EXPECT_EQ(m.GetLeftMouthCornerIdx(), 84);
  EXPECT_EQ(m.GetRightFaceCenterIdx(), 24);
  EXPECT_EQ(m.GetRightMouthCornerIdx(), 90);
  // Both teeth anchors lie on the inner lips. Point 102 is one that the jaw blendshape moves, so
  // the lower anchor follows the opening mouth.
  EXPECT_EQ(m.GetUpperTeethAttach(), 98);
  EXPECT_EQ(m.GetLowerTeethAttach(), 102);
  // The scale is the mouth's width over 40, so corners 80 pixels apart give 2.
  EXPECT_FLOAT_EQ(m.GetMouthScale(), glm::length(fitted.face.points[90] - fitted.face.points[84]) / 40);
  EXPECT_FLOAT_EQ(m.GetForeheadWrinkleFactor(), 0.6f);
  EXPECT_FLOAT_EQ(m.GetDecreeWrinkleFactor(), 0.8f);
  // 169 is the first index past the mesh and -1 the one before it; both answer the zero vector
  // instead of reading outside the points.
  EXPECT_EQ(m.GetFacePoint(169, true), maths::vector3(0.0f));
  EXPECT_EQ(m.GetFacePoint(-1, false), maths::vector3(0.0f));
}

}  // namespace
}  // namespace glimmora::avatar::liveportrait
