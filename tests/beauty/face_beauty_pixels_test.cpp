// Face beauty on the GPU device: a frame with a skin-coloured face (the face template's 106
// landmarks placed on it by a scale and a shift), darker lines in its nasolabial folds and under its
// eyes, yellowish teeth between the inner lips, and a backdrop checkered in two greys about mid grey.
// The passes, the output quad and the face items are drawn by the engine into a host target through
// a layer camera of the frame's size, above a quad that copies the input (as the layer's own copy
// quad does); the picture is read back.
//
// Predicted from the input and the formulas: with every strength 0 each pixel is the input's;
// whitening (every channel lifted) raises every pixel's luminance; clarity (an S curve about mid
// grey) widens the checker's steps; each face item changes pixels only inside its own region, the
// region of its mask image (drawn on the template in template pixels) moved onto the frame by the
// same scale and shift as the landmarks, and changes some pixel there.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/face_beauty.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "sticker/template/facedefined.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "value/table.h"

namespace glimmora::beauty {
namespace {

constexpr int kWidth = 240, kHeight = 320, kSequence = 50;
constexpr double kScale = 0.4;
const std::uint8_t kSkin[3] = {236, 196, 160}, kTeeth[3] = {214, 196, 140};
constexpr int kGreyLow = 112, kGreyHigh = 144;

// A template point (pixels) on the frame.
std::pair<double, double> Place(double x, double y) {
  return {(x - 324) * kScale + kWidth / 2.0, (y - 300) * kScale + kHeight / 2.0};
}

std::pair<double, double> Landmark(int n) {  // from 1
  const auto& points = sticker::facedefined::Template().faceTexPoints;
  return Place(points[2 * (n - 1)], points[2 * (n - 1) + 1]);
}

// The frame pixel's template point.
std::pair<double, double> TemplatePoint(int x, int y) {
  return {(x + 0.5 - kWidth / 2.0) / kScale + 324, (y + 0.5 - kHeight / 2.0) / kScale + 300};
}

value::Value Recognition() {
  auto face = value::Table::Make();
  for (int n = 1; n <= 106; ++n) {
    const auto [x, y] = Landmark(n);
    face->rawset(2 * n - 1, value::Num(x));
    face->rawset(2 * n, value::Num(y));
  }
  auto faces = value::Table::Make(), result = value::Table::Make();
  faces->rawset(1, value::Value(face));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvFace), value::Value(faces));
  return value::Value(result);
}

struct Box {
  double x0, y0, x1, y1;  // template pixels
  bool Holds(double x, double y, double margin = 0) const {
    return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
  }
};

// The items' mask regions in template pixels (tools/authoring/facebeauty_images.py draws them), with
// their fade; a margin of two mask texels (5 template pixels each) and one frame pixel is added when
// they are checked.
const std::vector<Box> kHighlight = {{310, 170, 338, 260}, {286, 472, 362, 504}};
const std::vector<Box> kEyes = {{168, 148, 268, 192}, {380, 147, 480, 191}};
const std::vector<Box> kFolds = {{205, 296, 245, 389}, {403, 296, 443, 389}};
const std::vector<Box> kBags = {{183, 200, 263, 224}, {385, 198, 465, 222}};
const std::vector<Box> kMouth = {{248, 385, 396, 400}};
constexpr double kFade = 6, kMargin = 10 + 1 / kScale;

bool InAny(const std::vector<Box>& boxes, double x, double y, double margin) {
  for (const Box& b : boxes)
    if (b.Holds(x, y, margin)) return true;
  return false;
}

bool InFace(double tx, double ty) {  // an ellipse well inside the contour, from the brows down
  const double dx = (tx - 324) / 215, dy = (ty - 320) / 215;
  return dx * dx + dy * dy <= 1.0;
}

bool InMouth(double tx, double ty) {  // between the inner lips
  return tx > 262 && tx < 384 && ty > 389 && ty < 396;
}

// The darker lines: the middle of each fold band and a line under each eye.
bool InLine(double tx, double ty) {
  for (const auto& [a, b] : {std::pair{std::pair{236.0, 305.0}, std::pair{214.0, 380.0}},
                             std::pair{std::pair{412.0, 305.0}, std::pair{434.0, 380.0}}}) {
    const double t = (ty - a.second) / (b.second - a.second);
    if (t < 0.1 || t > 0.9) continue;
    if (std::abs(tx - (a.first + t * (b.first - a.first))) < 4) return true;
  }
  return (std::abs(ty - 212) < 4 && tx > 200 && tx < 246) || (std::abs(ty - 210) < 4 && tx > 402 && tx < 448);
}

gpu::Image Picture() {
  gpu::Image image = ::glimmora::testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = image.at(x, y);
      const auto [tx, ty] = TemplatePoint(x, y);
      if (InMouth(tx, ty)) {
        for (int i = 0; i < 3; ++i) p[i] = kTeeth[i];
      } else if (InFace(tx, ty)) {
        const double shade = InLine(tx, ty) ? 0.75 : 1.0;
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(kSkin[i] * shade);
      } else {
        const std::uint8_t grey = (x / 2 + y / 2) % 2 ? kGreyHigh : kGreyLow;
        for (int i = 0; i < 3; ++i) p[i] = grey;
      }
    }
  return image;
}

