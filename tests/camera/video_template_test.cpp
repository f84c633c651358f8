// The video template's manager in its slot of the camera entry: reached by the package load chain
// after the photo-to-video template and before the expression avatar, updated after the pupil
// stickers and before the photo-to-video template, hiding the phone's camera video while its slices
// are loaded, answering the host's template entries, and leaving nothing after a failed load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detection_sources/android_video_detect.h"
#include "detection_sources/videodecet.h"
#include "entry_fixture.h"
#include "feature_recorder.h"
#include "runtime/runtime.h"
#include "templates/wemba/wemba_manager.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using entry_testing::First;
using entry_testing::InstallRecorder;
using entry_testing::Journal;

// Two slices on a two by two split. The number of slices, not of cells, gives the number of base
// video sequences, so the tests expect 2.
constexpr const char* kSlices = R"({"cout_out": {"BaseVideo": {"Split": [2, 2],
    "Slices": [{"Location": [0, 0]}, {"Location": [0, 1], "BlendMode": "Screen"}]}}})";

// Works on the manager that the entry itself built into its slot; recorders take the place of the
// neighbouring modules, so that their callbacks can look at the manager in the middle of a load or
// an update.
class VideoTemplateEntry : public EntryTest {
 protected:
  templates::wemba::wembamanager& Manager() {
    auto* manager =
        dynamic_cast<templates::wemba::wembamanager*>(&entry->Features()[feature::modules::kVideoTemplates]);
    EXPECT_TRUE(manager) << "the slot holds the built manager";
    return *manager;
  }
  // The cast to a reference throws std::bad_cast if the current source is of another kind, so the
  // tests start the phone entry before they ask.
  bool CameraVideoShown() {
    auto& source = dynamic_cast<detection_sources::androidvideodetect&>(
        runtime::Current().Get<detection_sources::videodecet>().Source());
    return source.isShowBaseVideo;
  }
  std::string Package(const std::string& json) { return dir.Write("package/config.json", json); }
  testing::TempDir dir;
};

TEST_F(VideoTemplateEntry, LoadsAfterThePhotoTemplateAndBeforeTheExpressionAvatar) {
  StartPhone();
  templates::wemba::wembamanager& manager = Manager();
  EXPECT_EQ(manager.maincamera, entry->MainCamera()) << "initialised with the main camera";
  Journal journal;
  std::vector<std::size_t> slicesSeen;
  auto& photo = InstallRecorder(*entry, feature::modules::kPhotoTemplates, journal);
  auto& avatar = InstallRecorder(*entry, feature::modules::kEmoji, journal);
  // Each callback notes how many slices the manager holds when its own module is loaded. The photo
  // template sees 0 and the avatar 2, which puts the manager's load between them.
  photo.onLoad = [&] { slicesSeen.push_back(manager.basevideosequences.size()); };
  avatar.onLoad = [&] { slicesSeen.push_back(manager.basevideosequences.size()); };
  ASSERT_TRUE(entry->GlimmoraLoadResource(Package(kSlices)));
  EXPECT_EQ(slicesSeen, (std::vector<std::size_t>{0, 2}));
  EXPECT_FALSE(CameraVideoShown()) << "the slices draw the template video";
  // Unloading has to undo both effects of the load: the sequences go and the camera's own video is
  // shown again.
  EXPECT_TRUE(entry->GlimmoraUnloadResource());
  EXPECT_TRUE(manager.basevideosequences.empty());
  EXPECT_TRUE(CameraVideoShown());
}

TEST_F(VideoTemplateEntry, UpdatesAfterThePupilsAndBeforeThePhotoTemplate) {
  StartPhone();
  templates::wemba::wembamanager& manager = Manager();
  Journal journal;
  auto& pupils = InstallRecorder(*entry, feature::modules::kPupils, journal);
  auto& photo = InstallRecorder(*entry, feature::modules::kPhotoTemplates, journal);
  ASSERT_TRUE(entry->GlimmoraLoadResource(Package(kSlices)));
  std::vector<bool> shownAt;
  // front() needs at least one sequence, so the callbacks are attached only after the package has
  // loaded. An isShow that has not been set counts as hidden.
  const auto seen = [&] { shownAt.push_back(manager.basevideosequences.front()->isShow.value_or(false)); };
  pupils.onUpdate = seen;
  photo.onUpdate = seen;
  entry->SyncUpdate();
  // The same slice is hidden when the pupils update and shown when the photo template does, within
  // one SyncUpdate, so the manager's update ran between the two.
  EXPECT_EQ(shownAt, (std::vector<bool>{false, true})) << "the first update shows the slices";
}

