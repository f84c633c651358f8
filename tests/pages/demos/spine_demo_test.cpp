// The skeletal demo as a desktop test host drives it: made by module name with its agent,
// Initialize, frames on a core timer driven by hand, touch records handed to its touch callback,
// Abort; and a missing asset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "feature/page_entry.h"
#include "feature/script_garbage.h"
#include "pages/demos/spine_demo.h"
#include "platform/corelib/application.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::pages::demos {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
using Touch = tamrixcore::TouchInfo;

class SpineDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    entry = runtime.Get<feature::PageEntries>().Make(kSpineShort, runtime);
    ASSERT_TRUE(entry);
    entry->SetAgent(value::Value(entry->Object()));
  }
  SpineDemo& Demo() { return static_cast<SpineDemo&>(*entry); }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  bool Initialize() {
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    return answer && answer->size() == 1 && answer->front().truthy();
  }
  void Frame(double seconds) {
    now += seconds;
    Framework().Frame(0);
  }
  // A touch record of the points' types through the framework's touch callbacks.
  void Press(const std::vector<Touch::TouchType>& types) {
    auto touch = std::make_shared<Touch>();
    for (std::size_t i = 0; i < types.size(); ++i)
      touch->AddPoint(types[i], static_cast<std::int64_t>(i), {0.1f * static_cast<float>(i), 0});
    Framework().DispatchTouch(touch);
  }
  int Collections() { return runtime.Get<feature::ScriptGarbage>().Collections(); }

  runtime::Runtime& runtime = runtime::Current();
  double now = 1000;
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(SpineDemoTest, InitializeMakesTheCamerasTheTargetAndBothSkeletons) {
  corelib::LogCapture log;
  ASSERT_TRUE(Framework().SetResolution({64, 48}));
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "initialize done"));
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "")) << "the shipped character loads";
  ASSERT_TRUE(Demo().maincamera && Demo().outputcamera && Demo().rendertarget);
  EXPECT_TRUE(Demo().maincamera->GetNode()->isActivated());
  EXPECT_FLOAT_EQ(Demo().maincamera->GetNear(), 1.0f);
  EXPECT_FLOAT_EQ(Demo().outputcamera->GetFar(), 1000.0f);
  EXPECT_EQ(Demo().outputcamera->GetPosition(), maths::vector3(0, 0, 1));
  EXPECT_EQ(Demo().outputcamera->GetSequence(), Demo().maincamera->GetSequence() + 1);
  EXPECT_EQ(Demo().outputcamera->GetAttachedRenderTarget(), Demo().rendertarget);
  EXPECT_EQ(Demo().rendertarget->GetSwapTag(), tamrixcore::ST_SWAP_A);
  EXPECT_EQ(Demo().rendertarget->GetSize(), maths::vector2(64, 48));
  ASSERT_TRUE(Demo().outputtexture);
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u);
  ASSERT_TRUE(Demo().spineboy1 && Demo().spineboy2);
  ASSERT_TRUE(Demo().gun) << "the bone gun is found";
  EXPECT_EQ(Demo().gun->GetName(), "gun");
}

// After updates both skeletons stand where they were put, at half size, and play: the first runs
// (its legs swing), the second idles.
TEST_F(SpineDemoTest, UpdatesAdvanceBothSkeletonsAtTheirPlaces) {
  ASSERT_TRUE(Initialize());
  const std::shared_ptr<tamrixcore::SpineBone> leg = Demo().spineboy1->FindBone("leg_l");
  ASSERT_TRUE(leg);
  Frame(0.0);
  const float rest = leg->GetWorldRotation();
  Frame(0.125);  // a quarter of the run: the leg is 30 degrees out
  EXPECT_NEAR(leg->GetWorldRotation() - rest, 30.0f, 0.5f);
  EXPECT_EQ(Demo().spineboy2->spine->AnimationName, "idle");
  struct Case {
    render::SpineNode* node;
    maths::vector3 at;
  };
  for (const Case& c :
       {Case{Demo().spineboy1.get(), {150, -480, 0}}, Case{Demo().spineboy2.get(), {-150, -480, 0}}}) {
    ASSERT_TRUE(c.node->trans);
    EXPECT_EQ(c.node->trans->GetLocalPosition(), c.at);
    EXPECT_EQ(c.node->trans->GetLocalScale(), maths::vector3(0.5f, 0.5f, 0.0f));
  }
}