double Luminance(const std::uint8_t* p) {
  return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

int Change(const gpu::Image& a, const gpu::Image& b, int x, int y) {
  int most = 0;
  for (int i = 0; i < 3; ++i) most = std::max(most, std::abs(a.at(x, y)[i] - b.at(x, y)[i]));
  return most;
}

class FaceBeautyPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "face beauty's pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    host = ::glimmora::testing::EngineTarget(kWidth, kHeight);
    layer = std::make_shared<render::CameraNode>(maths::vector2(kWidth, kHeight));
    layer->SetSequence(kSequence);
    layer->SetClearColor(maths::Color(1, 0, 1, 1));
    layer->AttachRenderTarget(host);
    layer->Activate();
    input = Picture();
    texture = ::glimmora::testing::LayerInputTexture(input);
    copy = std::make_shared<render::QuadNode>();
    copy->CreateResource("docs:facebeauty/material/identity.material", true);
    copy->SetSequence(kSequence);
    copy->render->SetRenderOrder(-1);
    copy->SetCull(false);
    copy->SetParameter(render::UniformSlot("UNIFORM_INPUT_TEXTURE"), value::Value(texture));
    beauty.Create(kSequence, nullptr);
    beauty.recognition()->SetResult(Recognition());
    beauty.recognition()->SetDetectSize({kWidth, kHeight});
  }
  void TearDown() override {
    if (!gpu) return;
    beauty.Destroy();
    copy->Destroy();
    layer->Destroy();
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  gpu::Image Draw(std::initializer_list<std::pair<int, double>> strengths) {
    for (int type = 0; type < 7; ++type) beauty.SetBeautyStrength(type, 0.0);
    for (const auto& [type, strength] : strengths) beauty.SetBeautyStrength(type, strength);
    EXPECT_TRUE(beauty.PreUpdate(0.03));
    EXPECT_TRUE(beauty.need_brisquel_items);
    beauty.Update(kSequence, texture);
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::RenderTargetPtr host;
  std::shared_ptr<render::CameraNode> layer;
  std::shared_ptr<render::QuadNode> copy;
  gpu::Image input;
  tamrixcore::TexturePtr texture;
  FaceBeauty beauty;
};

TEST_F(FaceBeautyPixels, EveryStrengthZeroGivesTheInput) {
  const gpu::Image out = Draw({});
  ASSERT_EQ(out.width, kWidth);
  int worst = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) worst = std::max(worst, Change(out, input, x, y));
  EXPECT_LE(worst, 1);
}

TEST_F(FaceBeautyPixels, WhiteningLiftsTheLuminanceOfEveryPixel) {
  const gpu::Image out = Draw({{6, 1.0}});
  ASSERT_EQ(out.width, kWidth);
  double before = 0, after = 0;
  int darker = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      before += Luminance(input.at(x, y));
      after += Luminance(out.at(x, y));
      if (Luminance(out.at(x, y)) + 0.5 < Luminance(input.at(x, y))) ++darker;
    }
  EXPECT_EQ(darker, 0);
  // 1 - (1 - v)^1.6 lifts mid grey (0.5) to 0.67: the mean rises by well over 10 levels.
  EXPECT_GT(after / (kWidth * kHeight), before / (kWidth * kHeight) + 15);
}

TEST_F(FaceBeautyPixels, ClarityWidensTheStepsAboutMidGrey) {
  const gpu::Image out = Draw({{5, 1.0}});
  ASSERT_EQ(out.width, kWidth);
  // The backdrop's corner: checker steps of 112 / 144 (0.44 / 0.56); the S curve's slope there is
  // about 1.4, so the step of 32 grows to more than 40.
  double stepIn = 0, stepOut = 0;
  int pairs = 0;
  for (int y = 2; y < 40; y += 2)
    for (int x = 0; x < 38; x += 2) {
      stepIn += std::abs(input.at(x, y)[0] - input.at(x + 2, y)[0]);
      stepOut += std::abs(out.at(x, y)[0] - out.at(x + 2, y)[0]);
      ++pairs;
    }
  ASSERT_GT(pairs, 100);
  EXPECT_NEAR(stepIn / pairs, 32, 0.5);
  EXPECT_GT(stepOut / pairs, 40);
}

TEST_F(FaceBeautyPixels, EachFaceItemChangesItsOwnRegionOnly) {
  const gpu::Image base = Draw({});
  ASSERT_EQ(base.width, kWidth);
  const struct {
    int type;
    const std::vector<Box>* region;
    const char* name;
  } items[] = {{0, &kHighlight, "highlight"},
               {1, &kEyes, "brighter eyes"},
               {2, &kFolds, "nasolabial folds"},
               {3, &kBags, "eye bags"},
               {4, &kMouth, "whiter teeth"}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    const gpu::Image out = Draw({{item.type, 1.0}});
    int outside = 0, inside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int change = Change(out, base, x, y);
        const auto [tx, ty] = TemplatePoint(x, y);
        if (InAny(*item.region, tx, ty, kFade + kMargin)) {
          if (change > 6) ++inside;
        } else if (change > 1) {
          ++outside;
        }
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 4);
  }
}

}  // namespace
}  // namespace glimmora::beauty
