// The video template's manager on the stage: what each kind of section builds, what a failed load
// leaves (counted in the engine before and after), the camera video hidden and shown again, the host
// picture cache reset and cleared, the platforms without sequences, missing keypoint files by
// platform, and how the sequences are visited (frame times, the host's calls, release) by what they
// offer. The morph and live-portrait entries are in morph_portrait_sequences_test.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "template_stage.h"
#include "templates/keypoints/parse_services.h"
#include "templates/wemba/custom_texture.h"
#include "templates/wemba/wemba_manager.h"
#include "testing/gpu_builders.h"
#include "testing/temp_dir.h"

namespace glimmora::templates::wemba {
namespace {

using testing::Platform;

// Four x y pairs, the corners of a rectangle 720 wide and 1280 high. Tests write it wherever a
// keypoint file has to exist on disk.
constexpr const char* kRect = "0 0 720 0 0 1280 720 1280\n";

// Runs a real manager on the stage. The usual pattern is to count what the engine holds, load a
// package, and check the manager's two lists, the log, and the recorded show and hide calls, then
// count again to prove that a failed load or a release gave everything back.
class Manager : public testing::TemplateStage {
 protected:
  void SetUp() override {
    TemplateStage::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here;
    // otherwise Initialize would run on a stage that was not set up.
    if (IsSkipped()) return;
    manager.Initialize({.camera = main_, .layer = "", .resourceType = feature::ResourceType::None});
  }
  // The package's config.json, each text a file of its own (the JSON loader caches by path).
  std::string Package(const std::string& json) {
    return dir.Write("pkg/config" + std::to_string(++configs) + ".json", json);
  }
  bool Load(const std::string& json) { return manager.LoadConfig(Package(json)); }
  std::size_t FiledInOutput() {
    std::size_t n = 0;
    // Entries hold weak pointers. An entry whose objects are both gone is not counted, so the
    // number means live objects rather than ids left in the layer.
    for (const auto& [id, entry] : queue().GetLayer(render::RenderLayer::Output).nodes)
      if (!entry.wrapper.expired() || !entry.bare.expired()) ++n;
    return n;
  }
  // What the engine holds: nodes (cameras among them), the Output camera's effects, Output's objects.
  struct Held {
    std::size_t nodes, effects, filed;
    // Lets EXPECT_EQ compare all three counts at once; a leak in any one of them fails the test.
    bool operator==(const Held&) const = default;
  };
  Held Count() { return {Nodes(), OutputEffects().size(), FiledInOutput()}; }

  glimmora::testing::TempDir dir;
  int configs = 0;
  // Initialisers run in declaration order after the base class is built, so rt_ already exists for
  // the manager and for the bridge below.
  wembamanager manager{rt_};
  // Records what is sent to the host, such as error reports, for the tests to read back.
  std::shared_ptr<host::RecordingDovrapp> bridge_ = testing::RegisterBridge(rt_);
};

TEST_F(Manager, APackageWithoutTheSectionLoadsAndChangesNothing) {
  const Held before = Count();
  EXPECT_TRUE(Load(R"({"version": 2, "sticker": {}})"));
  EXPECT_TRUE(manager.masksequence.empty());
  EXPECT_TRUE(manager.basevideosequences.empty());
  // The source records true for each show and false for each hide, so an empty list means it was
  // never touched.
  EXPECT_TRUE(source_->shows.empty()) << "the camera video is left as it was";
  EXPECT_EQ(Count(), before);
  EXPECT_FALSE(log_.Contains("halvine"));
}

TEST_F(Manager, AnEmptyKeyPointListBuildsNothingResetsThePictureCacheAndKeepsTheVideo) {
  CustomTexture& cache = rt_.Get<CustomTexture>();
  // The cache is put into its used state first, with one picture in it, so that the flag and the
  // empty map afterwards can only come from the load.
  cache.isNew = false;
  cache.customtexture_map[3] = testing::ImageTexture(glimmora::testing::Solid(2, 2, 1, 2, 3));
  EXPECT_TRUE(Load(R"({"cout_out": {"KeyPointFiles": []}})"));
  EXPECT_TRUE(manager.masksequence.empty());
  EXPECT_TRUE(cache.isNew) << "reset: the first-load phase again";
  EXPECT_TRUE(cache.customtexture_map.empty());
  // The count proves the line is logged once; the check below adds that its level is Error.
  EXPECT_EQ(log_.Count("Old version halvine! The texture will not be cut"), 1u);
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "Old version halvine! The texture will not be cut"));
  EXPECT_FALSE(log_.Contains("New version"));
  EXPECT_TRUE(source_->shows.empty()) << "without BaseVideo the camera video stays";
}

