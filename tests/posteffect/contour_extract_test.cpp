// The contour extraction ("comm:script/tamrixengine/posteffect/contour_extract"): its published
// fields, the passes of a frame recorded on the device against the stage plan written out below
// (targets, inputs, step vectors, FLAG and WIDTH of every draw), the targets following a resize,
// fields of the wrong kind and missing materials, and the band it draws around a soft disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "effect_fixture.h"
#include "missing_file.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/recording_device.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using glimmora::testing::SharedDevice;

const std::string kContour = ScriptPath("contour_extract");

// The materials in the order the effect makes them, and a letter for each.
//   X Y: the Gaussian pair, 1 2: the smoothings, B: the band, E e: erosion, D d: dilation, G g: glow.
constexpr const char kMaterialLetters[] = "XY12BEeDdGg";
const char* const kMaterialPaths[] = {
    "comm:documents/contour_line/gaussianblur.material",
    "comm:documents/contour_line/gaussianblur.material",
    "comm:documents/contour_line/contoursmooth1.material",
    "comm:documents/contour_line/contoursmooth2.material",
    "comm:documents/contour_line/contourextract.material",
    "comm:documents/contour_line/erode.material",
    "comm:documents/contour_line/erode.material",
    "comm:documents/contour_line/dilate_circle_x.material",
    "comm:documents/contour_line/dilate_circle_y.material",
    "comm:documents/contour_line/glow.material",
    "comm:documents/contour_line/glow.material",
};

// One pass of the plan. Targets: S Scene, 1 Rt1, 2 Rt2, o outRt, m maskRt, O Output.
struct Planned {
  char material;
  char from;  // the target whose colour is TEXTURE_DIFFUSE (the band pass: none)
  char into;
  std::string stepName;  // the step uniform of the pass, if any
  maths::vector2 step;
  std::optional<float> flag, width;
};

struct Moves {
  float blur = 0, inner = 0, outer = 0, glow = 0;
};

// A frame of the effect on a working size of w x h, stage by stage.
std::vector<Planned> Plan(const Moves& moves, float w, float h) {
  std::vector<Planned> plan;
  const auto gauss = [&](char m, char from, char into, float step, float flag) {
    const bool x = m == 'X';
    plan.push_back({m, from, into, "GAUSSIAN_STEP", {x ? step / w : 0.0f, x ? 0.0f : step / h}, flag, {}});
  };
  const auto plain = [&](char m, char from, char into) { plan.push_back({m, from, into, "", {}, {}, {}}); };
  // A: smoothing.
  gauss('X', 'S', '1', 1, 1);
  gauss('Y', '1', '2', 1, 1);
  plain('1', '2', '1');
  gauss('X', '1', '2', 1, 1);
  gauss('Y', '2', '1', 1, 1);
  plain('2', '1', '2');
  gauss('X', '2', '1', 1, 1);
  gauss('Y', '1', 'm', 1, 1);
  // B and C: the two boundaries.
  const auto boundary = [&](float move, char into) {
    if (move >= 0) {
      for (int pair = 0; pair < 2; ++pair) {
        const bool last = pair == 1;
        const float step = last ? move : move / 5;
        plan.push_back({'D', last ? '2' : 'm', '1', "DILATE_STEP", {step, 0}, {}, {}});
        plan.push_back({'d', '1', last ? into : '2', "DILATE_STEP", {0, step}, {}, {}});
      }
    } else {
      plan.push_back({'E', 'm', '1', "ERODE_STEP", {-10 * move, 0}, {}, {}});
      plan.push_back({'e', '1', into, "ERODE_STEP", {0, -10 * move}, {}, {}});
    }
  };
  boundary(moves.outer, 'o');
  boundary(moves.inner, 'm');
  // D: softening.
  gauss('X', 'o', '1', 1, 1);
  gauss('Y', '1', 'o', 1, 1);
  gauss('X', 'm', '1', 1, 1);
  gauss('Y', '1', 'm', 1, 1);
  // E, F, G.
  const bool glow = moves.glow > 0, feather = moves.blur > 0 || glow;
  plain('B', 0, feather ? '1' : 'O');
  if (feather) {
    const float b = std::max(moves.blur, 0.0f);
    gauss('X', '1', '2', b / 3, -1);
    gauss('Y', '2', '1', b / 3, -1);
    gauss('X', '1', '2', b / 10, -1);
    gauss('Y', '2', '1', b / 10, -1);
    gauss('X', '1', '2', b / 10, -1);
    gauss('Y', '2', glow ? '1' : 'O', b / 10, -1);
  }
  if (glow) {
    const float g = moves.glow;
    const float steps[] = {0.1f * g, 0.05f * g, 1}, widths[] = {3, 7, 3};
    for (int i = 0; i < 3; ++i) {
      plan.push_back({'G', '1', '2', "GAUSSIAN_STEP", {steps[i] / w, 0}, {}, widths[i]});
      plan.push_back({'g', '2', i == 2 ? 'O' : '1', "GAUSSIAN_STEP", {0, steps[i] / h}, {}, widths[i]});
    }
  }
  return plan;
}

