// The camera entry: its host entries by name, the callback registry, Exec, the load-time set-up,
// the debug-hook pairing and the profiler switch.
#include <gtest/gtest.h>

#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/need_pause.h"
#include "core/bundle/bundle_system.h"
#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "core/helpers/shared_random.h"
#include "core/time_seed.h"
#include "detection/segment/faceseg.h"
#include "detection_sources/host_camera_frames.h"
#include "engine/resources/device_resource.h"
#include "entry_fixture.h"
#include "feature/host_entry_table.h"
#include "feature_recorder.h"
#include "platform/corelib/profiler.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/defaults/defined.h"
#include "render/particles/particle_update_service.h"
#include "testing/runtime_per_test.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using entry_testing::First;

// The answer list is copied into the function, so each call returns the same values whatever
// arguments it gets. The caller has to hold the returned pointer: the callback tests below show
// that a registered callback is gone once its owner lets it go.
value::FunctionPtr Answering(value::Values answer) {
  return value::MakeFunction("callback", [answer](const value::Values&) { return answer; });
}

TEST_F(EntryTest, CallbacksGetIndicesFromOneThatAreNeverGivenTwice) {
  CameraEntry& main = Make();
  // The agent is set before the first registration because RegisterCallback hands it back as the
  // first of its two values, next to the new index.
  main.SetAgent(value::Value("agent"));
  auto first = Answering({value::Int(10)});
  auto second = Answering({value::Int(20)});
  auto third = Answering({value::Int(30)});
  // The list holds copies of the three pointers, but only while the loop lasts. After it the local
  // variables are the test's only owners, which the reset of the second one further down relies
  // on.
  for (const auto& [callback, index] : {std::pair{first, 1}, {second, 2}, {third, 3}}) {
    const auto answer = main.CallEntry("RegisterCallback", {value::Value(callback)});
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 2u);
    EXPECT_EQ((*answer)[0], value::Value("agent"));
    EXPECT_EQ((*answer)[1], value::Int(index));
  }
  EXPECT_EQ(First(main.CallEntry("CallbackFunction", {value::Int(2)})), value::Int(20));
  // After the reset, index 2 has to answer like index 99, which was never given: one true value.
  // So the registry refers to a callback without keeping it alive, and calling a dead index is
  // harmless to the host.
  second.reset();  // its owner lets it go
  EXPECT_EQ(First(main.CallEntry("CallbackFunction", {value::Int(2)})), value::Bool(true));
  EXPECT_EQ(First(main.CallEntry("CallbackFunction", {value::Int(99)})), value::Bool(true));
  auto fourth = Answering({});
  // The next index is 4 although slot 2 is free again. If 2 were handed out once more, a host
  // still holding the old index would reach somebody else's callback.
  EXPECT_EQ((*main.CallEntry("RegisterCallback", {value::Value(fourth)}))[1], value::Int(4));
}

TEST_F(EntryTest, CallbacksPassTheirFirstResultBack) {
  CameraEntry& main = Make();
  // Two values are returned here so that the comparison with a list of exactly one value shows the
  // second, 7, being dropped.
  auto refuses = Answering({value::Bool(false), value::Int(7)});
  auto silent = Answering({});
  // The echo returns its own arguments, which makes visible what a callback receives. The local
  // value also keeps the function alive until the test ends.
  const value::Value seen =
      value::Value(value::MakeFunction("echo", [](const value::Values& args) { return args; }));
  main.CallEntry("RegisterCallback", {value::Value(refuses)});
  main.CallEntry("RegisterCallback", {value::Value(silent)});
  main.CallEntry("RegisterCallback", {seen});
  EXPECT_EQ(*main.CallEntry("CallbackFunction", {value::Int(1)}), value::Values{value::Bool(false)});
  // A live callback that returns nothing gives an empty list. It must not turn into the true that
  // a missing callback answers.
  EXPECT_TRUE(main.CallEntry("CallbackFunction", {value::Int(2)})->empty());
  // The index is taken off before the call: from (3, "a", 2) the echo sees ("a", 2), and its first
  // result is "a". If the index were passed along, the answer would be 3.
  EXPECT_EQ(*main.CallEntry("CallbackFunction", {value::Int(3), value::Value("a"), value::Int(2)}),
            value::Values{value::Value("a")});
}

