// Skin smoothing on the GPU device: a frame with a grainy skin-coloured face (the face template's
// landmarks placed on it, a forehead arc above the brows), dark eyes and a blue-grey backdrop. The
// chain's seven passes are drawn by the engine into a host target through a layer camera of the
// frame's size; the picture is read back. Predicted from the input and the blend's formula: with
// strength 0 every pixel is the input's; with strength 1 the cheeks' grain (variance) falls well
// below the input's, while the backdrop (not skin, outside the mask) and the eyes (holes of the
// mesh, not skin) keep their pixels. The skin map of pass 4 says skin exactly where the input is
// within the thresholds of the mean colour.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/skin_smooth.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "sticker/template/facedefined.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "value/table.h"

namespace glimmora::beauty {
namespace {

constexpr int kWidth = 96, kHeight = 128, kSequence = 50;
constexpr double kScale = 0.13;
const std::uint8_t kBackdrop[3] = {60, 90, 140}, kSkin[3] = {236, 196, 160}, kEye[3] = {40, 30, 30};
constexpr int kGrain = 12;

// A template point (stored pixels) on the frame.
std::pair<double, double> Place(double x, double y) {
  return {(x - 324) * kScale + kWidth / 2.0, (y - 300) * kScale + kHeight / 2.0};
}

std::pair<double, double> Landmark(int n) {  // from 1
  const auto& points = sticker::facedefined::Template().faceTexPoints;
  return Place(points[2 * (n - 1)], points[2 * (n - 1) + 1]);
}

value::Value Recognition() {
  auto face = value::Table::Make(), forehead = value::Table::Make();
  for (int n = 1; n <= 106; ++n) {
    const auto [x, y] = Landmark(n);
    face->rawset(2 * n - 1, value::Num(x));
    face->rawset(2 * n, value::Num(y));
  }
  // Right to left over the brows, from above contour point 33 to above point 1.
  const auto right = Landmark(33), left = Landmark(1);
  const double cx = (right.first + left.first) / 2, cy = (right.second + left.second) / 2;
  const double rx = (right.first - left.first) / 2, ry = cy - Landmark(36).second;
  for (int k = 0; k < 23; ++k) {
    forehead->rawset(2 * k + 1, value::Num(cx + rx * std::cos(M_PI * k / 22)));
    forehead->rawset(2 * k + 2, value::Num(cy - ry * std::sin(M_PI * k / 22)));
  }
  auto faces = value::Table::Make(), foreheads = value::Table::Make(), result = value::Table::Make();
  faces->rawset(1, value::Value(face));
  foreheads->rawset(1, value::Value(forehead));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvFace), value::Value(faces));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvForeheadDetection),
                 value::Value(foreheads));
  return value::Value(result);
}

bool InSkin(int x, int y) {  // an ellipse inside the contour and below the brows' tops
  const double dx = (x + 0.5 - kWidth / 2.0) / (200 * kScale),
               dy = (y + 0.5 - Place(0, 330).second) / (190 * kScale);
  return dx * dx + dy * dy <= 1.0;
}

// Within `margin` pixels of skin: the chain draws its blur and skin map at a half and a quarter of
// the frame, so the skin's edge is soft over a quarter-size texel.
bool NearSkin(int x, int y, int margin = 4) {
  for (int dy = -margin; dy <= margin; ++dy)
    for (int dx = -margin; dx <= margin; ++dx)
      if (InSkin(x + dx, y + dy)) return true;
  return false;
}

// The eyes: squares of 5 pixels around the pupils (landmarks 105 and 106).
bool InEye(int x, int y) {
  for (int n : {105, 106}) {
    const auto [ex, ey] = Landmark(n);
    if (std::abs(x + 0.5 - ex) <= 2.5 && std::abs(y + 0.5 - ey) <= 2.5) return true;
  }
  return false;
}

gpu::Image Picture() {
  gpu::Image image = ::glimmora::testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = image.at(x, y);
      const std::uint8_t* c = InEye(x, y) ? kEye : InSkin(x, y) ? kSkin : kBackdrop;
      const int grain = (InSkin(x, y) && !InEye(x, y)) ? ((x + y) % 2 ? kGrain : -kGrain) : 0;
      for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(c[i] + grain);
    }
  return image;
}