template <class T>
std::optional<T> UniformOf(const RecordedEvent& draw, const std::string& name) {
  auto found = draw.uniforms.find(name);
  if (found == draw.uniforms.end()) return std::nullopt;
  if (const T* v = std::get_if<T>(&found->second)) return *v;
  return std::nullopt;
}

bool Near(maths::vector2 a, maths::vector2 b, float tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

class ContourExtractEffect : public EffectTest {
 protected:
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  void SetUp() override {
    EffectTest::SetUp();
    recorder_.Watch({"TEXTURE_DIFFUSE", "TEXTURE_DIFFUSE_IN", "TEXTURE_DIFFUSE_OUT", "GAUSSIAN_STEP", "FLAG",
                     "DILATE_STEP", "ERODE_STEP", "WIDTH", "INPUTSIZE"});
  }
  void TearDown() override {
    engine_.GetFramework().SetResolution({kSize, kSize});
    EffectTest::TearDown();
  }
  // The effect on a camera of its own drawing into a view of `size`.
  tamrixcore::PostEffectPtr ViewEffect(maths::vector2 size) {
    EXPECT_TRUE(engine_.GetFramework().SetResolution(size));
    view_ = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kContour));
    EXPECT_TRUE(effect->CreateResource());
    return effect;
  }
  static void Set(const tamrixcore::PostEffectPtr& effect, const Moves& moves) {
    effect->SetParameter("blurstep", value::Num(moves.blur));
    effect->SetParameter("inexpendstep", value::Num(moves.inner));
    effect->SetParameter("outexpendstep", value::Num(moves.outer));
    effect->SetParameter("glowstep", value::Num(moves.glow));
  }
  // The draws of one frame with the effect's materials.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  // Checks a recorded frame against the plan for a view of `view`.
  void ExpectPlan(const tamrixcore::PostEffectPtr& effect, const std::vector<RecordedEvent>& draws,
                  const Moves& moves, maths::vector2 view) {
    const float w = view.x / 2, h = view.y / 2;
    const std::vector<Planned> plan = Plan(moves, w, h);
    EXPECT_EQ(draws.size(), plan.size());
    if (draws.size() != plan.size()) return;
    std::map<std::uint32_t, char> letterOf;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i)
      letterOf[GpuMaterial(effect, i).id] = kMaterialLetters[i];
    std::map<char, std::uint32_t> targets;
    for (std::size_t i = 0; i < plan.size(); ++i) {
      SCOPED_TRACE("pass " + std::to_string(i + 1));
      const Planned& p = plan[i];
      const RecordedEvent& draw = draws[i];
      EXPECT_EQ(letterOf[draw.material.id], p.material);
      EXPECT_EQ(targets.emplace(p.into, draw.target.id).first->second, draw.target.id) << "into " << p.into;
      if (p.from == 'S') {
        const auto texture = UniformOf<gpu::TextureHandle>(draw, "TEXTURE_DIFFUSE");
        ASSERT_TRUE(texture);
        const gpu::RenderTargetHandle of = recorder_.TargetOfColour(*texture);
        EXPECT_TRUE(of) << "the scene's colour";
        targets.emplace('S', of.id);
      } else if (p.from) {
        const auto texture = UniformOf<gpu::TextureHandle>(draw, "TEXTURE_DIFFUSE");
        ASSERT_TRUE(texture);
        EXPECT_EQ(recorder_.TargetOfColour(*texture).id, targets[p.from]) << "from " << p.from;
      } else {
        const auto inner = UniformOf<gpu::TextureHandle>(draw, "TEXTURE_DIFFUSE_IN");
        const auto outer = UniformOf<gpu::TextureHandle>(draw, "TEXTURE_DIFFUSE_OUT");
        ASSERT_TRUE(inner && outer);
        EXPECT_EQ(recorder_.TargetOfColour(*inner).id, targets['m']) << "the inner boundary";
        EXPECT_EQ(recorder_.TargetOfColour(*outer).id, targets['o']) << "the outer boundary";
      }
      if (!p.stepName.empty()) {
        const auto step = UniformOf<maths::vector2>(draw, p.stepName);
        ASSERT_TRUE(step) << p.stepName;
        EXPECT_TRUE(Near(*step, p.step, 1e-6f)) << p.stepName << " (" << step->x << ", " << step->y
                                                << "), planned (" << p.step.x << ", " << p.step.y << ")";
      }
      if (p.flag) {
        EXPECT_EQ(UniformOf<float>(draw, "FLAG"), *p.flag);
      }
      if (p.width) {
        EXPECT_EQ(UniformOf<float>(draw, "WIDTH"), *p.width);
      }
      if (p.material == 'D' || p.material == 'E' || p.material == 'G') {
        EXPECT_EQ(UniformOf<maths::vector2>(draw, "INPUTSIZE"), maths::vector2(w, h));
      }
    }
    // Six distinct targets: the scene, the four working ones, Output.
    std::set<std::uint32_t> distinct;
    for (const auto& [letter, id] : targets) distinct.insert(id);
    EXPECT_EQ(distinct.size(), targets.size());
    for (char letter : {'1', '2', 'o', 'm'}) {
      gpu::RenderTargetHandle target;
      target.id = targets[letter];
      EXPECT_EQ(SharedDevice().GetTargetSize(target),
                (gpu::TextureSize{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))}))
          << letter;
    }
    const std::size_t outputs = static_cast<std::size_t>(
        std::count_if(plan.begin(), plan.end(), [](const Planned& p) { return p.into == 'O'; }));
    EXPECT_EQ(outputs, 1u) << "Output is written once, by the last pass";
    EXPECT_EQ(plan.back().into, 'O');
    gpu::RenderTargetHandle output;
    output.id = targets['O'];
    EXPECT_EQ(SharedDevice().GetTargetSize(output),
              (gpu::TextureSize{static_cast<int>(view.x), static_cast<int>(view.y)}));
  }

  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
  tamrixcore::CameraPtr view_;
};

