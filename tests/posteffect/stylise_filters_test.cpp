// The single-pass stylisation filters (outline, outline_expand, outline_combine, comic_combine,
// findedge, findedge_alpha, toon, lightdot): their queues and published fields, the uniforms of
// each draw recorded on the device (fields bound every frame, the size uniform after a resize, the
// scene input, POST_EFFECT_ALPHA), bad field values and missing materials, and their pixels
// predicted from the formulas of docs/formats.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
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
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/recording_device.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using glimmora::testing::SharedDevice;
using value::Value;

// Wraps a float as a one-component vector, the form the tests compare the fields' defaults with. A
// plain number goes through value::Num instead and is tried separately.
Value V1(float v) {
  return Value(maths::vector1{v});
}

// Empty both when the draw carries no uniform of that name and when it carries one of another
// type, so comparing the result with an expected value fails in either case.
template <class T>
std::optional<T> UniformOf(const RecordedEvent& draw, const std::string& name) {
  auto found = draw.uniforms.find(name);
  if (found == draw.uniforms.end()) return std::nullopt;
  if (const T* v = std::get_if<T>(&found->second)) return *v;
  return std::nullopt;
}

// A flat opaque picture of the fixture's size.
gpu::Image Flat(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = r;
      p[1] = g;
      p[2] = b;
      // Opaque by default; the combination test lowers this channel afterwards to get a
      // half-transparent source.
      p[3] = 255;
    }
  return image;
}

// Draws through a recording device, so a test can look at the uniforms a draw used and at the
// names written during a frame as well as at pixels. RecordFrame gathers both for one effect;
// ViewEffect puts an effect on a second camera for the tests that change the view size.
class StyliseFilters : public EffectTest {
 protected:
  // recorder_ is constructed after the EffectTest base, so this override takes effect only once
  // the fixture is complete, from SetUp on, and not inside the base's constructor.
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  void SetUp() override {
    EffectTest::SetUp();
    // Holds every uniform that the tests below read from a draw or look for among the writes. A
    // test for a further uniform adds its name here.
    recorder_.Watch({"TEXTURE_DIFFUSE", "_MainTex", "TEXTURE_DIFFUSE2", "TARGETSIZE", "ImageSize",
                     "POST_EFFECT_ALPHA", "SIGMA", "PRETHRESHOLD", "THRESHOLD", "SIGMA_R", "UV_DOT_RADIUS",
                     "UV_DOT_INTERNAL", "ANGLE_CHANNEL", "CONTRAST_FACTOR", "HALF_TONE_FACTOR",
                     "SOFT_LIGHT_ALPHA", "GRADIENT"});
  }
  void TearDown() override {
    // ViewEffect and the resize test leave another resolution behind, so the fixture's square size
    // is put back before the base class tears down.
    engine_.GetFramework().SetResolution({kSize, kSize});
    EffectTest::TearDown();
  }
  // The one draw of a frame with the effect's material, and the uniform names written to it.
  struct Recorded {
    // Empty if no draw of the frame used the effect's material, so tests assert it before they
    // dereference it.
    std::optional<RecordedEvent> draw;
    // Names written between Start and Stop only. A uniform set earlier still appears in the draw's
    // uniforms but not here, which is how the tests tell a per-frame binding from a value that
    // merely persists.
    std::set<std::string> written;
  };
  // Brackets exactly one Frame() with Start and Stop, then narrows what was recorded to the
  // effect's material by handle id. Writes made when the effect was created, or in earlier frames,
  // are therefore not in the result.
  Recorded RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Start();
    Frame();
    recorder_.Stop();
    Recorded recorded;
    const gpu::MaterialHandle material = GpuMaterial(effect);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    // Other draws of the same frame, such as those of another camera or effect, are dropped so
    // that the count below concerns this effect alone.
    std::erase_if(draws, [&](const RecordedEvent& draw) { return draw.material.id != material.id; });
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
    // that returns one. The code therefore goes on after a failure and leaves `draw` empty when
    // there was none.
    EXPECT_EQ(draws.size(), 1u) << "one pass";
    if (!draws.empty()) recorded.draw = draws.front();
    for (const auto& [m, name] : recorder_.Writes())
      if (m.id == material.id) recorded.written.insert(name);
    return recorded;
  }
  // An effect on a camera of its own drawing into a view of `size`.
  tamrixcore::PostEffectPtr ViewEffect(std::string_view name, maths::vector2 size) {
    // The view has its size before the effect is created, so the effect meets `size` from its
    // first frame.
    EXPECT_TRUE(engine_.GetFramework().SetResolution(size));
    // The camera is made on the first call and shared by later ones, which change only the
    // resolution and add a new effect. Callers delete the effect from view_, not from camera_.
    if (!view_) view_ = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath(name)));
    EXPECT_TRUE(effect->CreateResource()) << name;
    return effect;
  }

  // Wraps the shared device rather than replacing it, so a texture handle seen in a recorded draw
  // can also be looked up on SharedDevice() directly, as the halftone test does for its sampling.
  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
  // Null until ViewEffect is first called in a test.
  tamrixcore::CameraPtr view_;
};

