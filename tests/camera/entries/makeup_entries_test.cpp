// The makeup, filter-strength, stylish-filter and background entries: the route of a makeup
// package by its `scene` key, the layers and the Face detector that follow the makeup, the five
// stylish loaders, and backgrounds that need an editor scene.
#include <gtest/gtest.h>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "entries_fixture.h"
#include "platform/corelib/file_system.h"
#include "recording_operations.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::InstallModule;
using entry_testing::Journal;
using entry_testing::RecordingEditorMakeup;
using entry_testing::RecordingLoader;
using entry_testing::RecordingMakeup;
using entry_testing::StartedEntryTest;

class MakeupEntries : public StartedEntryTest {
 protected:
  // A desktop entry with both makeup kinds recorded.
  CameraEntry& StartWithMakeup() {
    // The recorders go into their slots between Make and Initialize, so the entry is initialised
    // with them already in place. A test that needs the real loader calls Make itself and skips
    // this helper.
    CameraEntry& main = Make({.platform = Platform::Windows});
    makeup = &InstallModule<RecordingMakeup>(main, feature::modules::kMakeup, journal);
    editor = &InstallModule<RecordingEditorMakeup>(main, feature::modules::kEditorMakeup, journal);
    main.Initialize();
    return main;
  }
  bool FaceDetectorOn() const {
    return runtime::Current().Get<detection::faceseg>().GetSegmentMark(detection_defined::detectType::Face);
  }
  testing::TempDir dir;
  // The two packages differ in the key that decides the route: this one has `scene` and goes to
  // the editor manager, the next has none and goes to the makeup loader.
  std::string scenePackage = dir.Write("editor/config.json", R"({"scene": "makeup.bundle"})");
  std::string loaderPackage = dir.Write("loader/config.json", R"({"lipstick": {"color": [1, 0, 0]}})");
  // Both recorders write into this one journal, so a test sees the order of calls across them and
  // also notices a call to the one that should have been left alone.
  Journal journal;
  // Null until StartWithMakeup has run; the test that starts its entry through Make must not use
  // these two pointers.
  RecordingMakeup* makeup = nullptr;
  RecordingEditorMakeup* editor = nullptr;
};

TEST_F(MakeupEntries, AnEditorSceneGoesToTheEditorManagerAndNeverTouchesTheMakeupLoader) {
  CameraEntry& main = StartWithMakeup();
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  // A marker value: the last check of this test reads it back to show that loading a makeup leaves
  // the current resource path as it found it.
  files.SetResourcePath("/package/folder");
  EXPECT_EQ(Call("SetMakeupForType", {value::Int(4), value::Value(scenePackage)}), value::Bool(true));
  EXPECT_TRUE(log.Contains("SetMakeup Type:4 Path:" + scenePackage));
  // The whole journal is compared, so this single line also proves that the makeup loader got no
  // call.
  EXPECT_EQ(journal, (Journal{"EditorLoadConfig 4"}));
  EXPECT_TRUE(main.State().isedimakeup);
  EXPECT_TRUE(LayerOn("EditorMakeUp"));
  EXPECT_FALSE(main.State().isMakeup);
  EXPECT_FALSE(LayerOn("MakeUp"));
  EXPECT_FALSE(FaceDetectorOn());
  EXPECT_EQ(files.GetResourcePath(), "/package/folder");
}

