// The library's comic ("comm:script/tamrixengine/posteffect/comic"), recorded on the device: eleven
// passes over six scratch targets with the inputs and constants of its table, the fields a template
// writes by name, the texel offsets after a resize, and the rules of its two look-up tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>

#include "effect_fixture.h"
#include "engine/content/post_effect_parameters.h"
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
using value::Value;

const std::string kComic = ScriptPath("comic");

// One expected row of the table. A target letter names a role, not a device id: the test ties each
// letter to the id it first meets, then holds later passes to it.
struct Pass {
  char target;  // A-F, O: Output
  const char* material;
  std::vector<std::pair<std::string, char>> textures;  // S: Scene, P: the pre table, R: the ramp
  std::map<std::string, float> numbers;
  // Whether the pass must carry UNIFORM_uOs. When false, the test also requires that UNIFORM_uVer
  // is absent.
  bool offset;
};

// The rows stand in drawing order, so row i is compared with draw i. Reordering them breaks the
// checks that index draws directly, such as draws[6] for outline1 and draws[10] for comic.
const std::vector<Pass>& Passes() {
  const std::map<std::string, float> filter0 = {
      {"UNIFORM_uEfa", 72}, {"UNIFORM_uWad", 0.0036125f}, {"UNIFORM_uEds", 0}, {"UNIFORM_uVer", 2}};
  std::map<std::string, float> filter1 = filter0;
  // The two constant sets differ in this number alone: 0 for the disgauss passes that write A, 1
  // for those that write D.
  filter1["UNIFORM_uEds"] = 1;
  static const std::vector<Pass> passes = {
      {'B', "labcolor", {{"TEXTURE_uDab", 'S'}, {"TEXTURE_uLut", 'P'}}, {{"UNIFORM_uGa", 1}}, false},
      {'C', "dirmap", {{"TEXTURE_Lab", 'B'}}, {{"UNIFORM_uVer", 2}}, true},
      {'A', "dirblur", {{"TEXTURE_uDab", 'C'}}, {{"UNIFORM_uHiu", 8}, {"UNIFORM_uVer", 2}}, true},
      {'C', "dirfinal", {{"TEXTURE_uDab", 'A'}}, {{"UNIFORM_uHiu", 8}, {"UNIFORM_uVer", 2}}, true},
      {'A', "disgauss", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'B'}}, filter0, true},
      {'D', "disgauss", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'A'}}, filter1, true},
      {'E',
       "outline1",
       {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'B'}},
       {{"UNIFORM_uHiu", 4.6818f}, {"UNIFORM_uTau", 0.007095f}, {"UNIFORM_uSmooth", 1}, {"UNIFORM_uVer", 2}},
       true},
      {'A', "disgauss", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'D'}}, filter0, true},
      {'D', "disgauss", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'A'}}, filter1, true},
      {'F',
       "outline2",
       {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uTua", 'E'}},
       {{"UNIFORM_uHiu", 200}, {"UNIFORM_uJhi", 0.728824f}, {"UNIFORM_uKj", 0.514706f}, {"UNIFORM_uVer", 2}},
       true},
      {'O',
       "comic",
       {{"TEXTURE_Lab", 'D'}, {"TEXTURE_uLut", 'R'}, {"TEXTURE_Outline", 'F'}},
       {{"UNIFORM_uS", 0}, {"UNIFORM_uLop", 8}, {"UNIFORM_uOin", 0}, {"UNIFORM_uSaturantion", 1}},
       false},
  };
  return passes;
}

// Gathers the slots from the table itself, so a slot added to a row is watched without a second
// edit. Names shared by several rows are repeated, for example UNIFORM_uVer once for each of
// passes 2 to 10.
std::vector<std::string> Watched() {
  std::vector<std::string> names = {"UNIFORM_uOs"};
  for (const Pass& pass : Passes()) {
    for (const auto& [slot, source] : pass.textures) names.push_back(slot);
    for (const auto& [slot, value] : pass.numbers) names.push_back(slot);
  }
  return names;
}

