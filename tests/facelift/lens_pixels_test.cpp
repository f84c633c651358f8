// The lens library on the GPU against the lenses of the landmark side: a grid warped by one push lens
// and one eye lens moves the marks of a picture to where the landmarks move (the landmark minus its
// displacement), and at strength 0 it leaves the picture as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "facelift/ellipse_len.h"
#include "facelift/face_direction.h"
#include "facelift/len.h"
#include "facelift/uniform_slots.h"
#include "platform/gpu/gles_program.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "support/marked_picture.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

const std::string kMaterial = std::string(GLIMMORA_TEST_DATA) + "/facelift/lens_grid.material";

// The push lens from the nose side 82 towards 83, and the eye lens of the left eye.
constexpr LandmarkId kPushed = 82, kTarget = 83;
constexpr std::array<LandmarkId, 4> kEye{72, 73, 55, 52};
constexpr float kPush = 0.15f, kPushRadius = 0.6f;
constexpr double kIntensity = 0.25, kEllipseFactor = 1.0, kOuter = 0.6, kInner = 0.3;
// The marks: the lens's source, the eye's top, bottom and corners, and the chin, which nothing moves.
constexpr int kMarked[] = {82, 72, 73, 52, 55, 16};

value::TablePtr Pair(double a, double b) {
  return value::Table::List({value::Num(a), value::Num(b)});
}

class LensPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the lenses' pixels are");
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face_ = *loaded;
    keypoints_ = face_.Keypoints();
    aspect_ = face_.aspect_ratio();
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution(
        {static_cast<float>(face_.width), static_cast<float>(face_.height)}));
    std::vector<Point> marks;
    for (int id : kMarked) marks.push_back(face_.landmarks[static_cast<std::size_t>(id)]);
    picture_ = testing::MarkedPicture(face_.width, face_.height, marks);
  }
  void TearDown() override {
    if (!device_) return;
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  int Slot(std::string_view name) {
    return RegisterUniformSlot(engine_.GetMaterialSystem(),
                               runtime::Current().Get<tamrixcore::ShaderEntity>(), name);
  }
  const Point& P(LandmarkId id) const { return keypoints_[static_cast<std::size_t>(id.value)]; }

  // Draws the picture through the lens grid with the given strengths and reads it back.
  gpu::Image Warped(float pushCoef, float eyeCoef) {
    auto target = glimmora::testing::EngineTarget(face_.width, face_.height);
    render::CameraNode camera(
        maths::vector2(static_cast<float>(face_.width), static_cast<float>(face_.height)));
    camera.CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera.AttachRenderTarget(target);
    camera.SetSequence(5);
    camera.SetClearColor({1, 0, 1, 1});
    camera.Activate();

    render::QuadNode grid;
    grid.SetSequence(5);
    grid.SetLocalPosition(0, 0, -1);
    grid.CreateResourceSplited(kMaterial, /*flip=*/false, /*flat=*/false, 120, 160);
    EXPECT_TRUE(grid.render->isReady());
    grid.render->PushMetadata(
        Slot("TEXTURE_DIFFUSE"),
        std::make_shared<tamrixcore::TextureBufferMetadata>(
            tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
            tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR,
            maths::vector2(static_cast<float>(face_.width), static_cast<float>(face_.height)),
            picture_.pixels));
    grid.SetParameter(Slot("UNIFORM_RATIOASPECT"), value::Value(maths::vector1{aspect_}));
    grid.SetParameter(Slot("UNIFORM_LEFT_EYE"), value::Value(P(74)));
    grid.SetParameter(Slot("UNIFORM_RIGHT_EYE"), value::Value(P(77)));
    grid.SetParameter(Slot("UNIFORM_LENSCOEF"), value::Value(maths::vector1{pushCoef}));
    grid.SetParameter(Slot("LENSPOINTS"),
                      value::Value(maths::vector4array{maths::vector4(P(kPushed), P(kTarget))}));
    grid.SetParameter(Slot("LENSPARAMS"),
                      value::Value(maths::vector4array{maths::vector4(kPush, 0, kPushRadius, 0)}));
    grid.SetParameter(Slot("UNIFORM_ELLIPSECOEF"), value::Value(maths::vector1{eyeCoef}));
    grid.SetParameter(Slot("ELLIPSEPOINTS"),
                      value::Value(maths::vector4array{maths::vector4(P(kEye[0]), P(kEye[1])),
                                                       maths::vector4(P(kEye[2]), P(kEye[3]))}));
    grid.SetParameter(
        Slot("ELLIPSEPARAMS"),
        value::Value(maths::vector4array{maths::vector4(kIntensity, kEllipseFactor, kOuter, kInner)}));
    const gpu::MaterialHandle handle = gpu_->Resources().Material(*grid.render->GetMaterial(1));
    EXPECT_LE(device_->UniformVectors(handle), gpu::kGuaranteedUniformVectors)
        << "within every device's budget";

    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    auto image = device_->ReadPixels(gpu_->TargetOf(*target));
    camera.Destroy();
    grid.Destroy();
    return image ? *image : gpu::Image{};
  }

  // The landmark side: the summed displacement of the two lenses at a point.
  Point Displacement(const Point& at, float pushCoef, float eyeCoef) const {
    const Point facedir = FaceDirection(keypoints_, aspect_);
    Len push(static_cast<std::size_t>(kPushed.value), static_cast<std::size_t>(kTarget.value), kPush, 0.0f,
             kPushRadius);
    push.InitParams(P(kPushed), P(kTarget), facedir, pushCoef, aspect_);
    EllipseLen eye(kEye, Pair(kIntensity, kEllipseFactor), Pair(kOuter, kInner));
    eye.InitEyeParams(P(kEye[0]), P(kEye[1]), P(kEye[2]), P(kEye[3]), facedir, eyeCoef, aspect_);
    return push.TransformWarp(at, aspect_).displacement +
           eye.WarpObliqueEllipseScale(at, aspect_).displacement;
  }
  Point Displacement(LandmarkId id, float pushCoef, float eyeCoef) const {
    return Displacement(P(id), pushCoef, eyeCoef);
  }
  // Where the warp shows the landmark: the point q with q + D(q) = landmark (the landmark minus its
  // displacement is the first step towards it).
  Point ExactlyShown(LandmarkId id, float pushCoef, float eyeCoef) const {
    Point q = P(id);
    for (int step = 0; step < 40; ++step) q = P(id) - Displacement(q, pushCoef, eyeCoef);
    return q;
  }

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  testing::FaceFixture face_;
  LandmarkList keypoints_;
  float aspect_ = 1.0f;
  gpu::Image picture_;
};

