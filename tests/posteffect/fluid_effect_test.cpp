// The fluid effect "fluid": the grids from the view and the qualities, the value encoding, the wind,
// its targets, the 33 passes of a frame (36 after a restart), what reaches the materials and when,
// the previous frame kept from other effects' scratch targets, bad fields; and on pixels: a moving
// square leaves dye along its path, a still picture passes through, no background leaves black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>

#include "effect_fixture.h"
#include "missing_file.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/fluid/fluid_grid.h"
#include "probe_effect.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/recording_device.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using glimmora::testing::SharedDevice;
using value::Value;

// ShortSide doubles its second argument once per quality step: quality 2 gives 32 x 4 = 128 and
// 128 x 4 = 512. A fraction goes up to the next step, so 1.2 gives 128 like 2. GridOf puts this on
// the view's shorter side and rounds the longer one up: 128 x 1280 / 720 = 227.6 becomes 228, and
// 512 x 1280 / 720 = 910.2 becomes 911.
TEST(FluidGrid, TheGridsFollowTheViewAndTheQualities) {
  // view and the two qualities go in; sim and vis are the grids expected for the simulation and
  // the dye.
  struct Case {
    maths::vector2 view;
    float simulation, visual;
    maths::vector2 sim, vis;
  };
  const Case cases[] = {
      {{720, 1280}, 2, 2, {128, 228}, {512, 911}},     {{1080, 1920}, 2, 2, {128, 228}, {512, 911}},
      {{1280, 720}, 2, 2, {228, 128}, {911, 512}},     {{1000, 1000}, 2, 2, {128, 128}, {512, 512}},
      {{1000, 1000}, 1.2f, 0, {128, 128}, {128, 128}}, {{1000, 1000}, 4, 3, {512, 512}, {1024, 1024}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.view.x << "x" << c.view.y << " at " << c.simulation << ", " << c.visual);
    EXPECT_EQ(fluid::GridOf(c.view, fluid::ShortSide(c.simulation, 32)), c.sim);
    EXPECT_EQ(fluid::GridOf(c.view, fluid::ShortSide(c.visual, 128)), c.vis);
  }
}

// The range runs from -(max + 1) to max, and normalizedZero is where 0 falls in it once it is
// mapped to 0..1: for 255 that is (0 + 256) / (255 + 256) = 256 / 511.
TEST(FluidGrid, TheEncodingAndTheWind) {
  const fluid::Encoding standard = fluid::Encoding::Of(255);
  EXPECT_EQ(standard.floatMin, -256);
  EXPECT_FLOAT_EQ(standard.normalizedZero, 256.0f / 511.0f);
  const fluid::Encoding narrow = fluid::Encoding::Of(127);
  EXPECT_EQ(narrow.floatMin, -128);
  EXPECT_FLOAT_EQ(narrow.normalizedZero, 128.0f / 255.0f);
  // The direction is normalised before the strength scales it: (3, 4) has length 5, so (0.6, 0.8)
  // x 2 = (1.2, 1.6).
  const maths::vector2 wind = fluid::WindOf({3, 4}, 2);
  EXPECT_FLOAT_EQ(wind.x, 1.2f);
  EXPECT_FLOAT_EQ(wind.y, 1.6f);
  // A zero direction has no length to divide by; it has to give no wind, whatever the strength,
  // and not NaN.
  EXPECT_EQ(fluid::WindOf({0, 0}, 5), maths::vector2(0, 0));
}

// Reads a uniform as T. When the variant holds another type the result is built from NaN, which
// equals nothing, so the mismatch ends as a failed expectation where std::get would throw.
template <class T>
T As(const gpu::UniformValue& value) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  return T(std::nanf(""));
}

const std::string kFluid = ScriptPath("fluid");
// The tests look these names up in a draw's uniforms, so a new lookup there needs its name in this
// list. The counts of writes do not depend on it: DYE_MASK and VEL_FLOAT_MIN are counted without
// being listed.
const std::vector<std::string> kWatched = {
    "TEXEL_SIZE",     "FLOAT_MIN",   "FLOAT_MAX",       "VELOCITY",     "ADVECT_SOURCE", "COLOR",
    "CUR_FRAME",      "LAST_FRAME",  "MOTION_VECTOR",   "FORCE_TARGET", "CUR_COLOR",     "PRESSURE",
    "DIVERGENCE",     "CURL",        "SRC_MULTI_PHASE", "DISSIPATION",  "SRC_FLOAT_MIN", "SRC_FLOAT_MAX",
    "DYE_DIFFICULTY", "CURL_CONFIG", "WIND_FIELD",      "FLUID_COLOR",  "SRC_PHASE_1",   "BLEND_MODE"};

