// The video template's morph and live-portrait sequences and their adapters over the runtime's
// face-morph and portrait services: the phones' picture taken once from the service, the service
// advanced also in frames the mask update refuses, the host's lists and the entry's default times, the
// desktop's fixed morph plan over its two faces, the desktop portrait's bounded wait for its detector,
// the empty mask while the desktop test mask sequence does not play, and what release leaves (also
// with two entries sharing a service).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/face_morph.h"
#include "avatar/liveportrait/live_portrait.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "template_host_fixture.h"
#include "templates/wemba/morph_portrait_sequences.h"
#include "templates/wemba/wemba_manager.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::templates::wemba {
namespace {

using testing::Platform;
namespace facemorph = avatar::facemorph;
namespace liveportrait = avatar::liveportrait;

// An empty list gives an empty table, which is not the same as a nil value: DoMorph fills up the
// former with default times and refuses the latter.
value::Value List(std::initializer_list<double> numbers) {
  value::TablePtr table = value::Table::Make();
  for (double n : numbers) table->push(value::Value::number(n));
  return value::Value(table);
}

// The level fills all four channels, alpha included.
tamrixcore::PixelStreamPtr Stream(int width, int height, std::uint8_t level) {
  return host::MakePixelStream(
      width, height, host::PixelLayout::RGBA,
      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, level));
}

// A frame record of the whole 720 x 1280 video.
keypoints::FramePtr WholeFrame() {
  auto frame = std::make_shared<keypoints::squareinfo>(keypoints::kVideoGrid, maths::vector2(720, 1280));
  frame->PushSquare(0, 0, 720, 0, 0, 1280, 720, 1280);
  return frame;
}

// All tests work on the runtime's own morph and portrait services, so a sequence left without
// Clear would leave its renderer there. The canvas of 64 x 32 is the size the services' result
// textures must have.
class Sequences : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is empty, so a desktop sequence finds no test mask, picture or portrait unless a
    // test points the root elsewhere.
    rt.Get<corelib::IFileSystem>().SetRoot("test:", testData.path().string());
    // The wait only records how long it would have slept. This keeps the test fast and lets it
    // count the asks.
    rt.Get<PortraitDetectorWait>().sleep = [this](double seconds) { sleeps.push_back(seconds); };
  }
  // The host's two morph pictures (flat images of their own levels and sizes) with landmark lists.
  void HostPictures() {
    // Picture 1 is 8 x 8 at level 60 and picture 2 is 16 x 8 at level 120. Every landmark value is
    // 4, since the tests look at the plan and not at the faces' shape.
    for (std::int64_t n : {1, 2}) {
      bridge->ai.morphPictures[n] = Stream(8 * static_cast<int>(n), 8, static_cast<std::uint8_t>(60 * n));
      bridge->ai.morphLandmarks[n] = host::Numbers(facemorph::defined::NUM_LANDMARK_VALUES, 4.0);
    }
  }
  // The default times, 10 for a transition and 20 for a show, are small and unequal, so that a
  // mix-up between the two would show in the boundaries.
  std::unique_ptr<MaskSequenceBase> Morph(MorphConfig morph = {.DefaultMorphTime = 10, .DefaultShowTime = 20},
                                          MaskSequenceParameters parameters = {.channel = "R"}) {
    return MakeMorphSequence(rt, std::move(parameters), morph, canvas);
  }
  std::unique_ptr<MaskSequenceBase> Portrait(LivePortraitConfig portrait = {}) {
    return MakeLivePortraitSequence(rt, {.channel = "R"}, portrait, canvas);
  }
  // Fetched anew on each call, and the same object that the sequences' adapters drive. This is how
  // a test sees what a sequence did to the service.
  facemorph::FaceMorph& morphService() { return rt.Get<facemorph::FaceMorph>(); }
  liveportrait::liveportrait& portraitService() { return rt.Get<liveportrait::liveportrait>(); }
  // The picture each morph slot shows (none while the slot has none).
  std::int64_t SlotPicture(int slot) {
    // Reads through the renderer, so it may be called only while one exists, that is before Clear.
    // A slot without a picture answers 0, which is not a picture number used here.
    const auto& slots = morphService().renderer->curTexid;
    const auto found = slots.find(slot);
    return found == slots.end() ? 0 : found->second;
  }
  // The nodes of every scene but their roots (cameras among them).
  std::size_t EngineNodes() {
    // Root nodes are left out, so a count taken before and one taken after a release are equal
    // exactly when the same number of other nodes remains.
    std::size_t n = 0;
    for (const tamrixcore::ScenePtr& scene : rt.Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes())
      for (const tamrixcore::NodePtr& node : scene->AllNodes()) n += scene->IsRootNode(*node) ? 0 : 1;
    return n;
  }

  runtime::Runtime& rt = runtime::Current();
  std::shared_ptr<host::RecordingDovrapp> bridge = testing::RegisterBridge(rt);
  glimmora::testing::TempDir testData;
  CanvasSize canvas{64, 32};
  std::vector<double> sleeps;
  corelib::LogCapture log;
};

