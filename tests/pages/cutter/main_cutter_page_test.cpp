// main_cutter as a page entry of the shell, driven as the framework and a host drive it: what its
// loading does (the page's scene made the default one, the compiler line on Android), the globals and
// registry outside editor mode and only its own _Agent in editor mode; its start-up (the scene, the
// main camera, the framework's callbacks, the request hook), the frame step's clock on every road,
// the operations' logs and answers, the output target handed to every item, the smart enhancement,
// the requests and answers of the transaction centre, and what its exit takes and leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "blueprint_events/transaction_center.h"
#include "core/global_flags.h"
#include "engine/resources/device_resource.h"
#include "pages/cutter/main_cutter.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "scenefx/editor_mix_effect_manager.h"
#include "scenefx/editor_touch_magic_manager.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::pages::cutter {
namespace {

// The two paths below are built from this string while the program starts, so it has to stay
// defined above them: within one source file such objects are initialised in the order of their
// definitions.
const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
const std::string kTint = kExamples + "/videopage/tint/config.json";
const std::string kSparkle = kExamples + "/videopage/sparkle/config.json";

// The texture a name resolves to now (null when nothing is published under it).
std::shared_ptr<const tamrixcore::TextureEntity> Named(std::string_view name) {
  // The name is looked up through a throwaway entity that holds nothing but a reference to it. A
  // new one is made for each call, so a test that asks twice does not reuse an earlier entity's
  // state.
  auto named = std::make_shared<tamrixcore::TextureEntity>();
  named->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(std::string(name)));
  named->CreateResource();
  return named->Resolve();
}

// The walk begins at the node itself, so a node counts as below itself. A null node gives false,
// and so does a null ancestor, since the loop ends before it would compare one.
bool Below(const tamrixcore::NodePtr& node, const tamrixcore::NodePtr& ancestor) {
  for (tamrixcore::NodePtr at = node; at; at = at->GetParent())
    if (at == ancestor) return true;
  return false;
}

// Constructs a page under the given platform and mode. The flags are process-wide and are written
// before the constructor runs, because what loading does depends on them. The current flags are
// copied first, so the fields other than these two keep their values. The page is not initialised
// here.
std::unique_ptr<main_cutter> Load(std::optional<core::Platform> platform, bool editor) {
  core::HostFlags flags = core::Flags();
  flags.platform = platform;
  flags.editor = editor;
  core::SetFlags(flags);
  return std::make_unique<main_cutter>(runtime::Current());
}

TEST(MainCutterPage, LoadingMakesThePagesSceneTheDefaultAndSaysTheCompilerLineOnAndroid) {
  struct Case {
    std::optional<core::Platform> platform;
    bool jitLine;
  };
  for (const Case& c : {Case{core::Platform::Android, true}, Case{core::Platform::IOS, false},
                        Case{core::Platform::Windows, false}}) {
    // Each round starts from another default name. Without this the second and third rounds would
    // pass on the "video_cutter" left by the first, whether or not loading set it.
    render::SetDefaultSceneName("elsewhere");
    // The capture has to be open before Load, since the compiler line is logged while the page is
    // being constructed.
    corelib::LogCapture log;
    const std::unique_ptr<main_cutter> page = Load(c.platform, false);
    EXPECT_EQ(render::DefaultSceneName(), "video_cutter");
    EXPECT_EQ(log.Contains("turn off jit"), c.jitLine);
    EXPECT_EQ(page->Name(), "main_cutter");
  }
  EXPECT_STREQ(main_cutter::TAG, "main_cutter");
  EXPECT_EQ(main_cutter::SEQUENCE_MIX_EFFECT, 3000);
  EXPECT_EQ(main_cutter::SEQUENCE_TOUCH_MAGIC, 4000);
  EXPECT_EQ(main_cutter::SEQUENCE_SDF_SUBTITLE, 5000);
}