// Puts a recorder in front of the shared device and gives the effect a camera of its own, so that
// one frame can be checked both as a sequence of draws and as pixels read back from the device.
class FluidEffect : public EffectTest {
 protected:
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  // The resolution is set before the effect is created because CreateResource already derives the
  // grids from the view size. The camera is made once and kept, so a second call adds another
  // effect to the same view. The checks are EXPECT because an ASSERT cannot be used in a function
  // that returns a value.
  tamrixcore::PostEffectPtr OnView(int width, int height) {
    EXPECT_TRUE(engine_.GetFramework().SetResolution({width, height}));
    if (!view_) view_ = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kFluid));
    EXPECT_TRUE(effect->CreateResource());
    return effect;
  }
  void TearDown() override {
    SharedDevice().RestrictFeatures({true, true, true});
    if (view_) {
      // The loop runs over a copy of the list, since DeletePostEffect takes entries out of the
      // list that the camera holds.
      for (const auto& effect : std::vector(view_->PostEffects())) view_->DeletePostEffect(effect);
      engine_.GetFramework().SetResolution({kSize, kSize});
    }
    // The base goes last: the lines above still need the engine and the scene's camera.
    EffectTest::TearDown();
  }

  // One frame's record: the fluid's draws (by its materials), its passes (the clears of the targets
  // it draws into or reads as motion), and the uniforms written while it ran.
  struct Record {
    std::vector<RecordedEvent> draws;
    std::size_t passes = 0;
    std::vector<std::pair<gpu::MaterialHandle, std::string>> writes;
    // Sums over the effect's materials, so a name that seven materials share and that is set once
    // in each counts as 7.
    std::size_t Writes(const std::string& name) const {
      return static_cast<std::size_t>(
          std::count_if(writes.begin(), writes.end(), [&](const auto& w) { return w.second == name; }));
    }
  };
  // Records one whole frame and then narrows it to the effect. The camera and other effects draw
  // in the same frame, so draws and writes are kept by material id, and clears, which carry no
  // material, by the targets that the kept draws use.
  Record RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Watch(kWatched);
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    Record record;
    record.draws = recorder_.Draws();
    std::erase_if(record.draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    std::set<std::uint32_t> targets;
    for (const RecordedEvent& draw : record.draws) {
      targets.insert(draw.target.id);
      // After a restart the motion target is cleared but not drawn into, so it is not among the
      // draw targets. It is found through the draw that reads it; without this its clear would be
      // missing from the passes. An absent uniform gives an empty handle, which the condition
      // skips.
      if (gpu::RenderTargetHandle motion = TargetOf(draw, "MOTION_VECTOR")) targets.insert(motion.id);
    }
    for (const RecordedEvent& event : recorder_.Events())
      if (event.kind == RecordedEvent::kClear && targets.count(event.target.id)) ++record.passes;
    for (const auto& write : recorder_.Writes())
      if (own.count(write.first.id)) record.writes.push_back(write);
    return record;
  }
  // Goes from the texture bound under the name back to the render target that owns it, which lets
  // a test say which earlier draw produced an input. The handle is empty when the uniform is
  // absent or is not a texture.
  gpu::RenderTargetHandle TargetOf(const RecordedEvent& draw, const char* name) const {
    const auto found = draw.uniforms.find(name);
    if (found != draw.uniforms.end())
      if (const auto* texture = std::get_if<gpu::TextureHandle>(&found->second))
        return recorder_.TargetOfColour(*texture);
    return {};
  }
  gpu::TextureSize SizeOf(gpu::RenderTargetHandle target) const {
    return SharedDevice().GetTargetSize(target);
  }

  // Declared before view_, so it is destroyed after it.
  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
  tamrixcore::CameraPtr view_;
};

