// The photo template's text lines: the line render's quad, passes and uniforms, the material text and
// init list its tweens make, the line's timing from the host's frame index, its place over picture 1's
// area, bad input, and a line fading in and out on pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/host/recording_dovrapp.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "template_host_fixture.h"
#include "template_stage.h"
#include "templates/quillmere/custom_texture.h"
#include "templates/quillmere/defined.h"
#include "templates/quillmere/lyric_render.h"
#include "templates/quillmere/lyric_sequence.h"
#include "testing/gpu_builders.h"
#include "value/table.h"

namespace glimmora::templates::quillmere {
namespace {

using testing::Platform;

// Reads the value held by the render itself. A value that differs from pass to pass sits on the
// materials and has to be read there, as RECT_SCALE is below.
value::Value Uniform(const LyricRender& render, const char* name) {
  return render.render->GetParameter(render::UniformSlot(name));
}

// The two trailing optional fields stay empty; a test that wants a cover colour assigns CoverColor
// on the result.
defined::LineTween Tween(std::string name, std::string easing, std::vector<double> from,
                         std::vector<double> to) {
  return defined::LineTween{std::move(name), std::move(easing), std::move(from),
                            std::move(to),   std::nullopt,      std::nullopt};
}

// Spans are percentages of the line's show time. A single in number n runs from 0 to n and a
// single out number n from 100 - n to 100, so the default of 20 gives the first and the last
// fifth.
defined::LineConfig Line(std::vector<defined::LineTween> in, std::vector<defined::LineTween> out,
                         std::vector<double> inSpan = {20}, std::vector<double> outSpan = {20}) {
  return defined::LineConfig{defined::LineEffect{std::move(inSpan), std::move(in)},
                             defined::LineEffect{std::move(outSpan), std::move(out)}, std::nullopt,
                             std::nullopt};
}

// ---- The render ----

TEST(LineRender, TheOutlineColourIsConvertedAndTheOffsetDefaulted) {
  runtime::Runtime& rt = runtime::Current();
  // Red, green and blue are configured on 0 to 255 but alpha on 0 to 100: (255, 0, 0, 100) becomes
  // (1, 0, 0, 1), and an alpha of 1 becomes 0.01. The colour decides whether there is an outline:
  // without one there is a single material, and a configured offset is dropped to zero.
  const struct {
    std::optional<maths::vector4> colour, offset;
    std::size_t materials;
    maths::vector4 uniformColour, uniformOffset;
  } cases[] = {
      {maths::vector4(255, 0, 0, 100), std::nullopt, 2, {1, 0, 0, 1}, kDefaultOutlineOffset},
      {maths::vector4(0, 0, 0, 1), maths::vector4(1, -1, 0, 0), 2, {0, 0, 0, 0.01f}, {1, -1, 0, 0}},
      {std::nullopt, maths::vector4(1, -1, 0, 0), 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  const std::string material = LineMaterial(TweenParts(defined::Lyric_Config_Default()));
  for (const auto& c : cases) {
    LyricRender render(rt, material, {}, c.colour, c.offset);
    // Fatal on a mismatch, because the materials are indexed below.
    ASSERT_EQ(render.materials.size(), c.materials);
    EXPECT_EQ(Uniform(render, "OUTLINE_COLOR"), value::Value(c.uniformColour));
    EXPECT_EQ(Uniform(render, "OUTLINE_OFFSET"), value::Value(c.uniformOffset));
    const int scale = render::UniformSlot("RECT_SCALE");
    // The line pass is the last material with or without an outline, so back() finds it in each
    // case.
    EXPECT_EQ(render.materials.back()->GetParameter(scale), value::Value(maths::vector1(0.0f)))
        << "line pass";
    // With a single material, index 0 is the line pass, whose scale is 0, so the outline check
    // applies only when there are two.
    if (c.materials == 2) {
      EXPECT_EQ(render.materials[0]->GetParameter(scale), value::Value(maths::vector1(0.01f)))
          << "outline pass";
    }
    EXPECT_FALSE(render.render->IsRenderProperty(tamrixcore::RP_SHOW)) << "hidden at construction";
    render.Clear();
  }
  // One configured list for nine renders: each converts its own copy.
  const maths::vector4 configured(51, 102, 204, 50);
  // The renders are kept alive together, so a conversion that wrote into something they share
  // would show up in the later ones.
  std::vector<std::unique_ptr<LyricRender>> renders;
  for (int k = 0; k < 9; ++k)
    renders.push_back(std::make_unique<LyricRender>(rt, material, InitUniforms{}, configured, std::nullopt));
  for (const auto& render : renders) {
    // 51 / 255 = 0.2, 102 / 255 = 0.4, 204 / 255 = 0.8 and 50 / 100 = 0.5. A value converted twice
    // would come out near 0.0008 for red.
    EXPECT_EQ(Uniform(*render, "OUTLINE_COLOR"), value::Value(maths::vector4(0.2f, 0.4f, 0.8f, 0.5f)));
    render->Clear();
  }
  EXPECT_EQ(configured, maths::vector4(51, 102, 204, 50)) << "the configuration stays as it was";
}

TEST(LineRender, TheRectangleHangsFromItsTopLeftCornerAndReachesTheVertices) {
  runtime::Runtime& rt = runtime::Current();
  LyricRender render(rt, LineMaterial(TweenParts(defined::Lyric_Config_Default())),
                     {{"A", value::Value(maths::vector1(1.0f))}, {"A", value::Value(maths::vector1(2.0f))}},
                     std::nullopt, std::nullopt);
  // This is the state before a rectangle is set: black, with alpha still written as 255. After the
  // rectangle and an update the same stream holds colours on 0 to 1.
  const std::vector<float>& colour0 = render.vertexstream->Find(tamrixcore::ATTRIBUTE_COLOR0)->data;
  EXPECT_EQ(std::vector<float>(colour0.begin(), colour0.begin() + 4), (std::vector<float>{0, 0, 0, 255}));
  const std::vector<float>& uv0 = render.vertexstream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data;
  // The vertices go top left, top right, bottom left, bottom right, with v growing downwards. The
  // positions and the indices below rely on the same order.
  EXPECT_EQ(uv0, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
  render.After();
  render.SetRenderRect({-1, 1}, {2, 2}, {255, 128, 0}, 1.0f);
  EXPECT_FALSE(render.render->IsRenderProperty(tamrixcore::RP_SHOW)) << "never shown: still invisible";
  // The rectangle is given by its top left corner and its size in view coordinates with y up, so
  // the centre is (-1 + 2 / 2, 1 - 2 / 2) = (0, 0).
  EXPECT_EQ(Uniform(render, "RECT_CENTER"), value::Value(maths::vector4(0, 0, 0, 1)));
  EXPECT_EQ(Uniform(render, "USE_ORIGIN_COLOR"), value::Value(maths::vector1(1.0f)));
  // The uniforms above are read straight after SetRenderRect; the position and colour streams are
  // read only once Update has run.
  render.Update(templates::testing::ImageTexture(glimmora::testing::Solid(2, 2, 255, 255, 255)));
  const std::vector<float>& position = render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  EXPECT_EQ(position, (std::vector<float>{-1, 1, 0, 1, 1, 1, 0, 1, -1, -1, 0, 1, 1, -1, 0, 1}));
  const std::vector<float>& colour = render.vertexstream->Find(tamrixcore::ATTRIBUTE_COLOR0)->data;
  // Each corner carries the same colour, (255, 128, 0) over 255, so green is 128 / 255 = 0.50196.
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(colour[k * 4 + 0], 1.0, 1e-3);
    EXPECT_NEAR(colour[k * 4 + 1], 0.50196, 1e-3);
    EXPECT_NEAR(colour[k * 4 + 2], 0.0, 1e-3);
    EXPECT_NEAR(colour[k * 4 + 3], 1.0, 1e-3);
  }
  EXPECT_EQ(Uniform(render, "A"), value::Value(maths::vector1(2.0f))) << "the later pair stands";
  // Both triangles run counter-clockwise with y up: top left, bottom left, bottom right, then top
  // left, bottom right, top right.
  EXPECT_EQ(render.indexstream->Indices(), (std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1}));
  render.Clear();
  // Clear has to stand being called a second time on the same render.
  render.Clear();
}

// ---- The material text ----

TEST(LineMaterialText, NamesEachTweensEasingAndDirectionParts) {
  const TweenLists builtIn = TweenParts(defined::Lyric_Config_Default());
  // A fade works on the fragment stage alone, yet the vertex list still carries both progress
  // parts between its opening and output parts.
  EXPECT_EQ(builtIn.vertex,
            (std::vector<std::string>{"TweenVertex", "InProgress", "OutProgress", "TweenVertexOutput"}));
  // Within each direction the order is progress, easing, then the part named for the effect. The
  // comparison is exact, so a changed order fails as well as a missing part.
  EXPECT_EQ(builtIn.fragment,
            (std::vector<std::string>{"TweenFragment", "InProgress", "AlphaLinearIn", "AlphaIn",
                                      "OutProgress", "AlphaLinearOut", "AlphaOut", "TweenFragmentOutput"}));
  EXPECT_EQ(builtIn.ownColour, 1.0f);
  const InitUniforms init = LineInitUniforms(defined::Lyric_Config_Default());
  // The pairs are compared in order. Each tween gives a start and an end value named after the
  // tween and its direction, and single numbers become one-component vectors.
  const InitUniforms expected = {{"USE_INSERT_COLOR", value::Value(maths::vector1(0.0f))},
                                 {"AlphaInStartV", value::Value(maths::vector1(0.0f))},
                                 {"AlphaInEndV", value::Value(maths::vector1(1.0f))},
                                 {"AlphaOutStartV", value::Value(maths::vector1(1.0f))},
                                 {"AlphaOutEndV", value::Value(maths::vector1(0.0f))}};
  EXPECT_EQ(init, expected);
  const std::string text = LineMaterial(builtIn);
  // The line break inside the searched text keeps a longer queue name from matching.
  EXPECT_NE(text.find("RENDER_QUEUE = OVERLAY\n"), std::string::npos);
  EXPECT_NE(
      text.find("FRAGMENT_SHADER = { \"TweenFragment\", \"InProgress\", \"AlphaLinearIn\", \"AlphaIn\", "
                "\"OutProgress\", \"AlphaLinearOut\", \"AlphaOut\", \"TweenFragmentOutput\" }"),
      std::string::npos);

  // Two naming rules are covered. An easing that already says In or Out is kept whichever side it
  // is used on, so SineIn on the out side gives RotateSineIn, while Linear takes the side's
  // suffix. Scale and the wipes get their direction from the values: 1.2 to 1.0 falls and gives
  // ScaleB2SIn, KTV from 0 to 1 gives KTVLTRIn, and Slice from 1 to 0 gives SliceRTLOut.
  const struct {
    const char* what;
    defined::LineTween in, out;
    // Scale and Rotate add parts to the vertex list only; Alpha, KTV, CutVertical and Slice add
    // theirs to the fragment list only.
    std::vector<std::string> vertex, fragment;
    // Comes out as 0 in the case that pairs KTV with CutVertical and as 1 in the others.
    float ownColour;
  } cases[] = {
      {"a falling scale",
       Tween("Scale", "Linear", {1.2}, {1.0}),
       Tween("Rotate", "SineIn", {0}, {90}),
       {"TweenVertex", "InProgress", "ScaleLinearIn", "ScaleB2SIn", "OutProgress", "RotateSineIn",
        "RotateOut", "TweenVertexOutput"},
       {"TweenFragment", "InProgress", "OutProgress", "TweenFragmentOutput"},
       1.0f},
      {"an easing with Out is the same in both stages",
       Tween("Alpha", "QuadOut", {0}, {1}),
       Tween("Alpha", "QuadOut", {1}, {0}),
       {"TweenVertex", "InProgress", "OutProgress", "TweenVertexOutput"},
       {"TweenFragment", "InProgress", "AlphaQuadOut", "AlphaIn", "OutProgress", "AlphaQuadOut", "AlphaOut",
        "TweenFragmentOutput"},
       1.0f},
      {"KTV and the wipes",
       Tween("KTV", "Linear", {0}, {1}),
       Tween("CutVertical", "CubicInOut", {1}, {0}),
       {"TweenVertex", "InProgress", "OutProgress", "TweenVertexOutput"},
       {"TweenFragment", "InProgress", "KTVLinearIn", "KTVLTRIn", "OutProgress", "CutVerticalCubicInOut",
        "CutVerticalT2BOut", "TweenFragmentOutput"},
       0.0f},
      {"another name adds nothing",
       Tween("Wobble", "Linear", {0}, {1}),
       Tween("Slice", "Linear", {1}, {0}),
       {"TweenVertex", "InProgress", "OutProgress", "TweenVertexOutput"},
       {"TweenFragment", "InProgress", "OutProgress", "SliceLinearOut", "SliceRTLOut", "TweenFragmentOutput"},
       1.0f},
  };
  // The search below is a binary one, so this list has to be sorted; on an unsorted list its
  // answers would mean nothing.
  const std::vector<std::string> known = DefinedShaderParts(runtime::Current());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TweenLists parts = TweenParts(Line({c.in}, {c.out}));
    EXPECT_EQ(parts.vertex, c.vertex);
    EXPECT_EQ(parts.fragment, c.fragment);
    EXPECT_EQ(parts.ownColour, c.ownColour);
    // The expected lists alone would accept a name that is misspelt both here and in the code, so
    // each part is also looked up among those the shader files define.
    for (const auto* list : {&parts.vertex, &parts.fragment})
      for (const std::string& part : *list)
        EXPECT_TRUE(std::binary_search(known.begin(), known.end(), part))
            << part << " is in the shader files";
  }
  defined::LineTween covered = Tween("Position", "Linear", {-0.5, 0}, {0, 0});
  // The cover colour is set in configured units, so its alpha of 50 has to arrive as 0.5.
  covered.CoverColor = maths::vector4(255, 0, 0, 50);
  const InitUniforms coveredInit = LineInitUniforms(Line({covered}, {}));
  // The out side is empty and adds no pairs. The count is fatal because fixed places are read
  // next.
  ASSERT_EQ(coveredInit.size(), 5u);
  // The built-in list opens with USE_INSERT_COLOR at 0. Here the pair at index 1 sets it to 1, and
  // since a render lets the later of two equal names stand, the order of these pairs matters.
  EXPECT_EQ(coveredInit[1],
            (std::pair<std::string, value::Value>{"USE_INSERT_COLOR", value::Value(maths::vector1(1.0f))}));
  EXPECT_EQ(coveredInit[2].second, value::Value(maths::vector4(1, 0, 0, 0.5f)));
  EXPECT_EQ(coveredInit[3].first, "PositionInStartV");
  // A tween of two numbers becomes a two-component vector, where Alpha's single number gave one
  // component.
  EXPECT_EQ(coveredInit[3].second, value::Value(maths::vector2(-0.5f, 0)));
  // Two numbers are taken as start and end just as they are.
  EXPECT_EQ(InSpan({{30, 60}, {}}), maths::vector2(30, 60));
  // A single out number counts back from the end: 100 - 25 = 75.
  EXPECT_EQ(OutSpan({{25}, {}}), maths::vector2(75, 100));
}

// ---- Timing, place and bad input on the phones ----

class PhoneLines : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform has to be set before a line is made, because MakeLyricSequence chooses the type
    // by it. Under the Windows flag it gives a WindowsLyricSequence, and the cast in Make would
    // return null.
    testing::RunAs(Platform::Android);
    rt.Get<CustomTexture>().Initialize();
  }
  std::shared_ptr<MobileLyricSequence> Make(
      const defined::LineConfig& config = defined::Lyric_Config_Default()) {
    // The canvas is 720 x 1280, and the name passed last is the one that prefixes this line's
    // error messages.
    return std::dynamic_pointer_cast<MobileLyricSequence>(
        MakeLyricSequence(rt, config, 720, 1280, "Lyric 1"));
  }
  static value::Value Pair(double a, double b) {
    // Sizes and positions reach SetLyric as a table of two numbers, not as a vector.
    value::TablePtr t = value::Table::Make();
    t->push(value::Num(a));
    t->push(value::Num(b));
    return value::Value(t);
  }
  void NewLine(LyricSequenceBase& line, std::int64_t id, double ms) {
    // The arguments are texture id, colour, show time in milliseconds, size, position and the
    // new-line flag. With the flag false only the colour is taken.
    line.SetLyric(value::Int(id), value::Value(maths::vector3(255, 255, 255)), value::Num(ms), Pair(0.8, 0.1),
                  Pair(0.1, 0.1), value::Bool(true));
  }
  // Updates at the host's next frame indices: each a step of 1/20 s.
  void Frames(LyricSequenceBase& line, int n) {
    for (int k = 0; k < n; ++k) {
      // The index is raised before it is used, so the first frame is 1; index 0 would count as no
      // step. The count runs on between calls and between the lines of one test.
      bridge->ai.frameIndex = ++index;
      // The frame time passed is 0, so progress can come only from the host's index.
      line.Update(0.0);
    }
  }
  runtime::Runtime& rt = runtime::Current();
  // Declared after rt because members are initialised in order. The test keeps the pointer so that
  // it can set the frame index the lines read.
  std::shared_ptr<host::RecordingDovrapp> bridge = testing::RegisterBridge(rt);
  // Captures from construction, so messages logged while a line is being made are included.
  corelib::LogCapture log;
  std::int64_t index = 0;
};