// Gives nullopt both for a missing name and for a value of another type, so comparing the result
// with a number fails the test instead of throwing.
std::optional<float> FloatOf(const RecordedEvent& draw, const std::string& name) {
  auto found = draw.uniforms.find(name);
  if (found == draw.uniforms.end()) return std::nullopt;
  if (const float* f = std::get_if<float>(&found->second)) return *f;
  return std::nullopt;
}

std::optional<maths::vector2> PairOf(const RecordedEvent& draw, const std::string& name) {
  auto found = draw.uniforms.find(name);
  if (found == draw.uniforms.end()) return std::nullopt;
  if (const auto* v = std::get_if<maths::vector2>(&found->second)) return *v;
  return std::nullopt;
}

// An empty handle stands for a missing or differently typed uniform; callers test it before they
// look up its target.
gpu::TextureHandle TextureOf(const RecordedEvent& draw, const std::string& name) {
  auto found = draw.uniforms.find(name);
  if (found == draw.uniforms.end()) return {};
  if (const auto* t = std::get_if<gpu::TextureHandle>(&found->second)) return *t;
  return {};
}

class ComicEffect : public EffectTest {
 protected:
  // Sends the fixture's drawing through the recorder, which wraps the shared device.
  // SharedDevice() can therefore still be asked about the handles found in recorded draws.
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  void SetUp() override {
    EffectTest::SetUp();
    recorder_.Watch(Watched());
  }
  // The draws of one frame with the effect's materials.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Start();
    Frame();
    recorder_.Stop();
    // The materials' device ids pick out the effect's own draws. Erasing the others keeps the
    // order of the rest, so index i in the result is pass i + 1.
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  // The pre table of pass 1 and the ramp of pass 11.
  std::pair<gpu::TextureHandle, gpu::TextureHandle> Tables(const std::vector<RecordedEvent>& draws) {
    // With any other number of draws the indices below could run past the end, so the result is
    // two empty handles.
    if (draws.size() != 11) return {};
    // Both tables sit in a slot of the same name; only the pass tells them apart.
    return {TextureOf(draws[0], "TEXTURE_uLut"), TextureOf(draws[10], "TEXTURE_uLut")};
  }
  gpu::Filter FilterOf(gpu::TextureHandle texture) {
    const auto sampling = SharedDevice().GetSampling(texture);
    // The fallback is neither Linear nor Nearest, the two filters the tests expect, so a texture
    // whose sampling cannot be read fails the comparison.
    return sampling ? sampling->min_filter : gpu::Filter::LinearMipmapLinear;
  }

  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
};

