// The face meshes of the face overlays: the index list of the shared mesh, its extrapolated points
// under affine maps of the template, its head-model points, and the 240-point makeup mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "detection/records/face_info.h"
#include "maths/yaw_pitch_roll.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/trans_node.h"
#include "runtime/runtime.h"
#include "sticker/facemesh/facecovernew.h"
#include "sticker/facemesh/facecoverpri.h"
#include "sticker/template/facedefined.h"

namespace glimmora::sticker {
namespace {
namespace fd = facedefined;
using maths::vector2;

// The template's 106 landmarks in canvas pixels.
std::vector<vector2> TemplateLandmarks() {
  return OffsetTemplatePoints(fd::Template().faceTexPoints, 0, fd::facePointCount);
}

std::shared_ptr<detection::faceinfo> FaceWith(const std::vector<vector2>& landmarks) {
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(640, 480),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  face->Keypoint = landmarks;
  return face;
}

// x and y of a vertex's position (from 0) as the stream holds it.
vector2 PositionOf(const tamrixcore::VertexStream& stream, std::size_t vertex) {
  const auto* p = stream.Find(tamrixcore::ATTRIBUTE_POSITION);
  return {p->data[vertex * 4], p->data[vertex * 4 + 1]};
}

class FaceMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { render::SetDefaultSceneName("glimmoraScene"); }
};

TEST_F(FaceMeshTest, IndexListJoinsTheAddedTrianglesTheKeptTemplateTrianglesTheBrowEndsAndTheEyes) {
  const fd::FaceTemplate& t = fd::Template();
  facecoverpri mesh(nullptr);
  const std::vector<std::uint32_t>& indices = mesh.indicesstream->Indices();
  const std::size_t added = t.faceIndexAdd.size() / 3 * 3;
  const std::size_t eyes = t.faceEyesTriangles.size() / 3 * 3;
  ASSERT_EQ(indices.size(), added + 139 * 3 + 6 + eyes);
  for (std::size_t i = 0; i < added; ++i) EXPECT_EQ(std::int64_t{indices[i]}, t.faceIndexAdd[i]);
  // The kept template triangles: the template's own in order, none touching vertices 106-115.
  std::vector<std::uint32_t> kept;
  for (std::size_t i = 0; i + 2 < static_cast<std::size_t>(fd::faceTriIndexCount); i += 3) {
    const std::int64_t a = t.faceTriangles[i] - 1, b = t.faceTriangles[i + 1] - 1,
                       c = t.faceTriangles[i + 2] - 1;
    if ((a >= 106 && a <= 115) || (b >= 106 && b <= 115) || (c >= 106 && c <= 115)) continue;
    kept.insert(kept.end(), {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)});
  }
  ASSERT_EQ(kept.size(), 139u * 3);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), indices.begin() + static_cast<std::ptrdiff_t>(added)));
  const std::size_t brows = added + kept.size();
  EXPECT_EQ(std::vector<std::uint32_t>(indices.begin() + static_cast<std::ptrdiff_t>(brows),
                                       indices.begin() + static_cast<std::ptrdiff_t>(brows + 6)),
            (std::vector<std::uint32_t>{33, 64, 34, 41, 71, 42}));
  for (std::size_t i = 0; i < eyes; ++i)
    EXPECT_EQ(std::int64_t{indices[brows + 6 + i]}, t.faceEyesTriangles[i] - 1);
  EXPECT_EQ(mesh.vertexstream->GetVertexCount(), 124u);
  EXPECT_EQ(mesh.indicesstream->GetIndicesType(), tamrixcore::IT_UINT16);
}