TEST_F(MakeupEntries, AMakeupConfigGoesToTheLoaderWithTheMakeUpCameraAndWantsTheFaceDetector) {
  CameraEntry& main = StartWithMakeup();
  EXPECT_EQ(Call("SetMakeupForType", {value::Int(1), value::Value(loaderPackage)}), value::Bool(true));
  EXPECT_EQ(journal, (Journal{"LoadMakeup 1"}));
  EXPECT_TRUE(main.State().isMakeup);
  EXPECT_TRUE(LayerOn("MakeUp"));
  EXPECT_TRUE(FaceDetectorOn());
  EXPECT_EQ(makeup->lastCamera, runtime::Current().Get<render::RenderQueue>().GetCamera("MakeUp"));
  // The loader is handed the parsed config, not its path, so the recorded document must be a table
  // holding the package's own key.
  ASSERT_TRUE(makeup->lastDocument.asTable());
  EXPECT_TRUE(makeup->lastDocument.asTable()->has(value::Value("lipstick")));
  // The frame update must not switch on the editor layer for a makeup that only the loader holds.
  main.SyncUpdate();
  EXPECT_FALSE(LayerOn("EditorMakeUp"));
}

// A makeup config that the loader could not load is answered false; it still counts as makeup that
// is on, and its removal switches it off as usual.
TEST_F(MakeupEntries, TheLoadersFailureIsTheAnswerAndTheMakeupStaysOnUntilRemoved) {
  CameraEntry& main = StartWithMakeup();
  // The recorder now reports failure for its loads, while everything around it stays as in the
  // successful case.
  makeup->loads = false;
  EXPECT_EQ(Call("SetMakeupForType", {value::Int(1), value::Value(loaderPackage)}), value::Bool(false));
  // State and layer do not depend on the loader's answer. A caller that gets false therefore still
  // has to remove the type, or makeup stays on.
  EXPECT_TRUE(main.State().isMakeup);
  EXPECT_TRUE(LayerOn("MakeUp"));
  EXPECT_EQ(Call("RemoveMakeupByType", {value::Int(1)}), value::Bool(true));
  EXPECT_FALSE(main.State().isMakeup);
  EXPECT_FALSE(LayerOn("MakeUp"));
}

// The composed runtime fills the makeup slot with the makeup loader itself: a config it loads is
// answered true, one whose overlays cannot load false; the last removal switches makeup off.
TEST_F(MakeupEntries, TheComposedLoaderAnswersItsLoadsAndItsLastRemovalSwitchesMakeupOff) {
  CameraEntry& main = Make({.platform = Platform::Windows});
  main.Initialize();
  ASSERT_NE(main.Features().As<feature::MakeupOperations>(feature::modules::kMakeup), nullptr);
  // This config names no overlay, so there is nothing that could fail to load and the answer is
  // true.
  const std::string plain = dir.Write("plain/lips.json", R"({"version": "3.0"})");
  // The overlay image `none.png` is never written to the folder, so this load fails on the image
  // although the JSON itself is well formed.
  const std::string missing = dir.Write(
      "missing/blush.json",
      R"({"version": "3.0", "faceMorph": {"makeups": [{"enable": true, "name": "cheek", "imagePath": "none.png",
        "position": [0, 0]}]}})");
  EXPECT_EQ(Call("SetMakeupForType", {value::Int(3), value::Value(plain)}), value::Bool(true));
  EXPECT_EQ(Call("SetMakeupForType", {value::Int(2), value::Value(missing)}), value::Bool(false));
  EXPECT_TRUE(log.Contains("Parsing Makeup Failed!"));
  main.SyncUpdate();
  Call("RemoveMakeupByType", {value::Int(3)});
  // Type 3 is gone, but type 2 still counts although its load failed, so makeup stays on until
  // that type is removed too.
  EXPECT_TRUE(main.State().isMakeup);
  Call("RemoveMakeupByType", {value::Int(2)});
  EXPECT_FALSE(main.State().isMakeup);
  EXPECT_FALSE(LayerOn("MakeUp"));
}