// Joins the captured lines into one text, so that a failed expectation can print what the code
// logged.
std::string Logged(const corelib::LogCapture& log) {
  std::string text;
  for (const corelib::LogCapture::Line& line : log.Lines()) text += line.text + "\n";
  return text;
}

// ---- Phones ----

TEST_F(Sequences, ThePhoneSelectorsBuildThePhoneClassesOverThePhoneAdapters) {
  for (Platform platform : {Platform::Android, Platform::IOS}) {
    testing::RunAs(platform);
    auto morph = Morph();
    auto* phoneMorph = dynamic_cast<MobileMorphSequence*>(morph.get());
    ASSERT_TRUE(phoneMorph);
    EXPECT_TRUE(dynamic_cast<morph_mobile*>(phoneMorph->faceMorph.get()));
    // The picture will come from the service, so the default one that a plain mask sequence holds
    // must not stay: an empty custom_texture is what makes the first update take the service's
    // result.
    EXPECT_FALSE(morph->custom_texture) << "the default picture is dropped";
    EXPECT_TRUE(morph->Offers().doMorph);
    auto portrait = Portrait();
    auto* phonePortrait = dynamic_cast<MobileLiveportraitSequence*>(portrait.get());
    ASSERT_TRUE(phonePortrait);
    EXPECT_TRUE(dynamic_cast<liveportrait_mobile*>(phonePortrait->livePortrait.get()));
    EXPECT_FALSE(portrait->custom_texture);
    // Each kind offers its own operation, and the portrait also says that it is driven by the
    // host's time.
    EXPECT_TRUE(portrait->Offers().updateTessalyMaterial);
    EXPECT_TRUE(portrait->Offers().PlaysOnHostTime());
    // Both are released before the next platform's turn, which then starts with services that hold
    // nothing.
    morph->Clear();
    portrait->Clear();
  }
  testing::RunAs(Platform::MacOS);
  // With no class for the platform the selectors give null and log an error, and the adapter
  // makers below give null as well.
  EXPECT_FALSE(Morph());
  EXPECT_FALSE(Portrait());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no morph sequence on macOS"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no live-portrait sequence on macOS"));
  EXPECT_FALSE(MakeMorphAdapter(rt, {}, canvas));
  EXPECT_FALSE(MakePortraitAdapter(rt, {}, canvas));
}

TEST_F(Sequences, TheMorphAdapterStartsTheRendererWithTheEntrysTimesAtTheCanvasSize) {
  testing::RunAs(Platform::Android);
  // The three cases are both times given, the show time absent and both absent. An absent
  // transition time becomes 3000 and an absent show time 1000, each on its own: 7 with no show
  // time gives 7 and 1000.
  struct Case {
    MorphConfig morph;
    double morphTime, showTime;
  } cases[] = {{{.DefaultMorphTime = 10, .DefaultShowTime = 20}, 10, 20},
               {{.DefaultMorphTime = 7, .DefaultShowTime = std::nullopt}, 7, 1000},
               {{}, 3000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.morphTime);
    auto adapter = MakeMorphAdapter(rt, c.morph, canvas);
    ASSERT_TRUE(dynamic_cast<morph_mobile*>(adapter.get()));
    EXPECT_EQ(adapter->DefaultMorphTime, c.morphTime);
    EXPECT_EQ(adapter->DefaultShowTime, c.showTime);
    ASSERT_TRUE(morphService().renderer);
    // The adapter's fields and the renderer's are checked separately, since the times must also
    // arrive in the service.
    EXPECT_EQ(morphService().renderer->defaultMorphInterval, c.morphTime);
    EXPECT_EQ(morphService().renderer->defaultShowInterval, c.showTime);
    ASSERT_TRUE(morphService().GetMorphTex());
    // The result texture exists as soon as the adapter is made, before any plan is started, and
    // has the canvas size.
    EXPECT_EQ(morphService().GetMorphTex()->GetSize(), maths::vector2(64, 32));
    adapter->Clear();
  }
}

