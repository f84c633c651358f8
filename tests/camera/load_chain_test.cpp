// The package load chain through main: the loaders' order and their short circuit, the scripted
// video effects always tried, the package queries and a harmless repeated unload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "core/global_flags.h"
#include "entry_fixture.h"
#include "feature_recorder.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using entry_testing::First;
using entry_testing::InstallRecorder;
using entry_testing::Journal;

// Each test drives the entry that MakeChain or Make returns and reads what happened from the one
// shared journal, where a recorder adds a "slot:call" line for each call it gets. A test
// interested in a later stage clears the journal first, so that the load's lines do not count.
class LoadChainTest : public EntryTest {
 protected:
  void SetUp() override {
    folder = temp.path();
    config = (folder / "config.json").string();
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before any test loads it.
    std::ofstream(config) << R"({"blendshape": {}})";
  }
  // Every loader of the chain recorded, the scripted video effects answering `vfx`.
  CameraEntry& MakeChain(const feature::ModuleSpec* failing = nullptr, bool vfx = false) {
    CameraEntry& main = Make();
    // `failing` is compared by address, so it has to point at the feature::modules object itself;
    // a copy of a spec would match nothing and every loader would answer true. With nullptr all
    // nine answer true. The pupils have no step in the load chain and are recorded for their
    // release.
    for (const feature::ModuleSpec* f :
         {&feature::modules::kSticker, &feature::modules::kLightGame, &feature::modules::kFilter,
          &feature::modules::kPhotoTemplates, &feature::modules::kVideoTemplates, &feature::modules::kEmoji,
          &feature::modules::kSceneLoader, &feature::modules::kComic, &feature::modules::kPupils})
      InstallRecorder(main, *f, journal, f != failing);
    // Answering false by default keeps the scripted effects out of the result: a load then
    // succeeds only if the whole chain does.
    InstallRecorder(main, feature::modules::kVideoEffects, journal, vfx);
    return main;
  }
  // Loads({"filter"}) gives {"filter:LoadConfig"}, the line the recorder of that slot writes.
  static Journal Loads(std::initializer_list<const char*> names) {
    Journal loads;
    for (const char* name : names) loads.push_back(std::string(name) + ":LoadConfig");
    return loads;
  }
  // A folder of its own: the suite's tests run in parallel processes.
  glimmora::testing::TempDir temp;
  std::filesystem::path folder;
  std::string config;
  Journal journal;
};

TEST_F(LoadChainTest, AMissingPackageAnswersFalseAndChangesNothing) {
  CameraEntry& main = MakeChain();
  // Set beforehand, because a refused load that reset the flag could not be told from one that
  // left it alone if it started as false.
  main.State().isloaded = true;
  const std::string missing = (folder / "absent" / "config.json").string();
  EXPECT_FALSE(main.GlimmoraLoadResource(missing));
  EXPECT_TRUE(log.Contains("GlimmoraLoadResource " + missing + " not exist"));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(main.State().isloaded);
}

TEST_F(LoadChainTest, AConfigThatIsNoJsonObjectIsRefusedWithItsKindBeforeAnyLoader) {
  const std::pair<const char*, const char*> cases[] = {
      {"[1,2,3]", "the config is a JSON array, not an object of package keys"},
      {"42", "the config is a JSON number, not an object of package keys"},
      {"\"config\"", "the config is a JSON string, not an object of package keys"},
  };
  CameraEntry& main = MakeChain();
  for (const auto& [text, reason] : cases) {
    std::ofstream(config, std::ios::trunc) << text;
    // A capture for each case, hiding the fixture's `log`, so the message of an earlier case
    // cannot satisfy this one.
    corelib::LogCapture log;
    EXPECT_FALSE(main.GlimmoraLoadResource(config)) << text;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GlimmoraLoadResource " + config + ": " + reason))
        << text;
    // The journal is not cleared between cases, so a loader that ran in one of them would fail the
    // later ones too.
    EXPECT_TRUE(journal.empty()) << text;
    EXPECT_FALSE(main.State().isloaded);
  }
}

TEST_F(LoadChainTest, APackageOfAnUnbuiltFeatureLoadsWithTheAbsentFeatures) {
  // Nothing is replaced by a recorder here: the load goes through what the entry itself holds for
  // each slot.
  CameraEntry& main = Make();
  main.Initialize();
  EXPECT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_TRUE(main.State().isloaded);
}

TEST_F(LoadChainTest, AFailingLoaderStopsTheLaterOnesButNotTheScriptedEffects) {
  CameraEntry& main = MakeChain(&feature::modules::kFilter);
  // A fixed clock lets begintime be compared exactly.
  main.SetClock([] { return 42.0; });
  EXPECT_FALSE(main.GlimmoraLoadResource(config));
  // The filter records its call before answering false, so it is the last of the chain to appear.
  // The effects are still tried, and as they answer false too, the load as a whole fails.
  Journal expected = Loads({"glimmora", "lightgame", "filter", "ombreavfx"});
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(main.State().isloaded);
  EXPECT_EQ(main.State().begintime, 42.0);  // the clock restarts after a failed chain too
}

TEST_F(LoadChainTest, AWorkingScriptedEffectLoadsThePackageDespiteTheChain) {
  CameraEntry& main = MakeChain(&feature::modules::kLightGame, true);
  EXPECT_TRUE(main.GlimmoraLoadResource(config));
  // The light game's false ends the chain before the filter, yet the effects' true is enough for
  // the load to answer true.
  EXPECT_EQ(journal, Loads({"glimmora", "lightgame", "ombreavfx"}));
  journal.clear();
  main.SyncUpdate();
  // The package counts as loaded, so its modules are updated, and that includes the one whose own
  // load failed: once for one SyncUpdate.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "lightgame:Update"), 1);
}