TEST_F(StyliseFilters, EachAnswersItsQueueAndPublishesItsFieldsWithTheirDefaults) {
  struct Case {
    const char* name;
    int queue;
    std::vector<std::string> published;
    const char* material;
  };
  // The two findedge variants name the same material file; what separates them is the alpha value
  // they write, tested further down.
  const Case cases[] = {
      {"outline", 310, {}, "comm:documents/material/outline.material"},
      {"outline_expand", 310, {"sigma"}, "comm:documents/material/outline_expand.material"},
      {"outline_combine",
       310,
       {"prethreshold", "threshold", "sigma_r", "SourceTex"},
       "comm:documents/material/outline_combine.material"},
      {"comic_combine", 310, {"sigma_r", "SourceTex"}, "comm:documents/material/comic_combine.material"},
      {"findedge", 100, {}, "comm:documents/shaders/posteffect/findedge.material"},
      {"findedge_alpha", 100, {}, "comm:documents/shaders/posteffect/findedge.material"},
      {"toon", 310, {}, "comm:documents/material/toon.material"},
      {"lightdot",
       310,
       {"uv_dotRadius", "uv_dotInternal", "angle_channel", "contrastFactor", "half_toneFactor", "SourceTex",
        "soft_lightAlpha", "threshold", "gradient"},
       "comm:documents/material/light_dot.material"},
  };
  const std::string root = runtime::Current().Get<corelib::IFileSystem>().PathAssembly("comm:").value_or("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.name));
    EXPECT_EQ(effect->Queue(), c.queue);
    EXPECT_EQ(effect->GetParameter("Queue"), value::Int(c.queue));
    EXPECT_EQ(effect->RegisteredParameters(), c.published);
    // Asserted, because the first element is read straight after.
    ASSERT_EQ(effect->GetMaterials().size(), 1u);
    // findedge takes its path as it stands; the others resolve it first.
    const std::string path = effect->GetMaterials()[0]->GetPath();
    // Cuts the five characters of "comm:", so "comm:documents/material/toon.material" leaves
    // "documents/material/toon.material", the part that a resolved path must still end with.
    const std::string tail = std::string(c.material).substr(5);
    EXPECT_TRUE(path == c.material || path.ends_with(tail)) << path;
    for (const std::string& field : c.published) {
      const Value value = effect->GetParameter(field);
      // The texture field holds a texture from the start, so it is checked by kind; the numeric
      // fields are checked by value.
      if (field == "SourceTex") {
        EXPECT_TRUE(value.asHandleOf<tamrixcore::TextureEntity>()) << field;
      } else {
        // `gradient` is the one numeric field that starts at 2 instead of 0.
        EXPECT_EQ(value, V1(field == "gradient" ? 2.0f : 0.0f)) << field;
      }
    }
    // Removed before the next case, so that each effect is examined without the previous one on
    // the camera.
    camera_->DeletePostEffect(effect);
  }
  // Outline has no field: only the view size reaches its material.
  tamrixcore::PostEffectPtr outline = Effect(ScriptPath("outline"));
  const Recorded frame = RecordFrame(outline);
  ASSERT_TRUE(frame.draw);
  // An exact set: one more name written per frame would fail here. TARGETSIZE is absent from it,
  // yet the draw below still carries the value, since it was set outside this frame's writes.
  EXPECT_EQ(frame.written, (std::set<std::string>{"TEXTURE_DIFFUSE"})) << "per frame: the scene alone";
  EXPECT_EQ(UniformOf<maths::vector2>(*frame.draw, "TARGETSIZE"), maths::vector2(kSize, kSize));
}