TEST_F(FluidEffect, ItPublishesItsFieldsAndBuildsItsGridsInHalfFloats) {
  tamrixcore::PostEffectPtr effect = OnView(720, 1280);
  EXPECT_EQ(effect->Queue(), 100);
  EXPECT_EQ(effect->RegisteredParameters(), (std::vector<std::string>{"simulation_quality",
                                                                      "visual_quality",
                                                                      "display_dissipation",
                                                                      "velocity_dissipation",
                                                                      "pressure",
                                                                      "curl",
                                                                      "display_mask",
                                                                      "use_display_mask",
                                                                      "invert_display_mask",
                                                                      "fluid_init_mask",
                                                                      "use_fluid_init_mask",
                                                                      "invert_fluid_init_mask",
                                                                      "blend_mode",
                                                                      "color_mode",
                                                                      "fluid_init_color",
                                                                      "fluid_phase2_color",
                                                                      "fluid_phase3_color",
                                                                      "use_multi_phase_color",
                                                                      "fluid_init_difficulty",
                                                                      "mv_force_scale",
                                                                      "float_max",
                                                                      "wind_dir",
                                                                      "wind_strength",
                                                                      "display_background"}));
  EXPECT_EQ(effect->GetParameter("curl"), Value(maths::vector1{80.0f}));
  EXPECT_EQ(effect->GetParameter("fluid_init_color"), Value(maths::vector3(255, 100, 0)));
  // The effect writes these values itself: they can be read like fields but are not in the
  // registered list above. They are there before the first frame, with the default quality of 2
  // for both grids.
  EXPECT_EQ(effect->GetParameter("simulation_resolution"), Value(maths::vector2(128, 228)));
  EXPECT_EQ(effect->GetParameter("visual_resolution"), Value(maths::vector2(512, 911)));
  EXPECT_EQ(effect->GetParameter("curl_bak"), Value(maths::vector1{80.0f}));
  EXPECT_EQ(effect->GetParameter("pressure_iter_num"), value::Int(20));
  const Record first = RecordFrame(effect);
  ASSERT_EQ(first.draws.size(), 33u);
  const gpu::PixelFormat half = gpu::PixelFormat::RGBA16F;
  // The bound leaves out the last two draws, the background and the display, which go to the
  // view-sized output. The indices are those of a first frame, which has no motion draw, so they
  // are one lower than in later frames.
  for (std::size_t i = 0; i + 2 < first.draws.size(); ++i) {
    SCOPED_TRACE(i);
    const bool dye = i == 1 || i == 28 || i == 30;  // the dye, its advection and the blend
    EXPECT_EQ(SizeOf(first.draws[i].target),
              dye ? (gpu::TextureSize{512, 911}) : (gpu::TextureSize{128, 228}));
    // The encoded values are kept in half floats in every intermediate target, on the dye grid as
    // well as on the simulation grid.
    EXPECT_EQ(SharedDevice().GetTargetFormat(first.draws[i].target), half);
  }
  EXPECT_EQ(SizeOf(first.draws.back().target), (gpu::TextureSize{720, 1280})) << "the display into Output";
}

// A normal frame has 34 draws in 33 passes, as the background and the display share the output's
// pass. A restart has no motion draw, so its 33 draws fill 32 passes; the other 4 of its 36 only
// clear a target.
TEST_F(FluidEffect, AFrameRunsThirtyThreePassesAndARestartThirtySix) {
  tamrixcore::PostEffectPtr effect = OnView(200, 300);
  const Record first = RecordFrame(effect);
  EXPECT_EQ(first.passes, 36u);
  EXPECT_EQ(first.draws.size(), 33u);
  // There is no earlier picture to compare with yet, so nothing may read one.
  for (const RecordedEvent& draw : first.draws) EXPECT_FALSE(draw.uniforms.count("LAST_FRAME"));
  for (int frame = 0; frame < 2; ++frame) {
    const Record next = RecordFrame(effect);
    EXPECT_EQ(next.passes, 33u);
    ASSERT_EQ(next.draws.size(), 34u);
    EXPECT_TRUE(next.draws[0].uniforms.count("LAST_FRAME")) << "the motion pass first";
  }
  // A new view size and a change of the dye grid both restart the simulation.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({300, 200}));
  // The short side keeps its 128 and the long one follows the new shape: 128 x 300 / 200 = 192.
  // The frame after it is back at 33 passes, so a resize costs one restart and not a run of them.
  const Record resized = RecordFrame(effect);
  EXPECT_EQ(resized.passes, 36u);
  ASSERT_EQ(resized.draws.size(), 33u);
  EXPECT_EQ(SizeOf(resized.draws[0].target), (gpu::TextureSize{192, 128}));
  EXPECT_EQ(RecordFrame(effect).passes, 33u);
  // Quality 3 gives a short side of 128 x 8 = 1024 and a long one of 1024 x 300 / 200 = 1536. Draw
  // 1 of a restarted frame is the dye.
  effect->SetParameter("visual_quality", Value(maths::vector1{3.0f}));
  const Record restarted = RecordFrame(effect);
  EXPECT_EQ(restarted.passes, 36u);
  ASSERT_EQ(restarted.draws.size(), 33u);
  EXPECT_EQ(SizeOf(restarted.draws[1].target), (gpu::TextureSize{1536, 1024}));
  // The _bak field holds the value last applied, here the new quality once the restart is done.
  EXPECT_EQ(effect->GetParameter("visual_quality_bak"), Value(maths::vector1{3.0f}));
}