TEST_F(LoadChainTest, EveryLoaderRunsInOrderForAGoodPackage) {
  CameraEntry& main = MakeChain();
  // The effects answer false here; a chain that succeeds to its end does not need them.
  EXPECT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_EQ(journal, Loads({"glimmora", "lightgame", "filter", "quillmeremanager", "wembamanager", "emoji",
                            "SceneLoader", "detectmagic", "ombreavfx"}));
}

// The package's folder is "proj:" from its load on, by one name however the host names it (the
// sticker behaviours key what they keep across loads by it); the editor's project stays its own.
TEST_F(LoadChainTest, TheLoadedPackagesFolderIsProjByItsAbsolutePath) {
  namespace fs = std::filesystem;
  CameraEntry& main = MakeChain();
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  fs::create_directory(folder / "pkg");
  std::ofstream(folder / "pkg" / "config.json") << R"({"blendshape": {}})";
  // The link gives the same folder a second name, which must come out as the canonical path as
  // well.
  fs::create_directory_symlink(folder / "pkg", folder / "link");
  // The closing slash belongs to the expected value, since PathAssembly answers a root with one
  // even when it was set without it, as with "/the/project" below.
  const std::string absolute = fs::canonical(folder / "pkg").string() + "/";
  // The working folder is the process's: it is put back however the test ends.
  struct WorkingFolder {
    fs::path kept = fs::current_path();
    ~WorkingFolder() { fs::current_path(kept); }
  } working;
  // Only from this working folder does the relative name "pkg/config.json" lead to the package.
  // `working` has to be constructed before this line, as it remembers the folder current at that
  // moment.
  fs::current_path(folder);
  const struct {
    const char* what;
    std::string config;
  } names[] = {{"absolute", (folder / "pkg" / "config.json").string()},
               {"relative", "pkg/config.json"},
               {"through a link", (folder / "link" / "config.json").string()}};
  for (const auto& name : names) {
    SCOPED_TRACE(name.what);
    // Emptied before each load, so the root left by the name before cannot pass for this one's.
    files.SetRoot("proj:", "");
    ASSERT_TRUE(main.GlimmoraLoadResource(name.config));
    EXPECT_EQ(files.PathAssembly("proj:"), absolute);
    EXPECT_TRUE(main.GlimmoraUnloadResource());
  }

  // With the editor flag set, a load leaves the root alone. The checks up to the reset of the flag
  // are EXPECTs, so a failing one still reaches it.
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  files.SetRoot("proj:", "/the/project");
  EXPECT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_EQ(files.PathAssembly("proj:"), "/the/project/");
  core::SetFlag(core::kEditorFlag, value::Value());
}

TEST_F(LoadChainTest, UnloadReleasesInOrderAndIsHarmlessTwice) {
  CameraEntry& main = MakeChain();
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  // A path that is not empty to begin with, so the "" at the end cannot be just the starting
  // value.
  files.SetResourcePath(folder.string());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  journal.clear();
  EXPECT_TRUE(main.GlimmoraUnloadResource());
  Journal expected;
  // The release has an order of its own, neither the load order nor its reverse: the pupils appear
  // though they loaded nothing, and the effects go before SceneLoader and detectmagic.
  for (const char* name : {"glimmora", "lightgame", "filter", "pupilmanager", "quillmeremanager",
                           "wembamanager", "emoji", "ombreavfx", "SceneLoader", "detectmagic"})
    expected.push_back(std::string(name) + ":ReleaseResource");
  EXPECT_EQ(journal, expected);
  // Only the answer and the state are checked after the second unload; the journal was compared
  // before it, so the test does not say whether the modules are released again.
  EXPECT_TRUE(main.GlimmoraUnloadResource());
  EXPECT_FALSE(main.State().isloaded);
  EXPECT_EQ(files.GetResourcePath(), "");
}

TEST_F(LoadChainTest, UnloadReappliesTheMakeupDetectionAfterItsClosingHook) {
  CameraEntry& main = MakeChain();
  std::vector<int> depths;  // the hooks' depth at each makeup update
  main.Bind(feature::Entry::UpdateMakeup, [&](const value::Values&) {
    depths.push_back(hooks.depth);
    return value::Values{};
  });
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_TRUE(depths.empty()) << "a load does not touch the makeup";
  // Counted from here because the load may have run the hooks already; only the unload's own
  // closing is measured.
  const int offBefore = hooks.off;
  EXPECT_TRUE(main.GlimmoraUnloadResource());
  // Exactly one update, and an ASSERT because front() on an empty vector is undefined.
  ASSERT_EQ(depths.size(), 1u);
  // A depth of 0 means the closing hook had already run when the makeup was updated; an update
  // inside the pair would have recorded a higher depth.
  EXPECT_EQ(depths.front(), 0) << "after _COROUTINES_OFF";
  EXPECT_EQ(hooks.off, offBefore + 1);
  EXPECT_EQ(hooks.depth, 0);
}

TEST_F(LoadChainTest, PackageQueriesWithoutTheirFeatures) {
  CameraEntry& main = Make();
  const value::Value result = First(main.CallEntry("GetStickerResult"));
  // Stops the test before the string is dereferenced if the answer is of another kind. Without the
  // feature the three entries answer differently: an empty string, nil and true.
  ASSERT_TRUE(result.asString());
  EXPECT_EQ(*result.asString(), "");
  EXPECT_TRUE(First(main.CallEntry("ResetStickerEffect")).isNil());
  EXPECT_EQ(First(main.CallEntry("ResetTimeline")).asBoolean(), true);
}

}  // namespace
}  // namespace glimmora::camera