TEST_F(ContourExtractEffect, PublishesItsFiveStepsInOrderWithTheirDefaultsAndMakesItsMaterials) {
  tamrixcore::PostEffectPtr effect = Effect(kContour);
  ASSERT_TRUE(effect);
  EXPECT_EQ(
      effect->RegisteredParameters(),
      (std::vector<std::string>{"smoothstep", "blurstep", "inexpendstep", "outexpendstep", "glowstep"}));
  EXPECT_EQ(effect->GetParameter("smoothstep"), value::Num(1.0));
  for (const char* name : {"blurstep", "inexpendstep", "outexpendstep", "glowstep"})
    EXPECT_EQ(effect->GetParameter(name), value::Num(0.0)) << name;
  EXPECT_EQ(effect->GetParameter("Queue"), value::Int(100));
  EXPECT_EQ(effect->Queue(), 100);
  ASSERT_EQ(effect->GetMaterials().size(), std::size(kMaterialPaths));
  for (std::size_t i = 0; i < std::size(kMaterialPaths); ++i)
    EXPECT_EQ(effect->GetMaterials()[i]->GetPath(), kMaterialPaths[i]) << i;
}

struct FrameCase {
  const char* name;
  Moves moves;
  std::size_t passes;
};

class ContourExtractFrames : public ContourExtractEffect, public ::testing::WithParamInterface<FrameCase> {};