TEST_F(VideoTemplateEntry, AFailedLoadStopsTheChainThereAndLeavesTheCameraVideo) {
  StartPhone();
  Journal journal;
  InstallRecorder(*entry, feature::modules::kEmoji, journal);
  // The package names a key point file that the test does not write, next to a valid slice. The
  // load must fail as a whole: the slice may not stay behind, nor may the camera video remain
  // hidden.
  EXPECT_FALSE(
      entry->GlimmoraLoadResource(Package(R"({"cout_out": {"KeyPointFiles": [{"Path": "r/720_1280_1.txt"}],
      "BaseVideo": {"Split": [2, 2], "Slices": [{"Location": [0, 0]}]}}})")));
  EXPECT_TRUE(journal.empty()) << "the expression avatar is not reached";
  EXPECT_TRUE(Manager().masksequence.empty());
  EXPECT_TRUE(Manager().basevideosequences.empty());
  EXPECT_TRUE(CameraVideoShown());
  EXPECT_EQ(bridge->ai.errorReports, std::vector<std::int64_t>{1}) << "the missing file, on Android";
}

TEST_F(VideoTemplateEntry, TheHostsTemplateEntriesReachTheManager) {
  StartPhone();
  EXPECT_TRUE(First(entry->CallEntry("SetElapsedTime", {value::Num(2.5)})).truthy());
  EXPECT_EQ(Manager().timeElapsed, 2.5);
  // Three nil arguments are accepted because no package is loaded and there is nothing to morph;
  // with a morph sequence present, as in the next test, a nil list is refused.
  EXPECT_TRUE(First(entry->CallEntry("DoMorph", {value::Value(), value::Value(), value::Value()})).truthy())
      << "no morph sequence: true";
  EXPECT_TRUE(First(entry->CallEntry("UpdateTessalyMaterial")).truthy());
  EXPECT_TRUE(First(entry->CallEntry("SetMaskVideoTexture", {value::Int(3), value::Value()})).truthy());
}

// A phone host without a portrait: the portrait is not built, and the host's entry answers that false.
TEST_F(VideoTemplateEntry, TheMorphAndPortraitEntriesAnswerWhatTheirServicesAnswer) {
  StartPhone();
  // Written before the load, since a missing key point file makes the load fail. Both entries
  // below name this one file and still give two mask sequences.
  dir.Write("package/rects/720_1280_1.txt", "0 0 720 0 0 1280 720 1280\n");
  ASSERT_TRUE(entry->GlimmoraLoadResource(Package(R"({"cout_out": {"Canvas": {"Width": 32, "Height": 32},
      "KeyPointFiles": [{"Path": "rects/720_1280_1.txt", "Morph": {"DefaultMorphTime": 1, "DefaultShowTime": 2}},
      {"Path": "rects/720_1280_1.txt", "LivePortrait": {"StartTime": 0, "LastTime": 1000}}]}})")));
  ASSERT_EQ(Manager().masksequence.size(), 2u);
  value::TablePtr pictures = value::Table::Make();
  pictures->push(value::Int(1));
  // One empty list serves for both time arguments: an empty list is accepted, a nil in its place
  // is not.
  value::TablePtr times = value::Table::Make();
  EXPECT_TRUE(
      First(entry->CallEntry("DoMorph", {value::Value(pictures), value::Value(times), value::Value(times)}))
          .truthy());
  EXPECT_FALSE(
      First(entry->CallEntry("DoMorph", {value::Value(pictures), value::Value(), value::Value(times)}))
          .truthy())
      << "a list is missing";
  // Also false because the package has a portrait entry; the test above gets true from the same
  // call with no package loaded.
  EXPECT_FALSE(First(entry->CallEntry("UpdateTessalyMaterial")).truthy());
  EXPECT_TRUE(entry->GlimmoraUnloadResource());
}

}  // namespace
}  // namespace glimmora::camera