// Velocity, pressure and dye are each read from one target while another is written, and the roles
// then change. The test follows the chain by comparing the target behind each input with the
// target of the draw that should have produced it.
TEST_F(FluidEffect, EachPairReadsWhatWasWrittenLast) {
  tamrixcore::PostEffectPtr effect = OnView(200, 300);
  // This frame is thrown away: it has no motion draw, and the indices below count from one.
  RecordFrame(effect);
  const Record frame = RecordFrame(effect);
  ASSERT_EQ(frame.draws.size(), 34u);
  const auto& d = frame.draws;
  // motion, force, dye, curl, swirl, divergence, pressure start, 20 iterations, pressure force,
  // velocity advection, dye advection, previous frame, blend, background, display.
  EXPECT_EQ(TargetOf(d[1], "MOTION_VECTOR"), d[0].target);
  EXPECT_EQ(TargetOf(d[4], "VELOCITY"), d[1].target) << "the swirl reads the force";
  EXPECT_EQ(TargetOf(d[4], "CURL"), d[3].target);
  EXPECT_EQ(TargetOf(d[5], "VELOCITY"), d[4].target);
  EXPECT_EQ(TargetOf(d[7], "PRESSURE"), d[6].target);
  // The 20 iterations are draws 7 to 26. Each has to read the result of the one before it; if the
  // pair did not swap, the iterations would repeat the same step.
  for (std::size_t i = 8; i < 27; ++i) EXPECT_EQ(TargetOf(d[i], "PRESSURE"), d[i - 1].target) << i;
  EXPECT_EQ(TargetOf(d[7], "DIVERGENCE"), d[5].target);
  EXPECT_EQ(TargetOf(d[27], "PRESSURE"), d[26].target);
  // The pressure is taken off the velocity left by the swirl, the same one whose divergence was
  // solved for, not off the older result of the force pass.
  EXPECT_EQ(TargetOf(d[27], "VELOCITY"), d[4].target);
  EXPECT_EQ(TargetOf(d[28], "ADVECT_SOURCE"), d[27].target);
  EXPECT_EQ(TargetOf(d[29], "VELOCITY"), d[28].target) << "the dye moves with the advected velocity";
  EXPECT_EQ(TargetOf(d[29], "ADVECT_SOURCE"), d[2].target);
  EXPECT_EQ(TargetOf(d[31], "COLOR"), d[29].target);
  EXPECT_EQ(TargetOf(d[33], "COLOR"), d[31].target) << "the display shows the blended dye";
  // Draw 5 is the divergence, which is needed only within its frame. The previous frame has to
  // last until the next motion pass, so the two may not share storage.
  EXPECT_NE(d[30].target, d[5].target) << "the previous frame has a target of its own";
  // The next frame goes on from the latest content of each pair.
  const Record after = RecordFrame(effect);
  ASSERT_EQ(after.draws.size(), 34u);
  EXPECT_EQ(TargetOf(after.draws[0], "LAST_FRAME"), d[30].target);
  EXPECT_EQ(TargetOf(after.draws[1], "FORCE_TARGET"), d[28].target);
  EXPECT_EQ(TargetOf(after.draws[2], "CUR_COLOR"), d[31].target);
  // The pressure is not started from zero: its first pass takes over the last iteration of the
  // frame before.
  EXPECT_EQ(TargetOf(after.draws[6], "PRESSURE"), d[26].target);
}