TEST(MainCutterPage, OutsideEditorModeItSetsItsGlobalsAndOffersTheRegistryButNoCommandText) {
  const std::unique_ptr<main_cutter> page = Load(core::Platform::Android, false);
  EXPECT_FALSE(page->EditorMode());
  for (const char* global : {"g_callbackhandle", "gMain", "_NeedPause"})
    EXPECT_FALSE(page->Global(global).isNil()) << global;
  EXPECT_TRUE(page->HasEntry("RegisterCallback"));
  EXPECT_TRUE(page->HasEntry("CallbackFunction"));
  EXPECT_TRUE(page->HasEntry("SetMixeffect"));
  EXPECT_FALSE(page->HasEntry("Exec")) << "the page evaluates no command text";
}

TEST(MainCutterPage, InEditorModeOnlyItsAgentIsSetAndTheRegistryIsAbsent) {
  const std::unique_ptr<main_cutter> page = Load(core::Platform::Windows, true);
  EXPECT_TRUE(page->EditorMode());
  for (const char* global : {"g_callbackhandle", "gMain", "_NeedPause"})
    EXPECT_TRUE(page->Global(global).isNil()) << global;
  EXPECT_FALSE(page->HasEntry("RegisterCallback"));
  EXPECT_FALSE(page->HasEntry("CallbackFunction"));
  // Agent and Object must be the same table, not two with equal contents, so what a host sets on
  // one is seen through the other.
  EXPECT_EQ(page->Agent().asTable(), page->Object());
  EXPECT_TRUE(page->HasEntry("SetTouchMagic"));
}

TEST(MainCutterPage, TheDebugHooksBracketTheEffectCodeOperationsOnly) {
  const std::set<std::string_view> bracketed = {"Initialize",
                                                "SyncUpdate",
                                                "Update",
                                                "OnTouch",
                                                "EnableSmartEnhance",
                                                "SetMixeffect",
                                                "RemoveLastMixeffect",
                                                "SetCurMixeffectRange",
                                                "ClearMixeffect",
                                                "SetTouchMagic",
                                                "StartApplyTouchMagic",
                                                "StopApplyTouchMagic",
                                                "RemoveLastTouchMagic",
                                                "ClearTouchMagic",
                                                "SetParticleScale",
                                                "SetParticleColor",
                                                "GetParticleScale",
                                                "GetParticleColor",
                                                "StartPreviewTouchMagic",
                                                "StopPreviewTouchMagic",
                                                "StoreTouchMagicState",
                                                "RestoreTouchMagicState"};
  // The flagged names are gathered from the operation table and compared as whole sets, so the
  // test fails both when a listed operation loses its flag and when an unlisted one gains it. An
  // operation added with kEffectCode therefore needs its name in the list above.
  std::set<std::string_view> flagged;
  for (const feature::PageOperationInfo& info :
       feature::PageOperations<feature::CutterMainEntry>::kOperations)
    if ((info.flags & feature::entry_flags::kEffectCode) != 0) flagged.insert(info.name);
  EXPECT_EQ(flagged, bracketed);
  // The second half goes over the whole table, flagged or not: each operation described there must
  // also be callable on a loaded page.
  const std::unique_ptr<main_cutter> page = Load(core::Platform::Android, false);
  for (const feature::PageOperationInfo& info :
       feature::PageOperations<feature::CutterMainEntry>::kOperations)
    EXPECT_TRUE(page->HasEntry(info.name)) << info.name;
}