TEST_F(StyliseFilters, AFieldReplacedByANewValueShowsInTheNextFrame) {
  struct Case {
    const char* effect;
    const char* field;
    const char* uniform;
  };
  const Case cases[] = {
      {"outline_expand", "sigma", "SIGMA"},          {"outline_combine", "prethreshold", "PRETHRESHOLD"},
      {"outline_combine", "threshold", "THRESHOLD"}, {"outline_combine", "sigma_r", "SIGMA_R"},
      {"comic_combine", "sigma_r", "SIGMA_R"},       {"lightdot", "uv_dotRadius", "UV_DOT_RADIUS"},
      {"lightdot", "gradient", "GRADIENT"},          {"lightdot", "soft_lightAlpha", "SOFT_LIGHT_ALPHA"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effect) + " " + c.field);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.effect));
    // One frame passes with the default, so that the next value replaces one already in use and is
    // not simply the first to be bound.
    RecordFrame(effect);
    effect->SetParameter(c.field, V1(0.25f));
    Recorded frame = RecordFrame(effect);
    ASSERT_TRUE(frame.draw);
    // 0.25 and 0.5 have exact float forms, so plain equality is enough, and it also fails if the
    // uniform is missing or not a float.
    EXPECT_EQ(UniformOf<float>(*frame.draw, c.uniform), 0.25f);
    EXPECT_TRUE(frame.written.count(c.uniform)) << "bound again every frame";
    effect->SetParameter(c.field, value::Num(0.5));  // a plain number serves as well
    frame = RecordFrame(effect);
    EXPECT_EQ(UniformOf<float>(*frame.draw, c.uniform), 0.5f);
    camera_->DeletePostEffect(effect);
  }
  for (const char* name : {"outline_combine", "comic_combine", "lightdot"}) {
    SCOPED_TRACE(name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(name));
    // The handle bound by default, kept so that the test can show the binding really changed and
    // did not just happen to be valid.
    const Recorded before = RecordFrame(effect);
    ASSERT_TRUE(before.draw);
    const tamrixcore::TexturePtr texture = PixelTexture(Flat(10, 200, 30));
    effect->SetParameter("SourceTex", Value(texture));
    const Recorded after = RecordFrame(effect);
    ASSERT_TRUE(after.draw);
    const auto bound = UniformOf<gpu::TextureHandle>(*after.draw, "TEXTURE_DIFFUSE2");
    ASSERT_TRUE(bound);
    EXPECT_NE(*bound, *UniformOf<gpu::TextureHandle>(*before.draw, "TEXTURE_DIFFUSE2"));
    // Being different is not enough: the bound handle must be the one the resource table gives for
    // this very texture.
    EXPECT_EQ(*bound, gpu_->Resources().Texture(*texture));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(StyliseFilters, TheSizeUniformIsTheViewInPixelsAgainAfterAResize) {
  struct Case {
    const char* name;
    const char* uniform;
  };
  for (const Case& c : {Case{"outline", "TARGETSIZE"}, Case{"outline_expand", "TARGETSIZE"},
                        Case{"outline_combine", "TARGETSIZE"}, Case{"comic_combine", "TARGETSIZE"},
                        Case{"findedge", "ImageSize"}, Case{"findedge_alpha", "ImageSize"},
                        Case{"toon", "TARGETSIZE"}, Case{"lightdot", "TARGETSIZE"}}) {
    SCOPED_TRACE(c.name);
    // Neither square nor the fixture's size, so swapped components or a stale size would show.
    // Each round also returns the shared view to this size after the previous round enlarged it.
    tamrixcore::PostEffectPtr effect = ViewEffect(c.name, {720, 1280});
    // This frame's result is dropped on purpose. The size may be written in the first frame; only
    // the second can show that it is not written again while the view stays the same.
    RecordFrame(effect);
    Recorded frame = RecordFrame(effect);
    ASSERT_TRUE(frame.draw);
    EXPECT_EQ(UniformOf<maths::vector2>(*frame.draw, c.uniform), maths::vector2(720, 1280));
    EXPECT_FALSE(frame.written.count(c.uniform)) << "not written per frame";
    // The effect is not recreated, so the new size has to reach the existing material by the next
    // frame.
    ASSERT_TRUE(engine_.GetFramework().SetResolution({1080, 1920}));
    frame = RecordFrame(effect);
    ASSERT_TRUE(frame.draw);
    EXPECT_EQ(UniformOf<maths::vector2>(*frame.draw, c.uniform), maths::vector2(1080, 1920))
        << "not 1 / size";
    view_->DeletePostEffect(effect);
  }
}

TEST_F(StyliseFilters, TheEdgeFilterReadsItsSceneByNameAndOnlyItSetsTheAlphaSwitch) {
  struct Case {
    const char* name;
    const char* sceneInput;
    std::optional<float> alpha;  // what the effect writes (none: the material's own stays)
  };
  // An empty alpha means that no write is expected; the value of the material itself is then
  // expected to be 1.
  for (const Case& c : {Case{"findedge", "_MainTex", 1.0f}, Case{"findedge_alpha", "_MainTex", 0.0f},
                        Case{"toon", "TEXTURE_DIFFUSE", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    // Here the recording covers the creation of the effect and no frame, because that is when the
    // alpha switch is written. The check on the frame below shows that it is not repeated.
    recorder_.Start();
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.name));
    recorder_.Stop();
    bool alphaWritten = false;
    for (const auto& [m, name] : recorder_.Writes())
      if (m.id == GpuMaterial(effect).id && name == "POST_EFFECT_ALPHA") alphaWritten = true;
    EXPECT_EQ(alphaWritten, c.alpha.has_value());
    const Recorded frame = RecordFrame(effect);
    ASSERT_TRUE(frame.draw);
    EXPECT_TRUE(frame.written.count(c.sceneInput)) << "the scene goes to " << c.sceneInput;
    const auto scene = UniformOf<gpu::TextureHandle>(*frame.draw, c.sceneInput);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(recorder_.TargetOfColour(*scene));
    // The value must persist from creation into the draw: 1 for findedge, 0 for findedge_alpha,
    // and 1 for toon although toon never wrote it.
    EXPECT_EQ(UniformOf<float>(*frame.draw, "POST_EFFECT_ALPHA"), c.alpha.value_or(1.0f));
    EXPECT_FALSE(frame.written.count("POST_EFFECT_ALPHA"));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(StyliseFilters, TheHalftoneSendsItsDefaultsEveryFrame) {
  tamrixcore::PostEffectPtr dots = Effect(ScriptPath("lightdot"));
  const Recorded frame = RecordFrame(dots);
  ASSERT_TRUE(frame.draw);
  for (const char* name :
       {"UV_DOT_RADIUS", "UV_DOT_INTERNAL", "ANGLE_CHANNEL", "CONTRAST_FACTOR", "HALF_TONE_FACTOR",
        "SOFT_LIGHT_ALPHA", "THRESHOLD", "GRADIENT", "TEXTURE_DIFFUSE2"}) {
    // Nothing was changed on the effect, so this shows that the fields are bound even while they
    // hold their defaults.
    EXPECT_TRUE(frame.written.count(name)) << name;
  }
  // GRADIENT is left out because its default is 2, and the texture input because it is no float.
  for (const char* name : {"UV_DOT_RADIUS", "UV_DOT_INTERNAL", "ANGLE_CHANNEL", "CONTRAST_FACTOR",
                           "HALF_TONE_FACTOR", "SOFT_LIGHT_ALPHA", "THRESHOLD"})
    EXPECT_EQ(UniformOf<float>(*frame.draw, name), 0.0f) << name;
  EXPECT_EQ(UniformOf<float>(*frame.draw, "GRADIENT"), 2.0f);
  // The blank image, loaded static, clamped and nearest.
  const tamrixcore::TexturePtr blank =
      dots->GetParameter("SourceTex").asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(blank);
  EXPECT_TRUE(blank->GetPath().ends_with("documents/texture/material/blank.jpg")) << blank->GetPath();
  const auto bound = UniformOf<gpu::TextureHandle>(*frame.draw, "TEXTURE_DIFFUSE2");
  ASSERT_TRUE(bound);
  EXPECT_EQ(*bound, gpu_->Resources().Texture(*blank));
  // Asked of the shared device, since the recorder only passes work on to it. The result is
  // optional and is asserted before its filters are read.
  const auto sampling = SharedDevice().GetSampling(*bound);
  ASSERT_TRUE(sampling);
  EXPECT_EQ(sampling->min_filter, gpu::Filter::Nearest);
  EXPECT_EQ(sampling->mag_filter, gpu::Filter::Nearest);
}

TEST_F(StyliseFilters, AFieldOfAnotherKindKeepsTheValueBoundLastAndIsLoggedOnce) {
  struct Case {
    const char* effect;
    const char* field;
    const char* uniform;
  };
  for (const Case& c : {Case{"outline_expand", "sigma", "SIGMA"}, Case{"lightdot", "gradient", "GRADIENT"}}) {
    SCOPED_TRACE(c.effect);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.effect));
    // 1.5 differs from both defaults, 0 for sigma and 2 for gradient, so finding it later proves
    // that the last good value was kept and not reset.
    effect->SetParameter(c.field, V1(1.5f));
    RecordFrame(effect);
    // Starts after the good value has been drawn, so the count covers only what the bad value
    // causes.
    corelib::LogCapture log;
    effect->SetParameter(c.field, Value(std::string("wide")));
    // Several frames with the same bad value, because the one line expected below must not turn
    // into a line per frame.
    for (int frame = 0; frame < 3; ++frame) {
      const Recorded recorded = RecordFrame(effect);
      ASSERT_TRUE(recorded.draw);
      EXPECT_EQ(UniformOf<float>(*recorded.draw, c.uniform), 1.5f);
    }
    EXPECT_EQ(effect->GetParameter(c.field), Value(std::string("wide"))) << "kept as written";
    EXPECT_EQ(log.Count(c.field), 1u);
    camera_->DeletePostEffect(effect);
  }
  // A SourceTex that is no texture leaves the texture bound before: the empty one, or the blank.
  for (const char* name : {"outline_combine", "comic_combine", "lightdot"}) {
    SCOPED_TRACE(name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(name));
    const Recorded before = RecordFrame(effect);
    ASSERT_TRUE(before.draw);
    corelib::LogCapture log;
    // A number where a texture belongs. One frame has already been drawn, so there is an earlier
    // binding to fall back on.
    effect->SetParameter("SourceTex", V1(3));
    const Recorded after = RecordFrame(effect);
    ASSERT_TRUE(after.draw);
    EXPECT_EQ(UniformOf<gpu::TextureHandle>(*after.draw, "TEXTURE_DIFFUSE2"),
              UniformOf<gpu::TextureHandle>(*before.draw, "TEXTURE_DIFFUSE2"));
    EXPECT_EQ(log.Count("SourceTex"), 1u);
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(StyliseFilters, AMaterialThatCannotBeReadIsLoggedWithItsPathAndThePictureGoesThrough) {
  struct Case {
    const char* effect;
    const char* file;
  };
  for (const Case& c : {Case{"outline", "documents/material/outline.material"},
                        Case{"findedge", "documents/shaders/posteffect/findedge.material"},
                        Case{"toon", "documents/material/toon.material"},
                        Case{"lightdot", "documents/material/light_dot.material"}}) {
    SCOPED_TRACE(c.effect);
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr effect;
    {
      // The block limits how long the file is missing: it is gone while the effect is created, and
      // `without` is destroyed before the frame is drawn. The picture must still come through
      // unchanged.
      RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(), c.file);
      effect = Effect(ScriptPath(c.effect), false);
    }
    // Counts the bare file name, which appears whether a line gives the prefixed or the resolved
    // path. At least one line is asked for, as more than one layer may report the same file.
    EXPECT_GE(log.Count(std::filesystem::path(c.file).filename().string()), 1u);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, c.effect));
    camera_->DeletePostEffect(effect);
  }
}

