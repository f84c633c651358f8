// The glare effect "glare": its fields and hints, the detector's configuration and when it is made
// again, the frame's passes and read-backs, the blend table, bad fields; and on pixels: the
// temporal filter's first and second frames, a white square's glare, an empty picture, the
// background switched off or shown as the binary map, the shape the field chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>

#include "effect_fixture.h"
#include "platform/corelib/log.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/glow/glare.h"
#include "posteffect/glow/glare_blend_table.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/recording_device.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using glimmora::testing::SharedDevice;
using material_text::BlendFactor;
using value::Value;

Value V1(float v) {
  return Value(maths::vector1{v});
}

const std::string kGlare = ScriptPath("glare");
// Uniforms that the tests read from recorded draws; a name that is looked up in a draw belongs
// here.
const std::vector<std::string> kWatched = {"THRESHOLD",       "_BlendMode", "_ColorMode", "MASK_VALID",
                                           "TEXTURE_DIFFUSE", "FRAME_II",   "FRAME_III",  "_MainTex"};

// A picture of the size at `background` grey with white (or `grey`) squares.
struct Square {
  // Position and side are in view pixels. The detector works on a quarter of the view, so sides
  // and positions that are multiples of 4 fall on whole quarter pixels.
  int x, y, side;
  std::uint8_t grey = 255;
};
// Later squares overwrite earlier ones. Nothing is clipped, so each square has to lie inside the
// picture. Alpha is left as Solid made it.
gpu::Image Squares(int width, int height, std::uint8_t background, const std::vector<Square>& squares) {
  gpu::Image image = glimmora::testing::Solid(width, height, background, background, background);
  for (const Square& s : squares)
    for (int y = s.y; y < s.y + s.side; ++y)
      for (int x = s.x; x < s.x + s.side; ++x) std::fill_n(image.at(x, y), 3, s.grey);
  return image;
}

// Sends the drawing through a recorder in front of the shared device and gives access to the
// effect object itself, so a test can compare the detector's state, the recorded draws and the
// output's pixels for the same frame.
class GlareEffect : public EffectTest {
 protected:
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  // The view gets its size before the effect is created. The camera is kept between calls, so a
  // test that loops over sizes has to delete its effect before asking for the next one.
  tamrixcore::PostEffectPtr OnView(int width, int height) {
    EXPECT_TRUE(engine_.GetFramework().SetResolution({width, height}));
    if (!view_) view_ = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kGlare));
    EXPECT_TRUE(effect->CreateResource());
    return effect;
  }
  void TearDown() override {
    if (view_) {
      // A copy of the list, since deleting an effect changes the camera's own. The base's TearDown
      // follows at the end because the engine is still needed here.
      for (const auto& effect : std::vector(view_->PostEffects())) view_->DeletePostEffect(effect);
      engine_.GetFramework().SetResolution({kSize, kSize});
    }
    EffectTest::TearDown();
  }
  // Reaches the C++ effect behind the engine's handle. The cast is not checked, so it takes only
  // effects made from the glare's path.
  Glare& Of(const tamrixcore::PostEffectPtr& effect) {
    return *dynamic_cast<Glare*>(gpu_->PostEffects()->Prepare(*effect)->Effect());
  }

  // One frame's record: the effect's draws (by its materials), its read-backs and the clears of the
  // output.
  struct Record {
    std::vector<RecordedEvent> draws;
    std::vector<RecordedEvent> events;  // the effect's draws, reads and the output's clears, in order
    int reads = 0;
  };
  // Draws are kept by the effect's material ids. Reads have no material, so every read-back in the
  // frame is counted. Clears are kept only for the output, where their order against the draws
  // matters.
  Record RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Watch(kWatched);
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    Record record;
    const gpu::RenderTargetHandle output = SharedDevice().GetOutputTarget();
    for (const RecordedEvent& event : recorder_.Events()) {
      const bool mine = event.kind == RecordedEvent::kDraw && own.count(event.material.id);
      if (mine) record.draws.push_back(event);
      if (event.kind == RecordedEvent::kRead) ++record.reads;
      if (mine || event.kind == RecordedEvent::kRead ||
          (event.kind == RecordedEvent::kClear && event.target.id == output.id))
        record.events.push_back(event);
    }
    return record;
  }
  gpu::Image Output() { return *SharedDevice().ReadPixels(SharedDevice().GetOutputTarget()); }
  // An absent uniform and one of another type both give an empty handle, so comparing two missing
  // textures would succeed; the tests check the draw count first.
  gpu::TextureHandle TextureOf(const RecordedEvent& draw, const char* name) const {
    const auto found = draw.uniforms.find(name);
    if (found == draw.uniforms.end()) return {};
    const auto* texture = std::get_if<gpu::TextureHandle>(&found->second);
    return texture ? *texture : gpu::TextureHandle{};
  }
  // NaN stands for a missing number: it fails every comparison, so a uniform that was not set
  // cannot pass as 0.
  float NumberOf(const RecordedEvent& draw, const char* name) const {
    const auto found = draw.uniforms.find(name);
    const float* v = found == draw.uniforms.end() ? nullptr : std::get_if<float>(&found->second);
    return v ? *v : std::nanf("");
  }
  // The full-screen passes are recorded without a mesh, so the one draw that has a mesh is the
  // glares'. Null means that no glare was drawn. The pointer goes into the record, which therefore
  // has to outlive it.
  static const RecordedEvent* MeshDraw(const Record& record) {
    for (const RecordedEvent& draw : record.draws)
      if (draw.mesh) return &draw;
    return nullptr;
  }

  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
  tamrixcore::CameraPtr view_;
};