TEST_F(EntryTest, ExecCallsTheNamedEntryWithItsLiterals) {
  CameraEntry& main = Make();
  value::Values received;
  // Binding puts this handler in place of the entry's own, so the test sees the arguments as Exec
  // parsed them. The lambda writes to a local by reference, so it may only run while this test
  // body does.
  main.Bind(feature::Entry::SetStrengthForFilter, [&](const value::Values& args) {
    received = args;
    return value::Values{value::Bool(true)};
  });
  EXPECT_EQ(main.Exec("SetStrengthForFilter(0.5)"), value::Values{value::Bool(true)});
  EXPECT_EQ(received, value::Values{value::Num(0.5)});
  // Exec is a host entry itself, reached by name like the others.
  received.clear();
  // The literal's form decides its type: "0.5" arrived as Num(0.5) above, while "1" without a
  // fraction arrives as Int(1).
  EXPECT_EQ(First(main.CallEntry("Exec", {value::Value("SetStrengthForFilter(1)")})), value::Bool(true));
  EXPECT_EQ(received, value::Values{value::Int(1)});
}

TEST_F(EntryTest, ExecOfAMalformedCommandOrAnUnknownNameCallsNothing) {
  CameraEntry& main = Make();
  int calls = 0;
  main.Bind(feature::Entry::SetStrengthForFilter, [&](const value::Values&) {
    ++calls;
    return value::Values{value::Bool(true)};
  });
  // In order: a string left open, text after the closing bracket, a call as an argument, a bare
  // name, nil, a number of 100000 digits, then three names that are not host entries. Arguments
  // have to be plain literals, and a bad one stops the command before the bound handler runs.
  const std::string cases[] = {
      "SetStrengthForFilter(\"0.5)",
      "SetStrengthForFilter(0.5) trailing",
      "SetStrengthForFilter(Exec(\"x\"))",
      "SetStrengthForFilter(strength)",
      "SetStrengthForFilter(nil)",
      "SetStrengthForFilter(" + std::string(100000, '1') + ")",
      "NoSuchEntry(0.5)",
      "_Running()",
      "print(1)",
  };
  for (const std::string& command : cases) {
    // The trace is cut to 60 characters so that the command with 100000 digits does not flood a
    // failure message.
    SCOPED_TRACE(command.substr(0, 60));
    EXPECT_EQ(main.Exec(command), value::Values{value::Bool(false)});
  }
  // One counter serves the whole loop, so zero here also rules out a handler that ran and had its
  // result replaced by false.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Exec: "));
}

TEST_F(EntryTest, EveryEntryOfTheTableAnswersByNameAndNothingElseIs) {
  CameraEntry& main = Make();
  for (const feature::EntryInfo& info : feature::kHostEntries) {
    SCOPED_TRACE(std::string(info.name));
    // An entry can be reached in two ways, by name through CallEntry and as a function stored on
    // main's own object. Both are checked, so that neither can lose an entry unnoticed.
    EXPECT_TRUE(main.HasEntry(info.name));
    EXPECT_TRUE(main.Object()->rawget(info.name).isFunction());
  }
  // An unknown name gives no list at all, which differs from an entry that answers an empty list.
  // Tests that expect an empty answer therefore look through the result with an arrow before
  // asking whether it is empty.
  EXPECT_FALSE(main.CallEntry("_CreateCameras"));
  EXPECT_FALSE(feature::FindHostEntry("_Running"));  // nothing outside the table can be bound either
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "main: no host entry _CreateCameras"));
}