TEST_F(PhoneLines, TheBuiltInLineFadesInOverItsFirstFifthAndOutOverItsLast) {
  auto line = Make();
  ASSERT_TRUE(line && line->render);
  bridge->ai.frameIndex = index;
  // An update at index 0 before the line is set, so the frames that follow are counted from 0.
  line->Update(0.0);
  NewLine(*line, 7, 5000);
  // 5000 ms at 1/20 s a frame is 100 frames, and each fade takes 20 of them. After 10 frames, 0.5
  // s of the 1 s fade in gives 0.5; after 90 frames, 4.5 s lies halfway through the fade out from
  // 4 s to 5 s. The case of 120 frames goes past the end and must change nothing more.
  const struct {
    int frames;  // from the line's start
    double in, out;
  } cases[] = {{2, 0.1, 0.0},  {10, 0.5, 0.0},  {20, 1.0, 0.0}, {50, 1.0, 0.0},
               {90, 1.0, 0.5}, {100, 1.0, 1.0}, {120, 1.0, 1.0}};
  int played = 0;
  for (const auto& c : cases) {
    // The cases give totals from the start, so only the difference is played: 2 frames, then 8
    // more, then 10.
    Frames(*line, c.frames - played);
    played = c.frames;
    EXPECT_NEAR(line->inprogress, c.in, 1e-6) << "after " << c.frames << " frames";
    EXPECT_NEAR(line->outprogress, c.out, 1e-6) << "after " << c.frames << " frames";
  }
  EXPECT_DOUBLE_EQ(line->elapsedtime, 5.0) << "held at its duration";
  EXPECT_EQ(line->isShow, true) << "a line that ran out stays shown, in its final state";
}