// A page on a clock the test moves, stepped through the framework's synchronous update callback as the
// engine steps it.
class CutterPage : public ::testing::Test {
 protected:
  // Brings a page up as a host would: clock, load, agent, Initialize. The clock is replaced before
  // the page exists, so that the time taken at Initialize is already the test's 100.0 and later
  // steps are exact differences from it. The lambda holds its own share of the number, so the
  // timer system can go on reading it after the fixture is gone.
  main_cutter& Start(core::Platform platform) {
    runtime::Current().Get<corelib::ITimerSystem>().SetClock([now = now_] { return *now; });
    page_ = Load(platform, false);
    page_->SetAgent(value::Value(page_->Object()));  // as the host hands it
    EXPECT_EQ(Call("Initialize"), value::Bool(true));
    return *page_;
  }
  // Gives the first value of an answer. A refused call and a call that answers with no values both
  // come out as nil here, so tests that must tell the two apart use CallEntry directly and compare
  // with std::nullopt or an empty list.
  value::Value Call(std::string_view name, const value::Values& args = {}) {
    const std::optional<value::Values> answer = page_->CallEntry(name, args);
    return answer && !answer->empty() ? answer->front() : value::Nil();
  }
  tamrixcore::Framework& Framework() { return runtime::Current().Get<tamrixcore::Engine>().GetFramework(); }
  // Moves the clock first and dispatches afterwards, so the page sees the given seconds as the
  // time since its last step. Just the synchronous update is dispatched; no frame is drawn.
  void StepAfter(double seconds) {
    *now_ += seconds;
    Framework().Dispatch(tamrixcore::Framework::CallbackKind::SyncUpdate, {});
  }

  std::shared_ptr<double> now_ = std::make_shared<double>(100.0);
  // Declared before page_, so it is destroyed after it and also captures what the page logs while
  // it is being destroyed.
  corelib::LogCapture log_;
  std::unique_ptr<main_cutter> page_;
};

TEST_F(CutterPage, InitializeBuildsTheSceneTheMainCameraAndRegistersTheFrameAndTouchCallbacks) {
  main_cutter& page = Start(core::Platform::Android);
  EXPECT_TRUE(log_.Contains("[main_cutter::initialize]"));
  EXPECT_TRUE(log_.Contains("[main_cutter::initialize] done"));
  ASSERT_NE(page.cutterScene, nullptr);
  EXPECT_EQ(page.cutterScene->GetName(), "video_cutter");
  ASSERT_NE(page.mainCamera, nullptr);
  EXPECT_EQ(page.mainCamera->GetCameraNode()->GetName(), "MainCamera");
  EXPECT_EQ(page.mainCamera->GetSequence(), -100);
  EXPECT_FLOAT_EQ(page.mainCamera->GetNear(), 0.01f);
  EXPECT_FLOAT_EQ(page.mainCamera->GetFar(), 20.0f);
  const maths::vector3 forward = page.mainCamera->GetForward();
  EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
  EXPECT_EQ(page.mainCamera->GetCameraNode()->GetHostScene(), page.cutterScene)
      << "made in the page's scene, the default one";
  // Exactly one callback of each kind: a second registration would run the frame step twice per
  // frame and double the time that the page counts.
  EXPECT_EQ(Framework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 1u);
  EXPECT_EQ(Framework().CallbackCount(tamrixcore::Framework::CallbackKind::Touch), 1u);
  EXPECT_EQ(page.frameIndex, 0);
  EXPECT_EQ(page.lastpts, 0);
  EXPECT_FALSE(page.previewMode);
  EXPECT_EQ(page.rendertarget, nullptr);
  // The mix effects begin at SEQUENCE_MIX_EFFECT, the same 3000 that the loading test pins.
  EXPECT_EQ(runtime::Current().Get<scenefx::EditorMixEffectManager>().sequenceBase(), 3000);
  // The phones' video input publishes its placeholder under the capture name.
  EXPECT_NE(Named(engine::DeviceResource::DEVICE_CAPTURE), nullptr);
}