// Without a picture id the mask update stops at its check every frame; the morph is advanced before it.
TEST_F(Sequences, APhoneMorphWithoutAPictureIdReportsEveryFrameAndTheMorphStillAdvances) {
  testing::RunAs(Platform::Android);
  HostPictures();
  auto sequence = Morph();
  // A frame and an index are provided but no maskID, so the missing id is the only reason for the
  // mask update to stop.
  sequence->reading.squareframes.push_back(WholeFrame());
  bridge->ai.frameIndex = 0;
  // Shows of 5 and 5 with a transition of 10 put the boundaries at 0, 5, 15 and 20.
  ASSERT_TRUE(sequence->DoMorph(List({1, 2}), List({5, 5}), List({10})));
  // Picture 1 shows in [0, 5), the transition runs to 15, picture 2 from 15.
  const struct {
    // The time is a position in the plan, not a step. Going from 20 back to 3 must return to
    // picture 1; if the values were added up, the third update would stand at 24.
    double time;
    std::int64_t source;
  } frames[] = {{1, 1}, {20, 2}, {3, 1}};
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.time);
    sequence->Update(frame.time);
    EXPECT_EQ(SlotPicture(facemorph::defined::SOURCE), frame.source);
  }
  // One report per update proves that the mask update was refused in the same frames in which the
  // slot changed.
  EXPECT_EQ(bridge->ai.errorReports, (std::vector<std::int64_t>{4, 4, 4}));
  EXPECT_FALSE(sequence->custom_texture) << "the result is never taken";
  EXPECT_FALSE(sequence->isShow.value_or(false));
  sequence->Clear();
}

TEST_F(Sequences, APhoneSequenceTakesTheServicesTextureOnceAndShows) {
  testing::RunAs(Platform::Android);
  for (bool morph : {true, false}) {
    SCOPED_TRACE(morph ? "morph" : "portrait");
    auto sequence = morph ? Morph() : Portrait();
    // With an id set the mask update passes its check, so this time the result is taken and the
    // rectangle shown.
    sequence->reading.maskID = 1;
    sequence->reading.squareframes.push_back(WholeFrame());
    bridge->ai.frameIndex = 0;
    sequence->Update(1);
    const tamrixcore::TexturePtr result =
        morph ? morphService().GetMorphTex() : portraitService().GetPortraitTex();
    ASSERT_TRUE(result);
    // The same object, not a copy: what the service draws into its texture later is seen without
    // taking it again.
    EXPECT_EQ(sequence->custom_texture, result);
    EXPECT_EQ(sequence->custom_texture_size, maths::vector2(64, 32));
    EXPECT_TRUE(sequence->maskrender->render->IsRenderProperty(tamrixcore::RP_SHOW));
    // Emptied on purpose as a probe. Taking the result again would fill the size in, so it must
    // still be empty after the second update.
    sequence->custom_texture_size.reset();
    sequence->Update(2);
    EXPECT_EQ(sequence->custom_texture, result);
    EXPECT_FALSE(sequence->custom_texture_size) << "once held, nothing is taken again";
    EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetCustomTexture), 0) << "no host picture is asked";
    sequence->Clear();
  }
}