TEST(HostEntryTable, EveryEntryIsFoundByItsOwnNameAndNoNameIsTwice) {
  for (std::size_t index = 0; index < feature::kHostEntryCount; ++index) {
    const std::string_view name = feature::kHostEntries[index].name;
    // The table is indexed by the enum, so row and enumerator must stay in step. A repeated name
    // is caught too: the lookup yields one entry per name, which cannot equal both row indices.
    ASSERT_EQ(feature::FindHostEntry(name), static_cast<feature::Entry>(index)) << name;
  }
  // The loop above compares names with row numbers only. These samples tie enumerators to their
  // expected names and to the answer given for an absent feature, so rows that drifted away from
  // the enum would show up here.
  struct Known {
    feature::Entry entry;
    std::string_view name;
    feature::Unbuilt unbuilt;
  };
  const Known known[] = {
      {feature::Entry::RegisterCallback, "RegisterCallback", feature::Unbuilt::Nothing},
      {feature::Entry::SetShowSharpen, "SetShowSharpen", feature::Unbuilt::False},
      {feature::Entry::GetStickerResult, "GetStickerResult", feature::Unbuilt::EmptyText},
      {feature::Entry::Timespan, "Timespan", feature::Unbuilt::Zero},
      {feature::Entry::PushResponse, "PushResponse", feature::Unbuilt::Nothing},
  };
  for (const Known& k : known) {
    EXPECT_EQ(feature::InfoOf(k.entry).name, k.name);
    EXPECT_EQ(feature::InfoOf(k.entry).unbuilt, k.unbuilt) << k.name;
  }
  // The count is written out, so adding or removing an entry has to be done here as well.
  EXPECT_EQ(feature::kHostEntryCount, 80u);
  EXPECT_FALSE(feature::FindHostEntry("setshowsharpen")) << "names are matched exactly";
}

