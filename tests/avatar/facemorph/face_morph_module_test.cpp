// The module FaceMorph as the video templates drive it: its configuration, the timelines it starts
// by picture numbers and times, the landmark files and templates of the desktop path, its renderer's
// lifetime; and the single-pass renderer MorphRenderer.
#include <gtest/gtest.h>

#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/face_morph.h"
#include "avatar/facemorph/morph_renderer.h"
#include "morph_fixture.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::avatar::facemorph {
namespace {

using namespace testing;
using Indices = std::vector<std::int64_t>;
using Times = std::vector<double>;

// 3 x `triples` numbers: "k x y" with x = 10 + k and y = 20 + k.
std::string LandmarkText(int triples, int extra = 0) {
  // LandmarkText(129) holds 387 numbers, a full file; LandmarkText(128, 2) holds 386, one number
  // short of it.
  std::string text;
  for (int k = 0; k < triples; ++k)
    text += std::to_string(k) + " " + std::to_string(10 + k) + " " + std::to_string(20 + k) + "\n";
  for (int k = 0; k < extra; ++k) text += "7 ";
  return text;
}

class FaceMorphModule : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene is named before anything is built, because MorphCameras counts cameras in the
    // default scene.
    render::SetDefaultSceneName("glimmoraScene");
    bridge = RegisterRecordingBridge();
    // The two pictures differ in red (100 and 200) but share one landmark list, so a test that
    // needs the face to move replaces the list itself.
    for (std::int64_t picture : {1, 2}) {
      bridge->ai.morphPictures[picture] =
          FlatPicture(48, 64, {static_cast<std::uint8_t>(100 * picture), 0, 0, 255});
      const std::vector<float> face = TemplateLandmarks(48, 64);
      bridge->ai.morphLandmarks[picture] = host::Numbers(face.begin(), face.end());
    }
  }
  // morph is a reference to the runtime's module, so the end of the fixture does not destroy it;
  // its renderer is released here. Tests that have released it already rely on a second release
  // being harmless.
  void TearDown() override { morph.ReleaseResource(); }
  // Gives the picture numbers in the source and target slots, with 0 for a slot not filled yet. It
  // reads through morph.renderer, so a renderer must exist.
  std::pair<std::int64_t, std::int64_t> Slots() const {
    const auto& ids = morph.renderer->curTexid;
    const auto slot = [&](int s) { return ids.count(s) ? ids.at(s) : std::int64_t{0}; };
    return {slot(defined::SOURCE), slot(defined::TARGET)};
  }

  // Kept by the fixture so that a test can change the host's answers, or read its recorded calls,
  // after registration.
  std::shared_ptr<host::RecordingDovrapp> bridge;
  FaceMorph& morph = runtime::Current().Get<FaceMorph>();
  ::glimmora::testing::TempDir dir;
};

TEST_F(FaceMorphModule, ConfigurationAndItsFailures) {
  corelib::LogCapture log;
  const std::string noMorph = dir.Write("none.json", "{\"other\": {}}");
  EXPECT_FALSE(morph.LoadConfig(noMorph));
  EXPECT_TRUE(log.Contains("FaceMorph:LoadConfig failed for: Do not have morph entry " + noMorph));
  const std::string missing = dir / "missing.json";
  EXPECT_FALSE(morph.LoadConfig(missing));
  EXPECT_TRUE(log.Contains("FaceMorph:LoadConfig failed for: Can not load config file " + missing));
  // A failed first load builds no renderer and leaves the built-in interval in place.
  EXPECT_FALSE(morph.renderer);
  EXPECT_EQ(morph.defaultMorphInterval, 3000);

  ASSERT_TRUE(morph.LoadConfig(
      dir.Write("set.json", "{\"morph\": {\"default_morph_time\": 200, \"default_show_time\": 50}}")));
  ASSERT_TRUE(morph.renderer);
  EXPECT_EQ(morph.renderer->defaultMorphInterval, 200);
  EXPECT_EQ(morph.renderer->defaultShowInterval, 50);
  // The good load before this one set 200, and the failing load must not bring back 3000.
  EXPECT_FALSE(morph.LoadConfig(missing));
  EXPECT_EQ(morph.defaultMorphInterval, 200) << "a failed load keeps the defaults";
  // A morph entry without times is valid and returns to 3000 and 1000; the 200 and 50 of the
  // earlier file do not linger.
  ASSERT_TRUE(morph.LoadConfig(dir.Write("empty.json", "{\"morph\": {}}")));
  EXPECT_EQ(morph.renderer->defaultMorphInterval, 3000);
  EXPECT_EQ(morph.renderer->defaultShowInterval, 1000);
  // The document the test page reads.
  EXPECT_TRUE(morph.LoadConfig("docs:facemorph/facemorph.json"));
}

