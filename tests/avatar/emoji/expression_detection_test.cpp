// The expression detection's two holders over a scripted frame: when detectors start and how often,
// what the tracker is handed (landmarks, iris points, tongue, angles, visibilities), the count checks
// of each holder, and the record read back from the tracker.
#include <gtest/gtest.h>

#include "avatar/emoji/expression_detection.h"
#include "detection/segment/faceseg.h"
#include "detection_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/host/fake_dovrapp.h"

namespace glimmora::avatar::emoji::testing {
namespace {

using face::tolmi::FaceTracking;

// Dereferences the tracker without a check, so the holder must have been started successfully:
// after a failed start the pointer is null.
const FaceTracking& Tracker(ExpressionDetection& holder) {
  return *holder.tolmiranTracking;
}

// One started holder meets three incomplete frames in turn. SetFrame(1) runs before each removal,
// so that one input at a time is absent and the earlier removal does not hide the result of the
// next.
TEST_F(ExpressionDetectionTest, AFrameWithoutAFaceGivesNothingAndMakesNoService) {
  for (const Holder& h : kHolders) {
    SCOPED_TRACE(h.name);
    ExpressionDetection& holder = Start(h.logged);
    for (const char* missing : {"faces", "size", "frame"}) {
      SCOPED_TRACE(missing);
      SetFrame(1);
      if (std::string(missing) == "faces") source->faces.clear();
      if (std::string(missing) == "size") source->size.reset();
      if (std::string(missing) == "frame") source->frame.reset();
      EXPECT_FALSE(holder.ReceiveInputDatas());
      // The inputs are checked before any detector is made. With zptInited still false, the first
      // complete frame can start the detectors later.
      EXPECT_EQ(feed->LiveServices(kIrisType), 0);
      EXPECT_EQ(feed->LiveServices(kTongueType), 0);
      EXPECT_FALSE(holder.zptInited);
    }
  }
}

TEST_F(ExpressionDetectionTest, TheSourceIsAskedForSizeFrameAndFacesBeforeTheLandmarks) {
  ExpressionDetection& holder = Start(true);
  ASSERT_TRUE(holder.ReceiveInputDatas());
  // The whole call list is compared, so a repeated or additional question to the source fails the
  // test as well as a changed order.
  const std::vector<std::string> order = {"GetVideoSize", "GetVideoFrame", "GetFaces",
                                          "GetPixelFacekeypointArray"};
  EXPECT_EQ(source->calls, order);
}

TEST_F(ExpressionDetectionTest, ASlowStartHoldsTheHeadsRecordsButNotTheModules) {
  // Three polls without an answer cover frames 1 to 3; frame 4 is the first on which the services
  // count as started.
  feed->For(kIrisType).startPolls = 3;
  feed->For(kTongueType).startPolls = 3;
  for (const Holder& h : kHolders) {
    SCOPED_TRACE(h.name);
    ExpressionDetection& holder = Start(h.logged);
    // Both holders run over the same feed, whose list of made services keeps growing, so the count
    // is taken anew for each holder and compared as a difference.
    const std::size_t madeBefore = feed->MadeServices().size();
    for (int frame = 1; frame <= 4; ++frame) {
      SCOPED_TRACE(frame);
      // A logged holder is the head's, the other the module's. The head gives a record on frame 4
      // alone, while the module gives one on all four frames although the services are still
      // waiting.
      const bool expected = !h.logged || frame == 4;
      EXPECT_EQ(holder.ReceiveInputDatas().has_value(), expected);
    }
    // One start: the waiting services are kept.
    EXPECT_EQ(feed->MadeServices().size(), madeBefore + 2);
  }
}

TEST_F(ExpressionDetectionTest, AFailedStartLogsDropsBothServicesAndRetriesWithNewOnes) {
  struct Case {
    std::int64_t type, status;
    const char* message;
  };
  const Case cases[] = {{kIrisType, 5, "zpt iris init failed: 5"},
                        {kTongueType, 7, "zpt tongue init failed: 7"}};
  for (const Holder& h : kHolders)
    for (const Case& c : cases) {
      // Each combination of holder and failing detector gets a runtime of its own, so statuses and
      // service counts from one pass cannot reach the next.
      SCOPED_TRACE(std::string(h.name) + " " + c.message);
      ::glimmora::testing::TestRuntime own;
      // The fixture's feed pointer has to move to the new runtime; otherwise the statuses set and
      // the counts read below would belong to another runtime's feed.
      feed = &own->Get<mlservice::ServiceFeed>();
      SetUp();
      ExpressionDetection& holder = Start(h.logged);
      // Setting the status after Start still takes effect, because the detectors are made by the
      // first complete frame and not by Start.
      feed->For(c.type).initStatus = c.status;
      {
        corelib::LogCapture log;
        EXPECT_FALSE(holder.ReceiveInputDatas());
        EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.message));
      }
      // One detector fails per case, yet both counts must be zero: the one that would have started
      // is dropped with it, so a half-started pair is never kept.
      EXPECT_EQ(feed->LiveServices(kIrisType), 0);
      EXPECT_EQ(feed->LiveServices(kTongueType), 0);
      EXPECT_FALSE(holder.zptInited);
      // Counted after the failure, so the difference of 2 below belongs to the retry alone: one
      // iris and one tongue service, both new.
      const std::size_t madeBefore = feed->MadeServices().size();
      feed->For(c.type).initStatus = 0;
      EXPECT_TRUE(holder.ReceiveInputDatas());
      EXPECT_EQ(feed->MadeServices().size(), madeBefore + 2);
      // Exactly one live service per type shows that the retry did not leave a second one beside
      // it.
      EXPECT_EQ(feed->LiveServices(kIrisType), 1);
      EXPECT_EQ(feed->LiveServices(kTongueType), 1);
    }
}