TEST_F(LensPixels, MarksLandWhereTheLandmarksMove) {
  constexpr float kStrength = 0.6f;
  const gpu::Image warped = Warped(kStrength, kStrength);
  ASSERT_EQ(warped.width, face_.width);
  int moved = 0;
  for (int id : kMarked) {
    SCOPED_TRACE("landmark " + std::to_string(id));
    const Point expected = face_.ToPixel(P(id) - Displacement(id, kStrength, kStrength));
    const Point exact = face_.ToPixel(ExactlyShown(id, kStrength, kStrength));
    const Point before = face_.landmarks[static_cast<std::size_t>(id)];
    const float shift = std::hypot(expected.x - before.x, expected.y - before.y);
    if (shift > 2.0f) ++moved;
    const auto found = testing::FindMark(warped, expected, 6);
    ASSERT_TRUE(found) << "no mark near (" << expected.x << ", " << expected.y << ")";
    EXPECT_LT(std::hypot(found->x - expected.x, found->y - expected.y), 1.5f)
        << "found (" << found->x << ", " << found->y << "), the landmark minus its displacement ("
        << expected.x << ", " << expected.y << "), moved by " << shift << " px";
    // The picture follows the processor-side formulas closely: the exact inverse is within reach of
    // the mark finder's own error.
    EXPECT_LT(std::hypot(found->x - exact.x, found->y - exact.y), 0.75f)
        << "found (" << found->x << ", " << found->y << "), shown exactly at (" << exact.x << ", " << exact.y
        << ")";
  }
  EXPECT_GE(moved, 3) << "the lenses move the pushed point and the eye's edge by more than the tolerance";
  EXPECT_EQ(Displacement(16, kStrength, kStrength), Point(0, 0)) << "the chin lies outside both lenses";
}

TEST_F(LensPixels, StrengthZeroLeavesThePictureAsItWas) {
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Warped(0.0f, 0.0f), picture_, 1, "facelift_lenses_off"));
  for (int id : kMarked) EXPECT_EQ(Displacement(id, 0.0f, 0.0f), Point(0, 0)) << "landmark " << id;
}

}  // namespace
}  // namespace glimmora::facelift