TEST_F(CutterPage, TheFirstStepMeasuresTheWholeTimeSinceInitializeAndTheProxyDiscardsIt) {
  Start(core::Platform::Android);
  // A waiter that keeps its own account of the milliseconds it is given and reports a time-out
  // from 5000 on. It never reports itself ready, so time is the one way it can end.
  struct Waiter : blueprint_events::TransactionWaiter {
    double elapsed = 0;
    bool timedOut = false;
    bool _IsTimeOut(double elapsedMs) override {
      elapsed += elapsedMs;
      return elapsed >= 5000;
    }
    void _TimeOut() override { timedOut = true; }
    bool _Ready(const std::string&) override { return false; }
  };
  auto waiter = std::make_shared<Waiter>();
  auto& centre = runtime::Current().Get<blueprint_events::TransactionCenter>();
  // The lines are counted around the request, which shows that nothing at all was logged, whatever
  // the wording might have been.
  const std::size_t linesBefore = log_.Lines().size();
  centre.Request(waiter, 41, 3, 5000, "{}");
  EXPECT_EQ(log_.Lines().size(), linesBefore) << "a request the bridge cannot take is dropped without a log";
  EXPECT_TRUE(Call("EnableSmartEnhance", {value::Bool(true), value::Int(1), value::Int(400)}).truthy());
  auto& proxy = runtime::Current().Get<SmartEnhanceProxy>();
  ASSERT_TRUE(proxy.IsInit());
  // One step of 7.5 seconds serves two readers. The transaction centre passes on 7500
  // milliseconds, which is beyond 5000, so the waiter times out at once. The enhancement proxy was
  // enabled just before and drops the same step, so its offset stays 0 and its transition is not
  // skipped by the pause.
  StepAfter(7.5);  // a long pause before the first frame
  EXPECT_DOUBLE_EQ(waiter->elapsed, 7500) << "the step is the whole time since Initialize";
  EXPECT_TRUE(waiter->timedOut);
  EXPECT_EQ(proxy.state, SmartEnhanceProxy::TRANSITION) << "the first step after Enable is discarded";
  EXPECT_EQ(proxy.timeOffset, 0);
  // The proxy counts in seconds where the waiter counted in milliseconds: 0.1 is added as 0.1. The
  // tolerance is for the clock's difference, 107.6 less 107.5, which is not exact in floating
  // point.
  StepAfter(0.1);
  EXPECT_NEAR(proxy.timeOffset, 0.1, 1e-9);
}

TEST_F(CutterPage, OnWindowsTheIndexGrowsBy24ASecondBelow100AndTheItemsTakeTheStepInSeconds) {
  main_cutter& page = Start(core::Platform::Windows);
  double seconds = 0;
  // The steps give the indices 12, 36, 84, 90, 62 and 62.96. The fifth brings the total to 6.75
  // seconds, or 162 frames, and wraps to 62, so both growth and wrap are covered.
  for (const double dt : {0.5, 1.0, 2.0, 0.25, 3.0, 0.04}) {
    StepAfter(dt);
    seconds += dt;
    SCOPED_TRACE(seconds);
    EXPECT_NEAR(page.frameIndex, std::fmod(24.0 * seconds, 100.0), 1e-6);
    EXPECT_GE(page.frameIndex, 0);
    EXPECT_LT(page.frameIndex, 100);
    // Here curdef and mixEffectPts hold the length of the last step in seconds. On the phones the
    // same two fields hold a presentation time from the host, as the next test shows.
    EXPECT_NEAR(page.curdef, dt, 1e-9);
    EXPECT_NEAR(page.mixEffectPts, dt, 1e-9);
  }
}

