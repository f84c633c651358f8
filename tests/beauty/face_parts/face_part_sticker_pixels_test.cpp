// The face-part sticker drawn on the GPU device: a face's mouth, cut from a picture whose mouth is
// coloured by quadrant, is drawn again by the sticker behaviour through the sticker material into a
// target cleared to a known colour, and read back.
//
// Predicted from the landmarks and the sizes: the mouth of the fixture's face 1 is 80 x 40 detection
// pixels about (200, 400); without a head tracker the sticker is half the detection width wide (360
// of 720) and 180 high, its centre (the pivot) on the node at the view's centre. The target has the
// detection image's aspect (180 x 320 for 720 x 1280), so the sticker covers 90 x 45 target pixels
// about (90, 160) and the mouth's ellipse inside it has half-axes 45 and 22.5.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/face_parts/feed_face_part_renders.h"
#include "beauty/face_parts/feed_face_sticker_behavior.h"
#include "face_part_fixture.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/transform_component.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::beauty {
namespace {

constexpr int kWidth = 180, kHeight = 320;
constexpr float kClear[3] = {0.5f, 1.0f, 0.8f};

// The picture's mouth by quadrant of the face-1 mouth centre (200, 400): red high on the left, green
// high below.
std::array<std::uint8_t, 3> MouthColour(float x, float y) {
  return {static_cast<std::uint8_t>(x < 200 ? 200 : 40), static_cast<std::uint8_t>(y < 400 ? 40 : 160), 60};
}

tamrixcore::TexturePtr Picture() {
  constexpr int w = 400, h = 500;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto c = MouthColour(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      std::uint8_t* p = pixels.data() + (y * w + x) * 4;
      p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(
      std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(w, h), std::move(pixels)));
  texture->CreateResource();
  return texture;
}

// A flat texture of the clear colour: the picture beneath, for the modes the material blends itself.
tamrixcore::TexturePtr Beneath() {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 16; ++i)
    for (float c : {kClear[0], kClear[1], kClear[2], 1.0f})
      pixels.push_back(static_cast<std::uint8_t>(std::lround(c * 255)));
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(
      std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(4, 4), std::move(pixels)));
  texture->CreateResource();
  return texture;
}

class FacePartStickerPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the face-part sticker's pixels are");
    auto& engine = runtime::Current().Get<tamrixcore::Engine>();
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(engine.GetFramework().SetResolution({kWidth, kHeight}));
    scene = engine.GetSceneManager().CreateScene("face parts");
    target = ::glimmora::testing::EngineTarget(kWidth, kHeight);
    camera = ::glimmora::testing::OrthoCamera(scene, "camera", 0, false, target);
    camera->SetClearColor(maths::Color(kClear[0], kClear[1], kClear[2], 1.0f));
    render = ::glimmora::testing::QuadRender(scene, "comm:documents/make_up/Mat/face_part_sticker.mat");
    ASSERT_TRUE(render->CreateResource());
    node = scene->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        node->CreateComponent(vision::CT_CV_RECOGNITION));
    recognition->SetResult(testing::Faces({1}));
    recognition->SetDetectSize({testing::kDetectWidth, testing::kDetectHeight});
    recognition->SetTexture(Picture());
    auto segment =
        std::dynamic_pointer_cast<vision::GPUSegmentComponent>(node->CreateComponent(vision::CT_GPU_SEGMENT));
    segment->Awake();
    segment->SetKind(vision::GPUSegmentComponent::cvGPU_Mask_Mouth);
    sticker = testing::LoadOn<FeedFaceStickerBehavior>(kFeedFaceStickerBehaviorPath, node);
    sticker->SetRender(render->GetHostNode());
    render->SetParameter("_PictureTex", value::Value(Beneath()));
  }
  void TearDown() override {
    if (!gpu) return;
    runtime::Current().Get<tamrixcore::Engine>().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  gpu::Image Draw() {
    sticker->Update(0.0);
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    return device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::ScenePtr scene;
  tamrixcore::RenderTargetPtr target;
  tamrixcore::CameraPtr camera;
  tamrixcore::RenderPtr render;
  tamrixcore::NodePtr node;
  std::shared_ptr<FeedFaceStickerBehavior> sticker;
};

struct Spot {
  int x, y;      // target pixel
  float mx, my;  // the detection point of the mouth drawn there (none: outside the mouth)
  bool inside;
};

// Target (90 + 45 u', 160 + 22.5 v') shows the mouth's point (200 + 40 u', 400 + 20 v').
const Spot kSpots[] = {
    {67, 150, 180, 391, true},   // top left
    {112, 150, 220, 391, true},  // top right
    {67, 171, 180, 410, true},   // bottom left
    {112, 171, 220, 410, true},  // bottom right
    {47, 139, 0, 0, false},      // the sticker's corner, outside the ellipse
    {20, 40, 0, 0, false},       // away from the sticker
};

float Channel(const std::uint8_t* p, int i) {
  return p[i] / 255.0f;
}

TEST_F(FacePartStickerPixels, EachModeComposesTheMouthWithThePictureBeneath) {
  struct Mode {
    std::int64_t value;
    float (*blend)(float picture, float part);
  };
  const Mode modes[] = {
      {0, [](float, float s) { return s; }},                                 // Normal
      {2, [](float b, float s) { return b * s; }},                           // Multiply
      {7, [](float b, float s) { return 1.0f - (1.0f - b) * (1.0f - s); }},  // Screen
      {18, [](float b, float s) { return std::abs(b - s); }},                // Difference
      {1, [](float b, float s) { return std::min(b, s); }},                  // Darken, by table
      {9, [](float b, float s) { return std::min(b + s, 1.0f); }},           // Linear dodge, by table
  };
  for (const Mode& mode : modes) {
    sticker->SetBlendMode(mode.value);
    const gpu::Image out = Draw();
    ASSERT_EQ(out.width, kWidth);
    for (const Spot& spot : kSpots) {
      const std::uint8_t* p = out.at(spot.x, spot.y);
      const auto part = MouthColour(spot.mx, spot.my);
      for (int i = 0; i < 3; ++i) {
        const float expected = spot.inside ? mode.blend(kClear[i], part[i] / 255.0f) : kClear[i];
        EXPECT_NEAR(Channel(p, i), expected, 3.0f / 255.0f)
            << "mode " << mode.value << " at " << spot.x << ", " << spot.y << " channel " << i;
      }
    }
  }
}

TEST_F(FacePartStickerPixels, FlipsMirrorThePartAndOpacityFadesIt) {
  sticker->SetBlendMode(0);
  sticker->Hflip = true;
  sticker->Opacity = 0.5;
  const gpu::Image out = Draw();
  ASSERT_EQ(out.width, kWidth);
  const std::uint8_t* left = out.at(67, 150);
  const auto mirrored = MouthColour(220, 391);  // the right side's colour, drawn on the left
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Channel(left, i), 0.5f * kClear[i] + 0.5f * mirrored[i] / 255.0f, 3.0f / 255.0f) << i;
}

