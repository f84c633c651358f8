// The VR player's entry over a recording loader: what loading it sets and leaves out, the start-up and
// its desktop test package, the threshold clock as the VR scene receives it, the rate line, frames
// that reach no loader operation before a load and after an unload, a step that begins while the
// scene update is suspended, the render-target operations that do nothing, the exit, and the
// profiler scopes armed at load.
#include "pages/vr/main_vr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/global_flags.h"
#include "feature/page_entry.h"
#include "feature/script_garbage.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/profiler.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/function.h"

namespace glimmora::pages::vr {
namespace {

using corelib::LogLevel;
using tamrixcore::Framework;
using value::Value;

// What the page asks of the loader, one line a call ("UpdateVRScene" with its step kept apart).
class RecordingLoader : public VRLoader {
 public:
  void Initialize() override { calls.push_back("Initialize"); }
  // The answer is always true, so a test sees a failed load only when the page itself refuses the
  // path. The hook runs before the call returns, which lets a test move the clock while the load
  // is still going on.
  bool LoadVRScene(const std::string& path) override {
    calls.push_back("LoadVRScene " + path);
    if (duringLoad) duringLoad();
    return true;
  }
  void UpdateVRScene(double step) override {
    calls.push_back("UpdateVRScene");
    steps.push_back(step);
    // The step is recorded before the hook runs, so a scene update entered from inside the hook
    // would show as a further entry in steps.
    if (duringUpdate) duringUpdate();
  }
  bool ReleaseVRScene() override {
    calls.push_back("ReleaseVRScene");
    return true;
  }
  void ReleaseAllResource() override { calls.push_back("ReleaseAllResource"); }

  std::vector<std::string> calls;
  std::vector<double> steps;
  std::function<void()> duringLoad;
  std::function<void()> duringUpdate;
};

// Each test drives one page over a loader that only records. Time stands still unless a test
// changes now, so every measured step is known exactly.
class MainVR : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock reads now again at each call, so assigning to it is all a test needs to let time
    // pass.
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
  }
  // Replaces the page of an earlier call, which is destroyed once the new one is built. References
  // returned before then dangle, so a test making several pages takes a new reference each time.
  main_vr& Make() {
    page = std::make_unique<main_vr>(runtime, VROptions{.loader = loader});
    page->SetAgent(Value(page->Object()));
    return *page;
  }
  // Clears the recorded "Initialize", so that a test's exact call lists begin with what it does
  // itself.
  main_vr& Initialized() {
    main_vr& vr = Make();
    EXPECT_TRUE(First(vr.CallEntry("Initialize")));
    loader->calls.clear();
    return vr;
  }
  // A package file that exists (the page asks the file service before it asks the loader).
  std::string Package(const std::string& name = "a") { return dir.Write(name + "/scene.json", "{}"); }
  // The 0 passed here is not the step the page works with: that is the difference of now since its
  // last measurement.
  void Frame() { Engine().GetFramework().Frame(0); }
  tamrixcore::Engine& Engine() { return runtime.Get<tamrixcore::Engine>(); }
  std::size_t Callbacks(Framework::CallbackKind kind) { return Engine().GetFramework().CallbackCount(kind); }
  // An entry that does not exist, one that answers nothing and one that answers false all give
  // false here. Tests that must tell them apart look at the optional itself.
  static bool First(const std::optional<value::Values>& answer) {
    return answer && !answer->empty() && answer->front().truthy();
  }

  runtime::Runtime& runtime = runtime::Current();
  std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();
  glimmora::testing::TempDir dir;
  double now = 0;  // steps of whole binary fractions stay exact
  // Declared last and so destroyed first, while the loader and the package folder still exist.
  std::unique_ptr<main_vr> page;
};