TEST_F(ComicEffect, DrawsElevenPassesWithTheInputsAndConstantsOfItsTable) {
  tamrixcore::PostEffectPtr comic = Effect(kComic);
  EXPECT_EQ(comic->Queue(), 320);
  EXPECT_EQ(comic->GetParameter("Queue"), value::Int(320));
  EXPECT_EQ(comic->RegisteredParameters(),
            (std::vector<std::string>{"saturation", "uLop", "smooth", "lutPath", "preLutPath"}));
  EXPECT_EQ(comic->GetParameter("uLop"), Value(maths::vector1{8.0f}));
  // Eleven passes need eight materials because disgauss serves four of them: 11 - 3 = 8.
  EXPECT_EQ(comic->GetMaterials().size(), 8u);
  // The second frame starts with whatever the first left bound in the materials and must still
  // match the same table.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::vector<RecordedEvent> draws = RecordFrame(comic);
    const std::vector<Pass>& passes = Passes();
    // Must stop the test here, since the loops below index draws by the table's rows.
    ASSERT_EQ(draws.size(), passes.size());
    std::map<char, std::uint32_t> targets;
    std::map<std::string, std::uint32_t> materials;
    for (std::size_t i = 0; i < passes.size(); ++i) {
      // emplace leaves an existing entry alone, so the first pass with a letter records its id and
      // later ones are compared with it. C is recorded at pass 2 and checked again at pass 4.
      EXPECT_EQ(targets.emplace(passes[i].target, draws[i].target.id).first->second, draws[i].target.id)
          << i + 1;
      // The same scheme for materials: disgauss is recorded at pass 5 and must return at passes 6,
      // 8 and 9.
      EXPECT_EQ(materials.emplace(passes[i].material, draws[i].material.id).first->second,
                draws[i].material.id)
          << i + 1;
    }
    EXPECT_EQ(targets.size(), 7u);
    EXPECT_EQ(materials.size(), 8u);
    // The letters so far only prove consistency between passes; this ties O to the real target of
    // the test's camera.
    EXPECT_EQ(targets['O'], gpu_->TargetOf(*target_).id) << "the last pass fills Output";
    // A separate loop, because the scene check compares against the ids of all the letters,
    // including O, which is not known until the last pass has been seen.
    for (std::size_t i = 0; i < passes.size(); ++i) {
      SCOPED_TRACE("pass " + std::to_string(i + 1));
      for (const auto& [slot, letter] : passes[i].textures) {
        const gpu::TextureHandle texture = TextureOf(draws[i], slot);
        ASSERT_TRUE(texture) << slot;
        // Traces the texture back to the render target whose colour it is. The look-up tables are
        // expected to have none.
        const gpu::RenderTargetHandle of = recorder_.TargetOfColour(texture);
        if (letter == 'P' || letter == 'R') {
          EXPECT_FALSE(of) << slot << " is a table";
        } else if (letter == 'S') {
          EXPECT_TRUE(of && of.id != targets['O']) << slot << " is the scene";
          // The scene must come from a target outside the effect's own seven.
          for (const auto& [l, id] : targets) EXPECT_NE(of.id, id) << slot;
        } else {
          EXPECT_EQ(of.id, targets[letter]) << slot << " is " << letter;
        }
      }
      // Compared without a tolerance, so the numbers in the table must be the very floats the
      // effect writes.
      for (const auto& [slot, value] : passes[i].numbers) EXPECT_EQ(FloatOf(draws[i], slot), value) << slot;
      const auto offset = PairOf(draws[i], "UNIFORM_uOs");
      if (passes[i].offset) {
        // One texel of the square kSize picture on each axis.
        EXPECT_EQ(offset, maths::vector2(1.0f / kSize, 1.0f / kSize));
      } else {
        EXPECT_FALSE(offset) << "no offset";
        EXPECT_FALSE(FloatOf(draws[i], "UNIFORM_uVer")) << "no UNIFORM_uVer";
      }
    }
    // The one disgauss material, bound again before each of its four draws.
    EXPECT_NE(TextureOf(draws[4], "TEXTURE_uHam"), TextureOf(draws[7], "TEXTURE_uHam"));
    // Passes 5, 6 and 8 read B, A and D through this slot. Were the material bound once for the
    // whole frame, these handles would be equal.
    EXPECT_NE(TextureOf(draws[4], "TEXTURE_uHam"), TextureOf(draws[5], "TEXTURE_uHam"));
    EXPECT_NE(Tables(draws).first, Tables(draws).second);
  }
}