// --- pixels ---

// Sobel magnitudes over 4 of two halves, left white, right black: 1 at columns 31 and 32 (each
// sees the step), 0 elsewhere.
TEST_F(StyliseFilters, EdgesAndOutlinesOfAStepLieOnItsTwoColumns) {
  // At column 31 the neighbours are columns 30 (white) and 32 (black), so the weights 1 + 2 + 1
  // give 4, and over 4 that is 1. At column 30 both neighbours are white, which gives 0.
  Show(Halves({255, 255, 255}, {0, 0, 0}));
  struct Case {
    const char* effect;
    std::vector<std::pair<int, int>> columns;  // column, expected grey
  };
  // findedge paints the magnitude itself, white lines on black; the outline effects paint its
  // inverse, black lines on white.
  const Case cases[] = {
      {"findedge", {{5, 0}, {30, 0}, {31, 255}, {32, 255}, {33, 0}, {60, 0}}},
      {"findedge_alpha", {{5, 0}, {31, 255}, {32, 255}, {60, 0}}},
      {"outline", {{5, 255}, {30, 255}, {31, 0}, {32, 0}, {33, 255}, {60, 255}}},
      // Widened by 2 px: the circle of radius 2 reaches the step from columns 29 to 34.
      {"outline_expand", {{5, 255}, {27, 255}, {29, 0}, {31, 0}, {32, 0}, {34, 0}, {36, 255}, {60, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.effect));
    // Set on every effect to keep the loop plain; only outline_expand publishes this field, and
    // the expected pixels of the others do not depend on it.
    effect->SetParameter("sigma", V1(2));
    const gpu::Image frame = Frame();
    for (const auto& [x, grey] : c.columns)
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(frame.at(x, kSize / 2)[ch], grey, 2) << "column " << x;
    camera_->DeletePostEffect(effect);
  }
}

// Toon of flat colours: l = 0.299 r + 0.587 g + 0.114 b on the level q = (floor(4 l) + 0.5) / 4, the
// colour scaled by q / l; no outline inside a flat area.
TEST_F(StyliseFilters, ToonPutsFlatColoursOnTheirToneLevels) {
  // The four colours cover all four levels. (200, 100, 50) has l = 0.487, so q = 0.375 and the
  // factor is 0.77, giving about (154, 77, 39). For (60, 160, 220), l = 0.537 and q = 0.625 scale
  // blue to 256, which is where the clamp to 255 matters.
  const std::array<std::uint8_t, 3> colours[] = {
      {200, 100, 50}, {30, 30, 30}, {250, 250, 250}, {60, 160, 220}};
  tamrixcore::PostEffectPtr toon = Effect(ScriptPath("toon"));
  for (const auto& c : colours) {
    SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]));
    Show(Flat(c[0], c[1], c[2]));
    const gpu::Image frame = Frame();
    const double l = (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255.0;
    // The cap at 3 keeps l = 1 on the top level 0.875; without it floor(4) would give 1.125. A
    // black entry would make l zero and the division below meaningless, so the list has none.
    const double q = (std::min(std::floor(l * 4), 3.0) + 0.5) / 4;
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_NEAR(frame.at(20, 20)[ch], std::min(255.0, c[ch] * q / l), 2.0) << ch;
  }
}