TEST_F(MainVR, LoadingDefinesTheHostsPauseAndNoRegistryNorHandles) {
  main_vr& vr = Make();
  int pauses = 0;
  vr.SetNeedPause([&pauses] { ++pauses; });
  const value::FunctionPtr pause = vr.Global("_NeedPause").asFunction();
  ASSERT_TRUE(pause);
  pause->body({});
  EXPECT_EQ(pauses, 1) << "the global calls the host's _NeedPause";
  EXPECT_TRUE(vr.Global("g_callbackhandle").isAbsent());
  EXPECT_TRUE(vr.Global("gMain").isAbsent());
  for (const char* name : {"RegisterCallback", "CallbackFunction", "Exec", "Update", "Timespan"})
    EXPECT_FALSE(vr.HasEntry(name)) << name;
  for (const char* name :
       {"Initialize", "SyncUpdate", "OnResizeView", "OnTouch", "OnKeyboard", "AttachRenderTarget",
        "AttachExtraRenderTarget", "GlimmoraLoadResource", "GlimmoraUnloadResource", "Exit"})
    EXPECT_TRUE(vr.HasEntry(name)) << name;
  EXPECT_TRUE(vr.DrawsIntoMainWindow()) << "its cameras draw into the main window";
  EXPECT_TRUE(loader->calls.empty()) << "nothing is asked of the loader before Initialize";
}

TEST_F(MainVR, InitializeHoldsTheDefaultSceneAndRegistersItsThreeCallbacks) {
  corelib::LogCapture log;
  main_vr& vr = Make();
  // A start other than 0 shows that begintime was read from the clock and is not just its initial
  // value.
  now = 7;
  ASSERT_TRUE(First(vr.CallEntry("Initialize")));
  EXPECT_EQ(render::DefaultSceneName(), "glimmoraScene") << "the page does not rename it";
  ASSERT_TRUE(vr.defScene);
  EXPECT_EQ(vr.defScene, render::GetOrCreateScene(runtime::Current(), "glimmoraScene"));
  EXPECT_EQ(loader->calls, std::vector<std::string>{"Initialize"}) << "no desktop package off the desktops";
  for (Framework::CallbackKind kind : {Framework::CallbackKind::SyncUpdate, Framework::CallbackKind::Keyboard,
                                       Framework::CallbackKind::Touch})
    EXPECT_EQ(Callbacks(kind), 1u);
  // The page asks for three kinds of callback only; work after rendering is not among them.
  EXPECT_EQ(Callbacks(Framework::CallbackKind::AfterRender), 0u);
  EXPECT_FALSE(vr.isloaded);
  EXPECT_FALSE(vr.running);
  EXPECT_EQ(vr.clock.begintime, 7);
  EXPECT_EQ(vr.clock.cumtime, 0);
  EXPECT_EQ(vr.clock.fps, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "initialize done"));
}

TEST_F(MainVR, ADesktopStartUpTriesItsTestPackageAndAnswersTrueWithoutIt) {
  struct Case {
    core::Platform platform;
    bool tries;
  };
  // The desktops come first, so the two mobile cases also show that a desktop flag set in an
  // earlier pass no longer counts.
  for (const Case& c : {Case{core::Platform::Windows, true}, Case{core::Platform::MacOS, true},
                        Case{core::Platform::Android, false}, Case{core::Platform::IOS, false}}) {
    SCOPED_TRACE(std::string(core::PlatformFlag(c.platform)));
    core::SetFlag(core::PlatformFlag(c.platform), value::Bool(true));
    loader->calls.clear();
    corelib::LogCapture log;
    main_vr& vr = Make();
    EXPECT_TRUE(First(vr.CallEntry("Initialize")));
    EXPECT_EQ(log.Contains(LogLevel::Error, "GlimmoraLoadResource D:/Filters/VRTest/scene.json not exist"),
              c.tries);
    EXPECT_EQ(loader->calls, std::vector<std::string>{"Initialize"}) << "a missing file reaches no loader";
    EXPECT_FALSE(vr.isloaded);
    // The exit takes this page's callbacks and default scene away before the next pass starts
    // another page on the same engine.
    EXPECT_TRUE(vr.CallEntry("Exit"));
  }
  // The test package is a setting: one that exists plays from the start.
  core::SetFlag(core::PlatformFlag(core::Platform::Windows), value::Bool(true));
  const std::string package = Package("desktop");
  // Provided before the page is made, so the setting is in place whenever the page reads it.
  runtime.Provide(std::make_shared<VRPlayerSettings>(VRPlayerSettings{.desktopPackage = package}));
  loader->calls.clear();
  main_vr& vr = Make();
  EXPECT_TRUE(First(vr.CallEntry("Initialize")));
  EXPECT_EQ(loader->calls, (std::vector<std::string>{"Initialize", "LoadVRScene " + package}));
  EXPECT_TRUE(vr.isloaded);
}

