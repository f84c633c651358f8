// The filter loader: packages without the key, redirection of the scripts the runtime ships, the
// main-script contract (Initialize with the camera and config, Update capped at 1/15 s, the optional
// OnRecordStart, Exit at release), loads that add up, the module search path while loaded, and what
// happens to scripts that fail or lead out of their package.
#include "filter/filter_loader.h"

#include "loader_fixture.h"

namespace glimmora::filter {
namespace {

// The tests write small Lua scripts and a config.json into a temporary package, load them through
// a FilterLoader and judge the outcome by the lines the scripts log, the loader's answers and the
// host's search path. Loading runs the script and its Initialize, Update passes the frame time on
// to the loaded objects, and ReleaseResource calls Exit and puts the search path back. The loader
// changes state shared with the runtime, the resource path and the search path, so several tests
// note the search path before loading and compare it afterwards.
class FilterLoaderTest : public LoaderTest {
 protected:
  // Made at the first call and kept for the rest of the test, so repeated LoadConfig calls add to
  // one loader. The first call also runs Initialize, so a test can note or set runtime state
  // before the loader exists.
  FilterLoader& Loader() {
    if (!loader_) {
      loader_ = std::make_unique<FilterLoader>(Runtime());
      loader_->Initialize(Layer("Output"));
    }
    return *loader_;
  }
  std::unique_ptr<FilterLoader> loader_;
};

TEST_F(FilterLoaderTest, APackageWithoutTheKeyLoadsAndChangesNothing) {
  const std::string before = Host().SearchPath();
  // A path no load would choose, so finding it unchanged shows that LoadConfig left the resource
  // path alone.
  Files().SetResourcePath("/somewhere");
  EXPECT_TRUE(Loader().LoadConfig(Config(R"({"other": 1})")));
  EXPECT_EQ(Host().SearchPath(), before);
  EXPECT_EQ(Files().GetResourcePath(), "/somewhere");
  EXPECT_EQ(Loader().LoadedScripts(), 0u);
}

TEST_F(FilterLoaderTest, OlderCopiesOfShippedScriptsAreRedirectedByNameAndMarker) {
  struct Case {
    const char* mainscript;
    std::vector<const char*> markers;
    const char* root;  // empty: the package folder
  };
  // The rows for dollymain.lua show that markers have a precedence: dolly.shader alone gives
  // tuijingmouth, but with dramadolly.shader beside it the answer is dramatic. The last row has a
  // marker under a script name that is not redirected, so the package folder stays.
  const Case cases[] = {
      {"filter/spiltscreenmain.lua", {}, "docs:filter/halfcolor/"},
      {"filter/historicalrgbmain.lua", {}, "docs:filter/historicalrgb/"},
      {"filter/mlaamain.lua", {}, "comm:script/"},
      {"filter/ripplemain", {}, "docs:filter/ripple/"},
      {"filter/dollymain.lua", {}, ""},
      {"filter/dollymain.lua", {"dramadolly.shader", "dolly.shader"}, "docs:filter/dramatic/"},
      {"filter/dollymain.lua", {"dolly.shader"}, "docs:filter/tuijingmouth/"},
      {"filter/dollymain.lua", {"lurdolly.shader"}, "docs:filter/tuijing1/"},
      {"filter/dollymain.lua", {"zepdolly.shader"}, "docs:filter/tuijing2/"},
      {"filter/ownmain.lua", {"dolly.shader"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mainscript) + " with " + std::to_string(c.markers.size()) + " markers");
    // A fresh folder for each row; markers left over from an earlier row would change which
    // redirection is picked.
    testing::TempDir folder;
    for (const char* marker : c.markers) folder.Write(std::string("filter/resource/material/") + marker, "x");
    const std::string root = folder.path().string() + "/";
    EXPECT_EQ(Loader().CheckReplace(root, c.mainscript), *c.root ? std::string(c.root) : root);
  }
}

TEST_F(FilterLoaderTest, TheMainScriptIsInitialisedUpdatedAtMostAFifteenthAndExited) {
  Write("filter/mymain.lua", RecordingScript("main", "function o:OnRecordStart() LOG('main record') end\n"));
  const std::string config = Config(R"({"filter": {"mainscript": "filter/mymain.lua", "Sound": "a.mp3"}})");
  ASSERT_TRUE(Loader().LoadConfig(config));
  EXPECT_EQ(Loader().filtername(), "filter/mymain.lua");
  EXPECT_TRUE(log.Contains("main Initialize"));
  EXPECT_EQ(Files().GetResourcePath(), package.path().string() + "/");
  // 0.08 is above 1/15, so the script receives 1/15, which Lua prints with 14 significant digits
  // as 0.066666666666667. The 0.03 below is under the cap and arrives unchanged.
  Loader().Update(0.08);
  EXPECT_TRUE(log.Contains("main Update 0.066666666666667"));
  Loader().Update(0.03);
  EXPECT_TRUE(log.Contains("main Update 0.03"));
  Loader().OnRecordStart();
  EXPECT_TRUE(log.Contains("main record"));
  EXPECT_TRUE(Loader().ReleaseResource());
  EXPECT_EQ(log.Count("main Exit"), 1u);
  // Released: nothing more reaches the script.
  log.Clear();
  // Update and a second release are both allowed after a release. The log was cleared just before,
  // so any line with "main" would have to come from these two calls.
  Loader().Update(0.03);
  EXPECT_TRUE(Loader().ReleaseResource());
  EXPECT_FALSE(log.Contains("main"));
}

TEST_F(FilterLoaderTest, TheScriptGetsTheWholeConfigAndFindsModulesBesideIt) {
  // The helper lies at the package root while the main script lies in filter/, so require finds it
  // only if the search path covers the root by the time Initialize runs.
  Write("helper.lua", "return {value = 'from the package'}\n");
  Write("filter/mymain.lua",
        "local o = {}\n"
        "function o:Initialize(camera, config) LOG('sound ' .. config.filter.Sound .. ' ' .. "
        "require('helper').value) end\n"
        "function o:Update() end\nfunction o:Exit() end\nreturn o\n");
  const std::string before = Host().SearchPath();
  ASSERT_TRUE(
      Loader().LoadConfig(Config(R"({"filter": {"mainscript": "filter/mymain.lua", "Sound": "a.mp3"}})")));
  EXPECT_TRUE(log.Contains("sound a.mp3 from the package"));
  EXPECT_NE(Host().SearchPath(), before);
  Loader().ReleaseResource();
  EXPECT_EQ(Host().SearchPath(), before);
}

TEST_F(FilterLoaderTest, TwoLoadsAreBothUpdatedAndBothExited) {
  Write("filter/a.lua", RecordingScript("a"));
  Write("filter/b.lua", RecordingScript("b"));
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"filter": {"mainscript": "filter/a.lua"}})")));
  // Config writes the same config.json again, so the second load reads new text from the same
  // path. The first script stays loaded, which the two Update lines below show.
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"filter": {"mainscript": "filter/b.lua"}})")));
  Loader().Update(0.02);
  EXPECT_TRUE(log.Contains("a Update 0.02"));
  EXPECT_TRUE(log.Contains("b Update 0.02"));
  // A script without OnRecordStart is skipped.
  Loader().OnRecordStart();
  Loader().ReleaseResource();
  EXPECT_EQ(log.Count("a Exit"), 1u);
  EXPECT_EQ(log.Count("b Exit"), 1u);
}