TEST_F(Manager, TheBaseVideoHidesTheCameraVideoUntilTheRelease) {
  const Held before = Count();
  // The first slice has no BlendMode and must become a Normalbase, the second blends and must
  // become a BlendBase. Only the second logs a blendmode line.
  EXPECT_TRUE(Load(R"({"cout_out": {"BaseVideo": {"Split": [2, 2],
      "Slices": [{"Location": [0, 0]}, {"Location": [0, 1], "BlendMode": "Screen"}]}}})"));
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "New version halvine! The texture will be cut"));
  EXPECT_EQ(log_.Count("halvine: blendmode = "), 1u) << "one line per blended slice";
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error,
                            "halvine: blendmode = Screen@@ rows = 2 cols = 2@@ location = 0 1"));
  EXPECT_EQ(source_->shows, std::vector<bool>{false});
  ASSERT_EQ(manager.basevideosequences.size(), 2u);
  EXPECT_TRUE(dynamic_cast<Normalbase*>(manager.basevideosequences[0].get()));
  EXPECT_TRUE(dynamic_cast<BlendBase*>(manager.basevideosequences[1].get()));
  EXPECT_EQ(OutputEffects().size(), 3u);
  // The effects are checked after one frame has run, not straight after the load.
  manager.Update(0.03);
  for (const auto& effect : OutputEffects()) EXPECT_TRUE(effect->isEnabled()) << effect->GetName();
  EXPECT_TRUE(manager.ReleaseResource());
  // The full call history: one hide at the load and one show at the release, with nothing in
  // between.
  EXPECT_EQ(source_->shows, (std::vector<bool>{false, true}));
  EXPECT_TRUE(manager.basevideosequences.empty());
  EXPECT_EQ(Count(), before);
}

// Entry 2 of 3 has a Location outside the grid: all three sequences are made (each desktop sequence
// looks for its test masks once), the first file alone is read, and the failed load takes back every
// node, camera and effect it made, the slices' as well.
TEST_F(Manager, ABadLocationInTheSecondOfThreeEntriesFailsTheLoadAndLeavesNothing) {
  // Only the first of the three files is written. Reading the second or third would log "do not
  // exist!", so the zero count further down proves that reading stopped at the fault.
  dir.Write("pkg/rects/720_1280_1.txt", kRect);
  const Held before = Count();
  // No SplitConfig means a 1 by 1 grid, so row 2 is out of range. The BaseVideo section is valid,
  // which brings its slices into the clean-up as well.
  EXPECT_FALSE(Load(R"({"cout_out": {"KeyPointFiles": [
      {"Path": "rects/720_1280_1.txt", "Channel": "R"},
      {"Path": "rects/720_1280_2.txt", "Channel": "G", "Location": [2, 1]},
      {"Path": "rects/720_1280_3.txt", "Channel": "B"}],
      "BaseVideo": {"Split": [2, 2], "Slices": [{"Location": [0, 0]}, {"Location": [0, 1], "BlendMode": "Screen"}]}}})"));
  // The reader's own line; the manager's line checked next carries the same text behind its
  // prefix.
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "Split location config error: the row out of range"));
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error,
                            "wembamanager: the video template does not load: Split location config error: "
                            "the row out of range"))
      << "said last, after the slices' lines";
  EXPECT_EQ(log_.Count("no texture in folder: "), 3u) << "three sequences made";
  EXPECT_EQ(log_.Count("do not exist!"), 0u) << "the files after the fault are not read";
  // Comes before the counts, so that they are taken once the parse service has answered.
  EXPECT_TRUE(rt_.Get<keypoints::KeypointParses>().Wait()) << "the first file was read";
  EXPECT_TRUE(manager.masksequence.empty());
  EXPECT_TRUE(manager.basevideosequences.empty());
  // The valid slices had already hidden the camera video, so the failed load has to show it again.
  EXPECT_EQ(source_->shows, (std::vector<bool>{false, true}));
  EXPECT_EQ(Count(), before);
}