TEST_F(MainVR, TheVRSceneGetsTheMeasuredStepBelowATenthElseThreeHundredths) {
  main_vr& vr = Initialized();
  struct Case {
    double measured, received;
  };
  // The limit itself falls on the replaced side: 0.0999 passes unchanged, while 0.1 already
  // becomes 0.03. A long pause such as 2 seconds therefore moves the scene by 0.03 only.
  for (const Case& c : {Case{0.0999, 0.0999}, Case{0.1, 0.03}, Case{2, 0.03}, Case{0.0625, 0.0625}}) {
    SCOPED_TRACE(c.measured);
    // Going back to 0 is harmless because the load that follows restarts the measurement. The step
    // is then c.measured - 0, without rounding, which is why even 0.0999 can be compared exactly.
    now = 0;
    ASSERT_TRUE(First(vr.CallEntry("GlimmoraLoadResource", {Value(Package())})));
    now = c.measured;
    Frame();
    ASSERT_FALSE(loader->steps.empty());
    EXPECT_EQ(loader->steps.back(), c.received);
    // The page keeps the step after the limit was applied, not the measured one.
    EXPECT_EQ(vr.def, c.received);
  }
}

TEST_F(MainVR, TheRateIsLoggedOnTheFirstFramePastFiveSecondsAndTheSumsRestart) {
  // Nothing is loaded in this test: the clock sums its steps and counts its frames without a
  // scene.
  main_vr& vr = Initialized();
  corelib::LogCapture log;
  // Measured steps of 1.25 s: four make exactly 5 (not past), the fifth 6.25 (past: 5 / 6.25).
  for (int frame = 1; frame <= 4; ++frame) {
    now += 1.25;
    Frame();
  }
  EXPECT_EQ(log.Count("logic fps "), 0u) << "exactly five seconds is not past";
  now += 1.25;
  Frame();
  EXPECT_EQ(log.Count("logic fps "), 1u);
  // Each 1.25 is over the limit, so a scene would receive 0.03. Summing those would give 0.15
  // after five frames and never reach the line here; the sum of 6.25 shows that the clock adds
  // what it measured.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "logic fps 0.8")) << "the measured steps, not the clamped ones";
  EXPECT_EQ(vr.clock.cumtime, 0);
  EXPECT_EQ(vr.clock.fps, 0);
  for (int frame = 1; frame <= 4; ++frame) {
    now += 1.25;
    Frame();
  }
  EXPECT_EQ(log.Count("logic fps "), 1u) << "the sums started again from 0";
  EXPECT_EQ(vr.clock.cumtime, 5);
  // The field counts the frames since the last line and is not itself a rate; the rate is this
  // count divided by cumtime.
  EXPECT_EQ(vr.clock.fps, 4);
}

TEST_F(MainVR, TheFirstStepAfterALoadMeasuresFromTheLoadsEnd) {
  main_vr& vr = Initialized();
  now = 1;
  Frame();
  // The load itself takes two seconds.
  loader->duringLoad = [this] { now += 2; };
  // The load runs from 1 to 3 and the next frame comes at 3.0625. Measured from the earlier frame
  // or from the load's start, the step would be 2.0625 and arrive as 0.03; measured from the
  // load's end it is 0.0625.
  ASSERT_TRUE(First(vr.CallEntry("GlimmoraLoadResource", {Value(Package())})));
  now += 0.0625;
  Frame();
  // The frame at 1 came before the load and must have left no step, so the only one is that of the
  // frame after it.
  ASSERT_EQ(loader->steps.size(), 1u);
  EXPECT_EQ(loader->steps.front(), 0.0625);
}