TEST_F(MakeupEntries, RemovalAsksTheEditorManagerFirstAndSwitchesOffWhatIsLeftEmpty) {
  CameraEntry& main = StartWithMakeup();
  Call("SetMakeupForType", {value::Int(4), value::Value(scenePackage)});
  Call("SetMakeupForType", {value::Int(1), value::Value(loaderPackage)});
  // Drops the lines of the two loads, so that the comparisons below see the removals alone.
  journal.clear();
  EXPECT_EQ(Call("RemoveMakeupByType", {value::Int(4)}), value::Bool(true));
  EXPECT_TRUE(log.Contains("RemoveMakeup Type:4"));
  // The editor manager holds type 4 and releases it, so the request ends there and the loader gets
  // no ReleaseMakeup.
  EXPECT_EQ(journal, (Journal{"EditorReleaseResource 4"}));
  EXPECT_FALSE(main.State().isedimakeup);
  EXPECT_FALSE(LayerOn("EditorMakeUp"));
  // Each kind of makeup has its own layer: type 1 is still held by the loader, so emptying the
  // editor manager must not switch this one off.
  EXPECT_TRUE(LayerOn("MakeUp"));

  journal.clear();
  EXPECT_EQ(Call("RemoveMakeupByType", {value::Int(1)}), value::Bool(true));
  // The editor manager is asked about type 1 as well, and only because it does not hold it does
  // the loader get its turn. The order of the two lines is part of the check.
  EXPECT_EQ(journal, (Journal{"EditorReleaseResource 1", "ReleaseMakeup 1"}));
  EXPECT_FALSE(main.State().isMakeup);
  EXPECT_FALSE(LayerOn("MakeUp"));
  EXPECT_FALSE(FaceDetectorOn());
}

TEST_F(MakeupEntries, TheLastLoaderMakeupRemovedWhileAPackageIsLoadedLeavesLayerAndDetector) {
  CameraEntry& main = StartWithMakeup();
  Call("SetMakeupForType", {value::Int(1), value::Value(loaderPackage)});
  // Set by hand to stand for a loaded package. With it the last removal still clears isMakeup but
  // keeps the layer and the Face detector on, where the same removal without it switches both off.
  main.State().isloaded = true;
  Call("RemoveMakeupByType", {value::Int(1)});
  EXPECT_FALSE(main.State().isMakeup);
  EXPECT_TRUE(LayerOn("MakeUp"));
  EXPECT_TRUE(FaceDetectorOn());
}

TEST_F(MakeupEntries, StrengthsGoToTheEditorManagerWhenItHoldsTheTypeElseToTheLoader) {
  StartWithMakeup();
  Call("SetMakeupForType", {value::Int(4), value::Value(scenePackage)});
  journal.clear();
  EXPECT_EQ(Call("SetStrengthForType", {value::Int(4), value::Num(0.25)}), value::Bool(true));
  EXPECT_TRUE(log.Contains("SetStrength Type:4 Strength:0.25"));
  // No SetMakeupStrength line follows, because a type the editor manager holds is not passed on to
  // the loader.
  EXPECT_EQ(journal, (Journal{"EditorSetMakeupStrength 4"}));
  EXPECT_EQ(Call("GetMakeupStrengthByType", {value::Int(4)}), value::Num(0.25));
  journal.clear();
  // Type 2 was loaded by neither side. The editor manager is tried first and declines, the loader
  // then gets the value, and the entry answers true.
  EXPECT_EQ(Call("SetStrengthForType", {value::Int(2), value::Num(0.5)}), value::Bool(true));
  EXPECT_EQ(journal, (Journal{"EditorSetMakeupStrength 2", "SetMakeupStrength 2 0.5"}));
  // The loader's makeup is not asked for its strength.
  EXPECT_TRUE(Call("GetMakeupStrengthByType", {value::Int(2)}).isAbsent());
}