TEST_F(ExpressionDetectionTest, TheServicesKeepTheSizeOfTheirFirstFrame) {
  ExpressionDetection& holder = Start(true);
  ASSERT_TRUE(holder.ReceiveInputDatas());
  // The frame shrinks from 640 x 480 to 320 x 240 between two calls. Two services in total means
  // the change does not cause a restart.
  source->size = detection_sources::FrameSize(320.0f, 240.0f);
  ASSERT_TRUE(holder.ReceiveInputDatas());
  EXPECT_EQ(feed->MadeServices().size(), 2u);
  for (std::int64_t type : {kIrisType, kTongueType}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(feed->LastOfType(type)->initSize);
    // Still the first frame's size, although the second frame was 320 x 240. Code that reads the
    // detectors' points must not assume that they follow the source's current size.
    EXPECT_EQ(*feed->LastOfType(type)->initSize, maths::vector2(640.0f, 480.0f));
    // Two runs on the service made last, one for each frame, show that the second frame was really
    // detected and not skipped because of its size.
    EXPECT_EQ(feed->Runs(type), 2);
  }
}

TEST_F(ExpressionDetectionTest, ShortCountsGiveNoRecordAndOnlyTheHeadSaysWhy) {
  struct Case {
    const char* what;
    // The change receives the fixture instead of capturing its members: source and bridge are
    // replaced for each case, and the lambda has to reach the current ones.
    std::function<void(ExpressionDetectionTest&)> change;
    const char* message;
  };
  // The counts sit one below what is needed: 106 landmarks, 40 iris points, one tongue point and
  // 106 visibilities. The other rows take the answer away entirely, which must give the same
  // message as a short one.
  const Case cases[] = {
      {"105 landmarks", [](ExpressionDetectionTest& t) { t.source->points->resize(105); },
       "Not enough face points."},
      {"no landmarks", [](ExpressionDetectionTest& t) { t.source->points.reset(); },
       "Not enough face points."},
      {"39 iris points",
       [](ExpressionDetectionTest& t) { t.feed->For(kIrisType).run.array = IrisPoints(39); },
       "Not enough eyes points."},
      {"no iris answer", [](ExpressionDetectionTest& t) { t.feed->ClearResults(kIrisType); },
       "Not enough eyes points."},
      {"no tongue point",
       [](ExpressionDetectionTest& t) { t.feed->For(kTongueType).run.array = mlservice::Points{}; },
       "Not enough tongue points."},
      {"no tongue answer", [](ExpressionDetectionTest& t) { t.feed->ClearResults(kTongueType); },
       "Not enough tongue points."},
      {"105 visibilities",
       [](ExpressionDetectionTest& t) { t.bridge->ai.faceVisibility = host::Numbers(105, 1.0); },
       "Not enough face visibility."},
      {"no visibilities", [](ExpressionDetectionTest& t) { t.bridge->ai.faceVisibility.reset(); },
       "Not enough face visibility."},
      {"no visibility operation",
       [](ExpressionDetectionTest& t) { t.bridge->ai.Withdraw(host::AIOperation::GetFaceVisibility); },
       "Not enough face visibility."},
  };
  for (const Holder& h : kHolders)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(h.name) + ": " + c.what);
      ::glimmora::testing::TestRuntime own;
      // Source and bridge are made anew because the changes are destructive: points stay reset and
      // an operation stays withdrawn. Both must exist before SetUp and Start run again.
      source = std::make_shared<FrameSource>();
      bridge = std::make_shared<host::RecordingDovrapp>();
      SetUp();
      ExpressionDetection& holder = Start(h.logged);
      c.change(*this);
      // The capture opens after Start, so a line written while starting cannot break the check for
      // an empty log below.
      corelib::LogCapture log;
      EXPECT_FALSE(holder.ReceiveInputDatas());
      // The counts are checked before the tracker is called, so a short frame leaves no trace in
      // the tracker's state.
      EXPECT_EQ(Tracker(holder).Tracks(), 0);
      if (h.logged) {
        EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.message));
      } else {
        // The streamed text is evaluated only when the expectation fails, that is when there is at
        // least one line, so front() is not called on an empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
      }
    }
}

