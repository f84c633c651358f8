// The denoise filter and its test page: the filter's offsets from the view size at its start, its
// switch, and the page's load, frame, touch, registry, unload and abort paths.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/global_flags.h"
#include "feature/page_entry.h"
#include "feature/script_garbage.h"
#include "pages/imageeffect/denoise.h"
#include "pages/imageeffect/denoise_test.h"
#include "platform/corelib/application.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/entry/glimmora.h"
#include "testing/runtime_per_test.h"
#include "value/function.h"

namespace glimmora::pages::imageeffect {
namespace {

using corelib::LogLevel;
using CallbackKind = tamrixcore::Framework::CallbackKind;
using value::Value;

// False for a missing entry, an empty answer and a falsy first value alike.
bool First(const std::optional<value::Values>& answer) {
  return answer && !answer->empty() && answer->front().truthy();
}

// Points get the ids 1, 2, 3 in the order of the types, and x follows the id: two types give
// points at (10, 20) and (20, 20). Distinct ids keep them separate fingers.
std::shared_ptr<tamrixcore::TouchInfo> Touch(std::vector<tamrixcore::TouchInfo::TouchType> types) {
  auto touch = std::make_shared<tamrixcore::TouchInfo>();
  std::int64_t id = 0;
  for (auto type : types) {
    ++id;
    touch->AddPoint(type, id, {10.0f * static_cast<float>(id), 20.0f});
  }
  return touch;
}

// The filed objects of every layer of the queue.
std::size_t FiledCount(const render::RenderQueue& queue) {
  std::size_t count = 0;
  // Relies on the layers being numbered from 0 without gaps up to kRenderLayerCount.
  for (std::size_t i = 0; i < render::kRenderLayerCount; ++i)
    count += queue.GetLayer(static_cast<render::RenderLayer>(i)).nodes.size();
  return count;
}

// Each test names its platform with On before it makes the page, because Initialize acts on it:
// Windows loads the football at once, Android waits for the host, and iOS tunes the collector.
// That is why SetUp makes no page.
class DenoisePage : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    // Has to be in place before Initialize, where the filter derives its offsets from this size.
    ASSERT_TRUE(Engine().GetFramework().SetResolution({720, 1280}));
  }
  // The flags outlive the fixture's members, so the platform a test chose is cleared for the next
  // one.
  void TearDown() override { core::SetFlags({}); }
  // Replaces the whole set of flags, so nothing but the platform is left set.
  void On(core::Platform platform) { core::SetFlags({.platform = platform}); }
  void Make() {
    entry = runtime.Get<feature::PageEntries>().Make(kDenoiseTestShort, runtime);
    ASSERT_NE(entry, nullptr);
    entry->SetAgent(Value(entry->Object()));
  }
  void MakeAndInitialize() {
    Make();
    ASSERT_TRUE(First(entry->CallEntry("Initialize")));
  }
  // The cast is unchecked. It holds because Make is the one place that fills entry, and it asks
  // for the denoise test page. Call it only after Make.
  DenoiseTest& Page() { return static_cast<DenoiseTest&>(*entry); }
  tamrixcore::Engine& Engine() { return runtime.Get<tamrixcore::Engine>(); }
  render::RenderQueue& Queue() { return runtime.Get<render::RenderQueue>(); }