// For random affine maps A, landmarks A(template) give extrapolated points A(template's extrapolated).
TEST_F(FaceMeshTest, ExtrapolatedPointsFollowEveryAffineMapOfTheTemplate) {
  const std::vector<vector2> canvas = TemplateLandmarks();
  const std::vector<vector2> templateExtra = ExtrapolatedPoints(canvas);
  std::mt19937 random(20261231);
  std::uniform_real_distribution<float> entry(-1.0f, 1.0f);
  facecoverpri mesh(nullptr);
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    // Canvas pixels to clip coordinates, then a random linear part and shift.
    const glm::mat2 linear(entry(random), entry(random), entry(random), entry(random));
    const vector2 shift(entry(random), entry(random));
    if (std::abs(glm::determinant(linear)) < 0.05f) continue;
    const auto map = [&](vector2 p) { return linear * (p / 1400.0f) + shift; };
    std::vector<vector2> landmarks;
    for (const vector2& p : canvas) landmarks.push_back(map(p));
    mesh.Update(0.03, HeadState{FaceWith(landmarks), std::nullopt, std::nullopt, nullptr});
    for (std::size_t i = 0; i < templateExtra.size(); ++i) {
      const vector2 expected = map(templateExtra[i]);
      EXPECT_NEAR(mesh.GetFaceCoods()[106 + i].x, expected.x, 1e-4);
      EXPECT_NEAR(mesh.GetFaceCoods()[106 + i].y, expected.y, 1e-4);
      EXPECT_NEAR(PositionOf(*mesh.vertexstream, 106 + i).x, expected.x, 4e-3);  // half floats
    }
  }
}

TEST_F(FaceMeshTest, WithoutOverlaysTheHeadModelVerticesStayAtTheOrigin) {
  facecoverpri mesh(nullptr);  // no flags set: a manager without overlays
  std::vector<vector2> landmarks(106, vector2(0.25f, -0.5f));
  for (int frame = 0; frame < 3; ++frame)
    mesh.Update(0.03, HeadState{FaceWith(landmarks), std::nullopt, std::nullopt, nullptr});
  EXPECT_EQ(PositionOf(*mesh.vertexstream, 0), vector2(0.25f, -0.5f));
  for (std::size_t v = 116; v < 124; ++v) EXPECT_EQ(PositionOf(*mesh.vertexstream, v), vector2(0.0f));

  mesh.isNotFullFace = true;  // a manager with overlays: the plain projection is drawn
  mesh.Update(0.03, HeadState{FaceWith(landmarks), std::nullopt, std::nullopt, nullptr});
  const vector2 first = mesh.facePtAdd[0];
  EXPECT_NEAR(PositionOf(*mesh.vertexstream, 116).x, first.x, 1e-3);  // identity camera and pose
  EXPECT_NEAR(PositionOf(*mesh.vertexstream, 116).y, first.y, 1e-3);
}

// The head-model points around the face ride on the head pose and are seen by the main camera as the
// pose module's camera sees them: for a view of w x h pixels the focal length is max(w, h), so a
// point (X, Y, Z) of camera space lies at x = 2 max(w, h) X / (-Z w), y = 2 max(w, h) Y / (-Z h).
TEST_F(FaceMeshTest, TheHeadModelVerticesLieWhereThePoseModulesCameraSeesThemOnTheHead) {
  constexpr float kWidth = 360, kHeight = 640;
  ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
  auto camera = std::make_shared<render::CameraNode>();
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  camera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  camera->Recalculate();
  facecoverpri mesh(camera);
  mesh.isNotFullFace = true;  // a manager with overlays
  render::TransNode head;
  head.AttachNode(mesh);
  const maths::vector3 position(0.04f, -0.03f, -0.45f);
  const maths::Quaternion rotation = maths::YawPitchRoll(0.3f, -0.1f, 0.2f);
  head.SetLocalPosition(position);
  head.SetLocalRotation(rotation);
  mesh.Update(0.03,
              HeadState{FaceWith(std::vector<vector2>(106, vector2(0.0f))), position, rotation, nullptr});
  ASSERT_EQ(mesh.facePtAdd.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const maths::vector3 seen = position + rotation * maths::vector3(mesh.facePtAdd[i], mesh.facePtAddZ[i]);
    const float focal = std::max(kWidth, kHeight);
    const vector2 expected(2 * focal * seen.x / (-seen.z * kWidth), 2 * focal * seen.y / (-seen.z * kHeight));
    EXPECT_NEAR(PositionOf(*mesh.vertexstream, 116 + i).x, expected.x, 4e-3);  // half floats
    EXPECT_NEAR(PositionOf(*mesh.vertexstream, 116 + i).y, expected.y, 4e-3);
  }
  camera->Destroy();
}