TEST_F(MainVR, FramesBeforeAnyLoadAndAfterAnUnloadAskNothingOfTheLoader) {
  main_vr& vr = Initialized();
  // Taken as a starting value, since the start-up may already have collected; only the difference
  // is compared.
  const int collections = runtime.Get<feature::ScriptGarbage>().Collections();
  for (int frame = 0; frame < 3; ++frame) {
    now += 0.03125;
    Frame();
  }
  EXPECT_TRUE(loader->calls.empty());
  const std::string package = Package();
  ASSERT_TRUE(First(vr.CallEntry("GlimmoraLoadResource", {Value(package)})));
  EXPECT_TRUE(vr.isloaded);
  now += 0.03125;
  Frame();
  EXPECT_EQ(loader->calls, (std::vector<std::string>{"LoadVRScene " + package, "UpdateVRScene"}));
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  // The recording loader sets no resource path, so the test puts one there. Otherwise an empty
  // path after the unload could simply be one that was never set.
  files.SetResourcePath(dir / "a/");
  EXPECT_TRUE(First(vr.CallEntry("GlimmoraUnloadResource")));
  EXPECT_FALSE(vr.isloaded);
  EXPECT_EQ(files.GetResourcePath(), "");
  EXPECT_EQ(runtime.Get<feature::ScriptGarbage>().Collections(), collections + 2)
      << "the load and the unload";
  loader->calls.clear();
  for (int frame = 0; frame < 3; ++frame) {
    now += 0.03125;
    Frame();
  }
  EXPECT_TRUE(loader->calls.empty());
  // An unload with nothing loaded answers true and clears the resource path all the same.
  files.SetResourcePath(dir / "a/");
  EXPECT_TRUE(First(vr.CallEntry("GlimmoraUnloadResource")));
  EXPECT_EQ(files.GetResourcePath(), "");
  // The unload asks for the release without looking at isloaded. The exit differs: it leaves this
  // call out when nothing is loaded.
  EXPECT_EQ(loader->calls, std::vector<std::string>{"ReleaseVRScene"});
}

TEST_F(MainVR, APathThatDoesNotExistAnswersFalseAndChangesNothing) {
  main_vr& vr = Initialized();
  ASSERT_TRUE(First(vr.CallEntry("GlimmoraLoadResource", {Value(Package())})));
  loader->calls.clear();
  const int collections = runtime.Get<feature::ScriptGarbage>().Collections();
  // The first load ended at 0 and the clock now moves to 3, so a refused load that restarted the
  // measurement would change begintime.
  const double begin = vr.clock.begintime;
  now = 3;
  corelib::LogCapture log;
  const std::string missing = dir / "missing/scene.json";
  const std::optional<value::Values> answer = vr.CallEntry("GlimmoraLoadResource", {Value(missing)});
  // Exactly one value, and a real false: an empty answer would not do, and First could not tell
  // the two apart.
  ASSERT_TRUE(answer && answer->size() == 1);
  EXPECT_EQ(answer->front().asBoolean(), false);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GlimmoraLoadResource " + missing + " not exist"));
  EXPECT_TRUE(loader->calls.empty());
  EXPECT_TRUE(vr.isloaded) << "the scene loaded before plays on";
  EXPECT_EQ(vr.clock.begintime, begin);
  EXPECT_EQ(runtime.Get<feature::ScriptGarbage>().Collections(), collections);
  now += 0.03125;
  Frame();
  EXPECT_EQ(loader->calls, std::vector<std::string>{"UpdateVRScene"});
  // No path at all answers false the same way, asking nothing.
  loader->calls.clear();
  // A number in the path's place counts as no path.
  const std::optional<value::Values> none = vr.CallEntry("GlimmoraLoadResource", {Value::integer(5)});
  ASSERT_TRUE(none && none->size() == 1);
  EXPECT_EQ(none->front().asBoolean(), false);
  EXPECT_TRUE(loader->calls.empty());
}