// The names, defaults and hints are what saved scenes and the editor's controls rely on, so the
// order of the names and the kind of each value are held too: number fields are one-component
// vectors, switches are booleans.
TEST_F(GlareEffect, ItPublishesItsFieldsWithTheirDefaultsAndHints) {
  tamrixcore::PostEffectPtr effect = OnView(128, 128);
  EXPECT_EQ(effect->Queue(), 500);
  EXPECT_EQ(effect->GetParameter("Queue"), value::Int(500));
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{"TargetArea", "MaskTex", "ColorMode", "BlingTexture", "MaxSize",
                                      "MinSize", "GlareNum", "ColorRangA", "ColorRangB", "BlingShape",
                                      "BlendMode", "BackGround", "AdvancedSettings", "AutoThreshold",
                                      "Threshold", "Min_detection_area", "BinaryOutput", "PreDefinedTex"}));
  const std::pair<const char*, Value> defaults[] = {{"TargetArea", V1(0)},
                                                    {"ColorMode", V1(0)},
                                                    {"MaxSize", V1(200)},
                                                    {"MinSize", V1(100)},
                                                    {"GlareNum", V1(80)},
                                                    {"ColorRangA", Value(maths::vector4(1, 1, 1, 1))},
                                                    {"ColorRangB", Value(maths::vector4(1, 1, 1, 1))},
                                                    {"BlingShape", V1(3)},
                                                    {"BlendMode", V1(1)},
                                                    {"BackGround", value::Bool(true)},
                                                    {"AdvancedSettings", value::Bool(true)},
                                                    {"AutoThreshold", value::Bool(false)},
                                                    {"Threshold", V1(130)},
                                                    {"Min_detection_area", V1(3)},
                                                    {"BinaryOutput", value::Bool(false)}};
  for (const auto& [name, value] : defaults) EXPECT_EQ(effect->GetParameter(name), value) << name;
  for (const char* texture : {"MaskTex", "BlingTexture", "PreDefinedTex"})
    EXPECT_TRUE(effect->GetParameter(texture).asHandleOf<tamrixcore::TextureEntity>()) << texture;
  // The two shape fields hold shape 3, each its own texture.
  const auto predefined = effect->GetParameter("PreDefinedTex").asHandleOf<tamrixcore::TextureEntity>();
  const auto own = effect->GetParameter("BlingTexture").asHandleOf<tamrixcore::TextureEntity>();
  // Two separate textures, so that replacing one field's shape leaves the other's as it is.
  EXPECT_NE(predefined, own);
  EXPECT_EQ(predefined->GetSize(), maths::vector2(64, 64));

  // A field with a list of choices: each label maps to the number that is stored in the field.
  struct Combo {
    const char* field;
    std::vector<std::pair<const char*, double>> choices;
  };
  const Combo combos[] = {{"TargetArea", {{"Default", 0}, {"MaskTex", 1}}},
                          {"ColorMode", {{"OriColor", 0}, {"MixColor", 1}, {"Rang", 2}}},
                          {"BlingShape",
                           {{"Straight Star", 1},
                            {"Three-Pointed Star", 2},
                            {"Cross", 3},
                            {"Pentagram", 4},
                            {"Hexagram", 5},
                            {"Texture", 6}}},
                          {"BlendMode", {{"Normal", 1}, {"Screen", 8}, {"Add", 28}}}};
  for (const Combo& c : combos) {
    SCOPED_TRACE(c.field);
    const value::Table* hint = effect->GetParameterHint(c.field).tablePointer();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->rawget("uiType"), Value("Combo"));
    const value::TablePtr labels = hint->rawget("value").asTable();
    ASSERT_TRUE(labels);
    for (const auto& [label, number] : c.choices)
      EXPECT_EQ(labels->rawget(label), value::Num(number)) << label;
    // A label outside the list has to be missing from the table, not mapped to some fallback.
    EXPECT_TRUE(labels->rawget("Other").isAbsent());
  }
  // These limits describe the control. MinSize and MaxSize have the same range, so a user can set
  // the minimum above the maximum; the detector's configuration deals with that.
  const std::tuple<const char*, double, double> drags[] = {{"MaxSize", 0, 500},
                                                           {"MinSize", 0, 500},
                                                           {"GlareNum", 0, 200},
                                                           {"Threshold", 0, 255},
                                                           {"Min_detection_area", 0, 100000}};
  for (const auto& [field, min, max] : drags) {
    const value::Table* hint = effect->GetParameterHint(field).tablePointer();
    ASSERT_TRUE(hint) << field;
    EXPECT_EQ(hint->rawget("uiType"), Value("DragFloatMinMax")) << field;
    EXPECT_EQ(hint->rawget("min"), value::Num(min)) << field;
    EXPECT_EQ(hint->rawget("max"), value::Num(max)) << field;
  }
  for (const char* colour : {"ColorRangA", "ColorRangB"}) {
    const value::Table* hint = effect->GetParameterHint(colour).tablePointer();
    ASSERT_TRUE(hint) << colour;
    EXPECT_EQ(hint->rawget("uiType"), Value("ColorSelector"));
    EXPECT_EQ(hint->rawget("value"), Value(maths::Color(1, 1, 1, 1)));
  }
  // Fields without a hint have to answer with an absent value, not with an empty table.
  for (const char* plain : {"MaskTex", "BlingTexture", "BackGround", "AdvancedSettings", "AutoThreshold",
                            "BinaryOutput", "PreDefinedTex"})
    EXPECT_TRUE(effect->GetParameterHint(plain).isAbsent()) << plain;
}