TEST_F(MakeupEntries, UpdateMakeupSwitchesTheFaceDetectorBackOnlyOnDesktopWhileMakeupIsOn) {
  // Both hosts have a Face detector (the product flag registers one off desktop).
  for (const HostSettings& settings : {HostSettings{.platform = Platform::Windows},
                                       HostSettings{.platform = Platform::Android, .appQam = true}}) {
    // Each pass builds a fresh entry and looks the registry up again, so the second host does not
    // start from marks left by the first.
    CameraEntry& main = Make(settings);
    main.Initialize();
    auto& registry = runtime::Current().Get<detection::faceseg>();
    ASSERT_NE(registry.Find(detection_defined::detectType::Face), nullptr);
    // The mark is cleared and isMakeup set by hand, without loading anything, so a mark found on
    // afterwards can only come from the UpdateMakeup call.
    registry.SetSegMark(detection_defined::detectType::Face, false);
    main.State().isMakeup = true;
    Call("UpdateMakeup");
    // Expected true in the Windows pass and false in the Android pass, where the mark stays
    // cleared although makeup is on.
    EXPECT_EQ(FaceDetectorOn(), settings.platform == Platform::Windows);
  }
}

TEST_F(MakeupEntries, AnUnreadablePackageLoadsNothing) {
  CameraEntry& main = StartWithMakeup();
  // A file that cannot be read stops the entry before either recorder is called. Unlike a failed
  // load, it leaves isMakeup and the layer off, so there is nothing to remove.
  EXPECT_EQ(Call("SetMakeupForType", {value::Int(1), value::Value(dir / "missing.json")}),
            value::Bool(false));
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(main.State().isMakeup);
  EXPECT_FALSE(LayerOn("MakeUp"));
}

class StylishEntries : public StartedEntryTest {
 protected:
  // The five stylish loaders recorded, each answering `answer`.
  CameraEntry& StartWithLoaders(bool answer) {
    CameraEntry& main = Make({.platform = Platform::Android});
    // Each recorder signs its journal lines with its slot name, which is how one shared journal
    // can tell the five apart.
    for (const feature::ModuleSpec* spec :
         {&feature::modules::kStylishFilters, &feature::modules::kBling, &feature::modules::kLine,
          &feature::modules::kPostEffectFilter, &feature::modules::kEditorStylish})
      InstallModule<RecordingLoader>(main, *spec, std::string(spec->slot), journal, answer);
    main.Initialize();
    // Anything the recorders wrote during initialisation is dropped, so tests start from an empty
    // journal.
    journal.clear();
    return main;
  }
  // Builds the lines expected when one call reaches all five loaders: Each("LoadConfig") starts
  // with "stylishFilters:LoadConfig" and ends with "EditorStyishManager:LoadConfig". The names
  // stand in the order the loaders are called, so reordering the list breaks the comparisons.
  Journal Each(const std::string& call) const {
    Journal lines;
    for (const char* name :
         {"stylishFilters", "BlingEffect", "LineEffect", "posteffectfilter", "EditorStyishManager"})
      lines.push_back(std::string(name) + ":" + call);
    return lines;
  }
  Journal journal;
};

TEST_F(StylishEntries, ALoadAsksAllFiveLoadersAndReplacesThePreviousPackage) {
  StartWithLoaders(true);
  // Before a load there is no filter to show, so the entry answers false.
  EXPECT_EQ(Call("SetShowStylishFilter", {value::Bool(true)}), value::Bool(false));
  EXPECT_EQ(Call("LoadStylishFilter", {value::Value("ress:stylish/one.json")}), value::Bool(true));
  EXPECT_EQ(journal, Each("LoadConfig"));
  EXPECT_TRUE(LayerOn("Stylish"));
  journal.clear();
  EXPECT_EQ(Call("LoadStylishFilter", {value::Value("ress:stylish/two.json")}), value::Bool(true));
  // Ten lines are expected for the second load: all five releases, then all five loads. A release
  // mixed in between the loads would fail the comparison, so the old package has to be gone
  // completely first.
  Journal expected = Each("ReleaseResource");
  for (const std::string& line : Each("LoadConfig")) expected.push_back(line);
  EXPECT_EQ(journal, expected);
  EXPECT_TRUE(log.Contains("UnloadStylishFilter"));

  journal.clear();
  EXPECT_EQ(Call("SetShowStylishFilter", {value::Bool(false)}), value::Bool(true));
  EXPECT_EQ(journal, Each("SetShow false"));
  journal.clear();
  EXPECT_EQ(Call("UnloadStylishFilter"), value::Bool(true));
  EXPECT_EQ(journal, Each("ReleaseResource"));
  EXPECT_FALSE(LayerOn("Stylish"));
  // After the unload the entry is back where it began and refuses to show a filter again.
  EXPECT_EQ(Call("SetShowStylishFilter", {value::Bool(true)}), value::Bool(false));
}