TEST_F(MainVR, AStepThatBeginsWhileTheSceneUpdateIsSuspendedOnlyMeasuresTheClock) {
  main_vr& vr = Initialized();
  ASSERT_TRUE(First(vr.CallEntry("GlimmoraLoadResource", {Value(Package())})));
  // The scene update pauses, and the host runs a frame meanwhile.
  bool inner = false;
  loader->duringUpdate = [&] {
    // Keeps a failure finite: if the inner frame did enter the scene update, this hook would
    // otherwise run frame after frame without end.
    if (inner) return;
    inner = true;
    EXPECT_TRUE(vr.running);
    now += 0.015625;
    Frame();
  };
  now += 0.03125;
  Frame();
  EXPECT_EQ(loader->steps, std::vector<double>{0.03125}) << "the inner step entered no scene update";
  // The outer frame measured 0.03125 at that time, and the inner one 0.046875 - 0.03125 =
  // 0.015625. The inner value stays in def because it was written last, although the scene
  // received only the outer one.
  EXPECT_EQ(vr.def, 0.015625) << "it measured the clock";
  EXPECT_EQ(vr.clock.fps, 2);
  // The mark must be taken back when the outer update returns; left set, it would keep every later
  // frame out of the scene update.
  EXPECT_FALSE(vr.running);
  // The hook refers to locals of this test, while the loader belongs to the fixture and outlives
  // them.
  loader->duringUpdate = nullptr;
  now += 0.03125;
  Frame();
  EXPECT_EQ(loader->steps.size(), 2u) << "the next frame updates again";
}

TEST_F(MainVR, TheRenderTargetOperationsChangeNothingAndAnswerNothing) {
  main_vr& vr = Initialized();
  ASSERT_TRUE(First(vr.CallEntry("GlimmoraLoadResource", {Value(Package())})));
  now += 0.03125;
  Frame();
  loader->calls.clear();
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  const std::string resources = files.GetResourcePath();
  // No arguments, ordinary ids, values of the wrong type, and numbers out of range for an id: each
  // operation has to accept all four in the same way.
  const std::vector<value::Values> ids = {{},
                                          {Value::integer(3), Value::integer(7)},
                                          {Value("x"), Value()},
                                          {Value::integer(-5), value::Num(1e12)}};
  for (const char* name :
       {"AttachRenderTarget", "AttachExtraRenderTarget", "OnResizeView", "OnTouch", "OnKeyboard"})
    for (const value::Values& args : ids) {
      SCOPED_TRACE(name);
      const std::optional<value::Values> answer = vr.CallEntry(name, args);
      // An answer that is present but empty means the entry exists and returns nothing; a missing
      // entry would give no answer at all.
      ASSERT_TRUE(answer);
      EXPECT_TRUE(answer->empty());
    }
  EXPECT_TRUE(loader->calls.empty());
  EXPECT_TRUE(vr.isloaded);
  EXPECT_FALSE(vr.running);
  // Still the step of the one frame above, so none of these calls measured the clock.
  EXPECT_EQ(vr.def, 0.03125);
  EXPECT_EQ(files.GetResourcePath(), resources);
  EXPECT_EQ(Callbacks(Framework::CallbackKind::SyncUpdate), 1u);
}