TEST_F(ExpressionDetectionTest, TheEditorsEmptyVisibilityListGivesNoHeadRecord) {
  // The fake bridge is registered before the holder starts, so that its visibility answer is the
  // one judged. An answer that is there but too short is refused like an absent one.
  runtime::Current().Get<host::BridgeModule>().Register(std::make_shared<host::FakeDovrapp>());
  ExpressionDetection& holder = Start(true);
  corelib::LogCapture log;
  EXPECT_FALSE(holder.ReceiveInputDatas());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Not enough face visibility."));
}

// Of the 40 iris points, index 19 serves as the left pupil and index 39 as the right. The scripted
// points are (1000 + i, 2000 + i), hence (1019, 2019) and (1039, 2039). A pupil at (0, 0) counts
// as not found and is replaced by landmark 104 for the left eye or 105 for the right.
TEST_F(ExpressionDetectionTest, AnIrisPointAtTheOriginTakesThatEyesLandmark) {
  const std::vector<maths::vector2> face = FacePoints();
  struct Case {
    const char* what;
    // Index 0 is the control case: a zero in a point that is not a pupil must change neither eye.
    std::size_t zeroed;  // the iris point set to (0, 0), from 0
    maths::vector2 left, right;
  };
  const Case cases[] = {
      {"left", 19, face[104], {1039.0f, 2039.0f}},
      {"right", 39, {1019.0f, 2019.0f}, face[105]},
      {"neither, point 1 zero", 0, {1019.0f, 2019.0f}, {1039.0f, 2039.0f}},
  };
  ExpressionDetection& holder = Start(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so the zero written for the previous one is gone.
    mlservice::Points iris = IrisPoints();
    iris[c.zeroed] = {0.0f, 0.0f};
    feed->For(kIrisType).run.array = iris;
    ASSERT_TRUE(holder.ReceiveInputDatas());
    EXPECT_EQ(Tracker(holder).LastHanded().leftEye, c.left);
    EXPECT_EQ(Tracker(holder).LastHanded().rightEye, c.right);
  }
}