// The variance of the red channel over a box of 8 x 8 pixels centred on the template point.
double Variance(const gpu::Image& image, double tx, double ty) {
  const auto [cx, cy] = Place(tx, ty);
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = static_cast<int>(cy) - 4; y < static_cast<int>(cy) + 4; ++y)
    for (int x = static_cast<int>(cx) - 4; x < static_cast<int>(cx) + 4; ++x) {
      const double v = image.at(x, y)[0];
      sum += v;
      squares += v * v;
      ++n;
    }
  return squares / n - (sum / n) * (sum / n);
}

class SkinSmoothPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "skin smoothing's pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    host = ::glimmora::testing::EngineTarget(kWidth, kHeight);
    layer = std::make_shared<render::CameraNode>(maths::vector2(kWidth, kHeight));
    layer->SetSequence(kSequence);
    layer->SetClearColor(maths::Color(1, 0, 1, 1));
    layer->AttachRenderTarget(host);
    layer->Activate();
    input = Picture();
    smooth.Create(kSequence, nullptr);
    smooth.SetClock([] { return 100.0; });
    smooth.recognition()->SetResult(Recognition());
    smooth.recognition()->SetDetectSize({kWidth, kHeight});
  }
  void TearDown() override {
    if (!gpu) return;
    smooth.Destroy();
    layer->Destroy();
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  gpu::Image Draw(double strength) {
    smooth.SetSkinSmoothStrength(strength);
    EXPECT_TRUE(smooth.IsWorking() || strength < SkinSmooth::kLeastStrength);
    smooth.Update(0.03, kSequence, ::glimmora::testing::LayerInputTexture(input));
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::RenderTargetPtr host;
  std::shared_ptr<render::CameraNode> layer;
  gpu::Image input;
  SkinSmooth smooth;
};

int Difference(const gpu::Image& a, const gpu::Image& b, bool (*where)(int, int)) {
  int most = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (where(x, y))
        for (int i = 0; i < 3; ++i) most = std::max(most, std::abs(a.at(x, y)[i] - b.at(x, y)[i]));
  return most;
}

TEST_F(SkinSmoothPixels, StrengthZeroGivesTheInput) {
  const gpu::Image out = Draw(0.0);
  ASSERT_EQ(out.width, kWidth);
  EXPECT_LE(Difference(out, input, [](int, int) { return true; }), 1);
}

TEST_F(SkinSmoothPixels, TheCheeksLoseTheirGrainWhileEyesAndBackdropStay) {
  const gpu::Image out = Draw(1.0);
  ASSERT_EQ(out.width, kWidth);
  for (double tx : {220.0, 428.0}) {
    const double before = Variance(input, tx, 300), after = Variance(out, tx, 300);
    EXPECT_NEAR(before, kGrain * kGrain, 1.0);
    EXPECT_LT(after, before / 4) << "cheek at " << tx;
  }
  EXPECT_LE(Difference(out, input, [](int x, int y) { return !NearSkin(x, y); }), 2) << "backdrop";
  EXPECT_LE(Difference(out, input,
                       [](int x, int y) {
                         if (!InEye(x, y)) return false;
                         for (int n : {105, 106}) {  // the eyes' centre pixels
                           const auto [ex, ey] = Landmark(n);
                           if (std::abs(x + 0.5 - ex) <= 1 && std::abs(y + 0.5 - ey) <= 1) return true;
                         }
                         return false;
                       }),
            8)
      << "eyes";
}

TEST_F(SkinSmoothPixels, TheSkinMapSaysSkinWhereTheInputIsNearTheMeanColour) {
  Draw(1.0);
  const SkinSmooth::Passes& p = smooth.passes();
  const gpu::Image map =
      device->ReadPixels(gpu->TargetOf(*p.highpass_skin->render_target)).value_or(gpu::Image{});
  ASSERT_GE(map.width, kWidth / 4);
  // The map is a quarter of the frame: its pixel (x, y) covers the frame's 4x to 4x + 3.
  int checked = 0;
  for (int y = 0; y < kHeight / 4; ++y)
    for (int x = 0; x < kWidth / 4; ++x) {
      bool allSkin = true, noSkin = true;
      for (int dy = -1; dy < 5; ++dy)
        for (int dx = -1; dx < 5; ++dx) {
          const bool skin = InSkin(4 * x + dx, 4 * y + dy) && !InEye(4 * x + dx, 4 * y + dy);
          allSkin = allSkin && skin;
          noSkin = noSkin && !skin;
        }
      if (!allSkin && !noSkin) continue;
      const int green = map.at(x, y)[1];
      EXPECT_EQ(green, allSkin ? 255 : 0) << x << ", " << y;
      ++checked;
    }
  EXPECT_GT(checked, 400);
}

}  // namespace
}  // namespace glimmora::beauty