// Two frames each, so the second frame shows what the first left in the materials (FLAG back at
// 1.0 in stages A and D, the smoothing steps restored).
TEST_P(ContourExtractFrames, DrawThePlannedPassesAtHalfTheView) {
  const FrameCase& c = GetParam();
  const maths::vector2 view(720, 1280);
  tamrixcore::PostEffectPtr effect = ViewEffect(view);
  Set(effect, c.moves);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::vector<RecordedEvent> draws = RecordFrame(effect);
    EXPECT_EQ(draws.size(), c.passes);
    ExpectPlan(effect, draws, c.moves, view);
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, ContourExtractFrames,
                         ::testing::Values(FrameCase{"AllZero", {}, 21},
                                           // The behaviour's defaults on 720 x 1280: dilate 2 x 720 / 10000.
                                           FrameCase{"BehaviourDefault", {0, 0, 0.144f, 0}, 21},
                                           FrameCase{"OuterEroded", {0, 0, -1, 0}, 19},
                                           FrameCase{"BothEroded", {0, -0.5f, -1, 0}, 17},
                                           FrameCase{"Feathered", {6, 0, 0, 0}, 27},
                                           FrameCase{"Glowing", {0, 0, 0, 10}, 33},
                                           FrameCase{"FeatheredAndGlowing", {6, 1, 2, 10}, 33},
                                           // A negative width counts as 0.
                                           FrameCase{"NegativeFeather", {-2, 0, 0, 0}, 21},
                                           FrameCase{"NegativeGlow", {0, 0, 0, -2}, 21},
                                           FrameCase{"NegativeGlowFeathered", {6, 0, 0, -2}, 27}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContourExtractEffect, TheFeatherModeIsUndoneByTheNextFrame) {
  const maths::vector2 view(720, 1280);
  tamrixcore::PostEffectPtr effect = ViewEffect(view);
  Set(effect, {6, 0, 0, 0});
  ExpectPlan(effect, RecordFrame(effect), {6, 0, 0, 0}, view);
  Set(effect, {});
  const std::vector<RecordedEvent> draws = RecordFrame(effect);
  ExpectPlan(effect, draws, {}, view);
  ASSERT_EQ(draws.size(), 21u);
  for (std::size_t i : {0u, 1u, 16u, 19u}) EXPECT_EQ(UniformOf<float>(draws[i], "FLAG"), 1.0f) << i;
}

TEST_F(ContourExtractEffect, AResizeRemakesTheTargetsAtTheNextFrameWithEveryStepOnTheNewSize) {
  tamrixcore::PostEffectPtr effect = ViewEffect({720, 1280});
  const Moves moves{6, -0.5f, 0.144f, 10};
  Set(effect, moves);
  ExpectPlan(effect, RecordFrame(effect), moves, {720, 1280});
  ASSERT_TRUE(engine_.GetFramework().SetResolution({1080, 1920}));
  ExpectPlan(effect, RecordFrame(effect), moves, {1080, 1920});
  ExpectPlan(effect, RecordFrame(effect), moves, {1080, 1920});
}

TEST_F(ContourExtractEffect, AFieldOfAnotherKindKeepsTheLastGoodValueAndIsLoggedOnce) {
  const maths::vector2 view(720, 1280);
  tamrixcore::PostEffectPtr effect = ViewEffect(view);
  effect->SetParameter("outexpendstep", value::Num(-1));
  ExpectPlan(effect, RecordFrame(effect), {0, 0, -1, 0}, view);
  corelib::LogCapture log;
  effect->SetParameter("outexpendstep", value::Value(std::string("wide")));
  effect->SetParameter("glowstep", value::Value(maths::vector2(1, 2)));
  for (int frame = 0; frame < 3; ++frame) ExpectPlan(effect, RecordFrame(effect), {0, 0, -1, 0}, view);
  EXPECT_EQ(effect->GetParameter("outexpendstep"), value::Value(std::string("wide"))) << "kept as written";
  EXPECT_EQ(log.Count("outexpendstep"), 1u);
  EXPECT_EQ(log.Count("glowstep"), 1u);
  effect->SetParameter("outexpendstep", value::Value(maths::vector1{2.0f}));
  ExpectPlan(effect, RecordFrame(effect), {0, 0, 2, 0}, view);
}

TEST_F(ContourExtractEffect, AMaterialThatCannotBeReadIsLoggedWithItsPathAndTheFrameGoesOn) {
  corelib::LogCapture log;
  tamrixcore::PostEffectPtr effect;
  {
    RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(),
                        "documents/contour_line/dilate_circle_y.material");
    effect = Effect(kContour, false);
  }
  EXPECT_GE(log.Count("dilate_circle_y.material"), 1u);
  const gpu::Image frame = Frame();
  EXPECT_EQ(frame.width, kSize);
  camera_->DeletePostEffect(effect);
}