TEST_F(CutterPage, OnThePhonesTheHostsLastPairReachesTheItemsAndAPreviewRunsTheTouchTimeOnItsOwn) {
  main_cutter& page = Start(core::Platform::Android);
  auto& mix = runtime::Current().Get<scenefx::EditorMixEffectManager>();
  ASSERT_TRUE(Call("SetMixeffect", {value::Value(kTint)}).truthy());
  ASSERT_TRUE(Call("SetCurMixeffectRange", {value::Int(4), value::Int(4)}).truthy());
  // Two pairs arrive before one step. The call just stores its values and the step hands on what
  // is stored, so frame 3 is overwritten and never reaches the managers. The range of 4 to 4 set
  // above makes frame 4 the one on which the effect is active.
  Call("UpdateFrameIndexAndPts", {value::Int(3), value::Num(100)});
  Call("UpdateFrameIndexAndPts", {value::Int(4), value::Num(133)});
  StepAfter(0.5);
  EXPECT_TRUE(log_.Contains("EditorMixEffectManager findActive id:1frameIndex4"));
  EXPECT_FALSE(log_.Contains("frameIndex3")) << "only the second pair reaches the managers";
  EXPECT_EQ(page.curdef, 133);
  EXPECT_EQ(page.mixEffectPts, 133);
  ASSERT_TRUE(Call("StartPreviewTouchMagic", {value::Int(4)}).truthy());
  EXPECT_TRUE(page.previewMode);
  // While the preview runs there are three times to keep apart. The host's goes 166, 199, 232 and
  // is stored in lastpts. The touch time grows from 133 by the page's own clock, 250 a step: 383,
  // 633, 883. The time of the mix effects stands still at 133.
  for (int k = 1; k <= 3; ++k) {
    Call("UpdateFrameIndexAndPts", {value::Int(4 + k), value::Num(133 + 33.0 * k)});
    StepAfter(0.25);
    EXPECT_EQ(page.lastpts, 133 + 33.0 * k) << "the host's values are stored";
    EXPECT_DOUBLE_EQ(page.curdef, 133 + k * 0.25 * 1000) << "the touch items run on the page's clock";
    EXPECT_EQ(page.mixEffectPts, 133) << "the mix effects and subtitles keep their time";
  }
  // After the preview, the next step puts both times back on the host's last value, 232. The touch
  // time thereby jumps back from 883, and the mix effects catch up from 133.
  ASSERT_TRUE(Call("StopPreviewTouchMagic").truthy());
  StepAfter(0.25);
  EXPECT_EQ(page.curdef, page.lastpts);
  EXPECT_EQ(page.mixEffectPts, page.lastpts);
  EXPECT_EQ(mix.items().size(), 1u);
}

