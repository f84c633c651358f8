// The face morph's pixels, drawn on the GPU device through the renderer: a show frame reproduces its
// picture, a transition blends two flat pictures by the progress (unwarped and uneased on its first
// frame, eased after), and the warp moves a dot at a source landmark to where the homography taken
// part way puts it. Predictions come from the formulas and the inputs: the pictures' colours, the
// easing curve and a known homography between the two landmark lists.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/face_morph.h"
#include "avatar/facemorph/morph_renderer_v2.h"
#include "avatar/facemorph/morph_timeline.h"
#include "morph_fixture.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "testing/gpu_device.h"

namespace glimmora::avatar::facemorph {
namespace {

using namespace testing;
using Indices = std::vector<std::int64_t>;
using Times = std::vector<double>;

constexpr int kWidth = 120, kHeight = 160;

class MorphPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the face morph's pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    bridge = RegisterRecordingBridge();
    renderer = std::make_unique<MorphRendererV2>(runtime::Current().Get<host::BridgeModule>(), 3000, 1000);
    renderer->SetFboSize({kWidth, kHeight});
  }
  void TearDown() override {
    if (renderer) renderer->ReleaseResource();
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
  }
  // One frame drawn; what the target holds, turned so that row y is the picture's row y (targets hold
  // their rows bottom first: texture coordinate v = 0, the picture's top row, at the bottom).
  gpu::Image Draw(const tamrixcore::RenderTargetPtr& target) {
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    gpu::Image image = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
    gpu::Image turned = image;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
      std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y) * row), row,
                  turned.pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
    return turned;
  }
  gpu::Image DrawOutput() { return Draw(renderer->Morph().rt); }
  void Give(std::int64_t picture, tamrixcore::PixelStreamPtr image, const std::vector<float>& landmarks) {
    bridge->ai.morphPictures[picture] = std::move(image);
    bridge->ai.morphLandmarks[picture] = host::Numbers(landmarks.begin(), landmarks.end());
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  std::shared_ptr<host::RecordingDovrapp> bridge;
  std::unique_ptr<MorphRendererV2> renderer;
};

void ExpectColourNear(const gpu::Image& image, int x, int y, std::array<double, 4> expected,
                      double tolerance) {
  const std::uint8_t* p = image.at(x, y);
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(p[c], expected[c], tolerance) << "channel " << c << " at " << x << ", " << y;
}

TEST_F(MorphPixels, AShowFrameReproducesItsPicture) {
  const std::vector<float> landmarks = TemplateLandmarks(kWidth, kHeight);
  // Dots of 5 x 5 pixels on a flat ground: any shift or flip of the picture shows.
  const std::vector<maths::vector2> dots = {{20, 20}, {90, 30}, {60, 130}, {10, 150}};
  const tamrixcore::PixelStreamPtr picture =
      MarkedPicture(kWidth, kHeight, {30, 90, 150, 255}, {250, 240, 10, 255}, dots, 2);
  Give(1, picture, landmarks);
  ASSERT_TRUE(renderer->InitMorph(Indices{1}, Times{}, Times{}));
  renderer->Update(100);
  const gpu::Image out = DrawOutput();
  ASSERT_EQ(out.width, kWidth);
  ASSERT_EQ(out.height, kHeight);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = out.at(x, y);
      const std::uint8_t* q = picture->pixels.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
      for (int c = 0; c < 4; ++c) differing += std::abs(p[c] - q[c]) > 3;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(MorphPixels, ATransitionBlendsByTheProgress) {
  const std::vector<float> landmarks = TemplateLandmarks(kWidth, kHeight);
  Give(1, FlatPicture(kWidth, kHeight, {240, 0, 0, 255}), landmarks);
  Give(2, FlatPicture(kWidth, kHeight, {0, 0, 240, 255}), landmarks);
  ASSERT_TRUE(renderer->InitMorph(Indices{1, 2}, Times{1000, 1000}, Times{3000}));
  renderer->Update(500);
  DrawOutput();
  struct Case {
    const char* name;
    double t;
    double factor;  // of the second picture
  };
  const Case cases[] = {
      {"the first frame: unwarped, uneased", 1750, 0.25},
      {"a later frame: eased", 3250, EaseProgress(0.75)},
      {"the middle", 2500, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer->Update(c.t);
    const gpu::Image out = DrawOutput();
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{60, 80}, std::pair{110, 150}})
      ExpectColourNear(out, x, y, {240 * (1 - c.factor), 0, 240 * c.factor, 255}, 2.5);
  }
}

