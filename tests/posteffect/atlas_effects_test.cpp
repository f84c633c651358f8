// The past-frame atlas effects: what Initialize makes and leaves alone, the wrapper reaching their
// material by its path, and the tiles their materials show from a synthetic atlas of numbered tiles
// (tile k filled with a colour of its number), predicted from the atlas layout of docs/formats.md.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "effect_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "render/nodes/post_effect.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::SharedDevice;
using value::Value;

constexpr int kAcross = 4;  // tiles per atlas row
constexpr int kDown = 4;    // tiles per atlas column
constexpr int kTile = 8;    // texels per tile side

// The colour of frame k: red counts the frame, green its atlas.
maths::vector3 FrameColour(int k) {
  return {static_cast<float>(k * 4), static_cast<float>((k / 16) * 60 + 20), 200};
}

// Atlas `index` (0-based) of numbered tiles, laid out as a render target stores it: tile row 0 at the
// top of the picture, rows stored bottom-up.
gpu::Image Atlas(int index) {
  gpu::Image image = gpu::MakeImage(kAcross * kTile, kDown * kTile, 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int tile = (y / kTile) * kAcross + x / kTile;
      const maths::vector3 c = FrameColour(index * kAcross * kDown + tile);
      uint8_t* p = image.at(x, image.height - 1 - y);  // bottom-up storage
      p[0] = static_cast<uint8_t>(c.x);
      p[1] = static_cast<uint8_t>(c.y);
      p[2] = static_cast<uint8_t>(c.z);
      p[3] = 255;
    }
  return image;
}

bool ShowsFrame(const uint8_t* pixel, int k) {
  const maths::vector3 c = FrameColour(k);
  return std::abs(pixel[0] - c.x) <= 2 && std::abs(pixel[1] - c.y) <= 2 && std::abs(pixel[2] - c.z) <= 2;
}

class AtlasEffects : public EffectTest {
 protected:
  // The effect through the wrapper, every listed uniform registered against the resolved path of
  // its material, as the past-frame video effects drive it.
  std::unique_ptr<render::PostEffect> Driven(const std::string& name,
                                             const std::vector<std::string>& uniforms) {
    auto effect = std::make_unique<render::PostEffect>(camera_->CreatePostEffect());
    EXPECT_TRUE(effect->CreateResource(ScriptPath(name)));
    const std::optional<std::string> path =
        runtime::Current().Get<corelib::IFileSystem>().PathAssembly("docs:material/" + name + ".material");
    EXPECT_TRUE(path.has_value());
    for (const std::string& uniform : uniforms) effect->RegisterParameter(uniform, path);
    return effect;
  }
  void WriteAtlases(const render::PostEffect& effect, int count) {
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(effect.Set("HISTORICAL_FRAME" + std::to_string(i + 1), Value(PixelTexture(Atlas(i)))));
  }
  maths::vector4 Uniform(const tamrixcore::PostEffectPtr& effect, std::string_view name) {
    const auto uniform = SharedDevice().GetParameter(GpuMaterial(effect), name);
    if (!uniform) return maths::vector4(std::nanf(""));
    if (const float* f = std::get_if<float>(&*uniform)) return {*f, 0, 0, 0};
    if (const auto* v2 = std::get_if<maths::vector2>(&*uniform)) return {v2->x, v2->y, 0, 0};
    return maths::vector4(std::nanf(""));
  }
};

const std::vector<std::string> kRingUniforms = {"CUR_FRAME_ID", "HISTORICAL_FRAME1", "HISTORICAL_FRAME2",
                                                "HISTORICAL_FRAME3", "HISTORICAL_FRAME4"};

