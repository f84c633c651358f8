/*
 * Draws a marked picture under a face lift and checks that the marks land where the moved
 * landmarks say. SetUp builds the device, target and camera; a test then shows a picture, calls
 * Frame with its faces and passes the image read back to the mark checks. The frame record, the
 * picture quad and the camera are shared by these steps, so the picture has to be shown before
 * Frame. WrapProbe is separate: a pair of post effects on either side of the lift that records a
 * texture's sampling state.
 */
#include "lift_pixels.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "facelift/uniform_slots.h"
#include "marked_picture.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/shader_entity.h"
#include "posteffect/passes.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::facelift::testing {
namespace {

const std::string kPictureMaterial = std::string(GLIMMORA_TEST_DATA) + "/facelift/lens_grid.material";

// The camera's clear colour (1, 0, 1), which is all blue to the mark finder.
bool IsClearColour(const gpu::Image& image, const Point& pixel) {
  // A mark's position is sub-pixel, so it is cut down to the pixel it lies in. The clamp keeps a
  // position on the far edge inside the image: x = width reads column width - 1.
  const int x = std::clamp(static_cast<int>(pixel.x), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(pixel.y), 0, image.height - 1);
  const std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * image.channels)];
  return p[0] == 255 && p[1] == 0 && p[2] == 255;
}

}  // namespace

Point LiftPixel(const Point& p) {
  return {(p.x + 1.0f) * 0.5f * kLiftWidth, (1.0f - p.y) * 0.5f * kLiftHeight};
}

// Both ends count: a step of 8 gives 0, 8, 16, 24 and 32, while a step of 5 stops at 30. The step
// must be at least 1, or the loop would not end.
std::vector<std::size_t> Contour(std::size_t step) {
  std::vector<std::size_t> ids;
  for (std::size_t i = 0; i <= 32; i += step) ids.push_back(i);
  return ids;
}

// The two probes run the same code and tell their roles apart by queue. The earlier one opens and
// closes a pass on its output, notes the colour attachment and gives it the sampling kOwn. The
// later one reads the sampling of that same attachment, so it depends on the earlier one having
// run in the frame.
void WrapProbe::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle,
                        gpu::RenderTargetHandle output) {
  if (queue_ > liftQueue_) {
    shared_.after = Host().Device().GetSampling(shared_.written);
    return;
  }
  posteffect::BeginRenderPass(context, output, tamrixcore::CF_COLOR);
  context.EndRenderPass();
  shared_.written = Host().GetAttachment(output, tamrixcore::TA_COLOR_0);
  Host().Device().SetSampling(shared_.written, kOwn);
}

void WrapProbe::RegisterBoth(Shared& shared, int liftQueue) {
  auto& catalogue = runtime::Current().Get<gpu_engine::PostEffectCatalogue>();
  tamrixcore::IMaterialSystem* slots = &runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  // The lift's queue has to be at least 150 and below 250 for the probes to take different roles.
  // With 200, the probe at 150 writes and the one at 250 reads.
  for (const auto& [path, queue] : {std::pair{"test:wrap_before", 150}, std::pair{"test:wrap_after", 250}})
    catalogue.Register(path, [slots, queue, liftQueue, &shared](tamrixcore::PostEffectEntity& entity,
                                                                gpu_engine::EngineResources& resources) {
      // Each probe refers to the caller's Shared record rather than a copy, so the record must
      // outlive both the registration and the probes made from it.
      return std::make_unique<WrapProbe>(posteffect::EffectServices{entity, resources, *slots}, queue,
                                         liftQueue, shared);
    });
}

void LiftPixels::SetUp() {
  device_ = glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device_, "the face lift's pixels are");
  gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
  // A failure here leaves SetUp before the camera exists.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kLiftWidth, kLiftHeight}));
  frames_.resolution = {kLiftWidth, kLiftHeight};
  target_ = glimmora::testing::EngineTarget(kLiftWidth, kLiftHeight);
  camera_ = std::make_shared<render::CameraNode>(maths::vector2(kLiftWidth, kLiftHeight));
  camera_->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera_->AttachRenderTarget(target_);
  camera_->SetSequence(5);
  camera_->SetClearColor({1, 0, 1, 1});
  camera_->Activate();
}