// The host's lists reach the service; entries missing from them take the entry's default times.
TEST_F(Sequences, DoMorphFillsShortListsWithTheEntrysDefaultsAndRefusesAMissingList) {
  testing::RunAs(Platform::IOS);
  auto sequence = Morph({.DefaultMorphTime = 10, .DefaultShowTime = 20});
  // Worked through for pictures 1, 2, 1 with one show of 5 and no transitions: 5, then 5 + 10 =
  // 15, 15 + 20 = 35, 35 + 10 = 45 and 45 + 20 = 65. Entries beyond the need are ignored: two
  // pictures use two shows and one transition, so 1, 2, 3 and 4, 5 give 1, 5 and 7.
  struct Case {
    value::Value indices, shows, transitions;
    bool answer;
    // The running sum of show, transition, show and so on, starting at 0. One picture gives two
    // boundaries, two give four and three give six; a refused call is expected to leave none.
    std::vector<double> boundaries;
  } cases[] = {
      {List({1, 2, 1}), List({5}), List({}), true, {0, 5, 15, 35, 45, 65}},
      {List({1, 2}), List({1, 2, 3}), List({4, 5}), true, {0, 1, 5, 7}},
      {List({2}), List({}), List({}), true, {0, 20}},
      {List({1, 2}), value::Value(), List({}), false, {}},
      {value::Value("1, 2"), List({}), List({}), false, {}},
      {List({1, 2}), List({1}), List({1.5, 2}), true, {0, 1, 2.5, 22.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.boundaries));
    EXPECT_EQ(sequence->DoMorph(c.indices, c.shows, c.transitions), c.answer);
    // The cases run on one renderer, so the empty list expected after a refusal also shows that
    // the plan of the case before is gone.
    EXPECT_EQ(morphService().renderer->interval, c.boundaries);
  }
  // A table with one bad entry is refused as a whole. The error counts entries from 1, so the word
  // in second place is entry 2.
  value::TablePtr words = value::Table::Make();
  words->push(value::Value::integer(1));
  words->push(value::Value("two"));
  EXPECT_FALSE(sequence->DoMorph(value::Value(words), List({}), List({})));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "entry 2 of the picture numbers is not a number"));
  // The numbers arrive as doubles: 1 and 2 are accepted as whole, 1.5 is not.
  EXPECT_FALSE(sequence->DoMorph(List({1.5}), List({}), List({}))) << "picture numbers are whole";
  sequence->Clear();
  // Clear takes the renderer away but leaves the sequence usable enough to answer, so a late call
  // gets false.
  EXPECT_FALSE(sequence->DoMorph(List({1}), List({}), List({}))) << "no renderer after the release";
}

TEST_F(Sequences, APhonePortraitAnswersTheServicesFalseAndTheManagerStopsThere) {
  testing::RunAs(Platform::Android);
  // Both paths are given and they differ, so the check below shows that the service receives the
  // resolved full path and not the one written in the entry.
  auto sequence = Portrait({.StartTime = 100,
                            .LastTime = 2000,
                            .AnimationPath = "anim.json",
                            .animationFullPath = "/package/anim.json"});
  EXPECT_EQ(portraitService().start_time, 100);
  EXPECT_EQ(portraitService().last_time, 2000);
  EXPECT_EQ(portraitService().anim_path, "/package/anim.json");
  // The sequence passes on the service's own answer, so the caller learns that no portrait was
  // built.
  EXPECT_FALSE(sequence->UpdateTessalyMaterial()) << "the host handed no portrait";
  EXPECT_FALSE(portraitService().inited);
  sequence->Clear();
  // Without an entry's values the service gets a start of 0, a length of 10000 and an empty path.
  // They also replace the values of the sequence before, since the service is the same.
  auto absent = Portrait();
  EXPECT_EQ(portraitService().start_time, 0);
  EXPECT_EQ(portraitService().last_time, 10000);
  EXPECT_EQ(portraitService().anim_path, "") << "no resolved path: none";
  absent->Clear();
}

// ---- The desktop ----