// Detection runs on the view divided by 4 each way, and the sizes are divided with it: 200 and 100
// become 50 and 25. The largest area is the quarter image's area over 64: 180 x 320 / 64 = 900.
TEST_F(GlareEffect, TheDetectorIsConfiguredFromTheQuarterFrame) {
  struct Case {
    int width, height;
    float maxSize, minSize;
    maths::vector2 quarter;
    float expectedMax, expectedMin, maxArea;
  };
  // In the second row the minimum of 300 would be 75 and is held down to the maximum of 50. In the
  // third, 250 / 4 stays 62.5: rounding to whole pixels would shift both the sizes and the area.
  const Case cases[] = {
      {720, 1280, 200, 100, {180, 320}, 50, 25, 900},
      {720, 1280, 200, 300, {180, 320}, 50, 50, 900},                    // min above max: both the max
      {250, 130, 40, 10, {62.5f, 32.5f}, 10, 2.5f, 62.5f * 32.5f / 64},  // fractions kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " " << c.minSize);
    tamrixcore::PostEffectPtr effect = OnView(c.width, c.height);
    effect->SetParameter("MaxSize", V1(c.maxSize));
    effect->SetParameter("MinSize", V1(c.minSize));
    // The fields are read during a frame, so the configuration shows the new sizes only after one
    // has run.
    RecordFrame(effect);
    const Glare& glare = Of(effect);
    EXPECT_EQ(glare.QuarterSize(), c.quarter);
    const blingeffect::GlareEffectConfig& config = glare.Configuration();
    EXPECT_FLOAT_EQ(config.GetFrameWidth(), c.quarter.x);
    EXPECT_FLOAT_EQ(config.GetFrameHeight(), c.quarter.y);
    EXPECT_FLOAT_EQ(config.GetMaxBlingSize(), c.expectedMax);
    EXPECT_FLOAT_EQ(config.GetMinBlingSize(), c.expectedMin);
    EXPECT_FLOAT_EQ(config.GetMaxDetectionArea(), c.maxArea);
    // Unlike the sizes, this area is not scaled: the field is already counted in quarter pixels.
    EXPECT_FLOAT_EQ(config.GetMinDetectionArea(), 3);
    EXPECT_EQ(config.GetMaxBlingNum(), 80);
    // Six vertices, two triangles, for each of the 80 glares that the default GlareNum allows.
    EXPECT_EQ(glare.ReservedVertices(), 480u);
    view_->DeletePostEffect(effect);
  }
}

