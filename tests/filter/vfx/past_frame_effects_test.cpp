// The built-in past-frame video effects over the GPU chain: the post effect off during the atlas's
// waiting updates and on from the fourth, the parameters written into the effect's material as real
// vectors, interlace's offset texture and sawtooth, the inert set-ups and the release; and the picture
// displace draws from its atlases.
#include "filter/vfx/past_frame_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/json/orvel_json.h"
#include "past_frame_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"

namespace glimmora::filter {
namespace {

using EffectMaker = std::function<std::unique_ptr<PastFrameEffect>(PastFrameServices)>;

// Runs past-frame effects on the layer's camera and checks them mainly through the parameters in
// the effect's own material. Initialize hangs a post effect on the camera and fills its
// parameters, Update moves the splice on and rewrites the frame number, and Exit takes the post
// effect off again. The camera is shared by the effects a test makes one after another, so one
// left without Exit would spoil the next count. Pixel checks also need Output after each Update,
// because a tile is written only when the queue draws.
class PastFrameEffectTest : public testing::PastFrameTest {
 protected:
  void SetUp() override {
    PastFrameTest::SetUp();
    // A skip raised in the base SetUp ends that function alone, so without this test the rest
    // would still run.
    if (IsSkipped()) return;
    // Update changes nothing while the layer has no input, so each test starts with one picture
    // showing.
    ShowFrame(0);
  }
  PastFrameServices Services() { return {*queue, runtime::Current().Get<corelib::IFileSystem>()}; }
  static value::Value Config(const char* json) {
    return core::LoadJsonString(value::Value(std::string(json)));
  }
  // The parameter as the effect's material holds it.
  static value::Value Parameter(const PastFrameEffect& effect, const char* name) {
    const tamrixcore::MaterialPtr material = effect.Effect()->post->GetMaterial(effect.MaterialPath());
    return material ? material->GetParameter(render::UniformSlot(name)) : value::Value();
  }
  // Empty unless the slot holds a maths::vector1, so a parameter written as a plain number fails
  // the comparison just like a missing one.
  static std::optional<float> Number(const PastFrameEffect& effect, const char* name) {
    const value::Value held = Parameter(effect, name);
    const maths::vector1* v = held.as<maths::vector1>();
    return v ? std::optional<float>(v->x) : std::nullopt;
  }
  static bool On(const PastFrameEffect& effect) { return effect.Effect()->post->isEnabled(); }
  std::size_t CameraEffects() { return queue->GetCamera(kLayer)->camera->PostEffects().size(); }
  std::string NoiseImage() {
    const std::string path = (folder.path() / "noise.png").string();
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that gives back a string.
    EXPECT_TRUE(gpu::WritePng(path, glimmora::testing::Solid(8, 8, 128, 128, 128)));
    return path;
  }
};

struct Kind {
  const char* name;
  int frames;
  EffectMaker make;
  const char* config;
};

std::vector<Kind> Kinds(const std::string& noise) {
  // Kind keeps a bare pointer to this text, so the string has to outlive the function. A further
  // call rewrites it, so a list is good only until the next one is made.
  static std::string dust;
  dust = R"({"texture": ")" + noise + R"("})";
  return {
      {"displace", 64, [](PastFrameServices s) { return std::make_unique<DisplaceEffect>(s); }, "{}"},
      {"dust", 60, [](PastFrameServices s) { return std::make_unique<DustEffect>(s); }, dust.c_str()},
      {"interlace", 60, [](PastFrameServices s) { return std::make_unique<InterlaceEffect>(s); },
       R"({"history_frame_size": 10})"},
  };
}

TEST_F(PastFrameEffectTest, OffWhileTheAtlasWaitsOnFromTheFourthUpdateWithTheNewestTile) {
  for (const Kind& kind : Kinds(NoiseImage())) {
    SCOPED_TRACE(kind.name);
    std::unique_ptr<PastFrameEffect> effect = kind.make(Services());
    ASSERT_TRUE(effect->Initialize(kLayer, Config(kind.config)));
    ASSERT_FALSE(effect->Inert());
    EXPECT_EQ(CameraEffects(), 1u);
    EXPECT_EQ(Number(*effect, "FRAME_SIZE"), static_cast<float>(kind.frames));
    EXPECT_EQ(Number(*effect, "CUR_FRAME_ID"), 0.0f);
    EXPECT_EQ(Number(*effect, "ROW_FRAME_NUM_PER_TEX"), 4.0f);
    EXPECT_EQ(Number(*effect, "COL_FRAME_NUM_PER_TEX"), 4.0f);
    // Four updates reach the first tile and a full round follows. With 60 frames, update 4 gives
    // 0, update 63 gives 59 and update 64 is back at 0, which the check after the loop relies on.
    for (int u = 1; u <= 4 + kind.frames; ++u) {
      effect->Update();
      ASSERT_EQ(On(*effect), u >= 4) << u;
      if (u >= 4) {
        ASSERT_EQ(Number(*effect, "CUR_FRAME_ID"), static_cast<float>((u - 4) % kind.frames)) << u;
      }
    }
    EXPECT_EQ(Number(*effect, "CUR_FRAME_ID"), 0.0f);
    const auto& atlases = effect->Splice()->AtlasTextures();
    // A 4 by 4 grid holds 16 tiles, so 64 frames fill four atlases and 60 need four as well, with
    // the last one part full.
    ASSERT_EQ(atlases.size(), 4u);
    const char* names[] = {"HISTORICAL_FRAME1", "HISTORICAL_FRAME2", "HISTORICAL_FRAME3",
                           "HISTORICAL_FRAME4"};
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(Parameter(*effect, names[i]).asHandleOf<tamrixcore::TextureEntity>(), atlases[i]) << names[i];
    effect->Exit();
    EXPECT_EQ(CameraEffects(), 0u);
    EXPECT_TRUE(effect->Inert());
    effect->Exit();
  }
}

TEST_F(PastFrameEffectTest, DisplaceAndDustStartFromThePlaceholderAndTheirConfiguration) {
  DustEffect dust(Services());
  ASSERT_TRUE(dust.Initialize(kLayer, Config(("{\"texture\": \"" + NoiseImage() +
                                              "\", \"sample_size\": [4, 6], \"historical_frames\": 12}")
                                                 .c_str())));
  // No Update has run yet, so the atlas slots still hold the 4 by 1 placeholder, a single texture
  // shared between them.
  const auto placeholder = Parameter(dust, "HISTORICAL_FRAME3").asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->GetSize(), maths::vector2(4, 1));
  EXPECT_EQ(Parameter(dust, "HISTORICAL_FRAME1").asHandleOf<tamrixcore::TextureEntity>(), placeholder);
  EXPECT_EQ(Parameter(dust, "NOISE_TEXTURE").asHandleOf<tamrixcore::TextureEntity>(), dust.NoiseTexture());
  ASSERT_TRUE(dust.NoiseTexture());
  EXPECT_EQ(dust.NoiseTexture()->GetSize(), maths::vector2(8, 8));
  EXPECT_EQ(*Parameter(dust, "SAMPLE_SIZE").as<maths::vector2>(), maths::vector2(4, 6));
  EXPECT_EQ(*Parameter(dust, "RESOLUTION").as<maths::vector2>(), maths::vector2(720, 1280));
  EXPECT_EQ(Number(dust, "HISTORICAL_FRAMES"), 12.0f);
  dust.Exit();