TEST_F(Sequences, TheDesktopMorphPlaysItsOwnPlanOverTheTwoFacesWhateverTheHostAsks) {
  testing::RunAs(Platform::Windows);
  auto sequence = Morph({.DefaultMorphTime = 10, .DefaultShowTime = 20});
  auto* desktop = dynamic_cast<WindowsMorphSequence*>(sequence.get());
  ASSERT_TRUE(desktop);
  ASSERT_TRUE(dynamic_cast<morph_window*>(desktop->faceMorph.get()));
  // Picture 7 and nil are both replaced by the fixed plan. The nil transitions, which a phone
  // would refuse, do no harm here, and the second turn starts the plan again over the first.
  for (const value::Value& indices : {List({7}), value::Value()}) {
    ASSERT_TRUE(sequence->DoMorph(indices, List({1}), value::Value()));
    const facemorph::MorphRendererV2& renderer = *morphService().renderer;
    EXPECT_EQ(renderer.indiceslist, (std::vector<std::int64_t>{1, 2, 1, 2, 1}));
    // Shows 2, 2, 2 and transitions 10, 10, 10; the fourth and fifth show and the fourth transition
    // take the entry's defaults (20 and 10).
    EXPECT_EQ(renderer.interval, (std::vector<double>{0, 2, 12, 14, 24, 26, 36, 56, 66, 86}));
    // The images are keyed by picture number, 1 and 2, and the five steps of the plan share these
    // two. Starting a plan must not empty this store, or the steps would find no face.
    ASSERT_EQ(renderer.imagelist.size(), 2u) << "the faces survive the start of the plan";
    EXPECT_EQ(renderer.imagelist.at(1)->GetSize(), maths::vector2(650, 800));
    EXPECT_EQ(renderer.landmarklist.at(2).size(), facemorph::defined::NUM_LANDMARK_VALUES);
  }
  sequence->Update(1);
  // In the plan above the second show lies between 12 and 14, so the source slot must hold picture
  // 2 by now.
  sequence->Update(13);  // the second show
  EXPECT_EQ(SlotPicture(facemorph::defined::SOURCE), 2) << "the second face from the store";
  EXPECT_TRUE(bridge->ai.morphPictureCalls.empty()) << "the host is not asked";
  EXPECT_EQ(sequence->custom_texture, morphService().GetMorphTex()) << "the result as the picture";
  EXPECT_FALSE(sequence->maskrender->render->IsRenderProperty(tamrixcore::RP_SHOW))
      << "the desktop morph never shows itself";
  sequence->Clear();
}

TEST_F(Sequences, TheDesktopMorphFailsWhenAFaceDoesNotLoad) {
  testing::RunAs(Platform::Windows);
  auto sequence = Morph();
  // Redirected only after the sequence is made: the faces are read from docs: when DoMorph is
  // called, so this is enough to make them absent.
  rt.Get<corelib::IFileSystem>().SetRoot("docs:", testData.path().string());
  EXPECT_FALSE(sequence->DoMorph({}, {}, {}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Check the input template."));
  // The faces are checked before a plan starts. On failure the renderer stays, but without any
  // pictures to play.
  EXPECT_TRUE(morphService().renderer->indiceslist.empty()) << "no plan started";
  sequence->Clear();
}

// The desktop portrait waits at most 50 asks for its detector; the frames go on without a portrait.
TEST_F(Sequences, TheDesktopPortraitGivesUpOnADetectorThatNeverGetsReady) {
  testing::RunAs(Platform::Windows);
  auto sequence = Portrait();  // no test portrait: its detector never starts
  auto* desktop = dynamic_cast<WindowsLiveportraitSequence*>(sequence.get());
  ASSERT_TRUE(desktop);
  // The whole wait happens while the sequence is constructed. 50 asks with 0.2 seconds each would
  // take 10 seconds with a real sleep.
  EXPECT_EQ(sleeps, std::vector<double>(50, 0.2));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "liveportrait_windows: test:liveportrait/config.json does not load"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "liveportrait_windows: the face detector of test:liveportrait/config.json is "
                           "not ready after 50 asks; no portrait is built"));
  EXPECT_FALSE(portraitService().inited);
  // Giving up is not fatal: the sequence exists without a portrait and answers false.
  EXPECT_FALSE(sequence->UpdateTessalyMaterial());
  EXPECT_TRUE(sequence->maskrender->render->IsRenderProperty(tamrixcore::RP_SHOW))
      << "the desktop portrait shows itself at once";
  sequence->reading.squareframes.push_back(WholeFrame());
  for (int frame = 0; frame < 3; ++frame) sequence->Update(1.0 / 30.0);
  // Still the 50 of the construction. A wait inside Update would stall every frame for as long as
  // the detector is missing.
  EXPECT_EQ(sleeps.size(), 50u) << "the frames do not wait";
  sequence->Clear();
}