// Making the detector again is tied to the fields that enter its configuration. Colours, masks,
// blending and the threshold are used elsewhere in the frame and must leave it as it is.
TEST_F(GlareEffect, TheDetectorIsMadeAgainOnlyForItsOwnFieldsAndAResize) {
  tamrixcore::PostEffectPtr effect = OnView(128, 96);
  Glare& glare = Of(effect);
  RecordFrame(effect);
  // The count is taken after a first frame, so the making at the start does not enter into the
  // comparisons.
  const int made = glare.DetectorsMade();
  struct Change {
    const char* field;
    Value value;
    bool remakes;
  };
  // The rows build on each other: the last one sets MaxSize to the 240 it already has from the
  // first row, and writing an equal value is no change.
  const Change changes[] = {
      {"MaxSize", V1(240), true},
      {"MinSize", V1(80), true},
      {"Min_detection_area", V1(5), true},
      {"GlareNum", V1(60), true},
      {"ColorRangA", Value(maths::vector4(1, 0, 0, 1)), false},
      {"ColorRangB", Value(maths::vector4(0, 1, 0, 1)), false},
      {"ColorMode", V1(2), false},
      {"TargetArea", V1(1), false},
      {"MaskTex", Value(PixelTexture(glimmora::testing::Solid(4, 4, 255, 255, 255))), false},
      {"BlendMode", V1(8), false},
      {"Threshold", V1(90), false},
      {"MaxSize", V1(240), false},  // the same value again
  };
  int expected = made;
  for (const Change& c : changes) {
    effect->SetParameter(c.field, c.value);
    RecordFrame(effect);
    // A bool adds 1 or 0, so expected is a running total, and a remake that comes a row late fails
    // as well.
    expected += c.remakes;
    EXPECT_EQ(glare.DetectorsMade(), expected) << c.field;
  }
  EXPECT_EQ(glare.Configuration().GetMaxBlingNum(), 60);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({200, 100}));
  RecordFrame(effect);
  EXPECT_EQ(glare.DetectorsMade(), expected + 1) << "a new view size";
  EXPECT_EQ(glare.QuarterSize(), maths::vector2(50, 25));
  // The area follows the new quarter size: 50 x 25 / 64 = 19.53.
  EXPECT_FLOAT_EQ(glare.Configuration().GetMaxDetectionArea(), 50.0f * 25 / 64);
}

// Follows the images through a frame: which passes run on the quarter image, which input the
// temporal filter compares with, and how often the result is read back to the CPU for detection.
TEST_F(GlareEffect, AFrameIsSevenPassesOneReadBackAndTheGlareDraw) {
  tamrixcore::PostEffectPtr effect = OnView(256, 256);
  // The square is 6 x 6 quarter pixels, an area of 36: above the minimum of 3 and below the
  // largest, 64 x 64 / 64 = 64, so it is found as one spot.
  Show(Squares(256, 256, 0, {{100, 60, 24}}));
  const Record first = RecordFrame(effect);
  ASSERT_EQ(first.draws.size(), 8u);
  EXPECT_EQ(first.reads, 1);
  const auto& d = first.draws;
  // shrink, median across, median down, temporal, keep, binarise, background, glares.
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(SharedDevice().GetTargetSize(d[i].target), (gpu::TextureSize{64, 64})) << i;
  EXPECT_EQ(d[1].uniforms.count("_MainTex"), 1u);
  // With no kept frame yet, both inputs are the same image, and the filter's average leaves it
  // unchanged.
  EXPECT_EQ(TextureOf(d[3], "FRAME_III"), TextureOf(d[3], "FRAME_II")) << "the first frame against itself";
  EXPECT_NE(d[4].target, d[3].target);
  // The binarise pass comes after the frame has been kept. If they shared a target, the next frame
  // would be averaged with a black and white map.
  EXPECT_NE(d[4].target, d[5].target) << "the kept frame has a target of its own";
  // The field counts in grey levels from 0 to 255, the shader in 0 to 1.
  EXPECT_FLOAT_EQ(NumberOf(d[5], "THRESHOLD"), 130.0f / 255.0f);
  const RecordedEvent* glares = MeshDraw(first);
  ASSERT_TRUE(glares);
  // One glare is one billboard of six vertices.
  EXPECT_EQ(glares->range, (gpu::DrawRange{0, 6}));
  EXPECT_EQ(Of(effect).DrawRange().count, 6);
  const Record second = RecordFrame(effect);
  ASSERT_EQ(second.draws.size(), 8u);
  EXPECT_NE(TextureOf(second.draws[3], "FRAME_III"), TextureOf(second.draws[3], "FRAME_II"))
      << "then against the kept frame";
  EXPECT_EQ(SharedDevice().GetTargetSize(second.draws[4].target), (gpu::TextureSize{64, 64}));

  effect->SetParameter("AutoThreshold", value::Bool(true));
  const Record automatic = RecordFrame(effect);
  // The automatic threshold needs the grey values on the CPU before the binarise pass can run,
  // which costs a second read-back besides the binary map's.
  EXPECT_EQ(automatic.reads, 2);
  // Otsu over a black frame with a white square parts 0 from 255 at 1.
  ASSERT_EQ(automatic.draws.size(), 8u);
  EXPECT_FLOAT_EQ(NumberOf(automatic.draws[5], "THRESHOLD"), 1.0f / 255.0f);
  effect->SetParameter("AutoThreshold", value::Bool(false));
  // The extra read-back goes away with the switch; it is not kept up for a frame that uses the
  // fixed threshold.
  EXPECT_EQ(RecordFrame(effect).reads, 1);
}

