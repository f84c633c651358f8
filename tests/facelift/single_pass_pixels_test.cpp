// The single-pass face lift on the GPU device: a camera draws a marked picture (marks on the
// recording's landmarks, a smooth gradient elsewhere) into a 360 x 640 target and the driver's post
// effect warps it. A mark must land where the driver moved its landmark on the processor: the
// prediction is the moved landmark itself (the lens formulas on the input points), never the
// material's own sampling. Uniforms are read back from the effect's GPU material.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "facelift/pfacelifting.h"
#include "facelift/single_pass_driver.h"
#include "facelift/uniform_slots.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/gles_program.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/shader_entity.h"
#include "posteffect/passes.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/marked_picture.h"
#include "support/single_pass_frames.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::facelift {
namespace {

constexpr int kWidth = 360, kHeight = 640;
// The recording's frame whose face looks nearly straight on, in the middle of the picture.
constexpr std::size_t kFrame = 5;
const std::string kPictureMaterial = std::string(GLIMMORA_TEST_DATA) + "/facelift/lens_grid.material";

Point ToPixel(const Point& p) {
  return {(p.x + 1.0f) * 0.5f * kWidth, (1.0f - p.y) * 0.5f * kHeight};
}

std::vector<std::size_t> Contour(std::size_t step = 1) {
  std::vector<std::size_t> ids;
  for (std::size_t i = 0; i <= 32; i += step) ids.push_back(i);
  return ids;
}

// An effect of the test's: before the face lift it gives the picture it leaves in Output (the face
// lift's Scene) wraps of its own; after it, it reads that picture's wraps back.
class WrapProbe final : public posteffect::Effect {
 public:
  struct Shared {
    gpu::TextureHandle written;
    std::optional<gpu::Sampling> after;
  };
  WrapProbe(const posteffect::EffectServices& services, int queue, Shared& shared)
      : Effect(services), queue_(queue), shared_(shared) {}
  std::optional<int> Initialize(posteffect::EffectHost&, maths::vector2) override { return queue_; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle,
               gpu::RenderTargetHandle output) override {
    if (queue_ > pfacelifting::Queue) {
      shared_.after = Host().Device().GetSampling(shared_.written);
      return;
    }
    posteffect::BeginRenderPass(context, output, tamrixcore::CF_COLOR);
    context.EndRenderPass();
    shared_.written = Host().GetAttachment(output, tamrixcore::TA_COLOR_0);
    Host().Device().SetSampling(shared_.written, kOwn);
  }
  static constexpr gpu::Sampling kOwn{gpu::Wrap::Repeat, gpu::Wrap::MirroredRepeat, gpu::Filter::Nearest,
                                      gpu::Filter::Linear};

