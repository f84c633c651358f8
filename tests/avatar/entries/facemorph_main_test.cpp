// The face morph's test entry as a desktop test host drives it: made by name with its agent,
// Initialize, the framework's frames on a core timer driven by hand, Abort; and the page-entry
// contract it rests on (the catalogue by name, operations as the agent's methods).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "avatar/entries/blendshapetransfer_main.h"
#include "avatar/entries/facemorph_main.h"
#include "avatar/entries/halv3d_test.h"
#include "avatar/entries/tavia_test.h"
#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/face_morph.h"
#include "avatar/facemorph/morph_fixture.h"
#include "feature/page_entry.h"
#include "platform/corelib/application.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::entries {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;

class FaceMorphMain : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    entry = runtime.Get<feature::PageEntries>().Make(kFaceMorphMain, runtime);
    ASSERT_TRUE(entry);
    entry->SetAgent(value::Value(entry->Object()));
  }
  void TearDown() override { runtime.Get<facemorph::FaceMorph>().ReleaseResource(); }
  facemorph_main& Main() { return static_cast<facemorph_main&>(*entry); }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  bool Initialize() {
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    return answer && answer->size() == 1 && answer->front().truthy();
  }
  // One host frame `seconds` after the last on the core timer.
  void Frame(double seconds) {
    now += seconds;
    Framework().Frame(0);
  }

  runtime::Runtime& runtime = runtime::Current();
  double now = 1000;
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(FaceMorphMain, InitializeSetsUpThePageAndStartsNoMorph) {
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "initialize done"));
  ASSERT_TRUE(Main().camera);
  const tamrixcore::CameraPtr camera = Main().camera->GetNode();
  EXPECT_TRUE(camera->isActivated());
  EXPECT_EQ(camera->GetProjectionType(), tamrixcore::PJ_PERSPECTIVE);
  EXPECT_FLOAT_EQ(camera->GetNear(), 1.0f);
  EXPECT_FLOAT_EQ(camera->GetFar(), 10.0f);
  const maths::vector3 at = Main().camera->GetPosition();
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
  EXPECT_FLOAT_EQ(at.z, 5.0f);
  const maths::vector3 forward = Main().camera->GetForward();
  EXPECT_NEAR(forward.z, -1.0f, 1e-5f) << "looking at the origin";
  // The shipped configuration loaded: a renderer with its defaults, but no output and no timeline.
  const facemorph::FaceMorph& morph = runtime.Get<facemorph::FaceMorph>();
  EXPECT_TRUE(Main().configLoaded);
  ASSERT_TRUE(morph.renderer);
  EXPECT_EQ(morph.renderer->defaultMorphInterval, 3000);
  EXPECT_EQ(morph.renderer->defaultShowInterval, 1000);
  EXPECT_FALSE(morph.GetMorphTex()) << "no output size: it draws nothing";
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);
}

TEST_F(FaceMorphMain, WithoutItsConfigurationTheModuleIsLeftAlone) {
  ::glimmora::testing::TempDir empty;
  runtime.Get<corelib::IFileSystem>().SetRoot("docs:", empty.path().string());
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize()) << "the page still comes up";
  EXPECT_FALSE(Main().configLoaded);
  EXPECT_FALSE(runtime.Get<facemorph::FaceMorph>().renderer);
  EXPECT_TRUE(log.Contains("FaceMorph:LoadConfig failed for: Can not load config file "));
  Frame(1);
  EXPECT_FALSE(runtime.Get<facemorph::FaceMorph>().renderer);
  EXPECT_TRUE(log.Contains("initialize done"));
}