TEST_F(CutterPage, TheItemOperationsLogAndAnswerAsThePageDoes) {
  Start(core::Platform::Android);
  struct Case {
    const char* name;
    value::Values args;
    std::string line;
  };
  // The cases run in this order on one page and build on each other: an item is set before it is
  // removed, and a touch magic is set before a stroke starts and stops, since the stop preloads
  // the bundle that was set last. Moving a line can change what a later one does.
  const Case cases[] = {
      {"SetMixeffect", {value::Value(kTint)}, "SetMixeffect Path:" + kTint},
      {"RemoveLastMixeffect", {value::Int(1)}, "RemoveLastMixeffect"},
      {"ClearMixeffect", {}, "ClearMixeffect"},
      {"SetTouchMagic", {value::Value(kSparkle)}, "SetTouchMagic Path:" + kSparkle},
      {"StartApplyTouchMagic", {value::Int(12), value::Int(10)}, "StartApplyTouchMagic 12 10"},
      {"StopApplyTouchMagic", {value::Int(22)}, "StopApplyTouchMagic 22"},
      {"RemoveLastTouchMagic", {value::Int(1)}, "RemoveLastTouchMagic"},
      {"ClearTouchMagic", {}, "ClearTouchMagic"},
      {"OnResizeView",
       {value::Int(0), value::Int(0), value::Int(720), value::Int(1280)},
       "[main_cutter::OnResizeView]0 0 720 1280"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const value::Value answer = Call(c.name, c.args);
    // The resize call is checked for its log line alone; its answer is left open.
    if (std::string_view(c.name) != "OnResizeView") {
      EXPECT_EQ(answer, value::Bool(true));
    }
    EXPECT_TRUE(log_.Contains(c.line));
  }
  EXPECT_TRUE(log_.Contains("StopApplyTouchMagic preload")) << "the bundle is preloaded for the next stroke";
  EXPECT_EQ(Call("OnRecordStart"), value::Bool(true));
  // ClearTouchMagic ran above, so nothing has particles now and the getters give their fallbacks:
  // scale 1 and colour 0.
  EXPECT_EQ(Call("GetParticleScale"), value::Num(1)) << "no particles";
  EXPECT_EQ(Call("GetParticleColor"), value::Int(0));
}

TEST_F(CutterPage, APreloadedBundleIsNotLoadedAgainAndRemovalsBeyondTheItemsTakeThemAll) {
  Start(core::Platform::Android);
  ASSERT_TRUE(Call("SetTouchMagic", {value::Value(kSparkle)}).truthy());
  // The first load's lines are cleared away, so the check that nothing is loaded speaks of the
  // second call alone.
  log_.Clear();
  EXPECT_EQ(Call("SetTouchMagic", {value::Value(kSparkle)}), value::Bool(true));
  EXPECT_TRUE(log_.Contains("SetTouchMagic has preload!"));
  EXPECT_FALSE(log_.Contains("LoadTouchMagic")) << "nothing is loaded";
  auto& mix = runtime::Current().Get<scenefx::EditorMixEffectManager>();
  ASSERT_TRUE(Call("SetMixeffect", {value::Value(kTint)}).truthy());
  ASSERT_TRUE(Call("SetMixeffect", {value::Value(kTint)}).truthy());
  ASSERT_EQ(mix.items().size(), 2u);
  // A count of 5 against two items removes both and still answers true: the count is an upper
  // limit, not a demand.
  EXPECT_EQ(Call("RemoveLastMixeffect", {value::Int(5)}), value::Bool(true));
  EXPECT_TRUE(mix.items().empty());
}

TEST_F(CutterPage, AConfigurationThatIsMissingOrReachesOutsideItsFolderAddsNoItem) {
  Start(core::Platform::Android);
  auto& mix = runtime::Current().Get<scenefx::EditorMixEffectManager>();
  auto& touch = runtime::Current().Get<scenefx::EditorTouchMagicManager>();
  // One good item of each kind is loaded first, so that the end of the test can show that failed
  // calls leave earlier work in place.
  ASSERT_TRUE(Call("SetMixeffect", {value::Value(kTint)}).truthy());
  ASSERT_TRUE(Call("SetTouchMagic", {value::Value(kSparkle)}).truthy());
  testing::TempDir dir;
  const std::string missing = dir / "none/config.json";
  for (const char* name : {"SetMixeffect", "SetTouchMagic"}) {
    SCOPED_TRACE(name);
    log_.Clear();
    EXPECT_EQ(Call(name, {value::Value(missing)}), value::Bool(false));
    EXPECT_TRUE(log_.Contains("json file:" + missing + " not exist"));
  }
  // This configuration does exist, so the refusal comes from its content: the scene path climbs
  // two folders up from the package. The call answers false as for a missing file, but the log has
  // an error with the bundle's name.
  dir.Write("package/config.json", R"({"scene": "ress:../../outside.bundle"})");
  const std::string outside = dir / "package/config.json";
  log_.Clear();
  EXPECT_EQ(Call("SetMixeffect", {value::Value(outside)}), value::Bool(false));
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "outside.bundle")) << "refused, naming it";
  EXPECT_EQ(mix.items().size(), 1u) << "the item loaded before stays";
  EXPECT_EQ(touch.items().size(), 1u) << "the bundle preloaded before stays";
}