// --- pixels ---

// A soft disc of radius 100 px in the middle of a 320 x 320 view (its edge a ramp 4 px wide), with
// outexpendstep 4: the outer boundary moves out by 0.8 + 4 working texels (9.6 px at full size), so
// the band lies in [100, 109.6] px from the centre; the centre and the far outside stay dark.
TEST_F(ContourExtractEffect, TheBandAroundASoftDiscIsAsWideAsTheDilation) {
  constexpr int kView = 320;
  constexpr double kRadius = 100, kBand = 9.6;
  gpu::Image disc = gpu::MakeImage(kView, kView, 4);
  for (int y = 0; y < kView; ++y)
    for (int x = 0; x < kView; ++x) {
      const double r = std::hypot(x + 0.5 - kView / 2.0, y + 0.5 - kView / 2.0);
      const auto v =
          static_cast<std::uint8_t>(std::lround(255 * std::clamp((kRadius + 2 - r) / 4, 0.0, 1.0)));
      std::uint8_t* p = disc.at(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  Show(disc);
  auto target = glimmora::testing::EngineTarget(kView, kView);
  tamrixcore::CameraPtr camera = glimmora::testing::OrthoCamera(scene_, "disc", 3, false, target);
  tamrixcore::PostEffectPtr effect = camera->CreatePostEffect();
  effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kContour));
  ASSERT_TRUE(effect->CreateResource());
  effect->SetParameter("outexpendstep", value::Num(4));
  Frame();
  const auto out = SharedDevice().ReadPixels(gpu_->TargetOf(*target));
  ASSERT_TRUE(out);
  // Along the four axes and the diagonals: the band's lit run (red above half) from the centre out.
  const double directions[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071, 0.7071}, {-0.7071, 0.7071}};
  for (const auto& d : directions) {
    SCOPED_TRACE(std::to_string(d[0]) + "," + std::to_string(d[1]));
    double first = -1, last = -1;
    for (double r = 0; r < 150; r += 0.5) {
      const int x = static_cast<int>(kView / 2.0 + d[0] * r), y = static_cast<int>(kView / 2.0 + d[1] * r);
      if (out->at(x, y)[0] > 127) {
        if (first < 0) first = r;
        last = r;
      }
    }
    ASSERT_GE(first, 0) << "no band";
    EXPECT_NEAR(first, kRadius, 3.0) << "the band starts at the disc's edge";
    EXPECT_NEAR(last - first, kBand, 3.0) << "as wide as the dilation";
  }
  const auto at = [&](double x, double y) { return out->at(static_cast<int>(x), static_cast<int>(y))[0]; };
  EXPECT_LT(at(kView / 2.0, kView / 2.0), 10) << "the centre";
  EXPECT_LT(at(kView / 2.0 + 80, kView / 2.0), 10) << "inside the disc";
  EXPECT_LT(at(kView / 2.0 + 130, kView / 2.0), 10) << "far outside";
  EXPECT_LT(at(5, 5), 10) << "the corner";
}