TEST_F(MainVR, ExitRemovesItsCallbacksDeletesTheDefaultSceneAndReleasesALoadedVRScene) {
  struct Case {
    bool loaded;
    std::vector<std::string> calls;
  };
  // The order matters as well as the calls: a loaded scene is released before the loader gives up
  // all its resources.
  for (const Case& c :
       {Case{true, {"ReleaseVRScene", "ReleaseAllResource"}}, Case{false, {"ReleaseAllResource"}}}) {
    SCOPED_TRACE(c.loaded);
    main_vr& vr = Initialized();
    if (c.loaded) {
      ASSERT_TRUE(First(vr.CallEntry("GlimmoraLoadResource", {Value(Package())})));
    }
    loader->calls.clear();
    // Read before the exit, since the page may no longer hold the scene afterwards.
    const std::string id = vr.defScene->GetStaticID();
    EXPECT_TRUE(First(vr.CallEntry("Exit")));
    EXPECT_EQ(loader->calls, c.calls);
    EXPECT_FALSE(vr.isloaded);
    EXPECT_EQ(Engine().GetSceneManager().GetSceneById(id), nullptr) << "the default scene is gone";
    for (Framework::CallbackKind kind : {Framework::CallbackKind::SyncUpdate,
                                         Framework::CallbackKind::Keyboard, Framework::CallbackKind::Touch})
      EXPECT_EQ(Callbacks(kind), 0u);
    loader->calls.clear();
    now += 0.03125;
    Frame();
    EXPECT_TRUE(loader->calls.empty()) << "no frame reaches the page after its exit";
  }
}

// The report's lines of the page's and the loader's scopes: name -> lines naming it.
std::size_t ReportLines(const std::string& report, const std::string& scope) {
  // The text " calls=" closes the name, so a scope whose name merely begins with the wanted one is
  // not counted.
  std::istringstream lines(report);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(scope + " calls=")) ++count;
  return count;
}

// The last name stays the same with the recording loader in place, so the scope does not take its
// name from the loader's class.
const std::vector<std::string> kScopes = {"main_vr:SyncUpdate",         "main_vr:Timespan",
                                          "main_vr:AttachRenderTarget", "main_vr:AttachExtraRenderTarget",
                                          "main_vr:_Running",           "SceneLoader:UpdateVRScene"};

TEST_F(MainVR, WithTheProfilerFlagAtLoadTheSixScopesAreMeasured) {
  // The pass without the flag comes second and expects no line at all, so it also relies on
  // nothing of the first pass remaining in the report.
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    core::SetFlag(core::kProfilerFlag, value::Bool(flag));
    corelib::OrvelProfiler& profiler = runtime.Get<corelib::OrvelProfiler>();
    profiler.Start();
    main_vr& vr = Initialized();
    EXPECT_EQ(vr.Profiled(), flag);
    // Turned over once the page is up: a page that read the flag at each call would give the
    // opposite result in both passes.
    core::SetFlag(core::kProfilerFlag, value::Bool(!flag));  // the flag's value at load decides
    ASSERT_TRUE(First(vr.CallEntry("GlimmoraLoadResource", {Value(Package())})));
    // Called by name so that the two render-target scopes have a call to report, even though the
    // operations do nothing.
    vr.CallEntry("AttachRenderTarget", {Value::integer(1), Value::integer(2)});
    vr.CallEntry("AttachExtraRenderTarget", {Value::integer(3), Value::integer(4)});
    for (int frame = 0; frame < 3; ++frame) {
      now += 0.03125;
      Frame();
    }
    // Holds with and without measuring: the decorator around the loader passes each update on.
    EXPECT_EQ(loader->steps.size(), 3u);
    const std::string report = profiler.Report();
    for (const std::string& scope : kScopes) EXPECT_EQ(ReportLines(report, scope), flag ? 1u : 0u) << scope;
    EXPECT_TRUE(First(vr.CallEntry("Exit")));
    EXPECT_FALSE(vr.Profiled()) << "the loader's decorator goes with the page's exit";
    // The loader is shared by both passes, and the count of 3 above is per pass.
    loader->steps.clear();
    profiler.Stop();
  }
}

}  // namespace
}  // namespace glimmora::pages::vr