TEST_F(Manager, AMissingKeypointFileFailsTheLoadAndIsReportedOnAndroidOnly) {
  struct Case {
    Platform platform;
    // The exact reports the host must receive: a single one holding 1 on Android, an empty list on
    // iOS.
    std::vector<std::int64_t> reports;
  } cases[] = {{Platform::Android, {1}}, {Platform::IOS, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::FlagOf(c.platform));
    testing::RunAs(c.platform);
    // Both cases share one bridge, so without this the iOS case would still see the Android
    // report.
    bridge_->ai.errorReports.clear();
    log_.Clear();
    // Taken anew for each platform, so each load is measured against its own starting point.
    const Held before = Count();
    // The JSON itself is valid, so the failure comes from looking for the file and not from the
    // config's checks.
    EXPECT_FALSE(Load(R"({"cout_out": {"KeyPointFiles": [{"Path": "rects/720_1280_9.txt"}]}})"));
    EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "/pkg/rects/720_1280_9.txt do not exist!"));
    EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "does not load: the keypoint file "));
    EXPECT_EQ(bridge_->ai.errorReports, c.reports);
    EXPECT_TRUE(manager.masksequence.empty());
    EXPECT_EQ(Count(), before);
  }
}

TEST_F(Manager, APlatformWithoutSequencesRefusesKeypointEntriesNamingIt) {
  testing::RunAs(Platform::MacOS);
  // The file exists, so the refusal can only be about the platform.
  dir.Write("pkg/rects/720_1280_1.txt", kRect);
  EXPECT_FALSE(Load(R"({"cout_out": {"KeyPointFiles": [{"Path": "rects/720_1280_1.txt"}]}})"));
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "have no sequence on macOS"));
  EXPECT_TRUE(manager.masksequence.empty());
  EXPECT_TRUE(Load(R"({"cout_out": {"KeyPointFiles": []}})")) << "no entries: nothing to refuse";
}

TEST_F(Manager, ReleaseWithoutATemplateShowsTheCameraVideoAndClearsTheCache) {
  CustomTexture& cache = rt_.Get<CustomTexture>();
  // Set to false so that a full reset, as a load performs it, would show up as true. Release
  // empties the map but must leave this flag alone.
  cache.isNew = false;
  cache.customtexture_map[1] = testing::ImageTexture(glimmora::testing::Solid(2, 2, 1, 2, 3));
  EXPECT_TRUE(manager.ReleaseResource());
  // The show call is made even though no template had hidden the video.
  EXPECT_EQ(source_->shows, std::vector<bool>{true});
  EXPECT_TRUE(cache.customtexture_map.empty());
  EXPECT_FALSE(cache.isNew) << "Clear does not reopen the first-load phase";
}

TEST_F(Manager, InitializeEmptiesBothListsAndKeepsTheCamera) {
  dir.Write("pkg/rects/720_1280_1.txt", kRect);
  // An ASSERT, because the emptied lists below prove nothing unless the load filled them.
  ASSERT_TRUE(Load(R"({"cout_out": {"KeyPointFiles": [{"Path": "rects/720_1280_1.txt"}],
      "BaseVideo": {"Split": [1, 1], "Slices": [{"Location": [0, 0]}]}}})"));
  ASSERT_EQ(manager.masksequence.size(), 1u);
  // A second Initialize on a manager that already holds sequences. The camera kept afterwards is
  // the one just passed, not the one from SetUp.
  auto other = std::make_shared<render::CameraNode>();
  manager.Initialize({.camera = other, .layer = "", .resourceType = feature::ResourceType::None});
  EXPECT_TRUE(manager.masksequence.empty());
  EXPECT_TRUE(manager.basevideosequences.empty());
  EXPECT_EQ(manager.maincamera, other);
}

// ---- The sequences by what they offer ----

using Journal = std::vector<std::string>;

class OfferingSequence : public MaskSequenceBase {
 public:
  OfferingSequence(runtime::Runtime& runtime, std::string name, SequenceOffers offers, Journal& journal,
                   bool answer = true)
      : MaskSequenceBase(runtime, {}),
        name_(std::move(name)),
        offers_(offers),
        journal_(journal),
        answer_(answer) {}
  void Update(double time) override { times.push_back(time); }
  void SetMaskTexture(const value::Value& id, const value::Value&) override {
    // An id that is not an integer is written as -1, so the call still appears in the journal.
    journal_.push_back(name_ + ":SetMaskTexture " + std::to_string(id.asInteger().value_or(-1)));
  }
  SequenceOffers Offers() const override { return offers_; }
  bool DoMorph(const value::Value&, const value::Value&, const value::Value&) override {
    journal_.push_back(name_ + ":DoMorph");
    // Answering false is how a test makes the manager stop its round at this sequence.
    return answer_;
  }
  bool UpdateTessalyMaterial() override {
    journal_.push_back(name_ + ":UpdateTessalyMaterial");
    return answer_;
  }
  void Clear() override { journal_.push_back(name_ + ":Clear"); }