TEST_F(Sequences, TheDesktopPortraitBuildsTheTestPortraitAtOnce) {
  testing::RunAs(Platform::Windows);
  // Replaces the empty folder of the fixture by the example data. It must come before the sequence
  // is made, since the detector is started and waited for during construction.
  rt.Get<corelib::IFileSystem>().SetRoot(
      "test:", (std::filesystem::path(GLIMMORA_TEST_DATA) / "../../examples/templatetest").string());
  auto sequence = Portrait();
  EXPECT_TRUE(sleeps.empty()) << "the detector is ready at the first ask";
  EXPECT_TRUE(portraitService().inited) << Logged(log);
  // With the portrait built, the same call that answers false in the other tests answers true.
  EXPECT_TRUE(sequence->UpdateTessalyMaterial());
  sequence->Clear();
}

// The test mask images are absent: the sequence does not play, and the rectangle draws with the empty
// mask and the service's result.
TEST_F(Sequences, DesktopSequencesDrawWithTheEmptyMaskWhileTheTestMaskDoesNotPlay) {
  testing::RunAs(Platform::Windows);
  for (bool morph : {true, false}) {
    SCOPED_TRACE(morph ? "morph" : "portrait");
    auto sequence = morph ? Morph() : Portrait();
    sequence->reading.maskID = 1;
    sequence->reading.squareframes.push_back(WholeFrame());
    // The root is still the fixture's empty folder, so no mask image can load however many frames
    // pass.
    for (int frame = 0; frame < 3; ++frame) sequence->Update(1.0 / 30.0);
    EXPECT_EQ(sequence->mask_texture, sequence->empty_mask_texture);
    const tamrixcore::TexturePtr result =
        morph ? morphService().GetMorphTex() : portraitService().GetPortraitTex();
    // The missing mask must not hold back the picture: the service's texture is taken all the
    // same.
    EXPECT_EQ(sequence->custom_texture, result);
    sequence->Clear();
  }
}

// ---- Release ----

TEST_F(Sequences, ClearLeavesNeitherTheRectangleNorTheServicesRendererOrPortrait) {
  for (Platform platform : {Platform::Android, Platform::Windows}) {
    testing::RunAs(platform);
    for (bool morph : {true, false}) {
      SCOPED_TRACE(std::string(testing::FlagOf(platform)) + (morph ? " morph" : " portrait"));
      // Counted anew for each platform and kind, so a node left behind is blamed on the
      // combination that left it.
      const std::size_t before = EngineNodes();
      auto sequence = morph ? Morph() : Portrait();
      ASSERT_TRUE(sequence->maskrender);
      // Guards the check at the end: if the sequence added no nodes, equal counts after Clear
      // would prove nothing.
      EXPECT_GT(EngineNodes(), before);
      sequence->Clear();
      // The maskrender object outlives Clear and only its node is dropped, so it can still be
      // asked here.
      EXPECT_FALSE(sequence->maskrender->node);
      // Both services are checked whichever kind was made, as neither may hold anything once the
      // sequence is released.
      EXPECT_FALSE(morphService().renderer);
      EXPECT_FALSE(portraitService().render);
      EXPECT_EQ(EngineNodes(), before) << "no camera or node remains";
      sequence->Clear();  // a second release finds nothing
      // An update after the release has to come back without a renderer, a portrait or a node to
      // work on.
      sequence->Update(1);
    }
  }
}