TEST_F(GlareEffect, TheTemporalFilterAveragesWithTheKeptFrameAfterTheFirst) {
  tamrixcore::PostEffectPtr effect = OnView(128, 128);
  // 4 x 4 blocks of one grey: the quarter image is their grey exactly, the median keeps it.
  Show(Squares(128, 128, 40, {{32, 32, 32, 200}}));
  const Record first = RecordFrame(effect);
  ASSERT_GE(first.draws.size(), 5u);
  // The handle is held over both frames: the kept frame stays in the same target, which is how the
  // second reading below finds the averaged result.
  const gpu::RenderTargetHandle kept = first.draws[4].target;
  gpu::Image frame = *SharedDevice().ReadPixels(kept);
  // A width of 128 / 4 = 32 shows that this is the quarter image, so the square from 32 to 63 in
  // the view is at 8 to 15 here.
  ASSERT_EQ(frame.width, 32);
  // The first frame equals the median result: 200 inside (8..15), 40 outside.
  EXPECT_NEAR(frame.at(10, 10)[0], 200, 1);
  EXPECT_NEAR(frame.at(2, 2)[0], 40, 1);
  // The second frame of a plain 120 grey: half the kept frame and half the new one.
  Show(Squares(128, 128, 120, {}));
  RecordFrame(effect);
  frame = *SharedDevice().ReadPixels(kept);
  // Inside the old square (200 + 120) / 2 = 160, outside it (40 + 120) / 2 = 80. A filter that
  // ignored the kept frame would give 120 in both places.
  EXPECT_NEAR(frame.at(10, 10)[0], (200 + 120) / 2.0, 1);
  EXPECT_NEAR(frame.at(2, 2)[0], (40 + 120) / 2.0, 1);
}

TEST_F(GlareEffect, AWhiteSquareGetsOneGlareAtItsCentroid) {
  // 512 x 512: the quarter is 128 x 128 (largest area 256); the 40 x 40 square is 10 x 10 quarter
  // pixels, centroid (55, 35) there, (220, 140) in the view. Its glare is 25 quarter pixels (the min
  // size 100 / 4), 100 view pixels: the cross (shape 3) of arms 0.15 x 30 / 64 x 100 = 7 pixels
  // half wide and 30 / 64 x 100 = 47 pixels long, white (the picture under its centre).
  constexpr int kView = 512;
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  const gpu::Image scene = Squares(kView, kView, 0, {{200, 120, 40}});
  Show(scene);
  RecordFrame(effect);
  const Glare& glare = Of(effect);
  ASSERT_EQ(glare.Detector()->GetBlingNum(), 1);
  const blingeffect::GlareEffect::Glare& found = glare.Detector()->Glares()[0];
  // In quarter pixels the square covers 50 to 59 across and 30 to 39 down, which puts its middle
  // at about (55, 35).
  EXPECT_NEAR(found.centre.x, 55, 1);
  EXPECT_NEAR(found.centre.y, 35, 1);
  EXPECT_FLOAT_EQ(found.size, 25);
  const gpu::Image out = Output();
  struct Probe {
    int x, y;
    bool glare;
  };
  // The square ends 20 pixels from the centre, so white at a distance of 35 can come only from an
  // arm. The last three points lie inside the billboard but off the arms, where the shape's
  // transparent parts must leave the black picture.
  const Probe probes[] = {{220 + 35, 140, true},       {220 - 35, 140, true},
                          {220, 140 - 35, true},       {220, 140 + 35, true},
                          {220 + 35, 140 + 35, false}, {220 - 35, 140 - 35, false},
                          {220 + 45, 140 + 20, false}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    const std::uint8_t* at = out.at(p.x, p.y);
    const std::uint8_t expected = p.glare ? 255 : 0;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], expected, 1);
  }
  // Away from the billboard (50 pixels each way of the centre) Output is the picture.
  int differing = 0;
  for (int y = 0; y < kView; ++y)
    for (int x = 0; x < kView; ++x) {
      // Two pixels of margin beyond the billboard's half size of 50, so that filtering at its edge
      // is not counted as a difference.
      if (std::abs(x - 220) <= 52 && std::abs(y - 140) <= 52) continue;
      for (int k = 0; k < 3; ++k) differing += std::abs(out.at(x, y)[k] - scene.at(x, y)[k]) > 1;
    }
  EXPECT_EQ(differing, 0);
}