  struct Case {
    const char* config;
    float interval, direction, period;
  };
  // A missing direction and 0 both give -1, while 1 and 2 both give 1. Each case sets at most two
  // keys, so the rest show their defaults: interval 0.1 and period 3000.
  const Case cases[] = {
      {"{}", 0.1f, -1.0f, 3000.0f},
      {R"({"direction": 0})", 0.1f, -1.0f, 3000.0f},
      {R"({"direction": 1, "interval": 0.25})", 0.25f, 1.0f, 3000.0f},
      {R"({"direction": 2, "total_time": 1500})", 0.1f, 1.0f, 1500.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    DisplaceEffect displace(Services());
    ASSERT_TRUE(displace.Initialize(kLayer, Config(c.config)));
    EXPECT_EQ(Number(displace, "INTERVAL"), c.interval);
    EXPECT_EQ(Number(displace, "DIRECTION"), c.direction);
    EXPECT_EQ(Number(displace, "TOTAL_PERIOD"), c.period);
    EXPECT_TRUE(Parameter(displace, "HISTORICAL_FRAME4").asHandleOf<tamrixcore::TextureEntity>());
    displace.Exit();
  }
}

TEST_F(PastFrameEffectTest, InterlaceDrawsOneOffsetPerLineAndSawsItsTimeFactor) {
  // Unequal sides tell the two modes apart: mode 0 makes one offset per unit of width, 720, and
  // the default mode one per unit of height, 1280. The size must be set before Initialize, which
  // builds the offset texture.
  queue->GetCamera(kLayer)->ChangeResolution({720, 1280});
  ASSERT_EQ(queue->GetCamera(kLayer)->GetCameraResolution(), maths::vector2(720, 1280));
  struct Case {
    const char* config;
    float length;
  };
  for (const Case c : {Case{R"({"history_frame_size": 7, "interlace_mode": 0})", 720.0f},
                       Case{R"({"history_frame_size": 7})", 1280.0f}}) {
    SCOPED_TRACE(c.config);
    InterlaceEffect interlace(Services(), 1700000123);
    ASSERT_TRUE(interlace.Initialize(kLayer, Config(c.config)));
    ASSERT_TRUE(interlace.OffsetTexture());
    // The texture holds its texels (one per line, one row).
    EXPECT_EQ(interlace.OffsetTexture()->GetSize(), maths::vector2(c.length, 1.0f));
    EXPECT_EQ(Parameter(interlace, "INTERLACE_OFFSET_TEX").asHandleOf<tamrixcore::TextureEntity>(),
              interlace.OffsetTexture());
    const auto& offsets = interlace.Offsets();
    ASSERT_EQ(offsets.size(), static_cast<std::size_t>(c.length));
    // Both ends are included: a history_frame_size of 7 gives the eight values 0 to 7. With at
    // least 720 offsets, both ends are expected to turn up.
    EXPECT_EQ(*std::max_element(offsets.begin(), offsets.end()), 7);
    EXPECT_EQ(*std::min_element(offsets.begin(), offsets.end()), 0);
    interlace.Exit();
  }

  InterlaceEffect interlace(Services());
  ASSERT_TRUE(interlace.Initialize(kLayer, Config(R"({"history_frame_size": 3, "wave_factor": 2.5})")));
  EXPECT_EQ(Number(interlace, "WAVE_FACTOR"), 2.5f);
  EXPECT_EQ(Number(interlace, "INTERLACE_MODE"), 1.0f);
  EXPECT_EQ(Number(interlace, "TIME_FACTOR"), 0.0f);
  // Only as many atlas parameters as atlases, which start unset.
  EXPECT_TRUE(Parameter(interlace, "HISTORICAL_FRAME1").isAbsent());
  // The three checked points fit (u - 1) % 240 / 240, counted from the first update and not from
  // the fourth, when the effect turns on: update 121 gives 120 / 240 = 0.5 and update 241 starts
  // again at 0.
  for (int u = 1; u <= 241; ++u) {
    interlace.Update();
    if (u == 1 || u == 241) {
      EXPECT_EQ(Number(interlace, "TIME_FACTOR"), 0.0f) << u;
    }
    if (u == 121) {
      EXPECT_EQ(Number(interlace, "TIME_FACTOR"), 0.5f) << u;
    }
  }
  interlace.Exit();
}

TEST_F(PastFrameEffectTest, AFrameWithoutInputChangesNothing) {
  InterlaceEffect interlace(Services());
  ASSERT_TRUE(interlace.Initialize(kLayer, Config(R"({"history_frame_size": 3})")));
  // Enough to end the waiting and write the first tile. The time factor has then left 0, so a
  // restart would be noticed as well as a step forward.
  for (int u = 0; u < 4; ++u) interlace.Update();
  const float factor = *Number(interlace, "TIME_FACTOR");
  const float frame = *Number(interlace, "CUR_FRAME_ID");
  // A layer switched off is fed nothing.
  ASSERT_TRUE(queue->Deactivate(kLayer));
  ASSERT_FALSE(queue->GetLinkedTexture(kLayer));
  interlace.Update();
  EXPECT_EQ(Number(interlace, "TIME_FACTOR"), factor);
  EXPECT_EQ(Number(interlace, "CUR_FRAME_ID"), frame);
  // newframe counts tiles from 1 and CUR_FRAME_ID from 0, so the two differ by one.
  EXPECT_EQ(interlace.Splice()->newframe, static_cast<int>(frame) + 1);
  interlace.Exit();
}

TEST_F(PastFrameEffectTest, SetShowFalseLastsOneFrame) {
  DisplaceEffect displace(Services());
  ASSERT_TRUE(displace.Initialize(kLayer, Config("{}")));
  for (int u = 0; u < 5; ++u) displace.Update();
  ASSERT_TRUE(On(displace));
  displace.SetShow(false);
  EXPECT_FALSE(On(displace));
  // Turning the effect off holds only until the next Update with an input, so a caller who wants
  // it to stay off must repeat the call after each one.
  displace.Update();
  EXPECT_TRUE(On(displace));
  displace.Exit();
}

TEST_F(PastFrameEffectTest, SetUpsThatCannotWorkLeaveNothingBehindAndAreLogged) {
  struct Case {
    const char* name;
    const char* layer;
    EffectMaker make;
    const char* config;
    const char* logged;  // empty: nothing to log
  };
  const Case cases[] = {
      {"no camera", "Sticker", [](PastFrameServices s) { return std::make_unique<DisplaceEffect>(s); }, "{}",
       ""},
      {"dust without texture", kLayer, [](PastFrameServices s) { return std::make_unique<DustEffect>(s); },
       "{}", "names no `texture`"},
      {"dust without config", kLayer, [](PastFrameServices s) { return std::make_unique<DustEffect>(s); },
       "null", "names no `texture`"},
      {"interlace without history_frame_size", kLayer,
       [](PastFrameServices s) { return std::make_unique<InterlaceEffect>(s); }, R"({"interlace_mode": 0})",
       "no `history_frame_size`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two dust cases in a row expect the same message, so one left over from the first would
    // satisfy the second.
    log.Clear();
    std::unique_ptr<PastFrameEffect> effect = c.make(Services());
    // Answers true although nothing was set up; Inert is what tells the two outcomes apart.
    EXPECT_TRUE(effect->Initialize(c.layer, Config(c.config)));
    EXPECT_TRUE(effect->Inert());
    EXPECT_EQ(CameraEffects(), 0u);
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    }
    effect->Update();
    effect->SetShow(true);
    effect->Exit();
    effect->Exit();
    EXPECT_EQ(CameraEffects(), 0u);
  }
}

TEST_F(PastFrameEffectTest, DisplaceDrawsTheLayerFromItsAtlases) {
  // The same picture every frame: once every tile the bands reach is written, the output is that
  // picture; before the effect turns on it is the input itself.
  const auto colour = FrameColour(0);
  DisplaceEffect displace(Services());
  ASSERT_TRUE(displace.Initialize(kLayer, Config("{}")));
  displace.Update();
  EXPECT_TRUE(Holds(Output(), kSize / 2, kSize / 2, colour));
  // Updates 4 to 68 write 65 times, so all 64 tiles are filled and the first is written again.
  // Output belongs inside the loop: an update that is not drawn would leave its tile without the
  // picture.
  for (int u = 2; u <= 4 + 64; ++u) {
    displace.Update();
    Output();
  }
  const gpu::Image output = Output();
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{kSize / 2, kSize / 2}, std::pair{kSize - 3, kSize - 3}})
    EXPECT_TRUE(Holds(output, x, y, colour, 4));
  displace.Exit();
  EXPECT_TRUE(Holds(Output(), kSize / 2, kSize / 2, colour));
}

// An effect whose frames need a fifth atlas.
class FiveAtlasEffect : public PastFrameEffect {
 public:
  // Four atlases of 4 by 4 tiles hold 64 frames, so 65 is the smallest count that needs a fifth.
  explicit FiveAtlasEffect(PastFrameServices services)
      : PastFrameEffect(services, {65, -76543, "comm:script/tamrixengine/posteffect/displace",
                                   "docs:material/displace.material", true}) {}

 protected:
  // Succeeds, so that this hook cannot be the cause of the refusal the test looks for.
  bool PrepareExtra(const value::TablePtr&) override { return true; }
  void SetOwnParameters(const value::TablePtr&) override {}
};

TEST_F(PastFrameEffectTest, MoreThanFourAtlasesAreRefused) {
  FiveAtlasEffect effect(Services());
  log.Clear();
  EXPECT_TRUE(effect.Initialize(kLayer, Config("{}")));
  EXPECT_TRUE(effect.Inert());
  EXPECT_EQ(CameraEffects(), 0u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "5 atlases"));
  effect.Update();
  effect.Exit();
}

}  // namespace
}  // namespace glimmora::filter