TEST_F(CutterPage, ATargetAttachedBeforeAnyItemIsTheOneEveryLaterItemDrawsInto) {
  main_cutter& page = Start(core::Platform::Android);
  // The order is the point of this test. The target is attached while there are no items, so the
  // items made below can have it only if the page remembers it and hands it on at their creation.
  EXPECT_EQ(Call("AttachRenderTarget", {value::Int(0), value::Int(0)}), value::Bool(true));
  EXPECT_TRUE(log_.Contains("[main_cutter::AttachRenderTarget]platform android, fbo: 0"));
  ASSERT_NE(page.rendertarget, nullptr);
  EXPECT_EQ(page.mainCamera->GetAttachedRenderTarget(), page.rendertarget);
  ASSERT_TRUE(Call("SetMixeffect", {value::Value(kTint)}).truthy());
  ASSERT_TRUE(Call("SetMixeffect", {value::Value(kTint)}).truthy());
  auto& mix = runtime::Current().Get<scenefx::EditorMixEffectManager>();
  int cameras = 0;
  for (const scenefx::EditorMixEffectManager::Item& item : mix.items())
    for (const tamrixcore::NodePtr& node : page.cutterScene->AllNodes()) {
      const auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
      // The main camera is left out because it was checked above, and the ancestry test assigns
      // each remaining camera to the item whose node it hangs under. Cameras outside the items are
      // not judged.
      if (!camera || node == page.mainCamera->GetCameraNode() || !Below(node, item.node)) continue;
      ++cameras;
      EXPECT_EQ(camera->GetAttachedRenderTarget(), page.rendertarget);
    }
  // Without this count the loops would pass even if no camera had been found.
  EXPECT_GT(cameras, 0) << "the items have cameras";
}

TEST_F(CutterPage, DisablingBeforeAnyEnableLeavesTheProxyUninitialised) {
  Start(core::Platform::Android);
  // Switching off what was never on is a success for the host, so the answer is true, yet the call
  // must not create the effect as a side effect.
  EXPECT_EQ(Call("EnableSmartEnhance", {value::Bool(false), value::Int(0), value::Int(0)}),
            value::Bool(true));
  EXPECT_FALSE(runtime::Current().Get<SmartEnhanceProxy>().IsInit());
  EXPECT_TRUE(log_.Contains("[main_cutter::EnableSmartEnhance]enable: false, level: 0, shiftMs: 0"));
}

TEST_F(CutterPage, AnAnswerNobodyWaitsForIsLoggedAndDropped) {
  Start(core::Platform::Android);
  // CallEntry is used directly because the expected result is an answer with no values. That
  // differs from std::nullopt, which would mean that the call was refused, and the Call helper
  // turns both into nil.
  EXPECT_EQ(page_->CallEntry("PushResponse", {value::Int(5), value::Int(99), value::Value("{}")}),
            value::Values{});
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Warning, "[PushResponse] 5,99,{}"));
  EXPECT_TRUE(log_.Contains("drop transaction 5,99,{}"));
}

TEST_F(CutterPage, OnWindowsAHostTextureIsRefusedAndOnlyAShownFrameIsPublished) {
  testing::TempDir dir;
  // The root is mapped to the temporary folder before the page starts, so it is in place for
  // whatever Initialize looks up.
  ASSERT_TRUE(runtime::Current().Get<corelib::IFileSystem>().SetRoot("test:", dir.path().string()));
  Start(core::Platform::Windows);
  // The size travels as a table with indices from 1, as scripts count: width 720 first, height
  // 1280 second. The answer is true even though the texture is refused; the refusal shows in the
  // error line and in the absence of a published texture.
  value::TablePtr size = value::Table::Make();
  size->rawset(value::Int(1), value::Int(720));
  size->rawset(value::Int(2), value::Int(1280));
  EXPECT_EQ(Call("SetVideoTexture", {value::Value(size), value::Int(3)}), value::Bool(true));
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "windows platform: 720 h: 1280"));
  EXPECT_EQ(Named(engine::DeviceResource::LAST_QUEUE_TEXTURE), nullptr) << "the sequence has shown no frame";
}

