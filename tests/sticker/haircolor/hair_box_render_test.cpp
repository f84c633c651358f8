// The colour box: its first box with the margins, each face's vertices, texture coordinates and
// indices, the placement between the camera's rays (predicted with the pinhole camera of the view:
// focal length max(w, h), the principal point at the centre), the clamped tilt, the corners kept when
// no placement can be made, the re-uploaded range, its textures, filing and Clear.
#include "sticker/haircolor/hair_box_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "maths/plane.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/haircolor/haircolordefined.h"
#include "testing/gpu_builders.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker {
namespace {

// The width is the larger side, so it stands in for the focal length max(w, h) in the two
// divisions below: the halves are 320 / 640 = 0.5 and 240 / 640 = 0.375. A view taller than wide
// would need kHeight as the divisor instead.
constexpr int kWidth = 640, kHeight = 480;
constexpr double kPi = 3.14159265358979;
// Half the view at one unit in front of the camera: (w / 2, h / 2) over the focal length max(w, h).
constexpr float kHalfX = 0.5f * kWidth / kWidth, kHalfY = 0.5f * kHeight / kWidth;
using C = HairBoxRender::Corner;

// The fixture holds what a box is built from: the head's bounding box, the six picture paths and a
// camera. The tests change these members before they call Make, and pass the camera to the box
// themselves, so that the case without one can be tested too.
class HairBoxTest : public ::testing::Test {
 protected:
  // The resolution is set before the camera is made, as the projection call is given no view size
  // and the predictions with kHalfX and kHalfY hold for 640 x 480 only.
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    camera = std::make_shared<render::CameraNode>();
    camera->CreateRealCameraProjection(0.01f, 20.0f);
    // The camera sits at the origin and looks along -z, so points in view have a negative z.
    // OnPlaneAt and Seen rely on this when they multiply or divide by -z.
    camera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera->Recalculate();
    const char* names[] = {"left", "right", "front", "back", "top", "bottom"};
    // Each picture has its own red level, 0 to 200 in steps of 40, which still fits a byte.
    for (int i = 0; i < 6; ++i)
      ASSERT_TRUE(gpu::WritePng(folder / (std::string(names[i]) + ".png"),
                                ::glimmora::testing::Solid(4, 4, static_cast<std::uint8_t>(40 * i), 0, 0)));
    // The paths are given by position, so their order must stay that of the members of FaceImages.
    images = {folder / "left.png", folder / "right.png", folder / "front.png",
              folder / "back.png", folder / "top.png",   folder / "bottom.png"};
    // Two opposite corners make a cube from -1 to 1 on each axis, so any difference from 1 in a
    // built corner is a margin.
    box.Add({-1, -1, -1});
    box.Add({1, 1, 1});
  }
  // Every call builds a new box from the fixture's members as they are at that moment.
  std::unique_ptr<HairBoxRender> Make() {
    return std::make_unique<HairBoxRender>(runtime::Current().Get<render::RenderQueue>(), box,
                                           std::string(haircolordefined::boundingbox_material), images);
  }
  // The face's vertex v (0 to 3) of an attribute, as stored.
  static maths::vector4 Stored(const HairBoxRender::Face& face, tamrixcore::VertexAttribute attribute,
                               int v) {
    const tamrixcore::VertexStream::Attribute* a = face.vertexstream->Find(attribute);
    // Components the attribute lacks stay 0, so a stored w of 1 can only come from the stream
    // itself. The data is packed vertex after vertex: with four components, vertex 2 is read from
    // indices 8 to 11. The attribute must exist, as the pointer isn't checked here.
    maths::vector4 out(0.0f);
    for (int c = 0; c < a->components; ++c) out[c] = a->data[static_cast<std::size_t>(v * a->components + c)];
    return out;
  }
  // Where the ray through a point of relative screen coordinates meets the plane z = depth (< 0).
  static maths::vector3 OnPlaneAt(const maths::vector2& point, float depth) {
    // The ray is scaled until its z equals depth: the point (-0.2, 0.5) at depth -3 gives (-0.3,
    // 0.5625, -3). Seen is the inverse.
    return maths::vector3(point.x * kHalfX, point.y * kHalfY, -1.0f) * -depth;
  }
  // The point seen at relative screen coordinates.
  static maths::vector2 Seen(const maths::vector3& p) { return {p.x / -p.z / kHalfX, p.y / -p.z / kHalfY}; }