void LiftPixels::TearDown() {
  // GoogleTest calls TearDown even after SetUp was skipped or failed, so the device, picture and
  // camera may each be absent. The driver and the nodes go first, then the engine is reset, and
  // the render device is uninstalled last.
  if (!device_) return;
  ReleaseDriver();
  if (picture_) picture_->Destroy();
  if (camera_) camera_->Destroy();
  engine_.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

void LiftPixels::ShowMarks(const std::vector<Point>& marks) {
  std::vector<Point> pixels;
  for (const Point& p : marks) pixels.push_back(LiftPixel(p));
  ShowPicture(MarkedPicture(kLiftWidth, kLiftHeight, pixels));
}

// The texture is declared as kLiftWidth x kLiftHeight whatever the image says, so the picture must
// have that size.
void LiftPixels::ShowPicture(const gpu::Image& picture) {
  image_ = picture;
  picture_ = std::make_unique<render::QuadNode>();
  picture_->SetSequence(5);
  picture_->SetLocalPosition(0, 0, -1);
  picture_->CreateResourceSplited(kPictureMaterial, /*flip=*/false, /*flat=*/false, 1, 1);
  // A fatal assertion leaves only this function. The calling test runs on unless it checks for the
  // failure itself.
  ASSERT_TRUE(picture_->render->isReady());
  picture_->render->PushMetadata(
      Slot("TEXTURE_DIFFUSE"), std::make_shared<tamrixcore::TextureBufferMetadata>(
                                   tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
                                   tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR,
                                   maths::vector2(kLiftWidth, kLiftHeight), image_.pixels));
}

// All faces share one picture, so their marks are gathered before it is made. Each id must be a
// valid index in every face's list.
void LiftPixels::ShowMarksOf(const std::vector<LandmarkList>& faces, const std::vector<std::size_t>& ids) {
  std::vector<Point> marks;
  for (const LandmarkList& face : faces)
    for (std::size_t id : ids) marks.push_back(face[id]);
  ShowMarks(marks);
}

int LiftPixels::Slot(std::string_view name) {
  return RegisterUniformSlot(engine_.GetMaterialSystem(), runtime::Current().Get<tamrixcore::ShaderEntity>(),
                             name);
}

gpu::Image LiftPixels::Frame(const std::vector<LandmarkList>& faces,
                             const std::vector<maths::vector3>& poses) {
  frames_.faces.clear();
  // Poses pair with faces by index, and a face beyond the end of the poses gets none: two faces
  // with one pose leave the second without.
  for (std::size_t i = 0; i < faces.size(); ++i)
    frames_.faces.push_back(
        FaceRecord(faces[i], {}, i < poses.size() ? std::optional<maths::vector3>(poses[i]) : std::nullopt));
  // The records are complete before RunFrame, and the engine draws after it, so the picture read
  // back belongs to these faces.
  RunFrame();
  engine_.GetFramework().Draw();
  EXPECT_TRUE(gpu_->LastFrameDrawn());
  auto image = device_->ReadPixels(gpu_->TargetOf(*target_));
  return image ? *image : gpu::Image{};
}

float LiftPixels::ExpectMarksFollow(const gpu::Image& image, std::size_t face,
                                    const std::vector<std::size_t>& ids, float tolerance,
                                    const LandmarkList& before) {
  SCOPED_TRACE(::testing::Message() << "face " << face);
  return ExpectMarksAt(image, ids, Moved(face), tolerance, before);
}

// Returns the largest expected move in pixels, so a caller can also require that the lift moved
// something; unmoved marks would otherwise pass with an answer near 0.
float LiftPixels::ExpectMarksAt(const gpu::Image& image, const std::vector<std::size_t>& ids,
                                const LandmarkList& moved, float tolerance, const LandmarkList& before) {
  float largest = 0.0f;
  for (std::size_t id : ids) {
    SCOPED_TRACE(::testing::Message() << "landmark " << id);
    const Point expected = LiftPixel(moved[id]);
    const Point was = LiftPixel(before[id]);
    // Taken before the search, so a landmark whose mark is not found still counts towards the
    // result.
    largest = std::max(largest, std::hypot(expected.x - was.x, expected.y - was.y));
    const auto found = FindMark(image, expected, 4);
    // The clear colour can pass for a mark, so without this check an undrawn frame could match the
    // expected positions. Both failure cases go on to the next landmark, so one run reports every
    // bad one.
    if (found && IsClearColour(image, *found)) {
      ADD_FAILURE() << "the camera's clear colour where a mark should be: nothing was drawn";
      continue;
    }
    if (!found) {
      ADD_FAILURE() << "no mark near (" << expected.x << ", " << expected.y << ")";
      continue;
    }
    // The comparison is strict: a mark exactly `tolerance` pixels away fails.
    EXPECT_LT(std::hypot(found->x - expected.x, found->y - expected.y), tolerance)
        << "found (" << found->x << ", " << found->y << "), moved landmark (" << expected.x << ", "
        << expected.y << "), before (" << was.x << ", " << was.y << ")";
  }
  return largest;
}

// A missing effect or material gives an empty list rather than a failure, so callers should check
// the size before they index.
std::vector<float> LiftPixels::Uniform(const render::PostEffect& post, std::string_view material,
                                       std::string_view name) {
  const tamrixcore::MaterialPtr engineSide = post.post ? post.post->GetMaterial(material) : nullptr;
  if (!engineSide) return {};
  return UniformNumbers(engineSide->GetParameter(Slot(name)));
}

std::vector<float> UniformNumbers(const value::Value& value) {
  if (const auto* v = value.as<maths::vector1>()) return {v->x};
  if (const auto* v = value.as<maths::vector2>()) return {v->x, v->y};
  std::vector<float> numbers;
  // Arrays are flattened item by item: three two-component items give six numbers, x and y of the
  // first item leading. A value of no handled kind leaves the list empty.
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

}  // namespace glimmora::facelift::testing