TEST_F(ComicEffect, FieldsWrittenAsTemplatesWriteThemReachTheirPasses) {
  tamrixcore::PostEffectPtr comic = Effect(kComic);
  // A frame is drawn before the writes, so they have to reach an effect that has already bound its
  // constants once.
  RecordFrame(comic);
  // This field is written as a plain number and the next two as one-component vectors; all three
  // must arrive as float uniforms.
  engine::SetParameter(*comic, "saturation", value::Num(0.5));
  engine::SetParameter(*comic, "uLop", Value(maths::vector1{4.0f}));
  engine::SetParameter(*comic, "smooth", Value(maths::vector1{2.5f}));
  engine::SetQueue(*comic, 2);
  const std::vector<RecordedEvent> draws = RecordFrame(comic);
  ASSERT_EQ(draws.size(), 11u);
  EXPECT_EQ(FloatOf(draws[10], "UNIFORM_uSaturantion"), 0.5f);
  EXPECT_EQ(FloatOf(draws[10], "UNIFORM_uLop"), 4.0f);
  EXPECT_EQ(FloatOf(draws[6], "UNIFORM_uSmooth"), 2.5f);
  EXPECT_EQ(comic->Queue(), 2);
  EXPECT_EQ(comic->GetParameter("Queue"), value::Int(2));
}

TEST_F(ComicEffect, AResizeChangesTheOffsetsOfTheNextFrameAndNoTarget) {
  // The effect gets a camera of its own, made without an explicit target, so that its output
  // follows SetResolution.
  tamrixcore::CameraPtr view = glimmora::testing::OrthoCamera(scene_, "portrait", 2);
  tamrixcore::PostEffectPtr comic = view->CreatePostEffect();
  // The path has to be pushed before CreateResource, which turns it into the running effect.
  comic->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kComic));
  ASSERT_TRUE(comic->CreateResource());
  std::vector<RecordedEvent> draws = RecordFrame(comic);
  ASSERT_EQ(draws.size(), 11u);
  std::vector<gpu::RenderTargetHandle> first;
  // Keeps the targets of passes 1 to 10. Pass 11 draws into Output and is left out.
  for (std::size_t i = 0; i < 10; ++i) first.push_back(draws[i].target);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({1080, 1920}));
  draws = RecordFrame(comic);
  ASSERT_EQ(draws.size(), 11u);
  // Indices 1 to 9 are passes 2 to 10, the ones with an offset in the table.
  for (std::size_t i = 1; i <= 9; ++i)
    EXPECT_EQ(PairOf(draws[i], "UNIFORM_uOs"), maths::vector2(1 / 1080.0f, 1 / 1920.0f)) << "pass " << i + 1;
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(draws[i].target.id, first[i].id) << "pass " << i + 1;
    // The scratch targets stay kSize square even though the offsets now describe a 1080 x 1920
    // view.
    EXPECT_EQ(SharedDevice().GetTargetSize(draws[i].target), (gpu::TextureSize{kSize, kSize}))
        << "pass " << i + 1;
  }
  view->DeletePostEffect(comic);
  // Puts the resolution back so that the resize does not outlast this test.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
}