TEST_F(FilterLoaderTest, LoadsThatCannotRunAnswerFalseAndStillRestoreTheSearchPath) {
  struct Case {
    const char* name;
    const char* config;
    const char* script;  // written as filter/main.lua when given
    const char* logged;
  };
  // Each row names a piece of the expected error, so a load that fails for some other reason does
  // not pass. The row leading out of the package writes no file, yet the message must be about the
  // path and not about a missing file.
  const Case cases[] = {
      {"no mainscript text", R"({"filter": {"mainscript": 3}})", nullptr, "names no mainscript"},
      {"a missing file", R"({"filter": {"mainscript": "filter/none.lua"}})", nullptr, "none.lua"},
      {"a syntax error", R"({"filter": {"mainscript": "filter/main.lua"}})", "return {", "main.lua"},
      {"leading out", R"({"filter": {"mainscript": "../outside.lua"}})", nullptr, "leads out"},
      {"absolute", R"({"filter": {"mainscript": "/etc/passwd"}})", nullptr, "/etc/passwd"},
      {"an error in the body", R"({"filter": {"mainscript": "filter/main.lua"}})", "error('boom')", "boom"},
      {"no object", R"({"filter": {"mainscript": "filter/main.lua"}})", "local x = 1", "yields no object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir folder;
    if (c.script) folder.Write("filter/main.lua", c.script);
    const std::string before = Host().SearchPath();
    // A loader of its own for each row, so LoadedScripts counts this load alone and nothing
    // carries over from the row before.
    FilterLoader loader(Runtime());
    loader.Initialize(Layer("Output"));
    log.Clear();
    EXPECT_FALSE(loader.LoadConfig(folder.Write("config.json", c.config)));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    EXPECT_EQ(loader.LoadedScripts(), 0u);
    // The search path is compared only after the release, which has to be able to restore it even
    // though the load failed.
    loader.ReleaseResource();
    EXPECT_EQ(Host().SearchPath(), before);
  }
}

TEST_F(FilterLoaderTest, AFailingInitializeStillExitsTheObjectAndAFailingUpdateLetsTheFrameGoOn) {
  Write("filter/bad.lua",
        "local o = {}\nfunction o:Initialize() LOG('made'); error('no camera') end\n"
        "function o:Update() end\nfunction o:Exit() LOG('bad Exit') end\nreturn o\n");
  // Initialize logs and then raises, so LoadConfig answers false. Exit must already have run when
  // it returns, since no release comes before the next check; a script thus gets the chance to
  // free what it made before the error.
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"filter": {"mainscript": "filter/bad.lua"}})")));
  EXPECT_TRUE(log.Contains("bad Exit"));
  Write("filter/flaky.lua",
        "local o = {}\nfunction o:Initialize() end\nfunction o:Update(dt) error('flaky update') end\n"
        "function o:Exit() LOG('flaky Exit') end\nreturn o\n");
  Write("filter/steady.lua", RecordingScript("steady"));
  // The failing script is loaded before the steady one, so the steady one's Update line shows that
  // the error did not end the round of updates.
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"filter": {"mainscript": "filter/flaky.lua"}})")));
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"filter": {"mainscript": "filter/steady.lua"}})")));
  Loader().Update(0.01);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "flaky update"));
  EXPECT_TRUE(log.Contains("steady Update 0.01"));
  // An error in Update does not cost the script its Exit: the flaky object is still told at the
  // release.
  Loader().ReleaseResource();
  EXPECT_TRUE(log.Contains("flaky Exit"));
}

TEST_F(FilterLoaderTest, AnUpdateThatNeverEndsIsStoppedAtTheBudget) {
  Write("filter/spin.lua",
        "local o = {}\nfunction o:Initialize() end\nfunction o:Update() while true do end end\n"
        "function o:Exit() end\nreturn o\n");
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"filter": {"mainscript": "filter/spin.lua"}})")));
  // The script loops without end, so the test gets past this call only because the budget cuts the
  // run off. That is logged as a warning, unlike the errors that scripts raise themselves.
  Loader().Update(0.01);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "ran past the script budget"));
  log.Clear();
  Loader().Update(0.01);
  EXPECT_FALSE(log.Contains("budget")) << "a stopped script is not called again";
}

}  // namespace
}  // namespace glimmora::filter