TEST_F(EntryTest, EntriesWithoutTheirFeatureAnswerAsForAnAbsentFeature) {
  // Every entry is served now; without its feature (no effect made, nothing loaded, the module
  // absent) it still answers as the table says for an absent feature, and warns of nothing.
  CameraEntry& main = Make();
  struct Case {
    const char* entry;
    value::Values args;
    value::Values answer;
  };
  // The expected answers differ in kind: an empty list means no value at all, not false.
  // ReleaseSharpen answers true with nothing to release, and SetStrengthForFilter answers true
  // with no filter present.
  const Case cases[] = {
      {"SetParameterOfSharpen", {value::Num(0.5)}, {value::Bool(false)}},
      {"ReleaseSharpen", {}, {value::Bool(true)}},
      {"SetShowSkinSmooth", {value::Bool(true)}, {value::Bool(false)}},
      {"GetMakeupStrengthByType", {value::Int(1)}, {}},
      {"SetShowFaceBeauty", {value::Bool(true)}, {value::Bool(false)}},
      {"SetStrengthForFilter", {value::Num(0.5)}, {value::Bool(true)}},
      {"AttachExtraRenderTarget", {value::Int(3), value::Int(4)}, {value::Bool(true)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The lookup result is dereferenced unchecked, so a name added to the cases must be one from
    // the host table.
    EXPECT_TRUE(main.IsBound(*feature::FindHostEntry(c.entry)));
    EXPECT_EQ(*main.CallEntry(c.entry, c.args), c.answer);
    EXPECT_EQ(log.Count(std::string("the feature of ") + c.entry + " is not built"), 0u);
  }
}

TEST_F(EntryTest, WrongHostArgumentsAreRefusedWithALogAndNothingBreaks) {
  CameraEntry& main = Make({.platform = Platform::Android});
  struct Case {
    const char* entry;
    value::Values args;
    value::Values answer;
    const char* logged;
  };
  // A refusal keeps each entry's own answer shape: nothing, true or false. SetVideoTexture still
  // answers true for a text as width and -5 as height, so only the logged error tells the refusal
  // from success.
  const Case cases[] = {
      {"RegisterCallback", {value::Int(1)}, {}, "RegisterCallback: the callback is not a function"},
      {"CallbackFunction",
       {value::Value("one")},
       {value::Bool(true)},
       "CallbackFunction: the index is not a whole number"},
      {"Exec", {value::Int(5)}, {value::Bool(false)}, "Exec: the command is not a text"},
      {"PushResponse",
       {value::Value(), value::Num(1.5)},
       {},
       "PushResponse: the request type and id must be whole"},
      {"SetVideoTexture", {value::Value("size"), value::Int(-5)}, {value::Bool(true)}, "empty size or texid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Cleared for each case, so that a message left by an earlier case cannot satisfy this one.
    log.Clear();
    EXPECT_EQ(*main.CallEntry(c.entry, c.args), c.answer);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
  }
  // The registry keeps counting after a refusal.
  auto callback = Answering({});
  // The index is 1, so the refused registration at the start of the cases used up no number.
  EXPECT_EQ((*main.CallEntry("RegisterCallback", {value::Value(callback)}))[1], value::Int(1));
}

TEST_F(EntryTest, OutsideTheEditorTheGlobalsNameMain) {
  CameraEntry& main = Make();
  EXPECT_EQ(main.Global("g_callbackhandle"), value::Value(main.Object()));
  EXPECT_EQ(main.Global("gMain"), value::Value(main.Object()));
  EXPECT_TRUE(main.HasEntry("RegisterCallback"));
  // The global _NeedPause calls the host's operation on main.
  int paused = 0;
  main.SetNeedPause([&] { ++paused; });
  // The call passes no arguments, so the global has to find main by itself. The counter shows that
  // it ends in the operation set just above, and runs it once.
  value::Call(main.Global("_NeedPause"), {});
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(render::DefaultSceneName(), "glimmoraScene");
}

TEST_F(EntryTest, InTheEditorTheRegistryAndExecDoNotExistAndTheAgentIsMain) {
  CameraEntry& main = Make({.editor = true});
  for (const char* name : {"g_callbackhandle", "gMain"}) EXPECT_TRUE(main.Global(name).isAbsent()) << name;
  for (const char* name : {"RegisterCallback", "CallbackFunction", "Exec"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(main.HasEntry(name));
    EXPECT_TRUE(main.Object()->rawget(name).isAbsent());
    // No result at all is expected, as for any unknown name. In the editor these three are
    // missing, not merely disabled.
    EXPECT_FALSE(main.CallEntry(name, {}));
  }
  // Outside the editor SetStrengthForFilter answers true even without a filter, so false shows
  // that the command was not carried out.
  EXPECT_EQ(main.Exec("SetStrengthForFilter(0.5)"), value::Values{value::Bool(false)});
  // SetAgent is never called in this test: the load itself made main the agent, and the _Agent
  // field on main's object has to hold the same value.
  EXPECT_EQ(main.Agent(), value::Value(main.Object()));
  EXPECT_EQ(main.Object()->rawget("_Agent"), value::Value(main.Object()));
  EXPECT_TRUE(main.Global("_NeedPause").isFunction());
}

TEST(TimeSeed, TheSixLowestDigitsReadBackwards) {
  // 1700123456 ends in 123456, which reversed is 654321. The digits before the last six do not
  // matter, so the next line gets the same seed from 123456 alone.
  EXPECT_EQ(core::TimeSeed(1700123456), 654321u);
  EXPECT_EQ(core::TimeSeed(123456), 654321u);
  EXPECT_EQ(core::TimeSeed(1700000010), 10000u);  // "010000" reads as a number
  // A time shorter than six digits is not padded: 42 becomes 24, whereas 000042 reversed would be
  // 240000.
  EXPECT_EQ(core::TimeSeed(42), 24u);
}

TEST_F(EntryTest, TheLoadSeedsTheSharedRandomGeneratorFromTheTime) {
  // The last six digits are 123456, so the seed is 654321 again.
  CameraEntry& main = Make({.seedTime = 1767225123456});
  EXPECT_EQ(main.Seed(), 654321u);
  core::SharedRandom expected;
  expected.Seed(654321);
  // Equal seeds give equal first draws. The comparison holds only while nothing draws from the
  // shared generator between the load and this line.
  EXPECT_EQ(runtime::Current().Get<core::SharedRandom>().Uniform(), expected.Uniform());
}

TEST(EntryLoad, TurnsTheJustInTimeCompilerOffOnAndroidOnly) {
  for (const auto& [platform, logged] : {std::pair{Platform::Android, true},
                                         {Platform::Windows, false},
                                         {Platform::IOS, false},
                                         {Platform::MacOS, false}}) {
    glimmora::testing::TestRuntime rt;
    // The capture has to exist before the entry, because the line is logged while the entry is
    // constructed. Runtime and log are made anew for each platform, so that no flag or line
    // carries over to the next.
    corelib::LogCapture log;
    CameraEntry main(*rt, {.platform = platform});
    EXPECT_EQ(log.Contains("turn off jit"), logged) << PlatformFlag(platform);
    EXPECT_TRUE(core::IsFlagSet(PlatformFlag(platform)));
  }
}

TEST(EntryLoad, TurnsTheJustInTimeCompilerOffWhenTheProfilerSwitchIsOn) {
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture log;
  core::DebugSwitches switches;
  switches.profiler = true;
  // The switches have to be loaded before the entry is made, since the load is where the decision
  // falls. Windows is used because it does not turn the compiler off on its own, which leaves the
  // profiler switch as the cause.
  core::OrvelDebug::Load({true, false}, switches);  // a build with the profiler switch on
  CameraEntry main(*rt, {.platform = Platform::Windows});
  EXPECT_TRUE(log.Contains("turn off jit"));
}

TEST_F(EntryTest, EffectCodeRunsBetweenPairedDebugHooksOnEveryWayOut) {
  CameraEntry& main = Make();
  // One handler offers four ways out: a normal end, an early return, a script error and a standard
  // exception. The return type is spelled out because it cannot be deduced from braced lists.
  main.Bind(feature::Entry::GlimmoraLoadResource, [](const value::Values& args) -> value::Values {
    if (value::Arg(args, 0) == value::Value("early")) return {value::Bool(false)};
    if (value::Arg(args, 0) == value::Value("raise")) throw value::Error("the package script failed");
    if (value::Arg(args, 0) == value::Value("fault")) throw std::runtime_error("out of range");
    return {value::Bool(true)};
  });
  EXPECT_EQ(First(main.CallEntry("GlimmoraLoadResource", {value::Value("ok")})), value::Bool(true));
  EXPECT_EQ(First(main.CallEntry("GlimmoraLoadResource", {value::Value("early")})), value::Bool(false));
  // Neither exception leaves CallEntry. The caller gets a list without values, which is still a
  // result, unlike the missing one for an unknown name.
  EXPECT_TRUE(main.CallEntry("GlimmoraLoadResource", {value::Value("raise")})->empty());
  EXPECT_TRUE(main.CallEntry("GlimmoraLoadResource", {value::Value("fault")})->empty());
  EXPECT_EQ(hooks.on, 4);
  // Four calls, four pairs: the closing hook also ran for the two calls that threw. Without that,
  // the depth would end at 2 instead of 0.
  EXPECT_EQ(hooks.off, 4);
  EXPECT_EQ(hooks.depth, 0);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "main:GlimmoraLoadResource: the package script failed"));
  // Entries that run no effect code take no hooks; nested effect entries nest their pairs.
  main.CallEntry("SetStrengthForFilter", {value::Num(1)});
  EXPECT_EQ(hooks.on, 4);
  // The outer Update takes one pair and the OnKeyboard call inside it another, so the counts go
  // from 4 to 6 and the depth reaches 2.
  main.Bind(feature::Entry::Update, [&](const value::Values&) {
    return *main.CallEntry("OnKeyboard", {value::Int(1), value::Int(0)});
  });
  main.CallEntry("Update");
  EXPECT_EQ(hooks.on, 6);
  EXPECT_EQ(hooks.off, 6);
  EXPECT_EQ(hooks.deepest, 2);
}

TEST_F(EntryTest, TimespanAnswersTheStepAndCountsALongOneAsThirtyMilliseconds) {
  CameraEntry& main = Make();
  double now = 1000;
  // The clock reads the local variable by reference, in seconds, so time moves only where the test
  // adds to it.
  main.SetClock([&] { return now; });
  main.Initialize();
  now += 0.02;
  // A tolerance is needed because 1000.02 - 1000 is not exactly 0.02 in floating point. The
  // replaced step below is a constant and can be compared closely.
  EXPECT_NEAR(main.Timespan(), 0.02, 1e-9);
  now += 0.5;
  EXPECT_DOUBLE_EQ(main.Timespan(), 0.03);
  now += 5;  // the gathered time passes 5 s: the rate is logged and gathering starts again
  main.SyncUpdate();
  EXPECT_DOUBLE_EQ(main.State().def, 0.03);
  // Three steps were gathered over 0.02 + 0.5 + 5 = 5.52 s, and 3 / 5.52 = 0.54. The rate is thus
  // worked out from the real times, not from the 0.03 that replaced the long steps.
  EXPECT_TRUE(log.Contains("logic fps 0.54"));
  EXPECT_EQ(main.State().fps, 0);
  // While the camera scene is switched off, SyncUpdate measures nothing.
  main.State().syncUpdateDisable = true;
  now += 0.01;
  main.SyncUpdate();
  // The count was 0 after the restart, so a measured frame would have made it 1.
  EXPECT_EQ(main.State().fps, 0);
}

TEST_F(EntryTest, TheProfilerSwitchWrapsThePerFrameOperationsWhenSetAtLoad) {
  CameraEntry& main = Make({.profiler = true});
  auto& profiler = runtime::Current().Get<corelib::OrvelProfiler>();
  profiler.Start();
  main.Initialize();
  main.SyncUpdate();
  // No package is loaded in this test, so the flag is set by hand before recording starts and the
  // second frame runs.
  main.State().isloaded = true;
  main.OnRecordStart();
  main.SyncUpdate();
  const std::string report = profiler.Report();
  for (const char* scope : {"main:SyncUpdate", "main:Timespan", "TC:Update", "Record:OnRecordStart"})
    EXPECT_NE(report.find(scope), std::string::npos) << scope << "\n" << report;
}

TEST_F(EntryTest, WithoutTheProfilerSwitchNothingIsMeasured) {
  CameraEntry& main = Make();
  EXPECT_FALSE(main.Profiler().Armed());
  auto& profiler = runtime::Current().Get<corelib::OrvelProfiler>();
  // The profiler is running, so the missing scope can only mean that the operation was never
  // wrapped, not that measuring was off.
  profiler.Start();
  core::SetFlag(core::kProfilerFlag, value::Bool(true));  // too late: the load decided
  main.SyncUpdate();
  EXPECT_EQ(profiler.Report().find("main:SyncUpdate"), std::string::npos);
}

TEST_F(EntryTest, SetVideoTexturePublishesTheCaptureTextureAndHandsTheHostTheStream) {
  CameraEntry& main = Make({.platform = Platform::Android});
  auto input = std::make_shared<tamrixcore::TextureEntity>();
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetOrvelInputTex(input);
  EXPECT_TRUE(main.SetVideoTexture(720, 1280, 7, tamrixcore::PF_R8G8B8A8));
  const value::TablePtr names =
      engine::DeviceResource::GetDeviceResources(&tamrixcore::TextureEntity::Type()).asTable();
  ASSERT_TRUE(names);
  // The capture texture has to be the first name listed for the texture type; the list counts from
  // 1.
  EXPECT_EQ(names->rawget(1), value::Value(engine::DeviceResource::DEVICE_CAPTURE));
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::OnUpdateStream), 1);
  // A host without the operation is not handed the stream.
  bridge->ai.Withdraw(host::AIOperation::OnUpdateStream);
  // The count stays at 1 while the call still answers true: a host that lacks the operation does
  // not make setting the texture fail.
  EXPECT_TRUE(main.SetVideoTexture(720, 1280, 7, tamrixcore::PF_R8G8B8A8));
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::OnUpdateStream), 1);
}

