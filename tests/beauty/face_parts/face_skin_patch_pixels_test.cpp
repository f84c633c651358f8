// The skin patch drawn on the GPU device: the left brow of the fixture's face 1 (landmarks 33-37 and
// 64-67: the box (130, 130) to (170, 160) in detection pixels), painted dark on a skin-coloured
// picture, is covered by the skin patch behaviour through the skin-patch material into a target
// cleared to the brow's colour, and read back.
//
// Predicted from the landmarks: the left brow's anchors (2 L35 - L65 = (150, 100), L37 0.7 + L38 0.3
// = (173, 130), L67 0.7 + L68 0.3 = (173, 160), (L64 + L52) / 2 = (145, 205)) all lie on skin, so
// the patch is the skin colour; the target shows the detection image at half size (360 x 640), so
// the brow covers (65, 65) to (85, 80) there. Inside the brow the target turns skin; outside the
// brow's outline it keeps the clear colour.
#include <gtest/gtest.h>

#include "beauty/face_parts/feed_face_skin_behavior.h"
#include "face_part_fixture.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/metadata.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::beauty {
namespace {

constexpr int kWidth = 360, kHeight = 640;
constexpr std::uint8_t kSkin[3] = {230, 180, 150}, kBrow[3] = {60, 40, 30};

tamrixcore::TexturePtr Picture() {
  constexpr int w = 400, h = 500;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool brow = x >= 130 && x < 170 && y >= 130 && y < 160;
      std::uint8_t* p = pixels.data() + (y * w + x) * 4;
      for (int i = 0; i < 3; ++i) p[i] = brow ? kBrow[i] : kSkin[i];
      p[3] = 255;
    }
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(
      std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(w, h), std::move(pixels)));
  texture->CreateResource();
  return texture;
}

TEST(FaceSkinPatchPixels, TheBrowIsCoveredWithTheSkinAroundIt) {
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the skin patch's pixels are");
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  ASSERT_TRUE(engine.GetFramework().SetResolution({kWidth, kHeight}));
  tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("skin patch");
  tamrixcore::RenderTargetPtr target = ::glimmora::testing::EngineTarget(kWidth, kHeight);
  tamrixcore::CameraPtr camera = ::glimmora::testing::OrthoCamera(scene, "camera", 0, false, target);
  camera->SetClearColor(maths::Color(kBrow[0] / 255.0f, kBrow[1] / 255.0f, kBrow[2] / 255.0f, 1.0f));
  tamrixcore::RenderPtr render =
      ::glimmora::testing::QuadRender(scene, "comm:documents/make_up/Mat/face_skin_patch.mat");
  ASSERT_TRUE(render->CreateResource());
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
      node->CreateComponent(vision::CT_CV_RECOGNITION));
  recognition->SetResult(testing::Faces({1}));
  recognition->SetDetectSize({testing::kDetectWidth, testing::kDetectHeight});
  recognition->SetTexture(Picture());
  auto segment =
      std::dynamic_pointer_cast<vision::GPUSegmentComponent>(node->CreateComponent(vision::CT_GPU_SEGMENT));
  segment->Awake();
  segment->SetKind(vision::GPUSegmentComponent::cvGPU_Mask_Left_Brow);
  auto skin = testing::LoadOn<FeedFaceSkinBehavior>(kFeedFaceSkinBehaviorPath, node);
  skin->SetSkin(render->GetHostNode());
  skin->Update(0.0);
  engine.GetFramework().Draw();
  const gpu::Image out = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  ASSERT_EQ(out.width, kWidth);

  struct Spot {
    int x, y;
    const std::uint8_t* colour;
  };
  const Spot spots[] = {
      {75, 72, kSkin},   // the brow's middle: (150, 145)
      {82, 68, kSkin},   // near its upper right: (165, 137)
      {75, 100, kBrow},  // below the brow: (150, 200), outside the part
      {20, 20, kBrow},   // far away
  };
  for (const Spot& spot : spots)
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(out.at(spot.x, spot.y)[i], spot.colour[i], 3)
          << spot.x << ", " << spot.y << " channel " << i;
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::beauty
