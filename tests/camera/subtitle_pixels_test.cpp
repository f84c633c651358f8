// The subtitle layer on the GPU, in a runtime composed by the composition root: a subtitle of the
// example page's template (examples/videopage/subtitle, its background at least 600 x 120 layout
// units framed by borders 20 wide and 10 high) placed at a screen point draws its glyphs, in the
// colour the host gave, inside its white background, and the background around that point: a box of
// (600 + 2 x 20) x (120 + 2 x 10) layout units, 0.01 of a scene unit each, through the template's
// orthographic view of 16 x 9 units onto a 320 x 180 target (20 pixels a unit), at the scale the host
// asks (2).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "scenefx/editor_sdf_subtitle_manager.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::scenefx {
namespace {

constexpr int kWidth = 320, kHeight = 180;
constexpr double kPixelsPerUnit = kWidth / 16.0;
constexpr double kScale = 2.0;
constexpr double kBoxWidth = (600 + 2 * 20) * 0.01 * kScale * kPixelsPerUnit;   // 256 pixels
constexpr double kBoxHeight = (120 + 2 * 10) * 0.01 * kScale * kPixelsPerUnit;  // 56 pixels

class SubtitlePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the subtitle's pixels");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    runtime::Current().Get<host::BridgeModule>().Register(bridge);
    ASSERT_TRUE(engine.GetFramework().SetResolution({kWidth, kHeight}));
    page = engine.GetSceneManager().CreateScene("video_cutter");
    target = ::glimmora::testing::EngineTarget(kWidth, kHeight);
    // The page's own picture: black, drawn before the layers.
    auto clear = ::glimmora::testing::OrthoCamera(page, "page camera", -100, false, target);
    clear->SetClearColor(maths::Color(0, 0, 0, 1));
    clear->SetClearFlag(3);
    clear->SetResourceType(999);
  }
  void TearDown() override {
    if (!gpu) return;
    engine.GetSceneManager().DeleteSceneById(page->GetStaticID());
    subtitles.Exit();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  gpu::Image Draw() {
    subtitles.UpdateFrameInfo(1, 40);
    engine.GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    return device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  }

  tamrixcore::Engine& engine = runtime::Current().Get<tamrixcore::Engine>();
  EditorSDFSubtitleManager& subtitles = runtime::Current().Get<EditorSDFSubtitleManager>();
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::ScenePtr page;
  tamrixcore::RenderTargetPtr target;
};

bool Red(const std::uint8_t* p) {
  return p[0] > 150 && p[1] < 100 && p[2] < 100;
}
bool White(const std::uint8_t* p) {
  return p[0] > 230 && p[1] > 230 && p[2] > 230;
}
bool Black(const std::uint8_t* p) {
  return p[0] < 20 && p[1] < 20 && p[2] < 20;
}

struct Seen {
  int red = 0, redOutside = 0, whiteOutside = 0, notBlackOutside = 0, filledInside = 0, inside = 0;
  double redX = 0, redY = 0;
};

// The picture against the background's box around the asked point (pixels, top row 0), with one
// pixel of slack for the edges.
Seen Look(const gpu::Image& drawn, const maths::vector2& asked) {
  const double cx = asked.x * kWidth, cy = (1.0 - asked.y) * kHeight;
  auto inside = [&](int x, int y, double slack) {
    return std::abs(x + 0.5 - cx) <= kBoxWidth / 2 + slack &&
           std::abs(y + 0.5 - cy) <= kBoxHeight / 2 + slack;
  };
  Seen seen;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      const std::uint8_t* p = drawn.at(x, y);
      const bool in = inside(x, y, -1), near = inside(x, y, 1);
      seen.inside += in ? 1 : 0;
      if (Red(p)) {
        ++seen.red, seen.redX += x + 0.5, seen.redY += y + 0.5;
        seen.redOutside += in ? 0 : 1;
      }
      if (in && (Red(p) || White(p))) ++seen.filledInside;
      if (!near && White(p)) ++seen.whiteOutside;
      if (!near && !Black(p)) ++seen.notBlackOutside;
    }
  return seen;
}

void ExpectGlyphsInTheirBackground(const gpu::Image& drawn, const maths::vector2& asked) {
  ASSERT_EQ(drawn.width, kWidth);
  const Seen seen = Look(drawn, asked);
  EXPECT_GT(seen.red, 100) << "the glyphs are drawn";
  EXPECT_EQ(seen.redOutside, 0) << "every glyph pixel lies inside the background";
  EXPECT_EQ(seen.whiteOutside, 0);
  EXPECT_EQ(seen.notBlackOutside, 0) << "nothing drawn outside the background";
  EXPECT_GT(seen.filledInside, seen.inside * 9 / 10) << "the background fills its box";
  if (seen.red == 0) return;
  EXPECT_NEAR(seen.redX / seen.red, asked.x * kWidth, 6.0) << "the text is centred on the asked point";
  EXPECT_NEAR(seen.redY / seen.red, (1.0 - asked.y) * kHeight, 6.0);
  if (::testing::Test::HasFailure() || std::getenv("GLIMMORA_KEEP_PICTURES"))
    gpu::WritePng("subtitle_pixels.png", drawn);
}

std::string Template() {
  return std::string(GLIMMORA_EXAMPLES_DIR) + "/videopage/subtitle/config.json";
}

TEST_F(SubtitlePixels, GlyphsDrawInsideTheirBackgroundAtTheAskedPoint) {
  subtitles.Initialize(page, 5000);
  subtitles.SetMainrt(target);
  const std::int64_t id = subtitles.AddSubtitle(Template(), std::string("HHHH"));
  ASSERT_EQ(id, 1);
  ASSERT_TRUE(subtitles.UpdateFontColor(id, maths::vector4(1, 0, 0, 1), false));
  const maths::vector2 asked(0.45f, 0.6f);
  ASSERT_TRUE(subtitles.SetSubtitleFontScale(id, kScale, true));
  ASSERT_TRUE(subtitles.SetSubtitleFontPosition(id, asked));
  ExpectGlyphsInTheirBackground(Draw(), asked);
}

TEST_F(SubtitlePixels, WithoutATextTheTemplatesOwnTextShows) {
  subtitles.Initialize(page, 5000);
  subtitles.SetMainrt(target);
  const std::int64_t id = subtitles.AddSubtitle(Template());
  ASSERT_EQ(id, 1);
  ASSERT_TRUE(subtitles.UpdateFontColor(id, maths::vector4(1, 0, 0, 1), false));
  const maths::vector2 asked(0.55f, 0.35f);
  ASSERT_TRUE(subtitles.SetSubtitleFontScale(id, kScale, true));
  ASSERT_TRUE(subtitles.SetSubtitleFontPosition(id, asked));
  ExpectGlyphsInTheirBackground(Draw(), asked);
}

}  // namespace
}  // namespace glimmora::scenefx