// The parse render's material: a part of 360 x 180 on a 720-wide detection image, its pivot at its
// middle (a CPU segmentation hands the rectangle (100, 200, 360, 180) and a red mask over), covers half
// the view's width and a quarter of the width in height (90 x 45 target pixels) about the node, at
// the view's centre.
TEST_F(FacePartStickerPixels, TheParseRenderDrawsThePartAtItsShareOfTheDetectionWidth) {
  tamrixcore::RenderPtr parse =
      ::glimmora::testing::QuadRender(scene, "comm:documents/make_up/Mat/face_part_parse.mat");
  ASSERT_TRUE(parse->CreateResource());
  render->GetHostNode()->SetActive(false);
  auto cpu = std::dynamic_pointer_cast<vision::SegmentComponent>(node->CreateComponent(vision::CT_SEGMENT));
  cpu->Awake();
  auto numbers = [](double a, double b) {
    return value::Value(value::Table::List({value::Num(a), value::Num(b)}));
  };
  cpu->SetData("mlRectPosition", numbers(100, 200));
  cpu->SetData("mlRectSize", numbers(360, 180));
  std::vector<std::uint8_t> red;
  for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
  auto mask = std::make_shared<tamrixcore::TextureEntity>();
  mask->PushMetadata(
      std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(4, 4), std::move(red)));
  mask->CreateResource();
  cpu->SetMask(mask);
  auto behaviour = testing::LoadOn<FeedFaceParseRender>(kFeedFaceParseRenderPath, node);
  behaviour->SetRenderComponent(parse);
  behaviour->Update(0.0);
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
  const gpu::Image out = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  ASSERT_EQ(out.width, kWidth);
  const struct {
    int x, y;
    bool inside;
  } spots[] = {{90, 160, true},  {47, 139, true},  {133, 181, true},
               {43, 160, false}, {90, 135, false}, {90, 185, false}};
  for (const auto& spot : spots) {
    const std::uint8_t* p = out.at(spot.x, spot.y);
    const float expected[3] = {spot.inside ? 1.0f : kClear[0], spot.inside ? 0.0f : kClear[1],
                               spot.inside ? 0.0f : kClear[2]};
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(Channel(p, i), expected[i], 3.0f / 255.0f) << spot.x << ", " << spot.y;
  }
}

}  // namespace
}  // namespace glimmora::beauty