// The combinations over two halves (left (200, 80, 40), right (40, 80, 200)): with an empty
// SourceTex the outline combination draws its lines black (the step's edge magnitude 0.116 is above
// the thresholds 0.02 to 0.1: full lines on its two columns) and the comic combination leaves the picture as
// it is; with an opaque green source the lines are green and the comic combination is all green; at half
// alpha, half way.
TEST_F(StyliseFilters, TheCombinationsMixInTheirSecondTexture) {
  // The lumas are 111.3 on the left and 81.7 on the right; their difference of 29.6 over 255 is
  // the edge magnitude 0.116.
  Show(Halves({200, 80, 40}, {40, 80, 200}));
  tamrixcore::PostEffectPtr lines = Effect(ScriptPath("outline_combine"));
  lines->SetParameter("prethreshold", V1(0.02f));
  lines->SetParameter("threshold", V1(0.1f));
  gpu::Image frame = Frame();
  // Captures `frame` by reference and so checks whichever frame was assigned last. Call it after
  // Frame(), on the middle row, away from the top and bottom borders.
  const auto expect = [&](int x, std::array<int, 3> rgb, const char* what) {
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(frame.at(x, kSize / 2)[ch], rgb[ch], 2) << what << " " << x;
  };
  expect(31, {0, 0, 0}, "empty ink");
  expect(10, {200, 80, 40}, "flat left");
  expect(50, {40, 80, 200}, "flat right");
  lines->SetParameter("SourceTex", Value(PixelTexture(Flat(0, 255, 0))));
  frame = Frame();
  expect(32, {0, 255, 0}, "green ink");
  expect(10, {200, 80, 40}, "flat left");
  // The comic effect is to be judged on the bare picture, so the line effect has to leave the
  // camera first.
  camera_->DeletePostEffect(lines);

  tamrixcore::PostEffectPtr comic = Effect(ScriptPath("comic_combine"));
  frame = Frame();
  EXPECT_TRUE(glimmora::testing::ImagesMatch(frame, picture_, 1, "comic_combine_empty"));
  gpu::Image half = Flat(0, 255, 0);
  // Only alpha changes. With a = 128 / 255 = 0.502 the left half should become about (100, 168,
  // 20): 200 * 0.498, 80 + 175 * 0.502 and 40 * 0.498.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) half.at(x, y)[3] = 128;
  comic->SetParameter("SourceTex", Value(PixelTexture(half)));
  frame = Frame();
  const double a = 128 / 255.0;
  expect(10,
         {static_cast<int>(std::lround(200 * (1 - a))), static_cast<int>(std::lround(80 + (255 - 80) * a)),
          static_cast<int>(std::lround(40 * (1 - a)))},
         "half green");
  // sigma_r smooths within a colour range only: the step stays.
  comic->SetParameter("SourceTex", Value(PixelTexture(gpu::MakeImage(1, 1, 4, 0))));
  // The transparent 1 x 1 source set just before takes the green out again, leaving the smoothing
  // alone. The halves differ by 160 of 255 levels in red and blue, about 0.63, far beyond a range
  // of 0.1, so they should not blend.
  comic->SetParameter("sigma_r", V1(0.1f));
  frame = Frame();
  expect(30, {200, 80, 40}, "left of the step");
  expect(33, {40, 80, 200}, "right of the step");
}