// The clock sums the core timer's steps and starts again from 0 on the first frame past 50 seconds.
TEST_F(FaceMorphMain, TheClockStartsOverOnceItPassesFiftySeconds) {
  struct Case {
    double step;
    std::vector<double> times;  // what each frame hands the module
  };
  const Case cases[] = {
      {10, {10, 20, 30, 40, 50, 0, 10}},  // 50 is not past 50
      {7, {7, 14, 21, 28, 35, 42, 49, 0, 7}},
      {26, {26, 0, 26, 0}},
      {0.5, {0.5, 1.0, 1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ASSERT_TRUE(Initialize());
    for (double expected : c.times) {
      Frame(c.step);
      EXPECT_DOUBLE_EQ(Main().time, expected);
    }
    entry->CallEntry("Abort");
  }
}

// The page starts no morph; a timeline the test starts on the module (in the clock's seconds) runs on
// the entry's clock: picture 1 for 3 s, the transition to 5 s, picture 2, and picture 1 again once the
// clock starts over.
TEST_F(FaceMorphMain, ItsClockDrivesTheModulesTimeline) {
  using facemorph::testing::FlatPicture;
  const auto bridge = facemorph::testing::RegisterRecordingBridge();
  for (std::int64_t picture : {1, 2}) {
    bridge->ai.morphPictures[picture] =
        FlatPicture(48, 64, {static_cast<std::uint8_t>(100 * picture), 0, 0, 255});
    const std::vector<float> face = facemorph::testing::TemplateLandmarks(48, 64);
    bridge->ai.morphLandmarks[picture] = host::Numbers(face.begin(), face.end());
  }
  ASSERT_TRUE(Initialize());
  facemorph::FaceMorph& morph = runtime.Get<facemorph::FaceMorph>();
  morph.SetFboSize({48, 64});
  ASSERT_TRUE(morph.DoMorph(std::vector<std::int64_t>{1, 2}, std::vector<double>{3}, std::vector<double>{2}));
  const auto slots = [&morph] {
    const auto& ids = morph.renderer->curTexid;
    const auto slot = [&](int s) { return ids.count(s) ? ids.at(s) : std::int64_t{0}; };
    return std::pair{slot(facemorph::defined::SOURCE), slot(facemorph::defined::TARGET)};
  };
  using Slots = std::pair<std::int64_t, std::int64_t>;
  const std::vector<Slots> expected = {{1, 1}, {1, 1}, {1, 2}, {1, 2}, {2, 2}, {2, 2}};  // at 1 s to 6 s
  for (const Slots& at : expected) {
    Frame(1);
    EXPECT_EQ(slots(), at) << Main().time;
  }
  Frame(45);  // 51 s: past 50, the clock starts over
  EXPECT_DOUBLE_EQ(Main().time, 0);
  EXPECT_EQ(slots(), (Slots{1, 1}));
}

TEST_F(FaceMorphMain, TheTimeBeforeTheFirstFrameIsNotCounted) {
  Frame(30);  // before Initialize: no callback, nothing counted later
  ASSERT_TRUE(Initialize());
  Frame(4);
  EXPECT_DOUBLE_EQ(Main().time, 4);
}

TEST_F(FaceMorphMain, AbortRemovesTheUpdateBeforeTheApplicationEnds) {
  corelib::IApplication& application = runtime.Get<corelib::IApplication>();
  std::vector<std::size_t> callbacksAtTheEnd;
  application.SetAbortHandler(
      [&] { callbacksAtTheEnd.push_back(Framework().CallbackCount(Kind::SyncUpdate)); });
  ASSERT_TRUE(Initialize());
  Frame(2);
  Frame(2);
  ASSERT_DOUBLE_EQ(Main().time, 4);
  EXPECT_TRUE(entry->CallEntry("Abort"));
  EXPECT_EQ(callbacksAtTheEnd, std::vector<std::size_t>{0}) << "removed first, then the application ends";
  EXPECT_TRUE(application.Aborted());
  Frame(2);
  Frame(2);
  EXPECT_DOUBLE_EQ(Main().time, 4) << "no Update after Abort";
}

// The synchronous update is removed by the agent it was registered for; a new Initialize registers it
// again with the clock started afresh.
TEST_F(FaceMorphMain, TheUpdateIsRemovedByItsAgent) {
  ASSERT_TRUE(Initialize());
  EXPECT_FALSE(Framework().RemoveSynchronizeUpdateCallback(value::Value(value::Table::Make()), "Update"))
      << "another agent's removal leaves it";
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_TRUE(Framework().RemoveSynchronizeUpdateCallback(entry->Agent(), "Update"));
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 0u);
  Frame(3);
  EXPECT_DOUBLE_EQ(Main().time, 0) << "the callback is gone";
  ASSERT_TRUE(entry->CallEntry("Initialize"));  // registers again, clock restarted
  Frame(3);
  EXPECT_DOUBLE_EQ(Main().time, 3);
}

// A page entry of the test's own: what it registers with the framework reaches it through its agent.
class TouchProbe : public feature::PageEntry {
 public:
  explicit TouchProbe(runtime::Runtime& runtime) : PageEntry("touch_probe"), runtime_(runtime) {
    Bind("Initialize", [this](const value::Values&) {
      runtime_.Get<tamrixcore::Engine>().GetFramework().AddTouchCallback(Agent(), "OnTouch");
      return value::Values{value::Bool(true)};
    });
    Bind("OnTouch", [this](const value::Values& args) {
      if (!args.empty())
        if (auto touch = args.front().asHandleOf<tamrixcore::TouchInfo>())
          if (auto point = touch->GetTouchPoint(1)) points.push_back(*point);
      return value::Values{};
    });
  }
  std::vector<maths::vector2> points;

 private:
  runtime::Runtime& runtime_;
};

TEST(PageEntries, EntriesByNameAndTheirOperations) {
  runtime::Runtime& runtime = runtime::Current();
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  EXPECT_TRUE(entries.Has(kFaceMorphMain));
  EXPECT_FALSE(entries.Make("facemorph_mian", runtime)) << "an unknown name makes nothing";
  EXPECT_THROW(entries.Register(kFaceMorphMain,
                                [](runtime::Runtime& rt) { return std::make_unique<facemorph_main>(rt); }),
               std::logic_error);
  EXPECT_THROW(entries.Register("", [](runtime::Runtime& rt) { return std::make_unique<TouchProbe>(rt); }),
               std::logic_error);
  entries.Register("touch_probe", [](runtime::Runtime& rt) { return std::make_unique<TouchProbe>(rt); });
  EXPECT_EQ(entries.Names(), (std::vector<std::string>{kBlendshapeTransferMain, kFaceMorphMain, kHalv3dTest,
                                                       "halveye", "scrs:halvine3d/halveye", "shell_check",
                                                       "tavia_output", kTaviaTest, "touch_probe"}));

  std::unique_ptr<feature::PageEntry> made = entries.Make("touch_probe", runtime);
  ASSERT_TRUE(made);
  made->SetAgent(value::Value(made->Object()));
  corelib::LogCapture log;
  EXPECT_FALSE(made->CallEntry("Nope"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "touch_probe has no entry Nope"));
  EXPECT_FALSE(made->HasEntry("Abort"));
  ASSERT_TRUE(made->CallEntry("Initialize"));
  auto touch = std::make_shared<tamrixcore::TouchInfo>();
  touch->AddPoint(tamrixcore::TouchInfo::TT_PRESS, 0, {0.25f, -0.5f});
  runtime.Get<tamrixcore::Engine>().GetFramework().DispatchTouch(touch);
  const auto& points = static_cast<TouchProbe&>(*made).points;
  ASSERT_EQ(points.size(), 1u);
  EXPECT_FLOAT_EQ(points[0].x, 0.25f);
  EXPECT_FLOAT_EQ(points[0].y, -0.5f);
}

}  // namespace
}  // namespace glimmora::avatar::entries