// A grey of 100 is below the default threshold of 130, so the binary map is black and the detector
// finds nothing.
TEST_F(GlareEffect, NothingFoundDrawsNoGlareOverTheBackground) {
  constexpr int kView = 128;
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  const gpu::Image grey = Squares(kView, kView, 100, {});
  Show(grey);
  Record record = RecordFrame(effect);
  // The range goes back to an empty one and the draw is left out altogether, so no glares of an
  // earlier frame can appear.
  EXPECT_EQ(Of(effect).DrawRange().start, 0);
  EXPECT_EQ(Of(effect).DrawRange().count, 0);
  EXPECT_FALSE(MeshDraw(record));
  gpu::Image out = Output();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.at(60, 60)[k], 100, 1);
  // With neither a background nor glares the output still has to be cleared, or it would show what
  // the last frame left. Alpha is 0 here, so the whole output is see-through.
  effect->SetParameter("BackGround", value::Bool(false));
  RecordFrame(effect);
  out = Output();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out.at(60, 60)[k], 0) << "transparent black";
}

TEST_F(GlareEffect, WithoutBackgroundOnlyTheGlaresAndTheBinaryMapAsBackground) {
  constexpr int kView = 512;
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  // The default threshold of 130 lies between the two greys: 200 is found and 50 is not. Neither
  // is black or white, so picture, glare and binary map can be told apart.
  Show(Squares(kView, kView, 50, {{200, 120, 40, 200}}));
  effect->SetParameter("BackGround", value::Bool(false));
  const Record record = RecordFrame(effect);
  // The output's one clear (0, 0, 0, 0) comes before the glare draw, and no background is drawn.
  std::vector<RecordedEvent::Kind> onOutput;
  const gpu::RenderTargetHandle output = SharedDevice().GetOutputTarget();
  for (const RecordedEvent& e : record.events)
    if (e.target.id == output.id) onOutput.push_back(e.kind);
  // Both the number and the order are held: a second clear after the draw would wipe the glares,
  // and a second draw would mean that the background came back.
  EXPECT_EQ(onOutput, (std::vector<RecordedEvent::Kind>{RecordedEvent::kClear, RecordedEvent::kDraw}));
  gpu::Image out = Output();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out.at(20, 20)[k], 0);
  // This point is 15 pixels from the centre both ways, off the cross's arms of 7 pixels half
  // width, so only the picture itself could colour it.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out.at(205, 125)[k], 0) << "the square itself is not drawn";
  // The glare's arm is the picture under the centre (200 grey), opaque where the shape is.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.at(255, 140)[k], 200, 2);

  effect->SetParameter("BackGround", value::Bool(true));
  // The map takes the picture's place as the background, so it shows only while BackGround is on.
  effect->SetParameter("BinaryOutput", value::Bool(true));
  RecordFrame(effect);
  out = Output();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(out.at(20, 20)[k], 0) << "black below the threshold";
    EXPECT_EQ(out.at(205, 125)[k], 255) << "white above, the quarter map stretched";
  }
}

TEST_F(GlareEffect, ShapeSixDrawsBlingTextureAndTheOthersPreDefinedTex) {
  constexpr int kView = 512;
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  Show(Squares(kView, kView, 0, {{200, 120, 40}}));
  // Whole-billboard shapes: the diagonal pixel (255, 175) lies outside the cross, inside the billboard.
  effect->SetParameter("BlingTexture", Value(PixelTexture(glimmora::testing::Solid(8, 8, 255, 0, 0))));
  // Red for one field and green for the other, so the colour of one pixel tells which texture was
  // bound. Both are set before the loop, and from then on only BlingShape changes.
  effect->SetParameter("PreDefinedTex", Value(PixelTexture(glimmora::testing::Solid(8, 8, 0, 255, 0))));
  // Shapes 1 to 5 share PreDefinedTex; the number alone does not swap the texture there, so all
  // five show the same green.
  const std::pair<float, std::array<std::uint8_t, 3>> cases[] = {{1, {0, 255, 0}}, {2, {0, 255, 0}},
                                                                 {3, {0, 255, 0}}, {4, {0, 255, 0}},
                                                                 {5, {0, 255, 0}}, {6, {255, 0, 0}}};
  for (const auto& [shape, colour] : cases) {
    SCOPED_TRACE(shape);
    effect->SetParameter("BlingShape", V1(shape));
    RecordFrame(effect);
    const gpu::Image out = Output();
    // Tinted by the white under the centre.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.at(255, 175)[k], colour[k], 1);
  }
}