// With no move, feather or glow both boundaries are the smoothed mask and the band between them is
// empty.
TEST_F(ContourExtractEffect, WithoutMovesBothBoundariesAreTheSmoothedMaskAndTheBandIsEmpty) {
  Show(Halves({255, 255, 255}, {0, 0, 0}));
  tamrixcore::PostEffectPtr effect = Effect(kContour);
  const gpu::Image frame = Frame();
  int brightest = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) brightest = std::max(brightest, int{frame.at(x, y)[0]});
  EXPECT_LE(brightest, 8) << "an empty band";
}

// Erosion moves the inner boundary inward by |inexpendstep| working texels: with -3 the band runs
// from 6 px inside the edge to the edge.
TEST_F(ContourExtractEffect, AnErodedInnerBoundaryLightsTheInsideOfTheEdge) {
  Show(Halves({255, 255, 255}, {0, 0, 0}));
  tamrixcore::PostEffectPtr effect = Effect(kContour);
  effect->SetParameter("inexpendstep", value::Num(-3));
  const gpu::Image frame = Frame();
  std::vector<int> lit;
  for (int x = 0; x < kSize; ++x)
    if (frame.at(x, kSize / 2)[0] > 127) lit.push_back(x);
  ASSERT_FALSE(lit.empty());
  EXPECT_NEAR(lit.front(), kSize / 2 - 6, 2);
  EXPECT_NEAR(lit.back() + 1, kSize / 2, 2);
}

// The band of outexpendstep 3 (0.6 + 3 working texels: 7.2 px) right of the edge of two halves; a
// feather softens its sides (more columns part lit), a glow spreads light beyond them.
TEST_F(ContourExtractEffect, AFeatherSoftensTheBandAndAGlowSpreadsIt) {
  Show(Halves({255, 255, 255}, {0, 0, 0}));
  tamrixcore::PostEffectPtr effect = Effect(kContour);
  struct Row {
    int lit = 0, partly = 0, reached = 0;  // above half, between 20 and 235, above 20
  };
  const auto row = [&](double blur, double glow) {
    effect->SetParameter("outexpendstep", value::Num(3));
    effect->SetParameter("blurstep", value::Num(blur));
    effect->SetParameter("glowstep", value::Num(glow));
    const gpu::Image frame = Frame();
    Row r;
    for (int x = 0; x < kSize; ++x) {
      const int v = frame.at(x, kSize / 2)[0];
      r.lit += v > 127;
      r.partly += v > 20 && v < 235;
      r.reached += v > 20;
    }
    return r;
  };
  const Row plain = row(0, 0), feathered = row(4, 0), glowing = row(0, 20);
  EXPECT_NEAR(plain.lit, 7, 2);
  EXPECT_GT(feathered.partly, plain.partly + 2);
  EXPECT_GT(glowing.reached, plain.reached + 2);
}

}  // namespace
}  // namespace glimmora::posteffect::testing