TEST_F(PhoneLines, StepsComeFromTheHostsIndexAndTheLookAheadReadsOneEarly) {
  auto line =
      Make(Line({Tween("Alpha", "Linear", {0}, {1})}, {Tween("Alpha", "Linear", {1}, {0})}, {50}, {20}));
  NewLine(*line, 7, 2000);
  Frames(*line, 10);
  EXPECT_NEAR(line->elapsedtime, 0.5, 1e-9);
  EXPECT_NEAR(line->inprogress, 0.5, 1e-9) << "an in span of 50 of 2 s at 0.5 s";
  Frames(*line, 9);  // 0.95 s: the next step would carry it past 1 s
  // Compared exactly: the plain ratio at this point would be 0.95, and the look-ahead has to set
  // it to the full 1.
  EXPECT_EQ(line->inprogress, 1.0) << "one step early";
  // Taken as a plain difference from 19, index 0 would run the time back by 0.95 s to zero.
  bridge->ai.frameIndex = 0;
  line->Update(0.0);
  EXPECT_NEAR(line->elapsedtime, 0.95, 1e-9) << "index 0: a step of 0";
  // 26 - 30 is -4 frames, or -0.2 s, which takes 0.95 s back to 0.75 s.
  line->lastframeindex = 30;
  bridge->ai.frameIndex = 26;
  line->Update(0.0);
  EXPECT_NEAR(line->elapsedtime, 0.75, 1e-9) << "a lower index runs the time back";
}