// Counts the writes to the effect's materials per frame, to hold that a field is sent on when its
// value changes and is otherwise left alone.
TEST_F(FluidEffect, OnlyChangedFieldsReachTheirMaterials) {
  tamrixcore::PostEffectPtr effect = OnView(200, 300);
  // Set between Initialize and the first frame: it reaches its material in the first frame.
  effect->SetParameter("curl", Value(maths::vector1{30.0f}));
  // One write and not two: the default of 80 is not sent in this frame before the new 30.
  const Record first = RecordFrame(effect);
  EXPECT_EQ(first.Writes("CURL_CONFIG"), 1u);
  const Record unchanged = RecordFrame(effect);
  for (const char* name :
       {"CURL_CONFIG", "FLOAT_MIN", "FLOAT_MAX", "FLUID_COLOR", "WIND_FIELD", "BLEND_MODE"})
    EXPECT_EQ(unchanged.Writes(name), 0u) << name;
  effect->SetParameter("fluid_init_color", Value(maths::vector3(0, 255, 0)));
  effect->SetParameter("float_max", Value(maths::vector1{127.0f}));
  effect->SetParameter("wind_dir", Value(maths::vector2(3, 4)));
  effect->SetParameter("wind_strength", Value(maths::vector1{2.0f}));
  // The four changes above are applied together in this one frame, so the counts below also show
  // that no change sends another's uniforms a second time.
  const Record changed = RecordFrame(effect);
  // The initial colour has two destinations, FLUID_COLOR and SRC_PHASE_1, and both have to follow
  // it.
  EXPECT_EQ(changed.Writes("FLUID_COLOR"), 1u);
  EXPECT_EQ(changed.Writes("SRC_PHASE_1"), 1u);
  // The range belongs to the encoding shared by the passes, so seven materials take it. If one
  // were left behind, it would decode its neighbours' values with the wrong zero.
  EXPECT_EQ(changed.Writes("FLOAT_MIN"), 7u);
  EXPECT_EQ(changed.Writes("FLOAT_MAX"), 7u);
  EXPECT_EQ(changed.Writes("VEL_FLOAT_MIN"), 1u);
  EXPECT_EQ(changed.Writes("VEL_FLOAT_MAX"), 1u);
  EXPECT_EQ(changed.Writes("WIND_FIELD"), 1u);
  ASSERT_EQ(changed.draws.size(), 34u);
  // float_max 127 gives a minimum of -128. Draw 3 is the curl, one of the readers of the range.
  EXPECT_FLOAT_EQ(As<float>(changed.draws[3].uniforms.at("FLOAT_MIN")), -128.0f);
  const maths::vector2 wind = As<maths::vector2>(changed.draws[1].uniforms.at("WIND_FIELD"));
  EXPECT_FLOAT_EQ(wind.x, 1.2f);
  EXPECT_FLOAT_EQ(wind.y, 1.6f);
  // The field holds colours as 0 to 255 and the shader gets 0 to 1, so (0, 255, 0) arrives as (0,
  // 1, 0).
  EXPECT_EQ(As<maths::vector3>(changed.draws[2].uniforms.at("FLUID_COLOR")), maths::vector3(0, 1, 0));
  EXPECT_EQ(changed.passes, 33u) << "a new range restarts nothing";
}

// One advection material serves velocity and dye, or two do; either way the flag may be seen only
// by the dye, and only in colour mode 0. The first frame has the advections at draws 27 and 28,
// the later one at 28 and 29.
TEST_F(FluidEffect, TheMultiPhaseColourAndTheMasksFollowTheirFlags) {
  tamrixcore::PostEffectPtr effect = OnView(200, 300);
  effect->SetParameter("use_multi_phase_color", Value(maths::vector1{1.0f}));
  effect->SetParameter("color_mode", Value(maths::vector1{1.0f}));
  Record frame = RecordFrame(effect);
  ASSERT_EQ(frame.draws.size(), 33u);
  EXPECT_EQ(As<float>(frame.draws[27].uniforms.at("SRC_MULTI_PHASE")), 0.0f) << "the velocity";
  EXPECT_EQ(As<float>(frame.draws[28].uniforms.at("SRC_MULTI_PHASE")), 0.0f) << "colours of the picture";
  // A mask whose flag is off is not bound at all, and turning the flag on binds it once.
  EXPECT_EQ(frame.Writes("DYE_MASK"), 0u);
  EXPECT_EQ(frame.Writes("DISPLAY_MASK"), 0u);
  effect->SetParameter("color_mode", Value(maths::vector1{0.0f}));
  effect->SetParameter("use_fluid_init_mask", Value(maths::vector1{1.0f}));
  effect->SetParameter("use_display_mask", Value(maths::vector1{1.0f}));
  frame = RecordFrame(effect);
  ASSERT_EQ(frame.draws.size(), 34u);
  EXPECT_EQ(As<float>(frame.draws[29].uniforms.at("SRC_MULTI_PHASE")), 1.0f);
  EXPECT_EQ(frame.Writes("DYE_MASK"), 1u);
  EXPECT_EQ(frame.Writes("DISPLAY_MASK"), 1u);
}