// A detector that keeps the frames it is handed.
class FrameProbe : public detection::SegDetector {
 public:
  void SetType(std::int64_t key) override { type_ = key; }
  std::int64_t GetType() const override { return type_; }
  void RegisterCnnSegJudgeFunc(const value::Value&, const value::FunctionPtr&) override {}
  void Initialize(int, int) override { initialized_ = true; }
  bool IsInitialize() const override { return initialized_; }
  // The mark starts off and the detector starts uninitialized, so a test has to register the probe
  // and then switch its mark on through the registry.
  void SetCnnSegMark(bool mark) override { mark_ = mark; }
  bool GetSegmentMark() const override { return mark_; }
  // The shared pointer itself is kept, not a copy of the pixels, so a test can check that the very
  // same stream arrived.
  void Update(const tamrixcore::PixelStreamPtr& stream, double) override { frames.push_back(stream); }
  void OnResizeView(int, int) override {}
  void RunSeg() override {}
  std::vector<tamrixcore::PixelStreamPtr> frames;

 private:
  std::int64_t type_ = 0;
  bool initialized_ = false, mark_ = false;
};

TEST_F(EntryTest, TheCameraPixelsAHostHandsReachTheDetectorsAndTheHost) {
  CameraEntry& main = Make({.platform = Platform::Android});
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetOrvelInputTex(
      std::make_shared<tamrixcore::TextureEntity>());
  main.SetAgent(value::Value(main.Object()));
  ASSERT_TRUE(main.Initialize());
  auto probe = std::make_shared<FrameProbe>();
  constexpr std::int64_t kProbeKey = 9001;
  auto& registry = runtime::Current().Get<detection::faceseg>();
  registry.RegisterSeg(kProbeKey, probe);
  registry.SetSegMark(kProbeKey, true);
  auto frame = std::make_shared<tamrixcore::PixelStream>();
  frame->size = {2.0f, 1.0f};
  // Two pixels by one, four bytes each: 8 bytes, which has to match the size above.
  frame->pixels = {1, 2, 3, 255, 4, 5, 6, 255};
  // The frame is stored under texture id 7 and must be handed over before SetVideoTexture names
  // that id, because the stream is looked up there.
  runtime::Current().Get<detection_sources::HostCameraFrames>().Hand(7, {.rgba = frame, .yuv = nullptr});
  EXPECT_TRUE(main.SetVideoTexture(2, 1, 7, tamrixcore::PF_R8G8B8A8));
  ASSERT_FALSE(bridge->ai.streams.empty());
  // This compares pointers, so an equal copy of the frame would not pass.
  EXPECT_EQ(bridge->ai.streams.back(), frame) << "the host is handed the frame's pixels";
  main.SyncUpdate();
  ASSERT_FALSE(probe->frames.empty());
  EXPECT_EQ(probe->frames.back(), frame) << "the detectors read the same pixels";
  // A texture handed without pixels keeps the one-pixel stream.
  EXPECT_TRUE(main.SetVideoTexture(2, 1, 8, tamrixcore::PF_R8G8B8A8));
  // Nothing was handed over for id 8, so the stream is 1 x 1 although the call names a texture of
  // 2 x 1.
  EXPECT_EQ(bridge->ai.streams.back()->size, maths::vector2(1.0f, 1.0f));
}