TEST_F(ComicEffect, TablesLoadOnlyForANewPathWithNearestFilteringAndAFailureKeepsTheOldOne) {
  // The test's folder is the package being loaded: its absolute paths are opened there.
  runtime::Current().Get<corelib::IFileSystem>().SetResourcePath(folder_.path().string());
  const std::string pre = WriteImage("pre.png", SquareTable(Identity));
  const std::string ramp = WriteImage("ramp.png", StripTable(Identity));
  tamrixcore::PostEffectPtr comic = Effect(kComic);
  const auto [preStart, rampStart] = Tables(RecordFrame(comic));
  // Tables returns empty handles on a wrong draw count; without this check the comparisons below
  // could pass on nothing.
  ASSERT_TRUE(preStart && rampStart);
  EXPECT_EQ(FilterOf(preStart), gpu::Filter::Linear) << "the tables of Initialize are linear";
  EXPECT_EQ(FilterOf(rampStart), gpu::Filter::Linear);

  // The value it already holds loads nothing.
  comic->SetParameter("lutPath", Value("comm:documents/texture/posteffect/lut_ramp.png"));
  EXPECT_EQ(Tables(RecordFrame(comic)), std::make_pair(preStart, rampStart));

  // Both paths change before a single frame, and that frame must already show both new tables.
  comic->SetParameter("preLutPath", Value(pre));
  comic->SetParameter("lutPath", Value(ramp));
  const auto [preNew, rampNew] = Tables(RecordFrame(comic));
  EXPECT_NE(preNew, preStart) << "the new pre table in pass 1 of the next frame";
  EXPECT_NE(rampNew, rampStart) << "the new ramp in pass 11";
  EXPECT_EQ(FilterOf(preNew), gpu::Filter::Nearest);
  EXPECT_EQ(FilterOf(rampNew), gpu::Filter::Nearest);
  // Equal handles on a further frame show that loading follows a change of path, not each frame.
  EXPECT_EQ(Tables(RecordFrame(comic)), std::make_pair(preNew, rampNew)) << "loaded once";

  comic->SetParameter("lutPath", Value("comm:documents/texture/posteffect/lut_ramp.png"));
  const auto back = Tables(RecordFrame(comic)).second;
  EXPECT_NE(back, rampNew);
  // The same file as at the start gives a new handle, so the first texture is not reused. It also
  // comes back with nearest filtering, unlike the one made at Initialize.
  EXPECT_NE(back, rampStart) << "going back loads the file again";
  EXPECT_EQ(FilterOf(back), gpu::Filter::Nearest);

  struct Refused {
    std::string path;
    const char* logged;
  };
  // Two ways to fail: a file that does not exist inside the package folder, and an absolute path
  // outside of it. Each is recognised by its own text in the log.
  const Refused refused[] = {{folder_ / "missing.png", "missing.png"},
                             {"/etc/hostname", "lies outside every package and built-in folder"}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.path);
    // A fresh capture for each path, so that lines logged for the first cannot satisfy the count
    // for the second.
    corelib::LogCapture log;
    comic->SetParameter("preLutPath", Value(r.path));
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Tables(RecordFrame(comic)).first, preNew) << frame;
    EXPECT_GE(log.Count(r.logged), 1u);
    // The failure is already logged by now; one more frame with the same path must add no line.
    const std::size_t lines = log.Lines().size();
    RecordFrame(comic);
    EXPECT_EQ(log.Lines().size(), lines) << "no retry";
  }
  // The field last held a refused path. An empty value must neither clear the table nor bring back
  // the initial one.
  comic->SetParameter("preLutPath", Value());
  EXPECT_EQ(Tables(RecordFrame(comic)).first, preNew) << "an absent field binds nothing new";
}

}  // namespace
}  // namespace glimmora::posteffect::testing

namespace glimmora::posteffect::testing {
namespace {

// Judges the effect by its pixels alone, so it draws without the recorder.
class ComicPixels : public EffectTest {};

// Saturation 0 leaves the grey of each colour: every channel alike.
TEST_F(ComicPixels, SaturationZeroGivesEqualChannels) {
  Show(Halves({200, 60, 40}, {30, 140, 220}));
  tamrixcore::PostEffectPtr comic = Effect(kComic);
  comic->SetParameter("saturation", value::Num(0.0));
  const gpu::Image out = Frame();
  ASSERT_EQ(out.width, kSize);
  for (int y = 0; y < kSize; y += 3)
    for (int x = 0; x < kSize; x += 3) {
      const std::uint8_t* p = out.at(x, y);
      ASSERT_NEAR(p[0], p[1], 2) << x << "," << y;
      ASSERT_NEAR(p[1], p[2], 2) << x << "," << y;
    }
  comic->SetParameter("saturation", value::Num(1.0));
  const gpu::Image coloured = Frame();
  // The point (8, 8) lies in the first colour, where red exceeds blue by 160 in the source. Asking
  // for 40 leaves room for the effect's own change of the colour.
  EXPECT_GT(coloured.at(8, 8)[0], coloured.at(8, 8)[2] + 40) << "the colour comes back at 1";
}

}  // namespace
}  // namespace glimmora::posteffect::testing