// Two entries share each service: the second replaces the first's renderer, both show it, and the
// second release finds nothing left.
TEST_F(Sequences, TwoEntriesShareTheServiceAndReleaseItOnce) {
  testing::RunAs(Platform::Android);
  const std::size_t before = EngineNodes();
  auto first = Morph({.DefaultMorphTime = 1, .DefaultShowTime = 2});
  auto second = Morph({.DefaultMorphTime = 3, .DefaultShowTime = 4});
  // The transition time 3 is the second entry's, so the renderer in the service is no longer the
  // one the first entry started.
  EXPECT_EQ(morphService().renderer->defaultMorphInterval, 3);
  for (auto* sequence : {first.get(), second.get()}) {
    sequence->reading.maskID = 1;
    sequence->reading.squareframes.push_back(WholeFrame());
  }
  bridge->ai.frameIndex = 0;
  // Each sequence takes the texture at its first update. The second entry is made before either
  // update, so both find the same renderer's result.
  first->Update(1);
  second->Update(1);
  EXPECT_EQ(first->custom_texture, second->custom_texture);
  first->Clear();
  // The first release removes the renderer although the second entry is still alive; nothing
  // counts the users of the service.
  EXPECT_FALSE(morphService().renderer);
  second->Clear();
  // The second entry has already been cleared, and no renderer is left to take a plan.
  EXPECT_FALSE(second->DoMorph(List({1}), List({}), List({})));
  EXPECT_EQ(EngineNodes(), before);
}

// The manager builds the kinds of its entries and releases the services with them.
TEST_F(Sequences, TheManagerBuildsMorphAndPortraitSequencesForTheirEntries) {
  testing::RunAs(Platform::Android);
  glimmora::testing::TempDir package;
  for (int n : {1, 2, 3})
    package.Write("pkg/rects/720_1280_" + std::to_string(n) + ".txt", "0 0 720 0 0 1280 720 1280\n");
  // The second entry has both kinds, to show which one is preferred, and its Morph block is empty,
  // so it runs on default times. The third entry gives the only portrait that is built.
  const std::string config =
      package.Write("pkg/config.json", R"({"cout_out": {"Canvas": {"Width": 64, "Height": 32},
      "KeyPointFiles": [
      {"Path": "rects/720_1280_1.txt", "Morph": {"DefaultMorphTime": 1, "DefaultShowTime": 2}},
      {"Path": "rects/720_1280_2.txt", "Morph": {}, "LivePortrait": {"StartTime": 0}},
      {"Path": "rects/720_1280_3.txt", "LivePortrait": {"StartTime": 0, "LastTime": 3000, "AnimationPath": "a.json"}}]}})");
  wembamanager manager(rt);
  ASSERT_TRUE(manager.LoadConfig(config)) << Logged(log);
  ASSERT_EQ(manager.masksequence.size(), 3u);
  EXPECT_TRUE(dynamic_cast<MobileMorphSequence*>(manager.masksequence[0].get()));
  EXPECT_TRUE(dynamic_cast<MobileMorphSequence*>(manager.masksequence[1].get())) << "Morph wins";
  EXPECT_TRUE(dynamic_cast<MobileLiveportraitSequence*>(manager.masksequence[2].get()));
  // The entries are built in their order and share the service, so the second one's default of
  // 3000 has replaced the 1 of the first.
  EXPECT_EQ(morphService().renderer->defaultMorphInterval, 3000) << "the second morph entry's renderer";
  EXPECT_EQ(portraitService().last_time, 3000);
  // The path in the entry is relative to the folder of the config file, so a.json is resolved to
  // pkg/a.json inside the package.
  EXPECT_EQ(portraitService().anim_path, (package.path() / "pkg/a.json").string());
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "is not built"));
  EXPECT_TRUE(manager.DoMorph(List({1}), List({}), List({})));
  EXPECT_FALSE(manager.UpdateTessalyMaterial()) << "the host handed no portrait";
  // The phone sequences play on the host's time, so a time is set before the frame is updated; the
  // step given to Update is not enough for them.
  manager.SetElapsedTime(4);
  manager.Update(1.0 / 30.0);
  // One call releases both services, checked by the two lines below.
  EXPECT_TRUE(manager.ReleaseResource());
  EXPECT_FALSE(morphService().renderer);
  EXPECT_FALSE(portraitService().render);
}

}  // namespace
}  // namespace glimmora::templates::wemba