// The detectors answer in pixels of the detection frame; the tracker measures the pupils against
// landmarks of the frame their face record was made for.
TEST_F(ExpressionDetectionTest, ThePupilsReachTheTrackerInTheLandmarksFrame) {
  struct Case {
    const char* what;
    std::optional<maths::vector2> registry;  // the detection frame the registry was started for
    detection_sources::FrameSize video, landmarks;
    // Landmark frame divided by detection frame, for each axis: 640 / 320 = 2 and 480 / 160 = 3.
    // The unequal pair catches a single factor used for both axes, or the axes swapped.
    maths::vector2 scale;
  };
  // The registry keeps its size once started: the cases without one come first.
  const Case cases[] = {
      {"one frame for all", std::nullopt, {640, 480}, {640, 480}, {1, 1}},
      {"no registry: the source's size", std::nullopt, {320, 160}, {640, 480}, {2, 3}},
      {"a recording's landmarks over smaller pictures",
       maths::vector2(180, 320),
       {180, 320},
       {720, 1280},
       {4, 4}},
      {"the registry's size before the source's", maths::vector2(320, 240), {640, 480}, {640, 480}, {2, 2}},
  };
  const mlservice::Points iris = IrisPoints();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the last case the source reports 640 x 480, which would give a scale of 1. The expected 2
    // comes from the registry's 320 x 240, so the registry's size has precedence.
    if (c.registry)
      runtime::Current().Get<detection::faceseg>().Initialize(static_cast<int>(c.registry->x),
                                                              static_cast<int>(c.registry->y));
    for (const Holder& h : kHolders) {
      SCOPED_TRACE(h.name);
      ExpressionDetection& holder = Start(h.logged);
      SetFrame(1);
      source->size = c.video;
      // The landmarks' frame size travels with the face record, separately from the video size,
      // which is what lets the two differ here.
      source->faces = {Face(FacePoints(), {10.0f, 20.0f, 30.0f}, c.landmarks)};
      ASSERT_TRUE(holder.ReceiveInputDatas());
      // Worked through for scale (2, 3): point 19 is (1019, 2019), so the tracker must receive
      // (2038, 6057).
      EXPECT_EQ(Tracker(holder).LastHanded().leftEye, iris[19] * c.scale);
      EXPECT_EQ(Tracker(holder).LastHanded().rightEye, iris[39] * c.scale);
    }
  }
}

TEST_F(ExpressionDetectionTest, TheTrackerTakesPitchYawRollInDegrees) {
  SetFrame(1, {10.0f, 20.0f, 30.0f});
  for (const Holder& h : kHolders) {
    SCOPED_TRACE(h.name);
    ExpressionDetection& holder = Start(h.logged);
    ASSERT_TRUE(holder.ReceiveInputDatas());
    // The face record holds pitch, roll, yaw, and the tracker takes pitch, yaw, roll: (10, 20, 30)
    // becomes (10, 30, 20). The numbers themselves stay the same, so there is no conversion to
    // radians. Three different values make a wrong order visible.
    EXPECT_EQ(Tracker(holder).LastHanded().euler, maths::vector3(10.0f, 30.0f, 20.0f));
  }
}

TEST_F(ExpressionDetectionTest, TwoFacesGiveTheFirstFacesLandmarksAnglesAndDetectorInput) {
  SetFrame(2);
  // Angles of opposite sign on the second face, so that taking the wrong face cannot pass by
  // chance.
  source->faces[1]->picthrollyaw = maths::vector3(-40.0f, -50.0f, -60.0f);
  // The source puts the points of both faces into one array, 106 after 106. The holder has to cut
  // out the first 106.
  ASSERT_EQ(source->points->size(), 212u);
  ExpressionDetection& holder = Start(true);
  ASSERT_TRUE(holder.ReceiveInputDatas());
  const std::vector<maths::vector2> first = FacePoints();
  // The tracker takes x and y alternating as plain floats. 106 points also give 212 floats, the
  // same number as the points of both faces, so a matching length proves nothing and the contents
  // are compared.
  std::vector<float> flat;
  for (const maths::vector2& p : first) {
    flat.push_back(p.x);
    flat.push_back(p.y);
  }
  EXPECT_EQ(Tracker(holder).LastHanded().landmarks, flat);
  EXPECT_EQ(Tracker(holder).LastHanded().euler, maths::vector3(10.0f, 30.0f, 20.0f));
  for (std::int64_t type : {kIrisType, kTongueType}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(feed->LastOfType(type)->lastLandmarks);
    EXPECT_EQ(*feed->LastOfType(type)->lastLandmarks, first);
    // Pointer equality: the detectors get the very frame the source returned, together with the
    // first face's points.
    EXPECT_EQ(feed->LastOfType(type)->lastStream, source->frame);
  }
}