// A dark picture with a white 24 x 24 square whose left edge is at x.
gpu::Image SquareAt(int size, int x, int y) {
  // The square is written without a bounds check, so x and y may be at most size - 24. Three
  // channels are set; alpha stays as Solid left it.
  gpu::Image image = glimmora::testing::Solid(size, size, 10, 10, 10);
  for (int j = y; j < y + 24; ++j)
    for (int i = x; i < x + 24; ++i) std::fill_n(image.at(i, j), 3, 255);
  return image;
}

// Dye of the default colour (255, 100, 0) over a dark pixel: red well above green and blue.
bool Dyed(const std::uint8_t* p) {
  // The first test drops the dark picture (10 is not above 60), the second drops white and grey,
  // where red and blue are equal.
  return p[0] > 60 && p[0] > p[2] + 40;
}

TEST_F(FluidEffect, AMovingSquareLeavesDyeAlongItsPath) {
  constexpr int kView = 128, kTop = 52;
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  gpu::Image out;
  // The left edge goes 16, 24, 32. The first frame has nothing to compare with, so the dye comes
  // from the two moves after it.
  for (int frame = 0; frame < 3; ++frame) {
    Show(SquareAt(kView, 16 + 8 * frame, kTop));
    Frame();
    out = *SharedDevice().ReadPixels(SharedDevice().GetOutputTarget());
  }
  // The path by the third frame: the squares' union, x from 16 to 56, y from 52 to 76.
  int dyed = 0, astray = 0;
  for (int y = 0; y < kView; ++y)
    for (int x = 0; x < kView; ++x) {
      const std::uint8_t* p = out.at(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) continue;  // the square itself
      if (!Dyed(p)) continue;
      // The distance from the box around the path, zero along an axis on which the pixel lies
      // within it. At (66, 46) dx is 10 and dy is 6, a distance of 11.7, which counts as near; at
      // (80, 64) dx is 24, which counts as astray.
      const int dx = std::max({16 - x, 0, x - 56}), dy = std::max({kTop - y, 0, y - (kTop + 24)});
      if (std::hypot(dx, dy) <= 20) {
        ++dyed;
      } else {
        ++astray;
      }
    }
  EXPECT_GT(dyed, 40) << "dye along the path";
  EXPECT_EQ(astray, 0) << "no dye farther than 20 px from the path";
}

TEST_F(FluidEffect, AStillPictureShowsAsItIsAndWithoutTheBackgroundBlack) {
  constexpr int kView = 96;
  const gpu::Image picture = glimmora::testing::Gradient(kView, kView);
  Show(picture);
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  gpu::Image out;
  // Several frames, because a small false motion would add a little dye each time and might not
  // show in the first one.
  for (int frame = 0; frame < 10; ++frame) {
    Frame();
    out = *SharedDevice().ReadPixels(SharedDevice().GetOutputTarget());
  }
  EXPECT_TRUE(glimmora::testing::ImagesMatch(out, picture, 2, "fluid_still"));
  effect->SetParameter("display_background", Value(maths::vector1{0.0f}));
  Frame();
  out = *SharedDevice().ReadPixels(SharedDevice().GetOutputTarget());
  for (int y = 0; y < kView; y += 5)
    for (int x = 0; x < kView; x += 5) {
      const std::uint8_t* p = out.at(x, y);
      // The output is opaque black: alpha stays 255 although nothing of the picture is shown. The
      // square view is sampled at every fifth pixel.
      ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255) << x << "," << y;
    }
}