TEST_F(EntryTest, ArmedTheProfilerMeasuresEveryPerFrameOperationWhoeverRunsIt) {
  CameraEntry& main = Make({.profiler = true});
  entry_testing::Journal journal;
  // Recorders are installed for the modules of the start schedule before Initialize runs, so that
  // their Update scopes can appear in the report without the real features.
  for (const feature::ModuleSpec* spec : main.Features().Schedule().start)
    entry_testing::InstallRecorder(main, *spec, journal, true);
  auto& profiler = runtime::Current().Get<corelib::OrvelProfiler>();
  profiler.Start();
  main.Initialize();
  auto probe = std::make_shared<FrameProbe>();
  runtime::Current().Get<detection::faceseg>().RegisterSeg(9002, probe);
  runtime::Current().Get<detection::faceseg>().SetSegMark(9002, true);
  feature::EntryState& state = main.State();
  // The states that a loaded package would bring are set by hand, so that one frame gets to the
  // makeup, reshape and loaded-package operations too.
  state.isMakeup = state.isedimakeup = state.isloaded = true;
  state.facereshapeversion = 1;
  runtime::Current().Get<render::ParticleUpdateService>();  // made, as a package with particles makes it
  main.SyncUpdate();
  const std::string report = profiler.Report();
  // Each name is searched together with " calls=", so a longer scope that merely begins the same
  // way does not count.
  for (const char* scope : {"main:SyncUpdate",
                            "main:Timespan",
                            "main:_Running",
                            "main:_DispatchScreenRotation",
                            "main:UpdateMakeupMask",
                            "main:UpdateFaceBeauty",
                            "main:UpdateFaceReshape",
                            "faceseg:GetSegmentMark",
                            "faceseg:RunSegment",
                            "videodecet:Update",
                            "posture:Reset",
                            "makeup:Update",
                            "editormakeup:Update",
                            "glimmora:Update",
                            "blendshape:Update",
                            "lightgame:Update",
                            "filter:Update",
                            "pupil:Update",
                            "wemba:Update",
                            "quillmere:Update",
                            "ombreavfx:Update",
                            "detectmagic:Update",
                            "TC:Update",
                            "stylishFilter:Update",
                            "blingeffect:Update",
                            "lineeffect:Update",
                            "posteffectfilter:Update",
                            "EditorStylish:Update",
                            "SceneLoader:UpdateSticker",
                            "particleupdateservice:AsyncUpdate",
                            "ObjectStateWrapper.Update"})
    EXPECT_NE(report.find(std::string(scope) + " calls="), std::string::npos) << scope << "\n" << report;
  // A feature asking the registry itself is measured too (the frame asked twice).
  EXPECT_NE(report.find("faceseg:GetSegmentMark calls=2 "), std::string::npos) << report;
  // A direct call, outside any frame, raises the count from 2 to 3, so the measuring sits on the
  // registry's own operation and not on the frame's calls to it. The space after the number keeps
  // 3 from matching 30.
  runtime::Current().Get<detection::faceseg>().GetSegmentMark();
  EXPECT_NE(profiler.Report().find("faceseg:GetSegmentMark calls=3 "), std::string::npos);
}