 private:
  int queue_;
  Shared& shared_;
};

class SinglePassPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the single-pass face lift's pixels are");
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kWidth, kHeight}));
    frames_.resolution = {kWidth, kHeight};
    const std::vector<LandmarkList> walk = testing::FaceWalkLandmarks(kFrame);
    ASSERT_EQ(walk.size(), 1u);
    face_ = walk[0];
    target_ = glimmora::testing::EngineTarget(kWidth, kHeight);
    camera_ = std::make_shared<render::CameraNode>(maths::vector2(kWidth, kHeight));
    camera_->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera_->AttachRenderTarget(target_);
    camera_->SetSequence(5);
    camera_->SetClearColor({1, 0, 1, 1});
    camera_->Activate();
    driver_ = std::make_unique<SinglePassFaceLift>(frames_.Services());
  }
  void TearDown() override {
    if (!device_) return;
    if (driver_) driver_->Release();
    if (picture_) picture_->Destroy();
    if (camera_) camera_->Destroy();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  // The camera's picture: marks at these points (relative), shown unchanged by an identity grid.
  void ShowMarks(const std::vector<Point>& marks) {
    std::vector<Point> pixels;
    for (const Point& p : marks) pixels.push_back(ToPixel(p));
    image_ = testing::MarkedPicture(kWidth, kHeight, pixels);
    picture_ = std::make_unique<render::QuadNode>();
    picture_->SetSequence(5);
    picture_->SetLocalPosition(0, 0, -1);
    picture_->CreateResourceSplited(kPictureMaterial, /*flip=*/false, /*flat=*/false, 1, 1);
    ASSERT_TRUE(picture_->render->isReady());
    picture_->render->PushMetadata(
        Slot("TEXTURE_DIFFUSE"),
        std::make_shared<tamrixcore::TextureBufferMetadata>(
            tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
            tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(kWidth, kHeight), image_.pixels));
  }
  void ShowMarksOf(const std::vector<LandmarkList>& faces, const std::vector<std::size_t>& ids) {
    std::vector<Point> marks;
    for (const LandmarkList& face : faces)
      for (std::size_t id : ids) marks.push_back(face[id]);
    ShowMarks(marks);
  }
  int Slot(std::string_view name) {
    return RegisterUniformSlot(engine_.GetMaterialSystem(),
                               runtime::Current().Get<tamrixcore::ShaderEntity>(), name);
  }

  void Start(std::vector<double> levels) {
    driver_->Initialize(camera_);
    ASSERT_NE(driver_->post(), nullptr);
    driver_->setWarpLevel(levels);
  }
  // One frame with these faces (fresh records), drawn and read back.
  gpu::Image Frame(const std::vector<LandmarkList>& faces, const std::vector<maths::vector3>& poses = {}) {
    frames_.faces.clear();
    for (std::size_t i = 0; i < faces.size(); ++i)
      frames_.faces.push_back(testing::FaceRecord(
          faces[i], {}, i < poses.size() ? std::optional<maths::vector3>(poses[i]) : std::nullopt));
    driver_->OnNewFrame();
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    auto image = device_->ReadPixels(gpu_->TargetOf(*target_));
    return image ? *image : gpu::Image{};
  }
  const LandmarkList& Moved(std::size_t face) const { return frames_.faces[face]->Keypoint; }

  // Every mark of these landmarks lies within `tolerance` pixels of the moved landmark; answers the
  // largest landmark shift seen.
  float ExpectMarksFollow(const gpu::Image& image, std::size_t face, const std::vector<std::size_t>& ids,
                          float tolerance, const LandmarkList& before) {
    float largest = 0.0f;
    for (std::size_t id : ids) {
      SCOPED_TRACE(::testing::Message() << "face " << face << ", landmark " << id);
      const Point expected = ToPixel(Moved(face)[id]);
      const Point was = ToPixel(before[id]);
      largest = std::max(largest, std::hypot(expected.x - was.x, expected.y - was.y));
      const auto found = testing::FindMark(image, expected, 4);
      if (!found) {
        ADD_FAILURE() << "no mark near (" << expected.x << ", " << expected.y << ")";
        continue;
      }
      EXPECT_LT(std::hypot(found->x - expected.x, found->y - expected.y), tolerance)
          << "found (" << found->x << ", " << found->y << "), moved landmark (" << expected.x << ", "
          << expected.y << "), before (" << was.x << ", " << was.y << ")";
    }
    return largest;
  }

  // A slot's value on the effect's warp material as written through the engine (by the driver's
  // registered parameters, or by the effect after its start), as numbers; empty when none was.
  std::vector<float> Uniform(std::string_view name) {
    const tamrixcore::MaterialPtr material = driver_->post()->post->GetMaterial(kBiggerEyesMaterial);
    if (!material) return {};
    const value::Value value = material->GetParameter(Slot(name));
    if (const auto* v = value.as<maths::vector1>()) return {v->x};
    std::vector<float> numbers;
    if (const auto array = value.asVectorArray())
      std::visit(
          [&numbers](const auto& items) {
            for (int i = 0; i < items.Size(); ++i)
              for (int c = 0; c < items.kComponents; ++c)
                numbers.push_back(items[static_cast<std::size_t>(i)][c]);
          },
          *array);
    return numbers;
  }

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  testing::SinglePassFrames frames_;
  LandmarkList face_;
  tamrixcore::RenderTargetPtr target_;
  std::shared_ptr<render::CameraNode> camera_;
  std::unique_ptr<render::QuadNode> picture_;
  gpu::Image image_;
  std::unique_ptr<SinglePassFaceLift> driver_;
};

TEST_F(SinglePassPixels, FaceLevelMovesTheJawEdgeByTheMovedLandmarksShift) {
  ShowMarksOf({face_}, Contour());
  Start({0, 100, 0});
  const gpu::Image image = Frame({face_});
  const float largest = ExpectMarksFollow(
      image, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 24, 25, 26, 27, 28, 29, 30, 31, 32}, 1.5f, face_);
  EXPECT_GT(largest, 1.5f) << "the contour moves by more than the tolerance";
  // The chin stays at level 0.
  ExpectMarksFollow(image, 0, {12, 16, 20}, 1.0f, face_);
  EXPECT_EQ(Moved(0)[16], face_[16]);
}