  runtime::Runtime& runtime = runtime::Current();
  // Read by the clock at each call, so adding to it moves time. 64 and a step of 0.5 are exact in
  // binary, which lets a test compare clock values with EXPECT_EQ.
  double now = 64;
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(DenoisePage, TheFilterTakesItsOffsetsFromTheViewAtItsStartInTheNeighbourhoodsOrder) {
  On(core::Platform::Android);
  MakeAndInitialize();
  const Denoise& filter = Page().denoise;
  // One pixel in texture units, about 0.00139 across and 0.00078 down for the 720 by 1280 view.
  const float w = 1.0f / 720, h = 1.0f / 1280;
  EXPECT_FLOAT_EQ(filter.wOffset, w);
  EXPECT_FLOAT_EQ(filter.hOffset, h);
  EXPECT_EQ(filter.resolution, maths::vector2(720, 1280));
  // The 3 by 3 neighbourhood row by row, from +h to -h and within a row from -w to w. Index 4 is
  // the pixel itself and index 8 is (w, -h). The order is part of the check, since the array is
  // compared by index.
  const std::vector<maths::vector2> expected = {{-w, h}, {0, h},   {w, h},  {-w, 0}, {0, 0},
                                                {w, 0},  {-w, -h}, {0, -h}, {w, -h}};
  ASSERT_EQ(filter.offsets.Size(), 9);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(filter.offsets[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(filter.offsets[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(filter.turnUp, 1);

  // The quad carries them under the published slots, and is filed in SkinSmooth over its input.
  const tamrixcore::ShaderEntity& vocabulary = runtime.Get<tamrixcore::ShaderEntity>();
  // ASSERT, because the lookups below dereference the result of Find for these names.
  for (const char* name : {kWidthOffsetSlot, kHeightOffsetSlot, kOffsetsSlot})
    ASSERT_TRUE(vocabulary.Find(name).has_value()) << name;
  ASSERT_TRUE(filter.node);
  // The quad has to carry the same numbers as the filter's fields. Checking the fields alone would
  // not show that they reached the material.
  EXPECT_NEAR(*filter.node->render->GetParameter(*vocabulary.Find(kWidthOffsetSlot)).asNumber(), w, 1e-9);
  EXPECT_NEAR(*filter.node->render->GetParameter(*vocabulary.Find(kHeightOffsetSlot)).asNumber(), h, 1e-9);
  const auto array = filter.node->render->GetParameter(*vocabulary.Find(kOffsetsSlot)).asVectorArray();
  ASSERT_TRUE(array);
  EXPECT_EQ(maths::SizeOf(*array), 9);
  EXPECT_EQ(Queue().GetLayer(render::RenderLayer::SkinSmooth).nodes.size(), 1u);
  EXPECT_TRUE(filter.node->isshow);
  EXPECT_FALSE(filter.node->IsRenderProperty(tamrixcore::RP_CULL));

  // A later view size changes nothing.
  ASSERT_TRUE(Engine().GetFramework().SetResolution({1080, 1920}));
  entry->CallEntry("OnResizeView", {value::Int(0), value::Int(0), value::Int(1080), value::Int(1920)});
  EXPECT_FLOAT_EQ(Page().denoise.wOffset, w);
  EXPECT_FLOAT_EQ(Page().denoise.offsets[8].y, -h);
}

TEST_F(DenoisePage, PressesSwitchTheFilterOncePerPressedPointAndBeforeALoadFramesDoNothing) {
  On(core::Platform::Android);  // nothing is loaded until the host asks
  corelib::LogCapture log;
  MakeAndInitialize();
  DenoiseTest& page = Page();
  EXPECT_FALSE(page.isloaded);
  EXPECT_TRUE(log.Contains("AddAsynchronousUpdateCallback"));
  EXPECT_EQ(Engine().GetFramework().CallbackCount(CallbackKind::AsynchronousUpdate), 1u);
  EXPECT_EQ(Engine().GetFramework().CallbackCount(CallbackKind::Touch), 1u);
  EXPECT_TRUE(log.Contains("initialize done"));

  // Frames before a load read no clock.
  const double begin = page.clock.begintime;
  now += 2;
  entry->CallEntry("Update");
  entry->CallEntry("Ontime");
  EXPECT_EQ(page.clock.begintime, begin);
  EXPECT_EQ(page.clock.fps, 0);

  struct Case {
    const char* name;
    std::vector<tamrixcore::TouchInfo::TouchType> points;
    int turnUp;  // after the touch, from 1
    std::size_t switchLines;
  };
  using T = tamrixcore::TouchInfo;
  // The switch flips once for each pressed point and ignores moves and releases. Two presses in
  // one touch go 1, 0, 1: the filter ends as it began, yet two lines are logged, so the line count
  // tells this case from no press at all.
  const Case cases[] = {
      {"one press", {T::TT_PRESS}, 0, 1},
      {"two pressed points", {T::TT_PRESS, T::TT_PRESS}, 1, 2},
      {"a move and a release", {T::TT_MOVE, T::TT_RELEASE}, 1, 0},
      {"a press among others", {T::TT_MOVE, T::TT_PRESS, T::TT_RELEASE}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the switched-on state, whatever the one before left. The log is
    // cleared after TurnOn, so only lines caused by the touch are counted.
    page.denoise.turnUp = 1;
    page.denoise.TurnOn();
    log.Clear();
    Engine().GetFramework().DispatchTouch(Touch(c.points));
    EXPECT_EQ(page.denoise.turnUp, c.turnUp);
    // The flag and the quad's visibility have to move together: the quad shows exactly while
    // turnUp is 1.
    EXPECT_EQ(page.denoise.node->isshow, c.turnUp == 1);
    EXPECT_EQ(log.Count("turn on the denoise node: ") + log.Count("turn off the denoise node: "),
              c.switchLines);
  }
}

TEST_F(DenoisePage, OnWindowsTheFootballLoadsAtOnceAndFramesStepByTheUnclampedClock) {
  On(core::Platform::Windows);
  MakeAndInitialize();
  DenoiseTest& page = Page();
  // No load was asked for, so Initialize itself must have loaded the package on this platform.
  EXPECT_TRUE(page.isloaded);
  EXPECT_TRUE(runtime.Get<sticker::glimmora>().loaded);
  const double begin = page.clock.begintime;
  now += 0.5;  // more than the threshold pages' clamp: it passes whole
  entry->CallEntry("Update");
  EXPECT_EQ(page.clock.begintime, begin + 0.5);
  EXPECT_EQ(page.clock.cumtime, 0.5);
  // A single frame has been stepped since the start, so the frame count is 1 while the summed time
  // is the full 0.5.
  EXPECT_EQ(page.clock.fps, 1);
}

TEST_F(DenoisePage, APackageThatFailsLeavesTheFramesIdleAndAnswersFalse) {
  On(core::Platform::Android);
  MakeAndInitialize();
  // Taken after Initialize, so that only a collection made by the load itself counts. A load that
  // fails still runs exactly one.
  const int collections = runtime.Get<feature::ScriptGarbage>().Collections();
  EXPECT_FALSE(First(entry->CallEntry("GlimmoraLoadResource", {Value("docs:glimmora/nothing/here.json")})));
  EXPECT_FALSE(Page().isloaded);
  EXPECT_EQ(runtime.Get<feature::ScriptGarbage>().Collections(), collections + 1);
  // The same page then takes a good package, which shows that the failure left nothing behind to
  // block a later load.
  EXPECT_TRUE(First(entry->CallEntry("GlimmoraLoadResource", {Value(std::string(kFootballPackage))})));
  EXPECT_TRUE(Page().isloaded);
}

// What stands before a load stays: the detection input's picture in Input and the sticker system's head
// targets in Output (filed at their Initialize, for their whole life); what the package's parts file
// goes with their release.
TEST_F(DenoisePage, TheUnloadLeavesTheDenoiseQuadAloneBesideTheStickerSystemsOwnNodes) {
  On(core::Platform::Android);
  MakeAndInitialize();
  // A reference to the live layer, while own and before are numbers taken now. After the unload
  // the layer can thus be compared with its state before the load.
  const auto& output = Queue().GetLayer(render::RenderLayer::Output).nodes;
  const std::size_t own = output.size();
  const std::size_t before = FiledCount(Queue());
  ASSERT_TRUE(First(entry->CallEntry("GlimmoraLoadResource", {Value(std::string(kFootballPackage))})));
  now += 0.1;
  // One frame runs with the package loaded, so the unload is tested on a page that has been in
  // use.
  entry->CallEntry("Update");
  ASSERT_EQ(Queue().IsActive("Sticker"), true);
  // Guards the comparison after the unload: had the load filed nothing, an equal count would prove
  // nothing.
  ASSERT_GT(FiledCount(Queue()), before) << "the package's parts are filed";

  EXPECT_TRUE(First(entry->CallEntry("GlimmoraUnloadResource")));
  EXPECT_FALSE(Page().isloaded);
  EXPECT_EQ(FiledCount(Queue()), before);
  EXPECT_EQ(output.size(), own);
  const auto& skin = Queue().GetLayer(render::RenderLayer::SkinSmooth).nodes;
  ASSERT_EQ(skin.size(), 1u);
  // Checks the identity of the entry that is left, not just the number: it must be the filter's
  // own quad. The size is asserted first, so begin() can be dereferenced.
  EXPECT_EQ(skin.begin()->second.Lock().wrapper, Page().denoise.node);
  EXPECT_EQ(Queue().IsActive("Sticker"), false);
  EXPECT_EQ(Queue().IsActive("SkinSmooth"), true);

  // Frames stop; presses still switch.
  const double begin = Page().clock.begintime;
  // A whole second passes, so a frame that still stepped the clock would move its begin time. The
  // press below takes turnUp from 1 to 0 because touches do not depend on a loaded package.
  now += 1;
  entry->CallEntry("Update");
  EXPECT_EQ(Page().clock.begintime, begin);
  Engine().GetFramework().DispatchTouch(Touch({tamrixcore::TouchInfo::TT_PRESS}));
  EXPECT_EQ(Page().denoise.turnUp, 0);
}

TEST_F(DenoisePage, TheRegistryHoldsItsFunctionsAndAnswersTheListsLength) {
  On(core::Platform::Android);
  MakeAndInitialize();
  // The registry's handle is the page's own object, the same table that RegisterCallback answers
  // with first.
  EXPECT_EQ(entry->Global("g_callbackhandle").asTable(), entry->Object());
  for (const char* name : {"Exec", "gMain", "_NeedPause"}) {
    EXPECT_FALSE(entry->HasEntry(name)) << name;
    EXPECT_TRUE(entry->Global(name).isNil()) << name;
  }
  int calls = 0;
  // The second answer is the length of the list after the addition, so three registrations answer
  // 1, 2 and 3. That number also serves as the index for CallbackFunction, counted from 1.
  for (std::int64_t expected = 1; expected <= 3; ++expected) {
    // Each function is dropped by its maker at once: the list keeps it.
    const std::optional<value::Values> answer = entry->CallEntry(
        "RegisterCallback", {Value(value::MakeFunction("cb", [&calls](const value::Values& args) {
          ++calls;
          return value::Values{args.empty() ? Value() : args.front()};
        }))});
    ASSERT_TRUE(answer && answer->size() == 2);
    EXPECT_EQ(answer->at(0).asTable(), entry->Object());
    EXPECT_EQ(answer->at(1).asInteger(), expected);
  }
  const std::optional<value::Values> answer =
      entry->CallEntry("CallbackFunction", {value::Int(2), Value("x")});
  ASSERT_TRUE(answer && !answer->empty());
  EXPECT_EQ(*answer->front().asString(), "x");
  // One call in all: registering runs nothing, and the other two functions stay untouched.
  EXPECT_EQ(calls, 1);
}

TEST_F(DenoisePage, IosTunesTheCollectorAndAbortRemovesTheUpdateThenEndsTheApplication) {
  On(core::Platform::IOS);
  bool ended = false;
  // Replaces the ending of the application with a flag, so the test process survives Abort. It has
  // to be set before that entry is called.
  runtime.Get<corelib::IApplication>().SetAbortHandler([&ended] { ended = true; });
  MakeAndInitialize();
  EXPECT_EQ(runtime.Get<feature::ScriptGarbage>().GetTuning(),
            (feature::ScriptGarbage::Tuning{.pause = 100, .stepMultiplier = 2000}));
  tamrixcore::Framework& framework = Engine().GetFramework();
  ASSERT_EQ(framework.CallbackCount(CallbackKind::AsynchronousUpdate), 1u);
  entry->CallEntry("Abort");
  EXPECT_EQ(framework.CallbackCount(CallbackKind::AsynchronousUpdate), 0u);
  // Abort takes away the frame update only. The touch callback is still registered when the
  // application is told to end.
  EXPECT_EQ(framework.CallbackCount(CallbackKind::Touch), 1u);
  EXPECT_TRUE(ended);
}

TEST_F(DenoisePage, AHostTargetBecomesTheQueuesOutputWhenItComesAndBeforeInitialize) {
  On(core::Platform::Android);
  corelib::LogCapture log;
  Make();
  // Comes before Initialize, so the page has to keep the target and hand it to the queue's last
  // camera once it starts.
  entry->CallEntry("AttachRenderTarget", {value::Int(7), value::Int(9)});
  EXPECT_TRUE(log.Contains("platform android, fbo:7"));
  ASSERT_TRUE(Page().rendertarget);
  ASSERT_TRUE(First(entry->CallEntry("Initialize")));
  EXPECT_EQ(Queue().GetLastCamera()->GetAttachedRenderTarget(), Page().rendertarget);
  // This time the page is already running, so the target has to reach the camera within the call,
  // with no Initialize to follow.
  entry->CallEntry("AttachRenderTarget", {value::Int(8), value::Int(10)});
  EXPECT_TRUE(log.Contains("platform android, fbo:8"));
  EXPECT_EQ(Queue().GetLastCamera()->GetAttachedRenderTarget(), Page().rendertarget);
}

}  // namespace
}  // namespace glimmora::pages::imageeffect