TEST_F(ExpressionDetectionTest, TheRecordReadsTheTrackerBackByName) {
  // Visibilities of 0.5, so the comparison below shows that the bridge's numbers arrive unchanged.
  bridge->ai.faceVisibility = host::Numbers(106, 0.5);
  ExpressionDetection& holder = Start(true);
  const std::optional<EmojiData> record = holder.ReceiveInputDatas();
  ASSERT_TRUE(record);
  const FaceTracking& tracker = Tracker(holder);
  EXPECT_EQ(tracker.LastHanded().visibility, host::Numbers(106, 0.5));
  EXPECT_FLOAT_EQ(tracker.LastHanded().tongue, 0.75f);
  EXPECT_TRUE(tracker.LastHanded().hadFrame);
  // Comparing the sizes first rules out surplus entries, and also two shapes with the same name,
  // which would merge into one map entry.
  ASSERT_EQ(record->weights_dict.size(), static_cast<std::size_t>(tracker.GetBlendshapeNumber()));
  for (std::int64_t i = 0; i < tracker.GetBlendshapeNumber(); ++i)
    EXPECT_EQ(record->Weight(tracker.GetBlendshapeName(i)), tracker.GetBlendshapeWeight(i))
        << tracker.GetBlendshapeName(i);
  EXPECT_EQ(record->lookat, tracker.GetLookat());
  // The 0.75 handed to the tracker above is also what the record holds.
  EXPECT_FLOAT_EQ(record->tongue, 0.75f);
}

// A tracker of a test's own: no blend shapes, and Track answering as told.
class ScriptedTracker : public FaceTracking {
 public:
  explicit ScriptedTracker(bool tracks) : tracks_(tracks) {}
  bool Track(const tamrixcore::PixelStreamPtr& frame, const maths::vector3& euler,
             std::span<const float> landmarks, std::span<const double> visibility,
             const maths::vector2& leftEye, const maths::vector2& rightEye, float tongue) override {
    // The base still runs, so that LastHanded keeps recording, but its answer is dropped in favour
    // of the scripted one.
    FaceTracking::Track(frame, euler, landmarks, visibility, leftEye, rightEye, tongue);
    return tracks_;
  }
  std::int64_t GetBlendshapeNumber() const override { return 0; }
  maths::vector3 GetLookat() const override { return {0.0f, 1.0f, 0.0f}; }
  // Differs from the 0.75 that the detector supplies, so a test can tell whether a record's tongue
  // comes from the tracker or straight from the detector.
  float GetTongue() const override { return 0.25f; }

 private:
  bool tracks_;
};