// A true answer means here that the request was carried out, not that a filter is on. The layer
// and the false from SetShowStylishFilter tell that no loader took the package.
TEST_F(StylishEntries, APackageNoLoaderTakesStillAnswersTrueButLeavesTheLayerOff) {
  StartWithLoaders(false);
  EXPECT_EQ(Call("LoadStylishFilter", {value::Value("ress:stylish/none.json")}), value::Bool(true));
  EXPECT_EQ(journal, Each("LoadConfig"));
  EXPECT_FALSE(LayerOn("Stylish"));
  EXPECT_EQ(Call("SetShowStylishFilter", {value::Bool(true)}), value::Bool(false));
}

TEST_F(StylishEntries, TheFilterStrengthGoesToTheScriptedPostEffectFilter) {
  CameraEntry& main = StartWithLoaders(true);
  EXPECT_TRUE(main.SetStrengthForFilter(0.35));
  // One line only: the other four loaders get no strength, even though all five are installed.
  EXPECT_EQ(journal, (Journal{"posteffectfilter:SetFilterStrength 0.35"}));
}

class BackgroundEntries : public StartedEntryTest {
 protected:
  testing::TempDir dir;
  Journal journal;
};

TEST_F(BackgroundEntries, ABackgroundNeedsAnEditorSceneAndKeepsThePackagePath) {
  CameraEntry& main = Make({.platform = Platform::Android});
  InstallModule<RecordingLoader>(main, feature::modules::kBackground, "backgroundmanager", journal, true);
  main.Initialize();
  // Leaves the journal empty before the refusal, so that the later check for an empty journal
  // speaks for the refused call alone.
  journal.clear();
  const std::string refused = dir.Write("plain.json", R"({"image": "sky.png"})");
  EXPECT_EQ(Call("SetBackground", {value::Value(refused)}), value::Bool(false));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "SetBackground failed: scene not found"));
  EXPECT_FALSE(LayerOn("Background"));
  // The refusal comes before the loader is involved: a config without `scene` must not reach
  // LoadDocument.
  EXPECT_TRUE(journal.empty());

  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  // As in the makeup test, a marker path that has to be unchanged after a successful load.
  files.SetResourcePath("/package/folder");
  const std::string scene = dir.Write("scene.json", R"({"scene": "sky.bundle"})");
  EXPECT_EQ(Call("SetBackground", {value::Value(scene)}), value::Bool(true));
  EXPECT_TRUE(log.Contains("SetBackground Path:" + scene));
  EXPECT_EQ(journal, (Journal{"backgroundmanager:LoadDocument " + scene}));
  EXPECT_TRUE(main.State().isbackground);
  EXPECT_TRUE(LayerOn("Background"));
  EXPECT_EQ(files.GetResourcePath(), "/package/folder");
  // While the background is on, a frame update is passed to its loader. Only the last line is
  // checked, so earlier lines do not matter.
  main.SyncUpdate();
  EXPECT_EQ(journal.back(), "backgroundmanager:Update");

  journal.clear();
  EXPECT_EQ(Call("RemoveBackground"), value::Bool(true));
  EXPECT_EQ(journal, (Journal{"backgroundmanager:ReleaseResource"}));
  EXPECT_FALSE(main.State().isbackground);
  EXPECT_FALSE(LayerOn("Background"));
}

}  // namespace
}  // namespace glimmora::camera