TEST_F(MorphPixels, TheWarpMovesALandmarkDotWhereTheHomographyPutsIt) {
  // The target face is the source face under a known homography H (pixels, glm [column][row]).
  maths::Matrix33 h(1.0f);
  h[0][0] = 1.1f, h[1][0] = 0.05f, h[2][0] = -8.0f;
  h[0][1] = -0.04f, h[1][1] = 1.05f, h[2][1] = 6.0f;
  const std::vector<float> source = TemplateLandmarks(kWidth, kHeight);
  std::vector<float> target;
  for (std::size_t i = 0; i < source.size(); i += 2) {
    const maths::vector3 q = h * maths::vector3(source[i], source[i + 1], 1.0f);
    target.insert(target.end(), {q.x / q.z, q.y / q.z});
  }
  // Dots at the nose tip (46) and the chin (16) of the source picture.
  const std::vector<int> marked = {46, 16};
  std::vector<maths::vector2> dots;
  for (int k : marked) dots.emplace_back(source[2 * k], source[2 * k + 1]);
  Give(1, MarkedPicture(kWidth, kHeight, {0, 0, 0, 255}, {255, 255, 255, 255}, dots, 1), source);
  Give(2, FlatPicture(kWidth, kHeight, {0, 0, 0, 255}), target);
  ASSERT_TRUE(renderer->InitMorph(Indices{1, 2}, Times{1000, 1000}, Times{3000}));
  // Frame by frame, as a host drives it.
  renderer->Update(0);
  DrawOutput();
  renderer->Update(1000);  // the warp is reset
  DrawOutput();
  renderer->Update(2500);  // progress 0.5: the source filter draws with S = 0.5 I + 0.5 H
  DrawOutput();
  renderer->Update(2500);  // the same moment again: what the filter drew in the frame is read below
  const gpu::Image warped = Draw(renderer->Warp().warpTargets.at(defined::SOURCE));
  ASSERT_EQ(warped.width, kWidth);
  const maths::Matrix33 halfway = 0.5f * maths::Matrix33(1.0f) + 0.5f * h;
  const std::vector<float> listed = renderer->Warp().GetWarppedLandmarks(defined::SOURCE);
  for (int k : marked) {
    SCOPED_TRACE(k);
    const maths::vector3 q = halfway * maths::vector3(source[2 * k], source[2 * k + 1], 1.0f);
    const maths::vector2 expected(q.x / q.z, q.y / q.z);
    EXPECT_NEAR(listed[2 * k], expected.x, 0.05);
    EXPECT_NEAR(listed[2 * k + 1], expected.y, 0.05);
    // The bright pixels' centroid within 6 pixels of the expected place.
    double sx = 0, sy = 0, weight = 0;
    for (int y = static_cast<int>(expected.y) - 6; y <= static_cast<int>(expected.y) + 6; ++y) {
      for (int x = static_cast<int>(expected.x) - 6; x <= static_cast<int>(expected.x) + 6; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const double v = warped.at(x, y)[0];
        sx += v * (x + 0.5);
        sy += v * (y + 0.5);
        weight += v;
      }
    }
    ASSERT_GT(weight, 0);
    // The dot covers pixels centre-1 .. centre+1 of the source: its middle is at the centre + 0.5.
    EXPECT_NEAR(sx / weight, expected.x + 0.5, 1.5);
    EXPECT_NEAR(sy / weight, expected.y + 0.5, 1.5);
  }
}

// The module as the video templates drive it: InitRenderer, SetFboSize, DoMorph, Update every frame,
// the output texture taken once.
TEST_F(MorphPixels, ThroughTheModuleAShowIsItsPictureAndDotsMeetAtTheEasedWarp) {
  // Face 2 is face 1 under an affine map A; the dot of each picture sits at its nose tip (46).
  maths::Matrix33 a(1.0f);
  a[0][0] = 1.08f, a[1][0] = 0.02f, a[2][0] = -6.0f;
  a[0][1] = -0.03f, a[1][1] = 1.04f, a[2][1] = 5.0f;
  const std::vector<float> first = TemplateLandmarks(kWidth, kHeight);
  std::vector<float> second;
  for (std::size_t i = 0; i < first.size(); i += 2) {
    const maths::vector3 q = a * maths::vector3(first[i], first[i + 1], 1.0f);
    second.insert(second.end(), {q.x, q.y});
  }
  constexpr int kNose = 46;
  const maths::vector2 dot1(first[2 * kNose], first[2 * kNose + 1]),
      dot2(second[2 * kNose], second[2 * kNose + 1]);
  const tamrixcore::PixelStreamPtr picture1 =
      MarkedPicture(kWidth, kHeight, {0, 0, 0, 255}, {255, 255, 255, 255}, {dot1}, 1);
  Give(1, picture1, first);
  Give(2, MarkedPicture(kWidth, kHeight, {0, 0, 0, 255}, {255, 255, 255, 255}, {dot2}, 1), second);

  FaceMorph& morph = runtime::Current().Get<FaceMorph>();
  morph.InitRenderer(3000, 1000);
  morph.SetFboSize({kWidth, kHeight});
  ASSERT_TRUE(morph.DoMorph(Indices{1, 2}, Times{1000, 1000}, Times{3000}));
  const tamrixcore::TexturePtr output = morph.GetMorphTex();
  ASSERT_TRUE(output);
  const auto frame = [&](double t) {
    morph.Update(t);
    return Draw(morph.renderer->Morph().rt);
  };
  frame(0);
  const gpu::Image shown = frame(500);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 4; ++c)
        differing += std::abs(shown.at(x, y)[c] -
                              picture1->pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c]) > 3;
  EXPECT_EQ(differing, 0) << "inside picture 1's show the output is picture 1";

  // The transition's first frame, then the middle held for a few frames (the morph pass reads what
  // the warp drew the frame before).
  frame(1000);
  gpu::Image middle;
  for (int i = 0; i < 3; ++i) middle = frame(2500);
  EXPECT_EQ(morph.GetMorphTex(), output);
  // Progress 0.5 eases to 0.5: both warped noses at S(0.5) = 0.5 I + 0.5 A applied to face 1's nose.
  const maths::vector3 q = (0.5f * maths::Matrix33(1.0f) + 0.5f * a) * maths::vector3(dot1.x, dot1.y, 1.0f);
  double sx = 0, sy = 0, weight = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double v = middle.at(x, y)[0];
      if (v < 20) continue;
      sx += v * (x + 0.5);
      sy += v * (y + 0.5);
      weight += v;
    }
  }
  ASSERT_GT(weight, 0);
  EXPECT_NEAR(sx / weight, q.x + 0.5, 1.5);
  EXPECT_NEAR(sy / weight, q.y + 0.5, 1.5);
  morph.ReleaseResource();
}

}  // namespace
}  // namespace glimmora::avatar::facemorph