TEST_F(FaceMeshTest, TemplateCoordinatesAreTheCanvasPointsOverTheCanvasSize) {
  facecoverpri mesh(nullptr);
  const std::vector<vector2> canvas = TemplateLandmarks();
  const auto* uv = mesh.vertexstream->Find(tamrixcore::ATTRIBUTE_COORDNATE2);
  ASSERT_NE(uv, nullptr);
  EXPECT_NEAR(uv->data[2 * 74], canvas[74].x / 770.0f, 1e-3);
  EXPECT_NEAR(uv->data[2 * 74 + 1], canvas[74].y / 1400.0f, 1e-3);
  // A head-model point: (x + faceCenter.x, faceCenter.y - y) over the canvas.
  const fd::Point p = fd::PointAt(fd::Template().facePtAddXY, 0);
  EXPECT_NEAR(uv->data[2 * 116], (p.x + 385) / 770.0, 1e-3);
  EXPECT_NEAR(uv->data[2 * 116 + 1], (700 - p.y) / 1400.0, 1e-3);
}

std::shared_ptr<detection::faceinfo> FullFace(float shift) {
  std::vector<vector2> landmarks(106);
  for (std::size_t i = 0; i < landmarks.size(); ++i) landmarks[i] = vector2(0.001f * i + shift, -0.002f * i);
  auto face = FaceWith(landmarks);
  for (int i = 0; i < 134; ++i) face->ExtraKeypoint.push_back(vector2(0.5f - 0.003f * i, 0.1f + shift));
  return face;
}

TEST_F(FaceMeshTest, MakeupMeshRingsItsEyesAndKeepsItsPositionsWithoutTheExtraKeypoints) {
  facecovernew mesh(nullptr);
  EXPECT_EQ(mesh.vertexstream->GetVertexCount(), 240u);
  const auto& triangles = fd::Template().faceTriangles2;
  ASSERT_EQ(mesh.makeupindicesstream->GetIndicesCount(), triangles.size() / 3 * 3);
  for (std::size_t i = 0; i < mesh.makeupindicesstream->GetIndicesCount(); ++i)
    ASSERT_EQ(std::int64_t{mesh.makeupindicesstream->Indices()[i]}, triangles[i] - 1);

  auto face = FullFace(0.0f);
  mesh.Update(0.03, HeadState{face, std::nullopt, std::nullopt, nullptr});
  const auto& detail = face->GetDetailpointArray();
  const std::vector<vector2> complete = mesh.GetFaceCoods2();
  for (std::size_t i = 0; i < 22; ++i) {
    const vector2 first = face->Keypoint[104] + (*detail[48 + i] - face->Keypoint[104]) * 1.25f;
    const vector2 second = face->Keypoint[105] + (*detail[70 + i] - face->Keypoint[105]) * 1.25f;
    EXPECT_NEAR(glm::distance(complete[182 + i], first), 0.0f, 1e-6);
    EXPECT_NEAR(glm::distance(complete[204 + i], second), 0.0f, 1e-6);
  }
  EXPECT_LT(glm::distance(PositionOf(*mesh.vertexstream, 50), complete[50]), 2e-3f);

  corelib::LogCapture log;
  auto landmarksOnly = FaceWith(FullFace(0.3f)->Keypoint);
  mesh.Update(0.03, HeadState{landmarksOnly, std::nullopt, std::nullopt, nullptr});
  EXPECT_TRUE(log.Contains("Can't get 240 keypoints!"));
  EXPECT_EQ(mesh.GetFaceCoods2(), complete);
  EXPECT_LT(glm::distance(PositionOf(*mesh.vertexstream, 50), complete[50]), 2e-3f);
}

}  // namespace
}  // namespace glimmora::sticker