// Changing BlendMode has to change two things together: the fixed-function factors of the glare
// draw and the _BlendMode number that the shader takes. If only one of them followed, the colours
// would be combined wrongly.
TEST_F(GlareEffect, TheBlendRowsChooseTheFactorsAndTheShaderMode) {
  constexpr int kView = 256;
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  Show(Squares(kView, kView, 0, {{100, 60, 24}}));
  // blendMode is what goes into the field and mode what the shader should get, which are different
  // numbers: field 8 gives mode 2.
  struct Case {
    float blendMode;
    BlendFactor source, destination;
    float mode;
    bool warns;
  };
  // The order matters, since a value without a row keeps what the row before it set. The two NaN
  // rows hold a special case: NaN is not equal even to itself, so a plain comparison with the
  // values already warned about would warn again in each frame.
  const Case cases[] = {
      {1, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0, false},
      {28, BlendFactor::One, BlendFactor::One, 22, false},
      {1, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0, false},
      {8, BlendFactor::One, BlendFactor::OneMinusSrcColor, 2, false},
      {3, BlendFactor::DstColor, BlendFactor::Zero, 1, false},
      {2.5f, BlendFactor::DstColor, BlendFactor::Zero, 1, true},  // no row: the last one stays
      {0, BlendFactor::DstColor, BlendFactor::Zero, 1, true},
      {29, BlendFactor::DstColor, BlendFactor::Zero, 1, true},
      {2.5f, BlendFactor::DstColor, BlendFactor::Zero, 1, false},  // warned once per value
      {std::nanf(""), BlendFactor::DstColor, BlendFactor::Zero, 1, true},
      {std::nanf(""), BlendFactor::DstColor, BlendFactor::Zero, 1, false},
      {2, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 21, false},
      {23, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blendMode);
    effect->SetParameter("BlendMode", V1(c.blendMode));
    // A new capture for each row, opened after the field is set, so that it holds the messages of
    // this row's frame and none of an earlier row.
    corelib::LogCapture log;
    const Record record = RecordFrame(effect);
    const RecordedEvent* glares = MeshDraw(record);
    ASSERT_TRUE(glares);
    ASSERT_TRUE(glares->blend);
    EXPECT_TRUE(glares->blend->enabled);
    EXPECT_EQ(glares->blend->src_color, c.source);
    EXPECT_EQ(glares->blend->dst_color, c.destination);
    // Alpha uses the same factors as colour.
    EXPECT_EQ(glares->blend->src_alpha, c.source);
    EXPECT_EQ(glares->blend->dst_alpha, c.destination);
    EXPECT_FLOAT_EQ(NumberOf(*glares, "_BlendMode"), c.mode);
    EXPECT_EQ(log.Contains(corelib::LogLevel::Warning, "names no blend"), c.warns);
  }
}

// Holds the whole table without drawing. Rows count from 1, as the field's values do, so row r is
// entry r - 1 of the list below.
TEST(GlareBlendTable, TheTwentyEightRows) {
  using namespace tamrixcore;  // NOLINT: the factor names read as the table does
  // The numeric values are pinned as well as the names, since a factor can reach the engine as a
  // plain number.
  EXPECT_EQ(BL_SRC_ALPHA, 4);
  EXPECT_EQ(BL_ONE_MINUS_SRC_ALPHA, 5);
  const int modes[glare::kBlendRows] = {0,  21, 1,  12, 19, 21, 21, 2,  13, 21, 21, 11, 14, 9,
                                        10, 17, 16, 15, 18, 8,  20, 21, 3,  4,  6,  5,  7,  22};
  for (int row = 1; row <= glare::kBlendRows; ++row) {
    SCOPED_TRACE(row);
    const std::optional<glare::BlendRow> r = glare::BlendRowOf(static_cast<float>(row));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mode, modes[row - 1]);
    // Three rows have factors of their own: 3, 8 and 28. The other 25 use ordinary alpha blending
    // and differ only in the shader's mode.
    const std::pair<BlendFunction, BlendFunction> factors =
        row == 3    ? std::pair{BL_DST_COLOR, BL_ZERO}
        : row == 8  ? std::pair{BL_ONE, BL_ONE_MINUS_SRC_COLOR}
        : row == 28 ? std::pair{BL_ONE, BL_ONE}
                    : std::pair{BL_SRC_ALPHA, BL_ONE_MINUS_SRC_ALPHA};
    EXPECT_EQ(r->source, factors.first);
    EXPECT_EQ(r->destination, factors.second);
  }
  // The values just outside each end, one between two rows, a negative one and NaN. The check has
  // to come before the conversion to an index: converting NaN to an integer is undefined.
  for (float none : {0.0f, 29.0f, 1.5f, -1.0f, std::nanf("")}) EXPECT_FALSE(glare::BlendRowOf(none)) << none;
}