// Another effect after the fluid that writes a scratch target of the simulation grid's size (shared
// storage, ST_SWAP_A) each frame: the fluid's previous frame is its own, so a still picture shows no
// motion and passes through.
TEST_F(FluidEffect, AnotherEffectsScratchTargetLeavesThePreviousFrameAlone) {
  constexpr int kView = 96;
  const gpu::Image picture = glimmora::testing::Gradient(kView, kView);
  Show(picture);
  // Returning 200 places the probe behind the fluid, whose queue is 100. It is static, so it
  // outlives the test body.
  static const ProbeScript scratch{
      .initialize = [](EffectHost&, maths::vector2) -> std::optional<int> { return 200; },
      .process =
          [](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
             gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
            // A 96 x 96 view at the default quality has a 128 x 128 simulation grid, so this asks
            // for just that size. The white clear would look like a changed picture if the fluid's
            // previous frame lay in the same storage.
            const gpu::RenderTargetHandle target = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, {128, 128});
            if (context.BeginRenderPass(target, gpu_engine::ClearFlagsOf(tamrixcore::CF_COLOR), {1, 1, 1, 1}))
              context.EndRenderPass();
            // The probe copies its input on to the output, so what is compared at the end is still
            // the fluid's result.
            if (context.BeginRenderPass(output, gpu_engine::ClearFlagsOf(tamrixcore::CF_COLOR),
                                        {0, 0, 0, 0})) {
              Blit(host, context, scene);
              context.EndRenderPass();
            }
            host.DiscardRenderTarget(target);
          },
      .resizeview = {}};
  RegisterProbe("test:fluid_scratch", scratch);
  tamrixcore::PostEffectPtr effect = OnView(kView, kView);
  tamrixcore::PostEffectPtr other = view_->CreatePostEffect();
  other->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("test:fluid_scratch"));
  ASSERT_TRUE(other->CreateResource());
  gpu::Image out;
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    out = *SharedDevice().ReadPixels(SharedDevice().GetOutputTarget());
  }
  EXPECT_TRUE(glimmora::testing::ImagesMatch(out, picture, 2, "fluid_scratch"));
}

TEST_F(FluidEffect, AFieldOfTheWrongKindOrAMissingMaterialLeavesItDrawing) {
  {
    tamrixcore::PostEffectPtr effect = OnView(200, 300);
    corelib::LogCapture log;
    // A string where a number belongs, then one component where two do, and below a number in
    // place of a texture.
    effect->SetParameter("curl", Value(std::string("strong")));
    effect->SetParameter("wind_dir", Value(maths::vector1{2.0f}));
    effect->SetParameter("use_fluid_init_mask", Value(maths::vector1{1.0f}));
    effect->SetParameter("fluid_init_mask", value::Num(7));
    for (int i = 0; i < 2; ++i) {
      const Record frame = RecordFrame(effect);
      // The bad values neither stop a pass nor restart the simulation: the second frame has its
      // usual 34 draws.
      EXPECT_EQ(frame.draws.size(), i == 0 ? 33u : 34u);
      EXPECT_EQ(frame.Writes("CURL_CONFIG"), 0u);
    }
    EXPECT_EQ(effect->GetParameter("curl"), Value(std::string("strong"))) << "kept as written";
    // Two frames have run with the bad value, and it is reported once, not per frame.
    EXPECT_EQ(log.Count("the field curl"), 1u);
    EXPECT_EQ(log.Count("the field wind_dir"), 1u);
    view_->DeletePostEffect(effect);
  }
  Show(glimmora::testing::Solid(kSize, kSize, 30, 30, 30));
  corelib::LogCapture log;
  tamrixcore::PostEffectPtr effect;
  {
    // The file is hidden only while the effect is created; the end of the block brings the root
    // back before the frame is drawn.
    RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(),
                        "documents/shaders/posteffect/fluid/pressure_step.material");
    effect = Effect(kFluid);
  }
  EXPECT_GE(log.Count("pressure_step.material"), 1u);
  // With one material missing the effect leaves the picture as it was, and the frame still
  // completes.
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "fluid_missing"));
  camera_->DeletePostEffect(effect);
}

}  // namespace
}  // namespace glimmora::posteffect::testing