  std::vector<double> times;

 private:
  std::string name_;
  SequenceOffers offers_;
  Journal& journal_;
  bool answer_;
};

// All defaults: no morph, no portrait and no material update, but Clear is offered, as the release
// test shows.
constexpr SequenceOffers kPlain{};
constexpr SequenceOffers kMorph{.doMorph = true};
// Two separate offers: livePortrait puts the sequence on the host's time, updateTessalyMaterial
// makes it a target of that host call.
constexpr SequenceOffers kPortrait{.livePortrait = true, .updateTessalyMaterial = true};

class ManagerVisits : public Manager {
 protected:
  // Puts the sequence straight into the manager's list, so no config or keypoint file is needed.
  OfferingSequence& Add(std::string name, SequenceOffers offers, bool answer = true) {
    auto sequence = std::make_unique<OfferingSequence>(rt_, std::move(name), offers, journal, answer);
    // Taken before the move, which leaves the pointer null. The object itself stays in place when
    // the vector grows, so the reference holds until the list is emptied.
    OfferingSequence& added = *sequence;
    manager.masksequence.push_back(std::move(sequence));
    return added;
  }
  Journal journal;
};

TEST_F(ManagerVisits, MorphAndPortraitSequencesPlayOnTheHostsTimeOnceItIsSet) {
  OfferingSequence& plain = Add("plain", kPlain);
  OfferingSequence& morph = Add("morph", kMorph);
  OfferingSequence& portrait = Add("portrait", kPortrait);
  // With no host time set, all three kinds get the frame's own time: 0.03, then 0.05, where a
  // running sum would give 0.08.
  manager.Update(0.03);
  manager.Update(0.05);
  for (const OfferingSequence* s : {&plain, &morph, &portrait})
    EXPECT_EQ(s->times, (std::vector<double>{0.03, 0.05})) << "each frame's time, not a running sum";
  manager.SetElapsedTime(7.5);
  // The same frame now reaches the sequences with different times: 0.03 for the plain one, 7.5 for
  // the morph and the portrait.
  manager.Update(0.03);
  EXPECT_EQ(plain.times.back(), 0.03);
  EXPECT_EQ(morph.times.back(), 7.5);
  EXPECT_EQ(portrait.times.back(), 7.5);
  // Destroys the sequences, so the three references above are dangling from here on and only the
  // manager may be read.
  manager.ReleaseResource();
  EXPECT_EQ(manager.timeElapsed, 7.5) << "the host's time outlives the release";
}

TEST_F(ManagerVisits, TheHostsCallsVisitTheSequencesThatOfferThemUntilTheFirstFalse) {
  // With nothing to visit the answer is true: false is reserved for a sequence that refused.
  EXPECT_TRUE(manager.DoMorph({}, {}, {})) << "no morph sequence";
  EXPECT_TRUE(manager.UpdateTessalyMaterial()) << "no portrait sequence";
  Add("plain", kPlain);
  Add("morph1", kMorph, false);
  Add("morph2", kMorph);
  Add("portrait1", kPortrait, false);
  Add("portrait2", kPortrait);
  // morph1 answers false, so morph2 is not visited. The portrait call ends at portrait1 in the
  // same way, and neither call touches the plain sequence.
  EXPECT_FALSE(manager.DoMorph({}, {}, {}));
  EXPECT_FALSE(manager.UpdateTessalyMaterial());
  EXPECT_EQ(journal, (Journal{"morph1:DoMorph", "portrait1:UpdateTessalyMaterial"}));
  journal.clear();
  // This call ignores the offers and goes on to the end of the list, giving five journal lines for
  // five sequences.
  manager.SetMaskVideoTexture(value::Int(12), {});
  EXPECT_EQ(journal.size(), 5u) << "every sequence gets the mask";
  EXPECT_EQ(journal.front(), "plain:SetMaskTexture 12");
}

TEST_F(ManagerVisits, ReleaseClearsTheSequencesThatOfferClearAndEmptiesTheList) {
  // Kept only from being told to Clear: it still leaves the list with the other one.
  Add("kept", SequenceOffers{.clear = false});
  Add("cleared", kPlain);
  manager.ReleaseResource();
  EXPECT_EQ(journal, Journal{"cleared:Clear"});
  EXPECT_TRUE(manager.masksequence.empty());
}

}  // namespace
}  // namespace glimmora::templates::wemba