TEST_F(CutterPage, ExitTakesTheSceneWithEverythingInItAndNoMoreCallbacksComeButTheManagersKeepTheirItems) {
  main_cutter& page = Start(core::Platform::Android);
  ASSERT_TRUE(Call("SetMixeffect", {value::Value(kTint)}).truthy());
  ASSERT_TRUE(Call("CreartAudioStretch").truthy());
  const std::weak_ptr<tamrixcore::Scene> scene = page.cutterScene;
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  // Exit is called while an item is loaded and an audio node has been made, so the scene is
  // deleted with content in it. The managers belong to the runtime and not to the scene, which is
  // why the item is still listed afterwards.
  EXPECT_EQ(Call("Exit"), value::Bool(true));
  for (const tamrixcore::ScenePtr& each : engine.GetSceneManager().GetAllScenes())
    EXPECT_NE(each->GetName(), "video_cutter") << "the scene is deleted";
  EXPECT_EQ(Framework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 0u);
  EXPECT_EQ(Framework().CallbackCount(tamrixcore::Framework::CallbackKind::Touch), 0u);
  EXPECT_EQ(runtime::Current().Get<scenefx::EditorMixEffectManager>().items().size(), 1u)
      << "the managers keep their state";
  // The frame step's effect on the clock serves as the witness: a whole second is dispatched after
  // Exit, and an unchanged rate means that no step ran. The page object itself is still alive,
  // held by the fixture.
  const double fps = page.clock.fps;
  StepAfter(1);
  EXPECT_EQ(page.clock.fps, fps) << "no frame step after Exit";
}

TEST_F(CutterPage, ASecondInitializeAfterExitRunsTheWholeStartUpAgain) {
  main_cutter& page = Start(core::Platform::Android);
  ASSERT_TRUE(Call("SetMixeffect", {value::Value(kTint)}).truthy());
  ASSERT_TRUE(Call("EnableSmartEnhance", {value::Bool(true), value::Int(2), value::Int(0)}).truthy());
  // Holding the old scene keeps its memory in use, so the new one cannot be given the same address
  // and the comparison of pointers below is meaningful.
  const tamrixcore::ScenePtr first = page.cutterScene;
  Call("UpdateFrameIndexAndPts", {value::Int(9), value::Num(300)});
  ASSERT_TRUE(Call("Exit").truthy());
  // Exit leaves the managers' items, so it is this second Initialize that empties them. It also
  // puts the frame index back from 9 to 0 and registers one update callback, not a second beside
  // an old one.
  EXPECT_EQ(Call("Initialize"), value::Bool(true));
  ASSERT_NE(page.cutterScene, nullptr);
  EXPECT_NE(page.cutterScene, first) << "a new scene";
  EXPECT_TRUE(runtime::Current().Get<scenefx::EditorMixEffectManager>().items().empty());
  EXPECT_FALSE(runtime::Current().Get<SmartEnhanceProxy>().IsInit()) << "its effect went with the old scene";
  EXPECT_EQ(page.frameIndex, 0);
  EXPECT_EQ(Framework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 1u);
}

TEST_F(CutterPage, AnArgumentOfTheWrongKindIsRefusedWithNoAnswer) {
  main_cutter& page = Start(core::Platform::Android);
  Call("UpdateFrameIndexAndPts", {value::Int(7), value::Num(280.0)});
  EXPECT_EQ(page.frameIndex, 7);
  EXPECT_EQ(page.lastpts, 280.0);
  // The first argument is a text where a number is due. The whole call is refused, shown by
  // std::nullopt, and the index keeps the 7 of the good call before it.
  EXPECT_EQ(page.CallEntry("UpdateFrameIndexAndPts", {value::Value("seven"), value::Num(1)}), std::nullopt);
  EXPECT_EQ(page.frameIndex, 7);
}

TEST(MainCutterPage, AnyOperationStartsThePage) {
  // The fixture is not used here because its Start would call Initialize, and this test needs a
  // page that has been loaded and nothing more.
  const std::unique_ptr<main_cutter> page = Load(core::Platform::Android, false);
  EXPECT_EQ(page->cutterScene, nullptr);
  const std::optional<value::Values> answer =
      page->CallEntry("UpdateFrameIndexAndPts", {value::Int(7), value::Num(280.0)});
  ASSERT_TRUE(answer && !answer->empty());
  EXPECT_EQ(answer->front(), value::Bool(true));
  ASSERT_NE(page->cutterScene, nullptr);
  EXPECT_EQ(page->frameIndex, 7);
  page->Exit();
  EXPECT_EQ(page->cutterScene, nullptr);
}

}  // namespace
}  // namespace glimmora::pages::cutter