TEST_F(PhoneLines, NewLinesColoursAndSwitches) {
  auto line = Make();
  // A call without the new-line flag, before there is a line at all: its id, time and place must
  // leave no trace.
  line->SetLyric(value::Int(5), value::Value(maths::vector3(10, 20, 30)), value::Num(1000), Pair(0.5, 0.5),
                 Pair(0, 0), value::Bool(false));
  EXPECT_EQ(line->colour, maths::vector3(10, 20, 30)) << "kept for the next line";
  EXPECT_FALSE(line->lyrictexture);
  EXPECT_FALSE(line->position) << "no place: nothing drawn";
  NewLine(*line, 7, 3000);
  const tamrixcore::TexturePtr texture = line->lyrictexture;
  ASSERT_TRUE(texture);
  // The host's id is carried by the texture itself, so the line can tell whether the next call
  // names the same one.
  EXPECT_EQ(texture->GetInternelID(), 7);
  EXPECT_EQ(texture->GetSize(), kFirstPictureSize) << "declared with picture 1's size";
  Frames(*line, 10);
  // Same id, but with the new-line flag set: the texture is reused and the time still starts over.
  NewLine(*line, 7, 3000);
  EXPECT_EQ(line->lyrictexture, texture) << "the same id keeps the texture";
  EXPECT_EQ(line->elapsedtime, 0.0) << "and restarts the timing";
  NewLine(*line, 8, 3000);
  EXPECT_NE(line->lyrictexture, texture);
  // Runs to 0.2 s, so that a timing reset by the next call would be noticed.
  Frames(*line, 4);
  const double elapsed = line->elapsedtime;
  // The time, size and position differ from the current ones on purpose, to show that they are
  // ignored.
  line->SetLyric(value::Int(8), value::Value(maths::vector3(1, 2, 3)), value::Num(9000), Pair(0.2, 0.2),
                 Pair(0.5, 0.5), value::Bool(false));
  EXPECT_EQ(line->colour, maths::vector3(1, 2, 3));
  EXPECT_EQ(line->elapsedtime, elapsed);
  EXPECT_DOUBLE_EQ(line->showtime, 3.0) << "a colour-only call changes only the colour";

  EXPECT_TRUE(line->render->render->IsRenderProperty(tamrixcore::RP_SHOW));
  // Hiding and showing are not symmetrical: hiding acts on the render at once, while showing waits
  // for the next Update.
  line->ShowLyric(false);
  EXPECT_FALSE(line->render->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "hidden at once";
  Frames(*line, 2);
  EXPECT_FALSE(line->render->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "and kept hidden";
  line->ShowLyric(true);
  EXPECT_FALSE(line->render->render->IsRenderProperty(tamrixcore::RP_SHOW));
  Frames(*line, 1);
  EXPECT_TRUE(line->render->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "shown at the next update";
  line->ClearLyric();
  // Further updates must not bring a cleared line back, even though its texture is still there.
  Frames(*line, 3);
  EXPECT_FALSE(line->render->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "cleared: hidden";
  EXPECT_TRUE(line->lyrictexture) << "texture, place and colour kept";
  line->ResetLyric();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "Reset Lyric"));
  EXPECT_FALSE(line->isShow);
  line->Clear();
}

TEST_F(PhoneLines, ALineIsPlacedOverPictureOnesAreaOfTheCanvas) {
  // The picture fills the width and takes 0.75 of the height, (960 / 720) / (1280 / 720), so it
  // spans y from -0.75 to 0.75. Positions count from its bottom left: x is -1 + 0.1 * 2 = -0.8,
  // the line's bottom is -0.75 + 0.1 * 1.5 = -0.6, and its height of 0.1 * 1.5 = 0.15 puts its top
  // at -0.45.
  const auto [topLeft, extent] =
      MobileLyricSequence::LinePlace({720, 1280}, maths::vector2(720, 960), {0.1f, 0.1f}, {0.8f, 0.1f});
  EXPECT_NEAR(topLeft.x, -0.8, 1e-6);
  EXPECT_NEAR(topLeft.y, -0.45, 1e-6);
  EXPECT_NEAR(extent.x, 1.6, 1e-6);
  EXPECT_NEAR(extent.y, 0.15, 1e-6);
  const auto [wide, wideSize] =
      MobileLyricSequence::LinePlace({720, 1280}, maths::vector2(1280, 720), {0, 0}, {1, 1});
  EXPECT_NEAR(wide.x, -1.0, 1e-6);
  // (720 / 1280) / (1280 / 720) = 0.31640625 is half the picture's height in the view; a line
  // covering the whole picture is twice that high.
  EXPECT_NEAR(wide.y, 0.31640625, 1e-6) << "a wide picture: (1, Rc / Rp)";
  EXPECT_NEAR(wideSize.x, 2.0, 1e-6);
  EXPECT_NEAR(wideSize.y, 0.6328125, 1e-6);
  // With no picture size the line is placed over the whole canvas.
  const auto [none, noneSize] = MobileLyricSequence::LinePlace({720, 1280}, std::nullopt, {0, 0}, {1, 1});
  EXPECT_EQ(none, maths::vector2(-1, 1));
  EXPECT_EQ(noneSize, maths::vector2(2, 2));
}

TEST_F(PhoneLines, BadInputIsSaidAndChangesNothing) {
  // Bouncy says neither In nor Out, so it takes the suffix In, and the name that results is not
  // among the shader parts.
  auto missing = Make(Line({Tween("Alpha", "Bouncy", {0}, {1})}, {Tween("Alpha", "Linear", {1}, {0})}));
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->render) << "the line draws nothing";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Lyric 1: no shader part AlphaBouncyIn"));
  auto other = Make();
  ASSERT_TRUE(other->render) << "the other lines play on";
  // A line without a render still takes calls, so its owner need not treat it differently.
  NewLine(*missing, 3, 1000);
  Frames(*missing, 2);  // no render: nothing to draw, nothing fails

  // Gives the line known values, 2.0 s and white, against which the refused calls are checked.
  NewLine(*other, 7, 2000);
  const tamrixcore::TexturePtr texture = other->lyrictexture;
  // Empties the capture so that the count below covers just the two calls that follow.
  log.Clear();
  // The size is missing here and the id in the next call. Either one refuses the whole call,
  // including the colour, which a call without the new-line flag would have changed.
  other->SetLyric(value::Int(9), value::Value(maths::vector3(1, 1, 1)), value::Num(500), value::Value(),
                  Pair(0, 0), value::Bool(true));
  other->SetLyric(value::Value(), value::Value(maths::vector3(1, 1, 1)), value::Num(500), Pair(1, 1),
                  Pair(0, 0), value::Bool(true));
  EXPECT_EQ(log.Count("empty lyric texture size or texid"), 2u);
  EXPECT_EQ(other->lyrictexture, texture);
  EXPECT_DOUBLE_EQ(other->showtime, 2.0);
  EXPECT_EQ(other->colour, maths::vector3(255, 255, 255));
}

TEST(LineSelector, GivesTheDesktopTestLineOnWindowsAndNoneOnMacOS) {
  runtime::Runtime& rt = runtime::Current();
  corelib::LogCapture log;
  testing::RunAs(Platform::Windows);
  auto desktop = std::dynamic_pointer_cast<WindowsLyricSequence>(
      MakeLyricSequence(rt, defined::Quotation_Config_Default(), 720, 1280));
  ASSERT_TRUE(desktop);
  // The desktop line comes with its own picture, time and colour, without a SetLyric call.
  ASSERT_TRUE(desktop->lyrictexture);
  EXPECT_EQ(desktop->lyrictexture->GetSize(), maths::vector2(256, 256)) << "output3.png of the documents";
  EXPECT_EQ(desktop->isShow, true);
  EXPECT_DOUBLE_EQ(desktop->showtime, 10.0);
  EXPECT_EQ(desktop->colour, maths::vector3(255, 0, 0));
  // Unlike the phones' line, this one steps by the time passed to Update and needs no host index.
  desktop->Update(0.5);
  EXPECT_NEAR(desktop->inprogress, 0.25, 1e-9) << "the frame time: 0.5 s of a 2 s in span";
  desktop->Clear();
  // The flag is read each time a line is made, so switching it in mid-test is enough.
  testing::RunAs(Platform::MacOS);
  // The result is null, so a caller has to check it before use.
  EXPECT_FALSE(MakeLyricSequence(rt, defined::Lyric_Config_Default(), 720, 1280));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "quillmere.lyric_sequence: no line sequence on macOS"));
}

