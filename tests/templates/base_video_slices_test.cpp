// The base-video slices on the stage: what each kind of slice puts in the Output layer and on its
// cameras, when its effects switch on, what Clear leaves, and the pixels of the composition (the
// base cell, a screen slice through its capture pass, additive and alpha-blended slices, and the mask
// renders between them) predicted from the video frame's blocks and the blend formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/gpu_engine/post_effect_catalogue.h"
#include "render/queue/queue_records.h"
#include "template_stage.h"
#include "templates/wemba/base_video_slices.h"
#include "templates/wemba/mask_sequence.h"
#include "testing/gpu_builders.h"

namespace glimmora::templates::wemba {
namespace {

using testing::CellAt;
using testing::ExpectRgb;
using testing::Rgb;

class Slices : public testing::TemplateStage {
 protected:
  std::unique_ptr<BaseVideoSlice> Make(std::int64_t row, std::int64_t col,
                                       std::optional<std::string> mode = std::nullopt) {
    const SliceParameters parameters{2, 2, row, col, std::move(mode)};
    std::unique_ptr<BaseVideoSlice> slice;
    if (row == 0 && col == 0)
      slice = std::make_unique<Normalbase>(rt_, parameters);
    else
      slice = std::make_unique<BlendBase>(rt_, parameters);
    slice->After();
    return slice;
  }
  // The objects filed in the Output layer that are still there.
  std::size_t FiledInOutput() {
    std::size_t n = 0;
    for (const auto& [id, entry] : queue().GetLayer(render::RenderLayer::Output).nodes)
      if (!entry.wrapper.expired() || !entry.bare.expired()) ++n;
    return n;
  }
  tamrixcore::PostEffectPtr Effect(std::string_view name) {
    for (const tamrixcore::PostEffectPtr& effect : OutputEffects())
      if (effect->GetName() == name) return effect;
    return nullptr;
  }
  static const std::string& MaterialText(const BaseVideoSlice& slice) {
    return slice.quadnode->render->GetMaterial(1)->GetText();
  }
};

TEST_F(Slices, TheBaseAloneIsOneOpaqueQuadInOutputWithoutEffects) {
  const std::size_t filedBefore = FiledInOutput();
  auto base = Make(0, 0, "Screen");  // the base ignores its mode
  EXPECT_EQ(FiledInOutput(), filedBefore + 1);
  EXPECT_TRUE(OutputEffects().empty());
  EXPECT_EQ(base->quadnode->GetSequence(), Output()->GetSequence());
  const std::string& text = MaterialText(*base);
  EXPECT_NE(text.find("RENDER_QUEUE = OPAQUE\n"), std::string::npos) << text;
  EXPECT_NE(text.find("ALPAH_MODE = { ALPAH_OFF }"), std::string::npos) << text;
  EXPECT_NE(text.find("\"BaseVideoVertex\""), std::string::npos) << text;
  EXPECT_FALSE(base->quadnode->isshow) << "hidden until its first update";
  EXPECT_FALSE(base->isShow);
}

// Each blended kind: its render queue and alpha row, whether it is filed in Output or captured, and the
// effects it puts on the Output camera (all disabled until the first update).
TEST_F(Slices, EachBlendedKindTakesItsQueueItsAlphaRowAndItsEffects) {
  struct Case {
    std::optional<std::string> mode;
    const char* queue;
    const char* alpha;
    bool captured;
    const char* blendEffect;  // null: none
  } cases[] = {
      {"Screen", "RENDER_QUEUE = OPAQUE\n", "{ ALPAH_OFF }", true, "blend_screen"},
      {"Overlay", "RENDER_QUEUE = OPAQUE\n", "{ ALPAH_OFF }", true, "blend_overlay"},
      {"SoftLight", "RENDER_QUEUE = OPAQUE\n", "{ ALPAH_OFF }", true, "blend_softlight"},
      {"Normal", "RENDER_QUEUE = OPAQUE\n", "{ ALPAH_OFF }", true, "blend_normal"},
      {"Add", "RENDER_QUEUE = OPAQUE + 20\n", "{ ALPAH_BLEND, SRC_ALPHA, ONE, SRC_ALPHA, ONE }", false,
       nullptr},
      {"Blend", "RENDER_QUEUE = OPAQUE + 20\n", "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }",
       false, nullptr},
      {std::nullopt, "RENDER_QUEUE = OPAQUE + 20\n",
       "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode.value_or("no mode"));
    const std::size_t filedBefore = FiledInOutput();
    auto made = Make(0, 1, c.mode);
    auto& slice = dynamic_cast<BlendBase&>(*made);
    EXPECT_EQ(slice.isblend, c.captured);
    EXPECT_NE(MaterialText(slice).find(c.queue), std::string::npos) << MaterialText(slice);
    EXPECT_NE(MaterialText(slice).find(std::string("ALPAH_MODE = ") + c.alpha), std::string::npos);
    EXPECT_EQ(FiledInOutput(), filedBefore + (c.captured ? 0 : 1));
    EXPECT_EQ(static_cast<bool>(slice.historical_camera), c.captured);
    if (c.captured) {
      EXPECT_EQ(slice.quadnode->GetSequence(), -2900);
      EXPECT_EQ(slice.historical_camera->GetSequence(), -2900);
      EXPECT_TRUE(slice.historical_camera->camera->isDrawing());
      EXPECT_EQ(slice.historical_camera->GetAttachedRenderTarget(), slice.rt);
      EXPECT_EQ(slice.rt->GetSize(), maths::vector2(kWidth, kHeight));
      ASSERT_TRUE(slice.tex);
      const tamrixcore::PostEffectPtr blend = Effect(c.blendEffect);
      ASSERT_TRUE(blend);
      EXPECT_EQ(blend, slice.blend->post);
      EXPECT_EQ(blend->GetParameter("blendtex").asHandle(), slice.tex) << "fed with the capture texture";
      EXPECT_FALSE(blend->isEnabled());
    }
    ASSERT_TRUE(slice.fxaa && slice.pixelcut);
    EXPECT_EQ(slice.fxaa->post->Queue(), 311);
    EXPECT_EQ(slice.pixelcut->post->Queue(), 313);
    EXPECT_FALSE(slice.fxaa->post->isEnabled());
    EXPECT_FALSE(slice.pixelcut->post->isEnabled());
    EXPECT_EQ(OutputEffects().size(), c.captured ? 3u : 2u);
    slice.Clear();
    EXPECT_TRUE(OutputEffects().empty());
  }
}

TEST_F(Slices, TheScreenBlendTakesItsOwnQueueAndTheCaptureCameraTheOutputsPlanes) {
  auto made = Make(0, 1, "Screen");
  auto& slice = dynamic_cast<BlendBase&>(*made);
  EXPECT_EQ(slice.blend->post->Queue(), 101);
  EXPECT_FLOAT_EQ(slice.historical_camera->GetNear(), Output()->GetNear());
  EXPECT_FLOAT_EQ(slice.historical_camera->GetFar(), Output()->GetFar());
  EXPECT_EQ(slice.historical_camera->GetForward(), Output()->GetForward());
}

// The first update shows the slice and switches every effect on; later updates only refresh the
// values (an effect switched off since stays off).
TEST_F(Slices, TheEffectsSwitchOnAtTheFirstUpdateAndOnlyThen) {
  auto made = Make(0, 1, "Screen");
  auto& slice = dynamic_cast<BlendBase&>(*made);
  slice.Update(0.03);
  EXPECT_TRUE(slice.quadnode->isshow);
  EXPECT_EQ(slice.isShow, true);
  for (const auto& effect : {slice.blend, slice.fxaa, slice.pixelcut}) EXPECT_TRUE(effect->post->isEnabled());
  slice.fxaa->Disable();
  slice.Update(0.03);
  EXPECT_FALSE(slice.fxaa->post->isEnabled());
  EXPECT_TRUE(slice.blend->post->isEnabled());
}

TEST_F(Slices, ABlendScriptThatDoesNotLoadLeavesItsEffectWithoutTheTextureAndSwitchedOnWithTheOthers) {
  rt_.Get<gpu_engine::PostEffectCatalogue>().Register(
      "comm:script/tamrixengine/posteffect/blend_overlay",
      [](tamrixcore::PostEffectEntity&, gpu_engine::EngineResources&) { return nullptr; });
  auto made = Make(0, 1, "Overlay");
  auto& slice = dynamic_cast<BlendBase&>(*made);
  ASSERT_TRUE(slice.blend);
  EXPECT_TRUE(slice.blend->post->GetParameter("blendtex").isAbsent());
  EXPECT_FALSE(slice.blend->HasSetter("blendtex"));
  slice.Update(0.03);
  EXPECT_TRUE(slice.blend->post->isEnabled());
  EXPECT_TRUE(slice.fxaa->post->isEnabled());
}

TEST_F(Slices, AModeOfNoTableIsSaidAndBlendedAsBlend) {
  auto made = Make(1, 1, "Multiply");
  auto& slice = dynamic_cast<BlendBase&>(*made);
  EXPECT_TRUE(
      log_.Contains(corelib::LogLevel::Error, "halvine: the blend mode Multiply is neither Add, Blend"));
  EXPECT_FALSE(slice.isblend);
  EXPECT_FALSE(slice.historical_camera);
  EXPECT_NE(MaterialText(slice).find("{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }"),
            std::string::npos);
}

TEST_F(Slices, ClearLeavesNeitherEffectsNorCaptureCameraNorQuad) {
  const std::size_t nodesBefore = Nodes();
  auto made = Make(0, 1, "Screen");
  auto& slice = dynamic_cast<BlendBase&>(*made);
  slice.Update(0.03);
  Frame();
  const std::weak_ptr<tamrixcore::Node> camera = slice.historical_camera->GetCameraNode();
  const std::weak_ptr<tamrixcore::Node> quad = slice.quadnode->GetNode();
  const tamrixcore::RenderTargetPtr target = slice.rt;
  slice.Clear();
  EXPECT_TRUE(OutputEffects().empty());
  EXPECT_TRUE(camera.expired() || camera.lock()->isReleased()) << "the capture camera no longer draws";
  EXPECT_TRUE(quad.expired() || quad.lock()->isReleased());
  EXPECT_TRUE(target->isReleased()) << "released at once";
  EXPECT_FALSE(slice.rt || slice.tex || slice.blend || slice.fxaa || slice.pixelcut ||
               slice.historical_camera);
  EXPECT_EQ(Nodes(), nodesBefore);
  slice.Clear();  // twice: nothing left to release
  Frame();
}

// ---- Pixels ----

// The screen of two colours, channel by channel.
Rgb Screen(const Rgb& a, const Rgb& b) {
  const auto s = [](double x, double y) { return 1.0 - (1.0 - x) * (1.0 - y); };
  return {s(a.r, b.r), s(a.g, b.g), s(a.b, b.b)};
}

Rgb Add(const Rgb& a, const Rgb& b) {
  return {std::min(a.r + b.r, 1.0), std::min(a.g + b.g, 1.0), std::min(a.b + b.b, 1.0)};
}

// The block centres of the view's quarters: each lies inside one block of every cell, away from the
// block edges that anti-aliasing softens.
constexpr double kCentres[] = {0.25, 0.75};
// The pixel cut keeps [0, 0.99] of the picture's width over the whole view.
constexpr double kCut = 0.99;

TEST_F(Slices, TheBaseShowsItsCellOverTheWholeView) {
  auto base = Make(0, 0);
  base->Update(0.03);
  const gpu::Image image = Frame();
  for (double u : kCentres)
    for (double v : kCentres) ExpectRgb(image, u, v, CellAt(0, 0, u, v), 2, "the base cell");
  // Near the view's corners: the cell's own corners, nothing of its neighbours.
  ExpectRgb(image, 0.99, 0.99, CellAt(0, 0, 0.99, 0.99), 2, "the cell's bottom-right corner");
  ExpectRgb(image, 0.0, 0.0, CellAt(0, 0, 0.0, 0.0), 2, "the cell's top-left corner");
}

TEST_F(Slices, AScreenSliceIsScreenedOverTheBaseThroughItsCapturePass) {
  auto base = Make(0, 0);
  auto screen = Make(0, 1, "Screen");
  base->Update(0.03);
  screen->Update(0.03);
  const gpu::Image image = Frame();
  for (double u : kCentres)
    for (double v : kCentres)
      ExpectRgb(image, u, v, Screen(CellAt(0, 0, kCut * u, v), CellAt(0, 1, kCut * u, v)), 3,
                "1 - (1 - base)(1 - slice)");
}

TEST_F(Slices, MaterialBlendsLayTheirCellOverTheBase) {
  struct Case {
    const char* mode;
    Rgb (*expected)(double u, double v);
  } cases[] = {
      {"Add", [](double u, double v) { return Add(CellAt(0, 0, u, v), CellAt(1, 1, u, v)); }},
      {"Blend", [](double u, double v) { return CellAt(1, 1, u, v); }},  // opaque: the slice replaces
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto base = Make(0, 0);
    auto slice = Make(1, 1, c.mode);
    base->Update(0.03);
    slice->Update(0.03);
    const gpu::Image image = Frame();
    for (double u : kCentres)
      for (double v : kCentres) ExpectRgb(image, u, v, c.expected(kCut * u, v), 3, c.mode);
    slice->Clear();
    base->Clear();
  }
}

// In Output the base draws first, the mask renders over it, the materially blended slices last: a mask
// render over the whole view covers the base, and an opaque "Blend" slice covers the mask render.
TEST_F(Slices, TheBaseDrawsBeneathTheMaskRendersAndTheBlendedSlicesAboveThem) {
  const Rgb picture{0.0, 1.0, 0.0};
  auto mask = MakeMaskSequence(rt_, {.customID = 1, .channel = "R"});
  ASSERT_TRUE(mask);
  mask->After();
  auto frame =
      std::make_shared<keypoints::squareinfo>(keypoints::kVideoGrid, maths::vector2(kWidth, kHeight));
  frame->PushSquare(0, 0, kWidth, 0, 0, kHeight, kWidth, kHeight);
  mask->reading.squareframes.push_back(frame);
  mask->mask_texture = testing::ImageTexture(glimmora::testing::Solid(4, 4, 255, 0, 0));
  mask->custom_texture = testing::ImageTexture(glimmora::testing::Solid(4, 4, 0, 255, 0));
  mask->UpdateFrame(1);
  mask->SetShow(true);
  auto base = Make(0, 0);
  base->Update(0.03);
  gpu::Image image = Frame();
  ExpectRgb(image, 0.25, 0.25, picture, 2, "the mask render over the base");
  auto blended = Make(1, 0, "Blend");
  blended->Update(0.03);
  image = Frame();
  for (double u : kCentres)
    for (double v : kCentres)
      ExpectRgb(image, u, v, CellAt(1, 0, kCut * u, v), 3, "the blended slice over both");
  mask->Clear();
}

}  // namespace
}  // namespace glimmora::templates::wemba