// Touch records, one after the other: which skeletons are held after each and how many full
// collections ran. Only presses count; a record's presses count one by one.
TEST_F(SpineDemoTest, PressesDropTheFirstSkeletonAndThenMakeBothAnew) {
  struct Step {
    std::vector<Touch::TouchType> points;
    bool first, second;
    int collections;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  using T = Touch;
  const Case cases[] = {
      {"one press drops the first", {{{T::TT_PRESS}, false, true, 1}}},
      {"the next makes both anew", {{{T::TT_PRESS}, false, true, 1}, {{T::TT_PRESS}, true, true, 1}}},
      {"two presses in one record", {{{T::TT_PRESS, T::TT_PRESS}, true, true, 1}}},
      {"moves and releases do nothing", {{{T::TT_MOVE, T::TT_RELEASE}, true, true, 0}}},
      {"a press among others", {{{T::TT_MOVE, T::TT_PRESS, T::TT_RELEASE}, false, true, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Initialize());
    const int before = Collections();
    for (const Step& step : c.steps) {
      Press(step.points);
      EXPECT_EQ(Demo().spineboy1 != nullptr, step.first);
      EXPECT_EQ(Demo().spineboy2 != nullptr, step.second);
      EXPECT_EQ(Collections() - before, step.collections);
    }
    Framework().RemoveSynchronizeUpdateCallback(entry->Agent(), "Update");
    Framework().RemoveTouchCallback(entry->Agent(), "OnTouch");
  }
}

// A dropped skeleton's node stays in the scene; the skeletons made anew are new nodes.
TEST_F(SpineDemoTest, DroppedSkeletonsKeepTheirNodes) {
  ASSERT_TRUE(Initialize());
  const tamrixcore::NodePtr first = Demo().spineboy1->node, second = Demo().spineboy2->node;
  Press({Touch::TT_PRESS, Touch::TT_PRESS});
  EXPECT_FALSE(first->isReleased());
  EXPECT_FALSE(second->isReleased());
  EXPECT_NE(Demo().spineboy1->node, first);
  EXPECT_NE(Demo().spineboy2->node, second);
  EXPECT_FALSE(Demo().gun == nullptr) << "the new first skeleton's bone";
}

TEST_F(SpineDemoTest, AbortLeavesTheTouchCallback) {
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(entry->CallEntry("Abort"));
  EXPECT_TRUE(runtime.Get<corelib::IApplication>().Aborted());
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 0u);
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u);
  Press({Touch::TT_PRESS});
  EXPECT_FALSE(Demo().spineboy1) << "the touch callback still answers";
}

TEST_F(SpineDemoTest, TheClockPassesLongStepsWholeAndLogsTheRate) {
  ASSERT_TRUE(Initialize());
  const std::shared_ptr<tamrixcore::SpineBone> leg = Demo().spineboy1->FindBone("leg_l");
  corelib::LogCapture log;
  Frame(0.0);
  const float rest = leg->GetWorldRotation();
  Frame(2.125);  // whole: 4 runs and a quarter
  EXPECT_NEAR(leg->GetWorldRotation() - rest, 30.0f, 0.5f);
  Frame(2);
  EXPECT_FALSE(log.Contains("FPS "));
  Frame(2);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "FPS 0.6")) << "4 steps in 6.125 s";
}

// Without its atlas the engine's loader names the file (once for each skeleton) and the demo goes on.
TEST_F(SpineDemoTest, WithoutTheAtlasTheDemoGoesOn) {
  ::glimmora::testing::TempDir empty;
  runtime.Get<corelib::IFileSystem>().SetRoot("docs:", empty.path().string());
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_EQ(log.Count("cannot read docs:spinedemo/spineboy.atlas"), 2u);
  EXPECT_FALSE(Demo().gun);
  Frame(0.5);
  Press({Touch::TT_PRESS});
  EXPECT_TRUE(log.Contains("initialize done"));
}

}  // namespace
}  // namespace glimmora::pages::demos