// ---- On pixels ----

using LinePixels = templates::testing::TemplateStage;

// A white text picture over the stage's frame, the built-in line of 5000 ms at 20 frames a second, at
// the top-left quarter of the view: its alpha a is the in progress over the first second and one less
// the out progress over the last; the outline pass (black at 1 % of a) lies under it.
TEST_F(LinePixels, TheBuiltInLineFadesInAndOutOnThePicture) {
  // The desktop line takes its step from Update, so the test sets the pace itself, without a host
  // bridge.
  testing::RunAs(Platform::Windows);
  auto line = MakeLyricSequence(rt_, defined::Lyric_Config_Default(), kWidth, kHeight);
  ASSERT_TRUE(line && line->render);
  line->After();
  line->lyrictexture = templates::testing::ImageTexture(glimmora::testing::Solid(8, 8, 255, 255, 255));
  // Replaces the desktop line's own 10 s, so that each fade lasts 1 s, or 20 updates.
  line->showtime = 5.0;
  line->elapsedtime = line->inprogress = line->outprogress = 0.0;
  // From (-1, 1) with size (1, 1) the line covers x from -1 to 0 and y from 0 to 1.
  line->render->SetRenderRect({-1, 1}, {1, 1}, {255, 255, 255}, 1.0f);
  // Hidden for the reference frame, so that it holds only what lies under the line; the updates in
  // the loop bring the line back.
  line->SetShow(false);
  const gpu::Image before = Frame();
  const struct {
    int frames;
    double alpha;
  } cases[] = {{10, 0.5}, {50, 1.0}, {90, 0.5}};
  int played = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames * 0.05) + " s");
    // The count carries over from case to case, so each one continues the same run of the line.
    for (; played < c.frames; ++played) line->Update(0.05);
    const gpu::Image image = Frame();
    // The four points lie inside the covered quarter, which ends at 0.5 in both directions.
    for (double u : {0.15, 0.35})
      for (double v : {0.15, 0.35}) {
        const std::uint8_t* was = templates::testing::PixelAt(before, u, v);
        const std::uint8_t* got = templates::testing::PixelAt(image, u, v);
        for (int k = 0; k < 3; ++k) {
          // The outline is blended first and the white line over it. With alpha 0.5 over a value
          // of 100, the outline leaves 99.5 and the line gives 127.5 + 49.75 = 177.25. The
          // tolerance of 3 leaves room for rounding to 8 bits.
          const double under = was[k] * (1.0 - 0.01 * c.alpha);
          EXPECT_NEAR(got[k], c.alpha * 255.0 + (1.0 - c.alpha) * under, 3) << "channel " << k;
        }
      }
    // A point in the opposite quarter has to keep its value, which shows that the quad does not
    // spill over.
    const std::uint8_t* outside = templates::testing::PixelAt(image, 0.75, 0.75);
    const std::uint8_t* outsideBefore = templates::testing::PixelAt(before, 0.75, 0.75);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(outside[k], outsideBefore[k], 2) << "beside the line";
  }
  line->Clear();
}

}  // namespace
}  // namespace glimmora::templates::quillmere