TEST_F(GlareEffect, TwoHundredGlaresReachTheMeshThatReservedFourHundredEighty) {
  // 720 x 1280: spots of 8 x 8 view pixels (2 x 2 quarter pixels, area 4) every 16 pixels.
  tamrixcore::PostEffectPtr effect = OnView(720, 1280);
  // 720 / 16 = 45 across and 1280 / 16 = 80 down make 3600 spots, far more than either limit, so
  // the number found is set by GlareNum and not by the picture.
  std::vector<Square> spots;
  for (int y = 0; y < 1280; y += 16)
    for (int x = 0; x < 720; x += 16) spots.push_back({x, y, 8});
  Show(Squares(720, 1280, 0, spots));
  Glare& glare = Of(effect);
  EXPECT_EQ(glare.ReservedVertices(), 480u);
  RecordFrame(effect);
  // The search stops at the configured 80 although many more spots would qualify.
  EXPECT_EQ(glare.Detector()->GetBlingNum(), 80);
  const int made = glare.DetectorsMade();
  effect->SetParameter("GlareNum", V1(200));
  const Record record = RecordFrame(effect);
  EXPECT_EQ(glare.DetectorsMade(), made + 1);
  EXPECT_EQ(glare.Detector()->GetBlingNum(), 200);
  // 200 glares x 6 vertices = 1200, more than twice the 480 reserved, so the mesh has to grow and
  // the draw range has to follow it.
  EXPECT_EQ(glare.DrawRange().count, 1200);
  const RecordedEvent* glares = MeshDraw(record);
  ASSERT_TRUE(glares);
  EXPECT_EQ(glares->range, (gpu::DrawRange{0, 1200}));
  // The device's mesh holds them all: a range over all 1200 is the whole mesh.
  EXPECT_TRUE(SharedDevice().MappingOf(glares->mesh, maths::Matrix44(1.0f), gpu::DrawRange{0, 1200}) ==
              SharedDevice().MappingOf(glares->mesh, maths::Matrix44(1.0f), std::nullopt));
  EXPECT_EQ(glare.ReservedVertices(), 480u) << "the reservation stays the first configuration's";
}

// A value that cannot be used leaves the last usable one in force, while the field still reads
// back as it was written.
TEST_F(GlareEffect, FieldsOfTheWrongKindAndUnreadableTexturesAreKeptAndLogged) {
  constexpr int kView = 256;
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  Show(Squares(kView, kView, 0, {{100, 60, 24}}));
  const Record before = RecordFrame(effect);
  const RecordedEvent* drawn = MeshDraw(before);
  ASSERT_TRUE(drawn);
  // The texture bound while the fields were still good, to compare with the frames after the bad
  // ones.
  const gpu::TextureHandle shape = TextureOf(*drawn, "TEXTURE_DIFFUSE");
  const int made = Of(effect).DetectorsMade();
  // Opened after the first frame, so the counts below are about the bad values and not about
  // messages from the start.
  corelib::LogCapture log;
  effect->SetParameter("MaxSize", Value("large"));
  effect->SetParameter("ColorRangA", value::Num(3));
  effect->SetParameter("PreDefinedTex", Value("ress:missing_shape.png"));
  effect->SetParameter("MaskTex", Value("ress:missing_mask.png"));
  // Two frames, to show that the old shape stays bound and that the wrong kinds are not reported
  // again in the second.
  for (int frame = 0; frame < 2; ++frame) {
    const Record record = RecordFrame(effect);
    const RecordedEvent* glares = MeshDraw(record);
    ASSERT_TRUE(glares) << "the glares still draw";
    EXPECT_EQ(TextureOf(*glares, "TEXTURE_DIFFUSE"), shape) << "with the shape bound before";
  }
  EXPECT_EQ(effect->GetParameter("MaxSize"), Value("large")) << "kept as written";
  EXPECT_EQ(effect->GetParameter("ColorRangA"), value::Num(3));
  // A MaxSize that cannot be read does not count as a change, so the detector stays as it was.
  EXPECT_EQ(Of(effect).DetectorsMade(), made);
  EXPECT_EQ(log.Count("the field MaxSize"), 1u);
  EXPECT_EQ(log.Count("the field ColorRangA"), 1u);
  // A texture that cannot be loaded is an error that names its path, so it can be traced to the
  // field that asked for it.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "missing_shape.png"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "missing_mask.png"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