TEST_F(FaceMorphModule, TimelinesByPictureNumbersAndTimes) {
  struct Case {
    const char* name;
    Indices pictures;
    Times shows, transitions;
    std::vector<std::pair<double, std::pair<std::int64_t, std::int64_t>>> frames;
  };
  // Equal slots mean a picture is being shown, unequal ones a transition. With defaults, picture 1
  // shows until 1000 and the transition runs to 1000 + 3000 = 4000. In the second case the first
  // transition has no length, so 500 goes straight to picture 2, which shows to 1000; the next
  // transition ends at 3000. The last picture stays, however late the time.
  const Case cases[] = {
      {"defaults",
       {1, 2},
       {},
       {},
       {{0, {1, 1}}, {999, {1, 1}}, {1000, {1, 2}}, {3999, {1, 2}}, {4000, {2, 2}}, {1e7, {2, 2}}}},
      {"a transition of length 0 is skipped",
       {1, 2, 1},
       {500, 500, 500},
       {0, 2000},
       {{0, {1, 1}},
        {499, {1, 1}},
        {500, {2, 2}},
        {999, {2, 2}},
        {1000, {2, 1}},
        {2999, {2, 1}},
        {3000, {1, 1}},
        {9000, {1, 1}}}},
  };
  // One renderer serves both cases, so the second also shows that DoMorph replaces the timeline:
  // its frames start again at 0 after the first case reached 1e7.
  morph.InitRenderer(3000, 1000);
  morph.SetFboSize({48, 64});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(morph.DoMorph(c.pictures, c.shows, c.transitions));
    for (const auto& [t, slots] : c.frames) {
      morph.Update(t);
      EXPECT_EQ(Slots(), slots) << t;
    }
  }
  ASSERT_TRUE(morph.GetMorphTex());
}

TEST_F(FaceMorphModule, NothingToShowChangesNothing) {
  // Without a renderer DoMorph reports failure, Update does nothing and there is no texture to
  // hand out.
  EXPECT_FALSE(morph.DoMorph(Indices{1}, Times{}, Times{}));
  morph.Update(10);
  EXPECT_FALSE(morph.GetMorphTex());
  morph.InitRenderer(3000, 1000);
  morph.Update(10);  // before any DoMorph
  EXPECT_TRUE(morph.renderer->curTexid.empty());
  // An empty picture list is accepted but fills no slot, unlike the absent list further down,
  // which is refused.
  ASSERT_TRUE(morph.DoMorph(Indices{}, Times{}, Times{}));
  morph.Update(10);
  EXPECT_TRUE(morph.renderer->curTexid.empty());
  ASSERT_TRUE(morph.DoMorph(Indices{1, 2}, Times{}, Times{}));
  morph.Update(10);
  // The refused call still clears the timeline that was running, so both lists end up empty.
  EXPECT_FALSE(morph.DoMorph(std::nullopt, Times{}, Times{}));
  EXPECT_TRUE(morph.renderer->indiceslist.empty());
  EXPECT_TRUE(morph.renderer->imagelist.empty());
  // Time 10 lies in the first show, so picture 1 is asked for once although it fills both slots,
  // and picture 2 is not fetched ahead of its transition.
  EXPECT_TRUE(bridge->ai.morphPictureCalls == (Indices{1}));
}

TEST_F(FaceMorphModule, LandmarkFilesAndTemplates) {
  corelib::LogCapture log;
  morph.InitRenderer(3000, 1000);
  const std::string good = dir.Write("good.txt", LandmarkText(129));
  const std::optional<std::vector<float>> list = morph._ReadLandmarks(good);
  ASSERT_TRUE(list);
  // The leading number of each triple is dropped: 129 triples leave 129 * 2 = 258 coordinates, the
  // last being the y of triple 128.
  ASSERT_EQ(list->size(), 258u);
  EXPECT_EQ((*list)[0], 10);
  EXPECT_EQ((*list)[1], 20);
  EXPECT_EQ((*list)[257], 20 + 128);
  // An empty path gives no list, just as a path to a file that is not there does.
  EXPECT_FALSE(morph._ReadLandmarks(""));
  const std::string missing = dir / "missing.txt";
  EXPECT_FALSE(morph._ReadLandmarks(missing));
  EXPECT_TRUE(log.Contains("landmark file:" + missing + " not exist"));

  ASSERT_TRUE(gpu::WritePng(dir / "face.png", gpu::MakeImage(8, 8, 4)));
  // An empty argument leaves its key out of the table, so the failures below meet an absent entry
  // and not an empty string.
  const auto templ = [&](const std::string& image, const std::string& landmark) {
    auto t = value::Table::Make();
    if (!image.empty()) t->rawset(value::Value("image"), value::Value(image));
    if (!landmark.empty()) t->rawset(value::Value("landmark"), value::Value(landmark));
    return value::Value(t);
  };
  const std::optional<FaceMorph::LoadedTemplate> loaded = morph._LoadTemplate(templ(dir / "face.png", good));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->landmarks.size(), 258u);
  const tamrixcore::PixelStreamPtr stream = SourceStreamOf(loaded->texture);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetSize(), maths::vector2(8, 8));

  // 128 * 3 + 2 = 386 numbers: the image is good, so the count alone makes this template fail.
  const std::string short386 = dir.Write("short.txt", LandmarkText(128, 2));
  EXPECT_FALSE(morph._LoadTemplate(templ(dir / "face.png", short386)));
  EXPECT_TRUE(log.Contains("Check the landmark file " + short386));
  EXPECT_FALSE(morph._LoadTemplate(templ("", good)));
  EXPECT_FALSE(morph._LoadTemplate(templ(dir / "nothere.png", good)));
  // Three templates have failed by now, but only two of them log this message; the short landmark
  // file has a message of its own.
  EXPECT_EQ(log.Count("Check the input template."), 2u);
  // The next call repeats the template that loaded above, so the missing renderer is the only
  // difference.
  morph.ReleaseResource();
  EXPECT_FALSE(morph._LoadTemplate(templ(dir / "face.png", good))) << "no renderer: none, silently";
  EXPECT_EQ(log.Count("Check the input template."), 2u);
}