TEST_F(AtlasEffects, InitializeAnswersTheQueueAndWritesNothing) {
  for (const char* name : {"displace", "dust", "interlace"}) {
    SCOPED_TRACE(name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(name));
    EXPECT_EQ(effect->Queue(), 100);
    EXPECT_EQ(effect->GetParameter("Queue"), value::Int(100));
    EXPECT_EQ(effect->Parameters()->length(), 0) << "nothing is published";
    const float frames = std::string(name) == "displace" ? 64.0f : 60.0f;
    EXPECT_EQ(Uniform(effect, "FRAME_SIZE").x, frames) << "the material's default stands";
    EXPECT_EQ(Uniform(effect, "CUR_FRAME_ID").x, 0.0f);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({32, 48}));
    Frame();
    EXPECT_EQ(Uniform(effect, "FRAME_SIZE").x, frames) << "a new size changes nothing";
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(AtlasEffects, RegisteredUniformsReachTheMaterialOfTheResolvedPath) {
  std::unique_ptr<render::PostEffect> displace = Driven("displace", kRingUniforms);
  ASSERT_TRUE(displace->Set("CUR_FRAME_ID", Value(maths::vector1{17})));
  Frame();
  EXPECT_EQ(Uniform(displace->post, "CUR_FRAME_ID").x, 17.0f);
  EXPECT_TRUE(displace->post->GetParameter("CUR_FRAME_ID").isNil()) << "no field is written";
}

TEST_F(AtlasEffects, TransparentAtlasesDrawBlack) {
  for (const char* name : {"displace", "dust"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<render::PostEffect> effect = Driven(name, kRingUniforms);
    tamrixcore::TexturePtr empty = PixelTexture(glimmora::testing::Solid(4, 1, 0, 0, 0, 0));
    for (int i = 1; i <= 4; ++i)
      ASSERT_TRUE(effect->Set("HISTORICAL_FRAME" + std::to_string(i), Value(empty)));
    const gpu::Image frame = Frame();
    EXPECT_TRUE(glimmora::testing::ImagesMatch(frame, glimmora::testing::Solid(kSize, kSize, 0, 0, 0, 255), 0,
                                               std::string("atlas_black_") + name));
    camera_->DeletePostEffect(effect->post);
  }
}

// Bands of INTERVAL from the top (DIRECTION -1): band b shows the frame b x INTERVAL x D back from
// the newest, D = min(TOTAL_PERIOD x 0.03, FRAME_SIZE - 1).
TEST_F(AtlasEffects, DisplaceShowsThePastFramesItsBandsSelect) {
  std::vector<std::string> uniforms = kRingUniforms;
  for (const char* u : {"INTERVAL", "DIRECTION", "TOTAL_PERIOD"}) uniforms.push_back(u);
  std::unique_ptr<render::PostEffect> displace = Driven("displace", uniforms);
  WriteAtlases(*displace, 4);
  displace->Set("INTERVAL", Value(maths::vector1{0.25f}));
  displace->Set("TOTAL_PERIOD", Value(maths::vector1{1000.0f}));  // 30 frames over the height
  struct Case {
    float current, direction;
  };
  for (const Case c : {Case{40, -1}, Case{3, -1}, Case{50, 1}}) {
    SCOPED_TRACE(c.current);
    displace->Set("CUR_FRAME_ID", Value(maths::vector1{c.current}));
    displace->Set("DIRECTION", Value(maths::vector1{c.direction}));
    const gpu::Image frame = Frame();
    for (int band = 0; band < 4; ++band) {
      const int back = static_cast<int>(std::floor(band * 0.25f * 30.0f + 0.0001f));
      const int k = ((static_cast<int>(c.current) - back) % 64 + 64) % 64;
      const int row = c.direction < 0 ? band * 16 + 8 : kSize - 1 - (band * 16 + 8);
      EXPECT_TRUE(ShowsFrame(frame.at(kSize / 2, row), k)) << "band " << band << " frame " << k;
    }
  }
}

// Rows from the top, one per offset texel: row i shows the frame (texel i) back from the newest.
TEST_F(AtlasEffects, InterlaceShowsTheFrameEachLinesOffsetSelects) {
  std::vector<std::string> uniforms = kRingUniforms;
  for (const char* u : {"INTERLACE_OFFSET_TEX", "INTERLACE_MODE"}) uniforms.push_back(u);
  std::unique_ptr<render::PostEffect> interlace = Driven("interlace", uniforms);
  WriteAtlases(*interlace, 4);
  gpu::Image offsets = gpu::MakeImage(kSize, 1, 4);
  for (int i = 0; i < kSize; ++i) {
    uint8_t* p = offsets.at(i, 0);
    p[0] = static_cast<uint8_t>(i % 7);
    p[1] = p[2] = 0;
    p[3] = 255;
  }
  interlace->Set("INTERLACE_OFFSET_TEX", Value(PixelTexture(offsets)));
  interlace->Set("CUR_FRAME_ID", Value(maths::vector1{20}));
  for (float mode : {1.0f, 0.0f}) {
    SCOPED_TRACE(mode);
    interlace->Set("INTERLACE_MODE", Value(maths::vector1{mode}));
    const gpu::Image frame = Frame();
    for (int line = 0; line < kSize; line += 5) {
      const int k = 20 - line % 7;
      const uint8_t* pixel = mode > 0 ? frame.at(kSize / 2, line) : frame.at(line, kSize / 2);
      EXPECT_TRUE(ShowsFrame(pixel, k)) << "line " << line;
    }
  }
}

// With a white noise every cell is the mean of the last HISTORICAL_FRAMES frames.
TEST_F(AtlasEffects, DustBlendsTheLastFramesUnderAFlatNoise) {
  std::vector<std::string> uniforms = kRingUniforms;
  for (const char* u : {"HISTORICAL_FRAMES", "NOISE_TEXTURE"}) uniforms.push_back(u);
  std::unique_ptr<render::PostEffect> dust = Driven("dust", uniforms);
  WriteAtlases(*dust, 4);
  dust->Set("NOISE_TEXTURE", Value(PixelTexture(glimmora::testing::Solid(4, 4, 255, 255, 255))));
  dust->Set("HISTORICAL_FRAMES", Value(maths::vector1{5}));
  dust->Set("CUR_FRAME_ID", Value(maths::vector1{18}));
  const gpu::Image frame = Frame();
  maths::vector3 mean(0.0f);
  for (int back = 0; back < 5; ++back) mean = mean + FrameColour(18 - back) * 0.2f;
  const uint8_t* pixel = frame.at(kSize / 2, kSize / 2);
  EXPECT_NEAR(pixel[0], mean.x, 2);
  EXPECT_NEAR(pixel[1], mean.y, 2);
  EXPECT_NEAR(pixel[2], mean.z, 2);

  dust->Set("NOISE_TEXTURE", Value(PixelTexture(glimmora::testing::Solid(4, 4, 0, 0, 0))));
  EXPECT_TRUE(ShowsFrame(Frame().at(kSize / 2, kSize / 2), 18)) << "no noise: the newest frame";
}

}  // namespace
}  // namespace glimmora::posteffect::testing