TEST_F(SinglePassPixels, EyeLevelEnlargesTheEyes) {
  // The recording's face twice as large (the eyes of the face as recorded move by about a pixel).
  const LandmarkList face = testing::Placed(face_, face_[43], 2.0f, {0.0f, 0.0f});
  const std::vector<std::size_t> lids{72, 73, 75, 76};
  ShowMarksOf({face}, lids);
  Start({100, 0, 0});
  const gpu::Image image = Frame({face});
  const float largest = ExpectMarksFollow(image, 0, lids, 1.0f, face);
  EXPECT_GT(largest, 1.5f) << "the lids move by more than the tolerance";
  for (std::size_t id : lids) {
    const Point centre = face[id < 75 ? 74 : 77];
    const float before = std::hypot(face[id].x - centre.x, face[id].y - centre.y);
    const float after = std::hypot(Moved(0)[id].x - centre.x, Moved(0)[id].y - centre.y);
    EXPECT_GT(after, before * 1.05f) << "landmark " << id << " moves away from its eye centre";
  }
}

TEST_F(SinglePassPixels, ChinLevelAloneMovesTheChinInThePicture) {
  ShowMarksOf({face_}, Contour());
  Start({0, 0, 100});
  const gpu::Image image = Frame({face_});
  const float largest = ExpectMarksFollow(image, 0, {10, 12, 14, 16, 18, 20, 22}, 1.5f, face_);
  EXPECT_GT(largest, 1.5f);
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{1.0f})
      << "a chin factor counts for the face count";
}

TEST_F(SinglePassPixels, EachOfTwoFacesWarpsAsItsOwnLandmarksMove) {
  const Point centre = face_[43];
  const std::vector<LandmarkList> faces{testing::Placed(face_, centre, 0.6f, {-0.1f, -0.5f}),
                                        testing::Placed(face_, centre, 0.6f, {0.2f, 0.5f})};
  ShowMarksOf(faces, Contour(2));
  Start({0, 100, 100});
  const gpu::Image image = Frame(faces);
  for (std::size_t face = 0; face < 2; ++face) ExpectMarksFollow(image, face, Contour(2), 2.0f, faces[face]);
}

TEST_F(SinglePassPixels, ATurnedLastFaceStopsOnlyItsOwnPictureWarp) {
  const Point centre = face_[43];
  const std::vector<LandmarkList> faces{testing::Placed(face_, centre, 0.6f, {-0.1f, -0.5f}),
                                        testing::Placed(face_, centre, 0.6f, {0.2f, 0.5f})};
  ShowMarksOf(faces, Contour(2));
  Start({0, 100, 0});
  const gpu::Image image = Frame(faces, {{0, 0, 0}, {0, 0, 45}});
  EXPECT_EQ(Uniform("UNIFORM_FACECOEF"), std::vector<float>{0.0f}) << "the last face's rate";
  EXPECT_EQ(Uniform("UNIFORM_CHINCOEF"), std::vector<float>{0.0f});
  const std::vector<float> strengths = Uniform(kFaceStrengthsSlot);
  ASSERT_GE(strengths.size(), 4u);
  EXPECT_NEAR(strengths[0], 0.48f, 1e-6f);
  EXPECT_EQ(strengths[2], 0.0f);
  // The first face's picture follows its landmarks; the turned one's picture stays, though its
  // landmarks moved.
  ExpectMarksFollow(image, 0, Contour(2), 2.0f, faces[0]);
  ExpectMarksFollow(image, 1, {}, 0.0f, faces[1]);
  for (std::size_t id : Contour(2)) {
    const Point was = ToPixel(faces[1][id]);
    const auto found = testing::FindMark(image, was, 4);
    ASSERT_TRUE(found) << id;
    EXPECT_LT(std::hypot(found->x - was.x, found->y - was.y), 0.5f) << id;
  }
  EXPECT_NE(Moved(1), faces[1]);
}

TEST_F(SinglePassPixels, AllLevelsZeroLeaveTheFrame) {
  ShowMarksOf({face_}, Contour());
  Start({0, 0, 0});
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({face_}), image_, 2, "single_pass_lift_off"));
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{0.0f});
  EXPECT_EQ(Uniform("UNIFORM_SCALERATIO"), std::vector<float>{0.0f});
}

TEST_F(SinglePassPixels, AHiddenEffectLeavesThePictureWhileTheLandmarksMove) {
  ShowMarksOf({face_}, Contour());
  Start({100, 100, 100});
  driver_->Disable();
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({face_}), image_, 2, "single_pass_lift_hidden"));
  EXPECT_NE(Moved(0), face_);
  driver_->Enable();
  EXPECT_FALSE(glimmora::testing::ImagesMatch(Frame({face_}), image_, 2, "single_pass_lift_shown"));
}

