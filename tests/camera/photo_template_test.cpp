// The photo template's manager in its slot of the camera entry: reached by the package load chain as
// its fourth link (after the filter loader, before the video template), updated right after the video
// template, hiding the phone's camera video while its slices are loaded, and given the host's lyric
// lists whole through the entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detection_sources/android_video_detect.h"
#include "detection_sources/videodecet.h"
#include "entry_fixture.h"
#include "feature/module_spec.h"
#include "feature_recorder.h"
#include "runtime/runtime.h"
#include "templates/quillmere/quillmeremanager.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using entry_testing::InstallRecorder;
using entry_testing::Journal;

// Two slices, so a successful load leaves two entries in basevideosequences; the load-order test
// counts on that number.
constexpr const char* kTemplate = R"({"QuillMere": {"Canvas": {"Width": 720, "Height": 1280},
    "BaseVideo": {"Split": [1, 2], "Slices": [{"Location": [0, 0]}, {"Location": [0, 1], "BlendMode": "Screen"}]}}})";

// Fixture over the phone set-up of EntryTest. Each test calls StartPhone() before Manager(),
// because Manager() reads the feature slots through entry. The temporary folder is a member, so
// the package file lasts as long as the test that loads it.
class PhotoTemplateEntry : public EntryTest {
 protected:
  templates::quillmere::quillmeremanager& Manager() {
    // The slot hands out a general feature, so the cast doubles as a check: it gives null when
    // another type sits there.
    auto* manager = dynamic_cast<templates::quillmere::quillmeremanager*>(
        &entry->Features()[feature::modules::kPhotoTemplates]);
    EXPECT_TRUE(manager) << "the slot holds the built manager";
    return *manager;
  }
  bool CameraVideoShown() {
    // A cast to a reference has no null result: if the current source is of another type it throws
    // std::bad_cast, and the test fails there.
    auto& source = dynamic_cast<detection_sources::androidvideodetect&>(
        runtime::Current().Get<detection_sources::videodecet>().Source());
    return source.isShowBaseVideo;
  }
  // Returns what the temporary folder's Write gives back, which the tests pass straight to
  // GlimmoraLoadResource.
  std::string Package(const std::string& json) { return dir.Write("package/config.json", json); }
  testing::TempDir dir;
};

TEST_F(PhotoTemplateEntry, LoadsAfterTheFilterLoaderAndBeforeTheVideoTemplate) {
  StartPhone();
  templates::quillmere::quillmeremanager& manager = Manager();
  EXPECT_EQ(manager.maincamera, entry->MainCamera()) << "initialised with the main camera";
  Journal journal;
  std::vector<std::size_t> linesSeen;
  // The recorders go into the neighbouring slots, and the photo template's own slot keeps the real
  // manager, so the reference taken above still names the object that loads.
  auto& filter = InstallRecorder(*entry, feature::modules::kFilter, journal);
  auto& video = InstallRecorder(*entry, feature::modules::kVideoTemplates, journal);
  filter.onLoad = [&] { linesSeen.push_back(manager.lyricsequence.size()); };
  video.onLoad = [&] { linesSeen.push_back(manager.lyricsequence.size()); };
  ASSERT_TRUE(entry->GlimmoraLoadResource(Package(kTemplate)));
  // Each hook samples the line count when its own slot loads: 0 at the filter means the manager
  // had not loaded yet, 6 at the video template means it had.
  EXPECT_EQ(linesSeen, (std::vector<std::size_t>{0, 6}));
  EXPECT_EQ(manager.basevideosequences.size(), 2u);
  EXPECT_FALSE(CameraVideoShown()) << "the slices draw the template video";
  EXPECT_TRUE(entry->GlimmoraUnloadResource());
  EXPECT_TRUE(manager.basevideosequences.empty() && manager.lyricsequence.empty());
  EXPECT_TRUE(CameraVideoShown());
}

TEST_F(PhotoTemplateEntry, UpdatesRightAfterTheVideoTemplateAndBeforeTheScriptedVideoEffects) {
  StartPhone();
  templates::quillmere::quillmeremanager& manager = Manager();
  Journal journal;
  auto& video = InstallRecorder(*entry, feature::modules::kVideoTemplates, journal);
  auto& effects = InstallRecorder(*entry, feature::modules::kVideoEffects, journal);
  ASSERT_TRUE(entry->GlimmoraLoadResource(Package(kTemplate)));
  std::vector<bool> shownAt;
  // An unset isShow counts as hidden. front() needs a non-empty list, which the asserted load
  // above provides before any update runs the hook.
  const auto seen = [&] { shownAt.push_back(manager.basevideosequences.front()->isShow.value_or(false)); };
  video.onUpdate = seen;
  effects.onUpdate = seen;
  entry->SyncUpdate();
  // One SyncUpdate gives both samples: still hidden at the video template, shown by the time the
  // video effects update, so the manager ran between them.
  EXPECT_EQ(shownAt, (std::vector<bool>{false, true})) << "the first update shows the slices";
}

TEST_F(PhotoTemplateEntry, TheHostsLyricListsReachTheSetTheirCountPicks) {
  StartPhone();
  templates::quillmere::quillmeremanager& manager = Manager();
  ASSERT_TRUE(entry->GlimmoraLoadResource(Package(kTemplate)));
  // Every list holds two entries, one per line, and that count picks the two-line set.
  EXPECT_EQ(entry->Exec("SetLyric([7, 8], [[255, 255, 255], [255, 0, 0]], [2000, 3000], [[0.8, 0.1], "
                        "[0.8, 0.1]], [[0.1, 0.1], [0.1, 0.3]], [true, true])"),
            value::Values{value::Bool(true)});
  std::vector<double> times;
  for (const auto& line : manager.lyricsequence) times.push_back(line->showtime);
  // Durations arrive in milliseconds and are kept in seconds: 2000 and 3000 become 2 and 3. They
  // land at indices 1 and 2, and the lines of the other sets stay at 0.
  EXPECT_EQ(times, (std::vector<double>{0, 2, 3, 0, 0, 0})) << "the two-line set, line by line";
  EXPECT_EQ(entry->Exec("SetQuotation([9], [[255, 255, 255]], [1000], [[0.8, 0.1]], [[0.1, 0.1]], [true])"),
            value::Values{value::Bool(true)});
  EXPECT_EQ(manager.quotation[0]->showtime, 1.0);
  EXPECT_EQ(entry->Exec("ShowLyric(false)"), value::Values{value::Bool(true)});
  // ShowLyric(false) turns off all the lyric lines, including those never filled, but leaves the
  // quotation enabled.
  for (const auto& line : manager.lyricsequence) EXPECT_FALSE(line->enabled);
  EXPECT_TRUE(manager.quotation[0]->enabled);
}

}  // namespace
}  // namespace glimmora::camera
