// The blendshape head's module: its loads, its four-step frames and its detectors' start.
#include <gtest/gtest.h>

#include "../emoji/head_fixture.h"
#include "avatar/heads/blendshape/blendshape_module.h"
#include "platform/corelib/log.h"

namespace glimmora::avatar::heads::testing {
namespace {

// Drives the blendshape head module through LoadConfig, Frame and ReleaseResource and checks the
// state it leaves in its head, tracker, result and detector services. The module, the posture
// estimator and the service feed all live in the current runtime, so a test prepares the feed's
// answers or the number of faces first and then runs a frame to see their effect. A successful
// load does not show the head; that takes a frame that gets through every step.
class BlendshapeTest : public emoji::testing::HeadTest {
 public:
  blendshape& Module() { return runtime::Current().Get<blendshape>(); }
  // One frame as the camera entry runs it: the posture estimator reset, then the module's update.
  void Frame() {
    runtime::Current().Get<detection::transposture>().Reset();
    Module().Update(0.033);
  }
  std::string HeadPackage() const { return Package(R"({"face": )" + FaceEntry() + "}"); }
  // False both when there is no head and when the head is hidden, so tests that need to tell these
  // apart check the head pointer as well.
  bool Shown() { return Module().head && Module().head->Shown(); }
};

TEST_F(BlendshapeTest, LoadWithoutTheSectionAnswersTrueAndLeavesAnEarlierHeadHidden) {
  const std::string without = folder.Write("plain.json", R"({"other": 1})");
  EXPECT_TRUE(Module().LoadConfig(without));
  EXPECT_FALSE(Module().loaded);
  EXPECT_FALSE(Module().head);

  ASSERT_TRUE(Module().LoadConfig(HeadPackage()));
  EXPECT_TRUE(Module().loaded);
  EXPECT_FALSE(Shown()) << "hidden until a frame is posed, tracked and handed over";
  Frame();
  EXPECT_TRUE(Shown());

  // Returning true here means that nothing went wrong, not that a head was loaded; the loaded flag
  // carries that difference.
  EXPECT_TRUE(Module().LoadConfig(without));
  EXPECT_FALSE(Module().loaded);
  ASSERT_TRUE(Module().head) << "the earlier head stays";
  // The head was visible before this load, so the first frame must hide it, and the second shows
  // that further updates don't bring it back.
  for (int i = 0; i < 2; ++i) {
    Frame();
    EXPECT_FALSE(Shown());
  }
}

TEST_F(BlendshapeTest, TrackedFrameHandsTheTrackersWeightsToTheHead) {
  ASSERT_TRUE(Module().LoadConfig(HeadPackage()));
  ASSERT_TRUE(Module().tolmiranTracking);
  EXPECT_EQ(Module().tolmiranTracking->InitFiles(), emoji::ModuleTrackerFiles());
  EXPECT_EQ(Module().tolmiranTracking->InitFiles()[0], "config_face_morphable.json");
  Frame();
  EXPECT_TRUE(Shown());
  const face::tolmi::FaceTracking& tracker = *Module().tolmiranTracking;
  EXPECT_TRUE(tracker.LastHanded().hadFrame) << "the frame goes first";
  EXPECT_EQ(tracker.LastHanded().landmarks.size(), 212u);
  const TrackedExpression& result = Module().tolmiranResult;
  // Equal sizes together with the lookup of each tracker name below rule out leftover weights
  // under other names.
  EXPECT_EQ(result.blendshapeWeight.size(), static_cast<std::size_t>(tracker.GetBlendshapeNumber()));
  for (std::int64_t i = 0; i < tracker.GetBlendshapeNumber(); ++i) {
    const auto found = result.blendshapeWeight.find(tracker.GetBlendshapeName(i));
    // Must be fatal, since the iterator is dereferenced on the next line.
    ASSERT_NE(found, result.blendshapeWeight.end()) << i;
    EXPECT_FLOAT_EQ(found->second, tracker.GetBlendshapeWeight(i));
  }
  EXPECT_EQ(result.lookAt, tracker.GetLookat());
  EXPECT_FLOAT_EQ(result.tongue, 0.75f);
}

TEST_F(BlendshapeTest, FacelessFrameHidesTheHeadWithoutRunningAnyDetector) {
  ASSERT_TRUE(Module().LoadConfig(HeadPackage()));
  SetFaces(0);
  // The capture starts after the load, so the empty log checked below speaks for the faceless
  // frame alone.
  corelib::LogCapture log;
  Frame();
  EXPECT_FALSE(Shown());
  // Nothing has been made after a load and a frame, which shows that loading doesn't create the
  // detector services; they wait for a frame with a face.
  EXPECT_TRUE(runtime::Current().Get<mlservice::ServiceFeed>().MadeServices().empty());
  EXPECT_EQ(Module().tolmiranTracking->Tracks(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BlendshapeTest, TongueServiceIsMadeOnlyAfterTheIrisServiceStarted) {
  auto& feed = runtime::Current().Get<mlservice::ServiceFeed>();
  // A status other than 0 makes the service's start fail, and the number comes back in the log
  // line.
  feed.For(emoji::kIrisType).initStatus = 4;
  ASSERT_TRUE(Module().LoadConfig(HeadPackage()));
  {
    corelib::LogCapture log;
    Frame();
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "zpt iris init failed: 4"));
  }
  EXPECT_FALSE(Shown());
  ASSERT_EQ(feed.MadeServices().size(), 1u) << "the tongue service is never made in that attempt";
  EXPECT_EQ(feed.MadeServices().front().record->type, emoji::kIrisType);
  EXPECT_FALSE(feed.MadeServices().front().record->modelRoot) << "no model folder on any platform";
  EXPECT_FALSE(Module().zptInited);

  // The next frame tries again without a new load: now the iris service starts and the tongue
  // service fails with 5, and the frame after that, with both at 0, completes the start and shows
  // the head.
  feed.For(emoji::kIrisType).initStatus = 0;
  feed.For(emoji::kTongueType).initStatus = 5;
  {
    corelib::LogCapture log;
    Frame();
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "zpt tongue init failed: 5"));
  }
  feed.For(emoji::kTongueType).initStatus = 0;
  Frame();
  EXPECT_TRUE(Module().zptInited);
  EXPECT_TRUE(Shown());
}