  std::shared_ptr<render::CameraNode> camera;
  tamrixcore::BoundingBox box;
  HairBoxRender::FaceImages images;
  ::glimmora::testing::TempDir folder;
  corelib::LogCapture log;
};

// The comparison is of the distance between the points, not of each component. A NaN in either
// point fails it too, as no comparison with NaN holds.
void ExpectNear(const maths::vector3& a, const maths::vector3& b, float tolerance, const char* what) {
  EXPECT_LT(glm::length(a - b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                           << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(HairBoxTest, TheFirstBoxIsTheHeadBoxWithItsMarginsOnEveryFace) {
  auto hair = Make();
  // The margins differ by side: 0.02 at the left and right, 0.1 below, 0.05 above, 0.03 behind and
  // none in front.
  const maths::vector3 lo(-1.02f, -1.1f, -1.03f), hi(1.02f, 1.05f, 1.0f);
  // Each face's four vertices, by the corners' coordinates (x, y, z: l/r, b/t, back/front).
  struct FaceCase {
    HairBoxRender::Side side;
    const char* corners[4];
  };
  // Each face lists its corners as seen from outside the box: top left, bottom left, top right,
  // bottom right. The back therefore starts at the head's right side. The letter k means back,
  // since b is taken by bottom.
  const FaceCase faces[] = {
      {HairBoxRender::Front, {"ltf", "lbf", "rtf", "rbf"}},
      {HairBoxRender::Back, {"rtk", "rbk", "ltk", "lbk"}},
      {HairBoxRender::Top, {"ltk", "ltf", "rtk", "rtf"}},
      {HairBoxRender::Bottom, {"lbf", "lbk", "rbf", "rbk"}},
      {HairBoxRender::Left, {"ltk", "lbk", "ltf", "lbf"}},
      {HairBoxRender::Right, {"rtf", "rbf", "rtk", "rbk"}},
  };
  const maths::vector2 uv[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const FaceCase& f : faces) {
    SCOPED_TRACE(f.side);
    const HairBoxRender::Face& face = hair->GetFace(f.side);
    ASSERT_EQ(face.vertexstream->GetVertexCount(), 4u);
    EXPECT_EQ(face.vertexstream->ReservedVertices(), 4u);
    for (const auto* a : {face.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION),
                          face.vertexstream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)}) {
      // This must stop the test, because Stored would dereference the missing attribute further
      // down.
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->givenType, tamrixcore::DT_FLOAT);
      EXPECT_EQ(a->storedType, tamrixcore::DT_HALF_FLOAT);
    }
    EXPECT_EQ(face.indexstream->GetIndicesType(), tamrixcore::IT_UINT16);
    // The triangles share the edge between vertices 1 and 2, and with the corner order above both
    // wind counter-clockwise seen from outside.
    EXPECT_EQ(face.indexstream->Indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
    for (int v = 0; v < 4; ++v) {
      const char* c = f.corners[v];
      const maths::vector3 expected(c[0] == 'l' ? lo.x : hi.x, c[1] == 'b' ? lo.y : hi.y,
                                    c[2] == 'k' ? lo.z : hi.z);
      const maths::vector4 stored = Stored(face, tamrixcore::ATTRIBUTE_POSITION, v);
      // Half floats between 1 and 2 are about 0.001 apart, so the stored corners can't match
      // exactly. The values 0 and 1 are exact in that format, which is why w and the texture
      // coordinates are compared for equality.
      ExpectNear(maths::vector3(stored), expected, 2e-3f, c);
      EXPECT_EQ(stored.w, 1.0f);
      const maths::vector4 coordinate = Stored(face, tamrixcore::ATTRIBUTE_COORDNATE0, v);
      EXPECT_EQ(maths::vector2(coordinate), uv[v]);
    }
  }
}

TEST_F(HairBoxTest, AHeadFacingTheCameraGivesASlabAcrossTheHairRectangle) {
  auto hair = Make();
  hair->SetCamera(camera);
  // The head is off the view's axis on purpose: with no rotation only its z fixes the plane, and
  // the corners must follow the rays, not the head's x and y.
  hair->SetLocalPosition({0.2f, -0.1f, -3.0f});
  // A rectangle around the view's centre, as a head's hair is.
  const maths::vector2 lb(-0.2f, -0.3f), lt(-0.2f, 0.5f), rb(0.3f, -0.3f), rt(0.3f, 0.5f);
  ASSERT_TRUE(hair->Update(lb, lt, rb, rt));
  const HairBoxRender::Corners& c = hair->GetCorners();
  // The plane z = -3 through the head's centre, its cut points pushed 0.04 to either side.
  const maths::vector3 front(0, 0, 0.04f);
  // Worked through for this corner: the ray meets the plane at (-0.3, -0.3375, -3), and the push
  // brings z to -2.96.
  ExpectNear(c[C::front_left_bottom], OnPlaneAt(lb, -3) + front, 1e-4f, "front left bottom");
  ExpectNear(c[C::front_right_bottom], OnPlaneAt(rb, -3) + front, 1e-4f, "front right bottom");
  ExpectNear(c[C::front_right_top], OnPlaneAt(rt, -3) + front, 1e-4f, "front right top");
  ExpectNear(c[C::front_left_top], OnPlaneAt(lt, -3) + front, 1e-4f, "front left top");
  ExpectNear(c[C::back_left_top], OnPlaneAt(lt, -3) - front, 1e-4f, "back left top");
  ExpectNear(c[C::back_left_bottom], OnPlaneAt(lb, -3) - front, 1e-4f, "back left bottom");
  ExpectNear(c[C::back_right_top], OnPlaneAt(rt, -3) - front, 1e-4f, "back right top");
  ExpectNear(c[C::back_right_bottom], OnPlaneAt(rb, -3) - front, 1e-4f, "back right bottom");
  // Seen from the camera the front face reaches beyond the rectangle, the back face stays inside.
  const maths::vector2 frontLow = Seen(c[C::front_left_bottom]), frontHigh = Seen(c[C::front_right_top]);
  const maths::vector2 backLow = Seen(c[C::back_left_bottom]), backHigh = Seen(c[C::back_right_top]);
  // The push keeps x and y and changes only the depth, so the left edge is seen at -0.3 / 2.96 /
  // 0.5 = -0.203 in front and at -0.3 / 3.04 / 0.5 = -0.197 behind. These comparisons hold only
  // because the rectangle surrounds the view's centre.
  EXPECT_LT(frontLow.x, lb.x);
  EXPECT_LT(frontLow.y, lb.y);
  EXPECT_GT(frontHigh.x, rt.x);
  EXPECT_GT(frontHigh.y, rt.y);
  EXPECT_GT(backLow.x, lb.x);
  EXPECT_GT(backLow.y, lb.y);
  EXPECT_LT(backHigh.x, rt.x);
  EXPECT_LT(backHigh.y, rt.y);
  // The streams hold the corners (as half floats), and only vertices 1 to 4 are marked for upload.
  const HairBoxRender::Face& f = hair->GetFace(HairBoxRender::Front);
  // The tolerance is wider than for the first box, as half floats between 2 and 4 are about 0.002
  // apart and z is near -3 here.
  ExpectNear(maths::vector3(Stored(f, tamrixcore::ATTRIBUTE_POSITION, 0)), c[C::front_left_top], 4e-3f,
             "stored");
  for (int side = 0; side < HairBoxRender::SideCount; ++side)
    EXPECT_EQ(hair->GetFace(static_cast<HairBoxRender::Side>(side)).vertexstream->DirtyRange(),
              std::make_pair(std::int64_t{1}, std::int64_t{4}));
  EXPECT_EQ(maths::vector2(Stored(f, tamrixcore::ATTRIBUTE_COORDNATE0, 3)), maths::vector2(1, 1));
}

TEST_F(HairBoxTest, TheTiltIsClampedToSixtyDegreesOnTheHeadsSide) {
  struct Tilt {
    const char* name;
    maths::vector3 axis;
    double degrees;
    double expectedDegrees;  // the normal's angle from +z after the clamp, on the same side
  };
  // The cases cover both signs and two axes, so a clamp that loses the side or handles only
  // turning fails. The 59 degree case lies just under the limit and must pass unchanged.
  const Tilt tilts[] = {
      {"turned 75 to the right", {0, 1, 0}, 75, 60},
      {"turned 75 to the left", {0, 1, 0}, -75, -60},
      {"turned 59", {0, 1, 0}, 59, 59},
      {"nodding 75", {1, 0, 0}, 75, 60},
      {"facing the camera", {0, 1, 0}, 0, 0},
  };
  for (const Tilt& tilt : tilts) {
    SCOPED_TRACE(tilt.name);
    auto hair = Make();
    hair->SetCamera(camera);
    hair->SetLocalPosition({0, 0, -3});
    hair->SetLocalScale({2.5f, 2.5f, 2.5f});  // a scaled head is clamped as an unscaled one
    hair->SetLocalRotation(glm::angleAxis(static_cast<float>(tilt.degrees * kPi / 180), tilt.axis));
    ASSERT_TRUE(hair->Update({-0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}));
    const HairBoxRender::Corners& c = hair->GetCorners();
    // A front corner and its back corner come from the same cut point, pushed opposite ways along
    // the normal, so their difference gives its direction.
    const maths::vector3 normal = glm::normalize(c[C::front_left_bottom] - c[C::back_left_bottom]);
    // For the 75 degree turn this is +z turned by 60 degrees about y, about (0.866, 0, 0.5).
    const maths::vector3 expected =
        glm::angleAxis(static_cast<float>(tilt.expectedDegrees * kPi / 180), tilt.axis) *
        maths::vector3(0, 0, 1);
    ExpectNear(normal, expected, 1e-4f, "the normal");
    // The thickness is twice the push of 0.04 and isn't multiplied by the head's scale of 2.5.
    EXPECT_NEAR(glm::length(c[C::front_left_bottom] - c[C::back_left_bottom]), 0.08f, 1e-4f);
    // The plane passes through the head's centre: the cut points lie on it.
    const maths::vector3 cut = (c[C::front_right_top] + c[C::back_right_top]) * 0.5f;
    // The midpoint of the pair is the cut point again, and its offset from the head's centre must
    // have no part along the normal.
    EXPECT_NEAR(glm::dot(cut - maths::vector3(0, 0, -3), normal), 0.0f, 1e-4f);
  }
}

TEST_F(HairBoxTest, WithoutAPlacementTheLastCornersStay) {
  auto hair = Make();
  const maths::vector2 lb(-0.2f, -0.2f), lt(-0.2f, 0.2f), rb(0.2f, -0.2f), rt(0.2f, 0.2f);
  // Update is called twice so that the count below shows the message is logged once, not on every
  // refused call.
  EXPECT_FALSE(hair->Update(lb, lt, rb, rt));  // no picking camera
  EXPECT_FALSE(hair->Update(lb, lt, rb, rt));
  EXPECT_EQ(log.Count("Update without a picking camera"), 1u);
  hair->SetCamera(camera);
  hair->SetLocalPosition({0, 0, -3});
  ASSERT_TRUE(hair->Update(lb, lt, rb, rt));
  // This is a copy, not a reference, so the later calls to Update can't change what they are
  // compared with.
  const HairBoxRender::Corners placed = hair->GetCorners();
  struct Mend {
    const char* name;
    maths::Quaternion rotation;
    maths::vector3 scale;
  };
  // A half turn leaves the normal opposite to +z, with no one side to clamp it towards, and a zero
  // scale leaves it no length. Both rotation and scale are set in each round, so the second case
  // doesn't inherit the first one's turn.
  for (const Mend& mend :
       {Mend{"facing exactly away", glm::angleAxis(static_cast<float>(kPi), maths::vector3(0, 1, 0)),
             maths::vector3(1)},
        Mend{"a head scaled to nothing", maths::Quaternion(1, 0, 0, 0), maths::vector3(0)}}) {
    SCOPED_TRACE(mend.name);
    hair->SetLocalRotation(mend.rotation);
    hair->SetLocalScale(mend.scale);
    // The rectangle is larger than the placed one, so corners computed anew would differ from the
    // kept ones.
    EXPECT_FALSE(hair->Update({-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}));
    for (int i = 0; i < C::CornerCount; ++i) {
      EXPECT_EQ(hair->GetCorners()[i], placed[i]);
      EXPECT_FALSE(std::isnan(hair->GetCorners()[i].x));
    }
  }
}

TEST_F(HairBoxTest, APlaneMeetsNoRayAlongIt) {
  // The normal has length 2 on purpose: the plane must not need a unit normal.
  const maths::Plane plane({0, 0, -3}, {0, 0, 2});
  EXPECT_EQ(plane.IntersectPoint({0, 0, 0}, {1, 0, 0}), std::nullopt);   // parallel
  // The start already lies on the plane, yet no single point can be picked along the ray, so the
  // result is empty too.
  EXPECT_EQ(plane.IntersectPoint({0, 0, -3}, {0, 1, 0}), std::nullopt);  // in the plane
  EXPECT_EQ(plane.IntersectPoint({0, 0, 0}, {0, 0, 0}), std::nullopt);   // no direction
  EXPECT_EQ(maths::Plane({0, 0, -3}, {0, 0, 0}).IntersectPoint({0, 0, 0}, {0, 0, -1}), std::nullopt);
  // The direction has length 0.5, so the hit lies 6 steps along the ray, at z = 6 * -0.5 = -3.
  const std::optional<maths::vector3> hit = plane.IntersectPoint({1, 2, 0}, {0, 0, -0.5f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(*hit, maths::vector3(1, 2, -3));
}

TEST_F(HairBoxTest, EachFaceShowsItsPictureAndTheBoxIsFiledShownAndClearedWhole) {
  auto hair = Make();
  const int diffuse = render::UniformSlot("TEXTURE_DIFFUSE");
  // The paths are indexed by side in the loop below, so they must keep the order of the Side
  // values.
  const std::string* paths[] = {&images.left_texture, &images.right_texture, &images.front_texture,
                                &images.back_texture, &images.top_texture,   &images.bottom_texture};
  for (int side = 0; side < HairBoxRender::SideCount; ++side) {
    const HairBoxRender::Face& face = hair->GetFace(static_cast<HairBoxRender::Side>(side));
    ASSERT_TRUE(face.map && face.map->isReady()) << side;
    EXPECT_EQ(face.map->GetPath(), *paths[side]);
    EXPECT_EQ(face.map->GetWrap(),
              std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
    EXPECT_EQ(face.map->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR));
    EXPECT_EQ(face.node->render->GetParameter(diffuse), value::Value(face.map));
    EXPECT_EQ(face.node->render->GetMaterial(1)->GetPath(), haircolordefined::boundingbox_material);
    EXPECT_TRUE(face.node->IsRenderProperty(tamrixcore::RP_SHOW));
  }

  hair->SetSequence(-10001);
  EXPECT_EQ(hair->GetFace(HairBoxRender::Top).node->GetSequence(), -10001);
  EXPECT_NE(hair->hair_box_node->GetSequence(), -10001);  // the faces only
  // Hiding has to reach both the root's isshow flag and the render property of the faces, so one
  // of each is checked.
  hair->SetShow(false);
  EXPECT_FALSE(hair->hair_box_node->isshow);
  EXPECT_FALSE(hair->GetFace(HairBoxRender::Left).node->IsRenderProperty(tamrixcore::RP_SHOW));

  auto& queue = runtime::Current().Get<render::RenderQueue>();
  // The queue needs its camera and an active "Output" before Queue is called, since the box takes
  // its camera from the queue of that name.
  queue.Initialize(camera);
  ASSERT_TRUE(queue.Activate("Output"));
  hair->Queue("Output");
  EXPECT_EQ(hair->camera, queue.GetCamera("Output"));
  // Filing replaces the sequence of -10001 set above with that of the queue's camera.
  EXPECT_EQ(hair->GetFace(HairBoxRender::Right).node->GetSequence(),
            queue.GetCamera("Output")->GetSequence());

  // The box keeps its node pointers after Clear, so the checks can still ask whether the scene
  // nodes behind them are gone.
  hair->Clear();
  EXPECT_TRUE(render::IsGone(hair->hair_box_node->node));
  for (int side = 0; side < HairBoxRender::SideCount; ++side)
    EXPECT_TRUE(render::IsGone(hair->GetFace(static_cast<HairBoxRender::Side>(side)).node->node)) << side;
}

TEST_F(HairBoxTest, AFacePictureThatCannotBeReadIsSaid) {
  // The path must be changed before Make, as the picture is loaded while the box is constructed.
  images.top_texture = folder / "absent.png";
  auto hair = Make();
  // The box is still built: a missing picture gives an error in the log that names the file, not
  // an exception.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "absent.png cannot be read"));
}

}  // namespace
}  // namespace glimmora::sticker