TEST_F(SinglePassPixels, AFrameWithoutFacesWritesOnlyTheCountAndTheRatio) {
  ShowMarksOf({face_}, Contour());
  Start({100, 100, 0});
  Frame({face_});
  const std::vector<float> leftPts = Uniform("UNIFORM_LEFT_PTS");
  ASSERT_EQ(leftPts.size(), 32u);
  EXPECT_FLOAT_EQ(leftPts[0], face_[0].x) << "the landmarks before the move";
  driver_->setEyeParam(0);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({}), image_, 2, "single_pass_lift_no_face"));
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{0.0f});
  EXPECT_EQ(Uniform("UNIFORM_SCALERATIO"), std::vector<float>{0.0f});
  EXPECT_EQ(Uniform("UNIFORM_LEFT_PTS"), leftPts) << "the lists keep their last values";
  EXPECT_NEAR(Uniform("UNIFORM_FACECOEF").at(0), 0.48f, 1e-6f);
}

TEST_F(SinglePassPixels, InitializeSendsTheTablesAndTheAspectRatio) {
  ShowMarks({});
  Start({0, 0, 0});
  Frame({});
  const std::vector<float> one = Uniform("FACEONEPARA");
  ASSERT_EQ(one.size(), 18u);
  EXPECT_FLOAT_EQ(one[4], 0.3744f);
  EXPECT_FLOAT_EQ(one[5], 0.0252f);
  EXPECT_EQ(Uniform("FACETWOPARA").size(), 14u);
  EXPECT_EQ(Uniform("UNIFORM_RATIOASPECT"), std::vector<float>{640.0f / 360.0f});
  const tamrixcore::MaterialPtr material = driver_->post()->post->GetMaterial(kBiggerEyesMaterial);
  ASSERT_NE(material, nullptr);
  EXPECT_LE(device_->UniformVectors(gpu_->Resources().Material(*material)), gpu::kGuaranteedUniformVectors)
      << "three faces' arrays within every device's budget";
}

TEST_F(SinglePassPixels, AResizeRewritesOnlyTheEffectsAspectRatioAndTheLaterWriteWins) {
  ShowMarks({});
  Start({0, 100, 0});
  Frame({face_});
  const std::vector<float> before = Uniform("UNIFORM_LEFT_PTS");
  // The camera draws into a square target from now on: the effect learns of the new size.
  target_ = glimmora::testing::EngineTarget(kWidth, kWidth);
  camera_->AttachRenderTarget(target_);
  Frame({});
  EXPECT_EQ(Uniform("UNIFORM_RATIOASPECT"), std::vector<float>{1.0f})
      << "the effect's write after the driver's";
  EXPECT_EQ(Uniform("UNIFORM_LEFT_PTS"), before);
  EXPECT_FLOAT_EQ(driver_->aspect_ratio(), 640.0f / 360.0f) << "the driver's lenses keep their aspect";
  driver_->post()->Set("UNIFORM_RATIOASPECT", value::Value(maths::vector1{0.25f}));
  Frame({});
  EXPECT_EQ(Uniform("UNIFORM_RATIOASPECT"), std::vector<float>{0.25f})
      << "the driver's write after the effect's";
}

TEST_F(SinglePassPixels, DrawingLeavesThePicturesWrapAsItWas) {
  WrapProbe::Shared shared;
  auto& catalogue = runtime::Current().Get<gpu_engine::PostEffectCatalogue>();
  tamrixcore::IMaterialSystem* slots = &engine_.GetMaterialSystem();
  for (const auto& [path, queue] : {std::pair{"test:wrap_before", 150}, std::pair{"test:wrap_after", 250}})
    catalogue.Register(path, [slots, queue, &shared](tamrixcore::PostEffectEntity& entity,
                                                     gpu_engine::EngineResources& resources) {
      return std::make_unique<WrapProbe>(posteffect::EffectServices{entity, resources, *slots}, queue,
                                         shared);
    });
  ShowMarks({});
  Start({100, 100, 100});
  for (const char* path : {"test:wrap_before", "test:wrap_after"})
    ASSERT_TRUE(camera_->CreatePostEffect()->CreateResource(path));
  Frame({face_});
  ASSERT_TRUE(shared.after.has_value());
  EXPECT_EQ(*shared.after, WrapProbe::kOwn);
}

}  // namespace
}  // namespace glimmora::facelift