TEST_F(ExpressionDetectionTest, ATrackerWithoutBlendShapesGivesAnEmptyMapWithGazeAndTongue) {
  for (const Holder& h : kHolders) {
    SCOPED_TRACE(h.name);
    ExpressionDetection& holder = Start(h.logged);
    // Start has already made a tracker with the default factory, so setting a factory is not
    // enough: _InitTolmiran has to run again to put the scripted tracker in its place.
    holder.SetTrackerFactory([] { return std::make_unique<ScriptedTracker>(true); });
    ASSERT_TRUE(holder._InitTolmiran());
    const std::optional<EmojiData> record = holder.ReceiveInputDatas();
    ASSERT_TRUE(record);
    // Having no shapes is not a failure. The record exists with an empty map, and its gaze and
    // tongue are the tracker's own answers.
    EXPECT_TRUE(record->weights_dict.empty());
    EXPECT_EQ(record->lookat, maths::vector3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(record->tongue, 0.25f);
  }
}

TEST_F(ExpressionDetectionTest, AFrameTheTrackerRefusesGivesNothingAndKeepsTheServices) {
  ExpressionDetection& holder = Start(true);
  holder.SetTrackerFactory([] { return std::make_unique<ScriptedTracker>(false); });
  ASSERT_TRUE(holder._InitTolmiran());
  EXPECT_FALSE(holder.ReceiveInputDatas());
  // The refusal comes after the detectors have done their work, so they are not to blame and stay
  // started. The second refused frame below must reuse them, leaving the total at two.
  EXPECT_TRUE(holder.zptInited);
  EXPECT_EQ(feed->LiveServices(kIrisType), 1);
  EXPECT_FALSE(holder.ReceiveInputDatas());
  EXPECT_EQ(feed->MadeServices().size(), 2u);
}

TEST_F(ExpressionDetectionTest, WithoutTheTrackersModelsNeitherHolderStarts) {
  // Has to precede the making of the module below, which reads the setting once.
  runtime::Current().Get<face::tolmi::FaceLibrarySettings>().trackerModels = false;
  corelib::LogCapture log;
  // The module takes the settings as it is made (at install): made again over the settings changed now.
  ExpressionDetect& detect =
      runtime::Current().Provide(std::make_shared<ExpressionDetect>(runtime::Current()));
  EXPECT_FALSE(detect.Initialize());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Failed to init tolmiran."));
  EXPECT_FALSE(detect.Detection().tolmiranTracking);
  // A frame after the failed start must give nothing instead of reaching through the null tracker,
  // and it must not start detectors whose points nobody could use.
  EXPECT_FALSE(detect.ReceiveInputDatas());
  EXPECT_EQ(feed->LiveServices(kIrisType), 0);
  HeadDetection head(DetectionServices::Of(runtime::Current()));
  // A capture of its own for the head, so the module's identical message cannot satisfy the check.
  corelib::LogCapture headLog;
  EXPECT_FALSE(head.Start());
  EXPECT_TRUE(headLog.Contains(corelib::LogLevel::Error, "Failed to init tolmiran."));
  EXPECT_FALSE(head.tolmiranTracking);
}

// The last two names are the same for both holders and the first four differ, so swapped sets show
// there. The structs are filled by position, which makes the order of the names significant.
TEST_F(ExpressionDetectionTest, EachHolderStartsItsTrackerWithItsOwnFiles) {
  const face::tolmi::TrackerModelFiles head = {"config_face_morphable_3.json", "3dmm_60.bin",
                                               "config_face_template_4.json",  "blendshape_21_4.bin",
                                               "user_face_recon.json",         "config.json"};
  const face::tolmi::TrackerModelFiles module = {"config_face_morphable.json", "3dmm_85.bin",
                                                 "config_face_template.json",  "blendshape.bin",
                                                 "user_face_recon.json",       "config.json"};
  EXPECT_EQ(Tracker(Start(true)).InitFiles(), head);
  EXPECT_EQ(Tracker(Start(false)).InitFiles(), module);
}

TEST_F(ExpressionDetectionTest, OnlyWindowsHandsTheDetectorsTheModelFolder) {
  runtime::Current().Get<corelib::IFileSystem>().SetRoot("root:", "/models/zpt/");
  // The expected folder is asked from the file system, so the test does not depend on how a root
  // is written.
  const std::string folder = *runtime::Current().Get<corelib::IFileSystem>().PathAssembly("root:");
  for (bool windows : {false, true}) {
    SCOPED_TRACE(windows);
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(windows));
    // Started again after the flag has changed, because the detectors receive their folder when
    // they are made, on the holder's first frame.
    ExpressionDetection& holder = Start(true);
    ASSERT_TRUE(holder.ReceiveInputDatas());
    for (std::int64_t type : {kIrisType, kTongueType}) {
      SCOPED_TRACE(type);
      const auto record = feed->LastOfType(type);
      if (windows) {
        EXPECT_EQ(record->modelType, type);
        EXPECT_EQ(record->modelRoot, folder);
      } else {
        // On other platforms neither value is handed over at all, which is different from an empty
        // folder or a type of zero.
        EXPECT_FALSE(record->modelType);
        EXPECT_FALSE(record->modelRoot);
      }
    }
  }
}

TEST_F(ExpressionDetectionTest, TheModuleAnswersTheFirstFacesPostureOrNothing) {
  ExpressionDetect& detect = Module();
  // Without a face there is no posture to take, and the answer has to be empty instead of a
  // default position.
  source->faces.clear();
  EXPECT_FALSE(detect.GetPosition());
}

}  // namespace
}  // namespace glimmora::avatar::emoji::testing