TEST_F(BlendshapeTest, OriginIrisTakesItsEyesLandmark) {
  struct Case {
    const char* name;
    std::size_t zeroed;
    bool left, right;
  };
  // Point 19 serves the left eye and point 39 the right. In the "left" row point 19 is zeroed, so
  // the left eye takes landmark 104 while the right eye keeps iris point 39.
  const Case cases[] = {{"none", 99, false, false}, {"left", 19, true, false}, {"right", 39, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mlservice::Points iris = emoji::testing::IrisPoints();
    // Index 99 touches neither eye's point, and the bound check keeps an index past the end from
    // being written.
    if (c.zeroed < iris.size()) iris[c.zeroed] = {0.0f, 0.0f};
    runtime::Current().Get<mlservice::ServiceFeed>().For(emoji::kIrisType).run = {iris, std::nullopt};
    ASSERT_TRUE(Module().LoadConfig(HeadPackage()));
    Frame();
    const auto& handed = Module().tolmiranTracking->LastHanded();
    EXPECT_EQ(handed.leftEye, c.left ? (*source->points)[104] : iris[19]);
    EXPECT_EQ(handed.rightEye, c.right ? (*source->points)[105] : iris[39]);
  }
}

TEST_F(BlendshapeTest, RefusedHeadsAndTrackersAreReported) {
  {
    corelib::LogCapture log;
    EXPECT_FALSE(Module().LoadConfig(Package(R"({"eyelash": {}})")));
    EXPECT_FALSE(Module().head) << "a head without a face is dropped";
    EXPECT_FALSE(log.Lines().empty());
  }
  // Replaces the way the module makes its tracker, so the next load gets one whose initialisation
  // fails although the configuration itself is good.
  Module().SetTrackerFactory(
      [] { return std::make_unique<face::tolmi::FaceTracking>(face::tolmi::FaceLibrarySettings{false}); });
  corelib::LogCapture log;
  EXPECT_FALSE(Module().LoadConfig(HeadPackage()));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "Failed to init tolmiran."));
  ASSERT_TRUE(Module().head) << "the head stays, hidden";
  EXPECT_FALSE(Module().loaded);
  EXPECT_FALSE(Module().tolmiranTracking);
  // Here a head exists without a tracker; the update must cope with that and leave the head
  // hidden.
  Frame();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Module().LoadConfig(folder / "absent.json"));
}

TEST_F(BlendshapeTest, ReleaseDropsHeadTrackerAndServices) {
  ASSERT_TRUE(Module().LoadConfig(HeadPackage()));
  Frame();
  // Taken before the release, because the module drops its head there and the node could no longer
  // be reached through it.
  const tamrixcore::NodePtr root = Module().head->Root()->node;
  Module().ReleaseResource();
  EXPECT_FALSE(Module().head);
  EXPECT_FALSE(Module().tolmiranTracking);
  EXPECT_FALSE(Module().cnnIris);
  EXPECT_FALSE(Module().zptInited);
  // After a release the flag therefore doesn't tell whether a head exists; the head pointer does.
  EXPECT_TRUE(Module().loaded) << "loaded keeps its value";
  EXPECT_TRUE(root->isReleased());
  Frame();  // without a head Update does nothing
}

}  // namespace
}  // namespace glimmora::avatar::heads::testing