// A halftone at 0 degrees over flat grey 128: cells 8 px wide (spacing 0.125 of the 64 px width),
// dots of radius 0.05 (3.2 px) in the grey on white paper: 8 x 8 dots, their centres at 4 + 8 i.
TEST_F(StyliseFilters, TheHalftoneDrawsOneDotPerCellOnTheGrid) {
  Show(Flat(128, 128, 128));
  tamrixcore::PostEffectPtr dots = Effect(ScriptPath("lightdot"));
  // Both fields are fractions of the width: 0.05 * 64 = 3.2 px for the radius and 0.125 * 64 = 8
  // px from one dot to the next.
  dots->SetParameter("uv_dotRadius", V1(0.05f));
  dots->SetParameter("uv_dotInternal", V1(0.125f));
  const gpu::Image frame = Frame();
  int centres = 0;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      // Centres run from 4 to 60 and lie on pixel corners, so pixels 3 and 4 are equally near. The
      // ink limit of 140 leaves room above the grey of 128.
      const int x = 4 + 8 * i, y = 4 + 8 * j;
      // The four pixels about the centre are ink; the cell's corner is paper.
      if (frame.at(x, y)[0] < 140 && frame.at(x - 1, y - 1)[0] < 140) ++centres;
      // The corner pixel's middle is about 4.9 px from the nearest dot centre, outside the 3.2 px
      // radius, so it must stay nearly white.
      EXPECT_GT(frame.at(8 * i, 8 * j)[0], 240) << "paper at the corner " << i << "," << j;
    }
  EXPECT_EQ(centres, 64);
  // With no radius the picture goes through (the blank layer has no soft-light opacity).
  dots->SetParameter("uv_dotRadius", V1(0));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "lightdot_zero"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