TEST_F(EntryTest, TheBundleReadersPauseThroughTheHostsOperationOnMain) {
  CameraEntry& main = Make();
  int paused = 0;
  main.SetNeedPause([&] { ++paused; });
  tamrixcore::ScenePtr scene =
      runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("paused");
  // Three nodes are written to the memory table, which gives the lower bound of three pauses when
  // it is read back. Further pauses are allowed.
  for (int i = 0; i < 3; ++i) scene->CreateNode(tamrixcore::CT_NODE);
  value::TablePtr memory =
      runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(scene));
  auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  EXPECT_GE(paused, 3) << "at least once per node read";
  // Gone with its entry: the readers no longer reach it.
  entry.reset();
  // The entry is destroyed, so main must not be used from here on. The readers' own function is
  // called directly instead and has to do nothing, which leaves the count where it was.
  const int before = paused;
  bundle_loading::_NeedPause();
  EXPECT_EQ(paused, before);
}

TEST_F(EntryTest, TheDetectionEntriesReachTheDetectionInput) {
  CameraEntry& main = Make({.platform = Platform::Android});
  EXPECT_EQ(First(main.CallEntry("GetTriggerFlags")), value::Int(0));
  // A table comes back even though no frame has been detected yet, so the host can read it without
  // checking for a missing value.
  EXPECT_TRUE(First(main.CallEntry("GetNewFaceLandMark")).isTable());
  EXPECT_EQ(First(main.CallEntry("ResetFaceDetector")), value::Bool(true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "ResetFaceDetector end"));
  // On Android this is a warning and an empty answer, not an error: the entry exists on the
  // platform but has no effect there.
  EXPECT_TRUE(main.CallEntry("SetDebugPointShow", {value::Bool(true)})->empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "only windows support SetDebugPointShow "));
}

}  // namespace
}  // namespace glimmora::camera