TEST_F(FaceMorphModule, OneRendererAtATime) {
  // Counts are compared with this starting value, so cameras already in the scene do not matter.
  const int before = MorphCameras();
  morph.InitRenderer(3000, 1000);
  morph.SetFboSize({48, 64});
  ASSERT_TRUE(morph.DoMorph(Indices{1, 2}, Times{}, Times{}));
  morph.Update(0);
  morph.Update(1500);  // a transition: the warp's two cameras as well
  // One camera belongs to the morph pass and two to the warp, one for each slot.
  EXPECT_EQ(MorphCameras(), before + 3);
  morph.InitRenderer(3000, 1000);
  morph.SetFboSize({48, 64});
  // The new renderer has made only its morph camera so far; the three cameras of the old one must
  // be gone.
  EXPECT_EQ(MorphCameras(), before + 1) << "the replaced renderer is released";
  morph.ReleaseResource();
  EXPECT_EQ(MorphCameras(), before);
  EXPECT_FALSE(morph.renderer);
  morph.ReleaseResource();
  EXPECT_EQ(MorphCameras(), before);
}

TEST_F(FaceMorphModule, TheSinglePassRendererDissolvesLinearly) {
  const int before = MorphCameras();
  MorphRenderer renderer(runtime::Current().Get<host::BridgeModule>(), 3000, 1000);
  renderer.SetFboSize({48, 64});
  // Setting the size again replaces the camera, so the count rises by one and not by two.
  renderer.SetFboSize({48, 64});
  EXPECT_EQ(MorphCameras(), before + 1);
  std::vector<float> moved = TemplateLandmarks(48, 64);
  for (float& v : moved) v += 4.8f;  // 0.2 of the width in device units
  // The moved list must be in place before the renderer asks the host for picture 2.
  bridge->ai.morphLandmarks[2] = host::Numbers(moved.begin(), moved.end());
  ASSERT_TRUE(renderer.InitMorph(Indices{1, 2}, Times{1000, 1000}, Times{2000}));
  renderer.Update(0);
  EXPECT_TRUE(renderer.pass.renderNode->IsRenderProperty(tamrixcore::RP_SHOW));
  // The first show ends at 1000 and the transition takes 2000, so progress is (1500 - 1000) / 2000
  // = 0.25. ALPHA equals it exactly, as no easing is applied.
  renderer.Update(1500);  // progress 0.25
  const auto alpha = renderer.pass.renderNode->render->GetParameter(render::UniformSlot("ALPHA"));
  EXPECT_EQ(alpha, value::Num(0.25f));
  const std::vector<float>& positions = renderer.pass.vtxStream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  const std::vector<float>& source = renderer.pass.points.at(defined::SOURCE);
  // Device units span 2 across the picture, so 4.8 pixels are 2 * 4.8 / 48 = 0.2 in x and 2 * 4.8
  // / 64 = 0.15 in y; a quarter of each is expected.
  EXPECT_NEAR(positions[0], source[0] + 0.25f * 0.2f, 1e-5f);
  EXPECT_NEAR(positions[1], source[1] + 0.25f * 0.15f, 1e-5f);
  // A new timeline empties the slots; the next frame rebuilds both.
  ASSERT_TRUE(renderer.InitMorph(Indices{2, 1}, Times{}, Times{}));
  EXPECT_TRUE(renderer.pass.points.empty());
  EXPECT_TRUE(renderer.pass.texs.empty());
  renderer.Update(0);
  // Both slots are built even though time 0 shows picture 2 alone.
  EXPECT_EQ(renderer.pass.points.size(), 2u);
  EXPECT_EQ(renderer.curTexid.at(defined::SOURCE), 2);
  // Released by hand because the count is checked while the local renderer still exists.
  renderer.ReleaseResource();
  EXPECT_EQ(MorphCameras(), before);
}

}  // namespace
}  // namespace glimmora::avatar::facemorph
