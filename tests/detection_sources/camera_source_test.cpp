// The webcam source over a fake capture: one attempt to open, frames only when the capture has a new
// one, faces and hands from the registry's detectors, the three debug point renders, the trigger
// codes that switch the detectors on, and landmarks back to the host.
#include "detection_sources/camera_video_detect.h"

#include <gtest/gtest.h>

#include "camera_fake.h"
#include "detection/cnnseg/cnnseg.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/file_video_detect.h"
#include "detection_sources/videodecet.h"
#include "source_fixture.h"
#include "testing/runtime_per_test.h"

namespace glimmora::detection_sources {
namespace {

using namespace detection_defined;

using testing::FakeCamera;
using testing::FakeCapture;

// One face as the detector reports it, with landmark k at (x0 + k, 100 + k). The tests give faces
// different x0 values to tell them apart; the other channels are the same for each face.
mlservice::FaceData Face(double x0) {
  std::vector<double> landmarks;
  for (int k = 0; k < 106; ++k) landmarks.insert(landmarks.end(), {x0 + k, 100.0 + k});
  return {{MLDataType::FACE_LANDMARK, landmarks},        {MLDataType::FACE_ANGULAR, {1, 2, 3}},
          {MLDataType::FACE_FOREHEAD, {5, 6}},           {MLDataType::FACE_ADVLANDMARK, {7, 8, 9, 10}},
          {MLDataType::FACE_RECT, {100, 200, 300, 400}}, {MLDataType::FACE_ACTION, {triggerType::Blink}}};
}

// Sets up the fake capture, the render queue and the detector registry, but not the source: a test
// calls Start for that, or builds its own source after changing the camera.
class CameraSource : public testing::SourceTest {
 protected:
  // The maker runs when a source asks for a capture, so changes a test makes to camera before that
  // still count. The platform flag is set only until the constructor returns, and the detectors
  // have to be registered within that time.
  CameraSource() {
    rt->Get<videocapture::CaptureModule>().SetMaker([this] { return std::make_unique<FakeCapture>(camera); });
    queue.Initialize(mainCamera);
    queue.Activate("Output");
    detection::testing::FlagScope windows("_PLATFORM_WINDOWS");  // the registry's Face detector is Windows's
    rt->Get<faceseg>().RegisterAllSeg();
  }
  // The order matters: Initialize takes the video size from the first frame, so a frame must be
  // queued and the camera open before it runs. The fixture keeps the source; the caller gets a
  // reference.
  windowsvideodetect_camera& Start() {
    camera.frames.push_back(detection::testing::CameraFrame());
    source = std::make_unique<windowsvideodetect_camera>(*rt, &queue);
    EXPECT_TRUE(source->TryOpenCamera());
    source->Initialize("test:palm/", "output%04d.jpg", "point.txt");
    return *source;
  }
  // Queues one frame and lets the source take it. A plain Update without this call finds the queue
  // empty and answers false.
  bool NewFrame() {
    camera.frames.push_back(detection::testing::CameraFrame());
    return source->Update(0.03);
  }
  // ActiveActions only hands over the codes; launchDetectFlag then turns the detectors on that
  // they call for.
  void SwitchOn(std::vector<std::int64_t> codes) {
    source->ActiveActions(codes);
    source->launchDetectFlag();
  }
  // The hand classifier's array: a header with the count, then five elements per hand.
  void FeedHands(int count) {
    // The array holds 1 + 5 * count elements. For hand 2, left is 100, so its elements are (2,
    // OK), (100, 60), (20, 30), (110, 75) and (0, 1), of which the second is the corner and the
    // third the size of its rectangle.
    mlservice::Points hands{{static_cast<float>(count), 0}};
    for (int k = 1; k <= count; ++k) {
      const float left = 50.0f * k;
      hands.insert(hands.end(), {{static_cast<float>(k), static_cast<float>(triggerType::OK)},
                                 {left, 60},
                                 {20, 30},
                                 {left + 10, 75},
                                 {0, 1}});
    }
    // The feed is keyed by service number, not by detector type: HandClassify 12 becomes 9.
    feed.For(MLServiceType(detectType::HandClassify)).run.array = hands;
  }
  int ShownRenders() const {
    int shown = 0;
    for (const auto& render : source->pointrenders.renders) shown += render->isshow ? 1 : 0;
    return shown;
  }

  // Has to stay above source: members are destroyed in reverse order, and the capture made for the
  // source refers to this camera.
  FakeCamera camera;
  std::unique_ptr<windowsvideodetect_camera> source;
};

TEST_F(CameraSource, AFailedOpenIsTriedOnceAndLoggedOnce) {
  camera.opens = false;
  windowsvideodetect_camera webcam(*rt, &queue);
  EXPECT_FALSE(webcam.TryOpenCamera());
  EXPECT_FALSE(webcam.TryOpenCamera());
  // The second call answers false from the remembered failure without opening again, so a missing
  // camera costs one attempt and one log line.
  EXPECT_EQ(camera.opened, 1);
  EXPECT_EQ(logs.Count("fail to open the camera!"), 1u);
}

TEST_F(CameraSource, InitializeTakesTheFirstFrameAsTheSizeAndTheCameraTexture) {
  windowsvideodetect_camera& webcam = Start();
  EXPECT_EQ(webcam.GetVideoSize(), FrameSize(720, 1280));
  ASSERT_TRUE(webcam.GetVideoTexture());
  EXPECT_EQ(webcam.GetVideoTexture()->GetSize(), maths::vector2(720, 1280));
  EXPECT_EQ(webcam.GetVideoTexture()->Pixels()[0], 90);
  // The three debug renders exist from the start but stay hidden until faces arrive.
  EXPECT_EQ(webcam.pointrenders.renders.size(), 3u);
  EXPECT_EQ(ShownRenders(), 0);
  EXPECT_TRUE(webcam.GetFaces().empty());
  webcam.PushNewFaceLandMark();
  // Without faces the host still gets one call, with an empty list, and so learns that there are
  // none.
  EXPECT_EQ(bridge->ai.pushedLandmarks, std::vector<NumberList>{NumberList{}});
}

TEST_F(CameraSource, NoNewFrameAnswersFalseAndKeepsTheLastResults) {
  windowsvideodetect_camera& webcam = Start();
  SwitchOn({triggerType::Blink});
  feed.For(MLServiceType(detectType::Face)).faces = {Face(10)};
  int calls = 0;
  const value::FunctionPtr callback = value::MakeFunction("count", [&](const value::Values&) {
    ++calls;
    return value::Values{};
  });
  webcam.AddNewframeCallback(callback);
  EXPECT_TRUE(NewFrame());
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(webcam.GetFaces().size(), 1u);
  // No frame was queued since the last Update, so the callback does not run again, and faces and
  // actions stay as they were instead of being emptied.
  EXPECT_FALSE(webcam.Update(0.03));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(webcam.GetFaces().size(), 1u);
  EXPECT_EQ(webcam.GetActions().size(), 1u);
}

// The number of debug renders limits only what is drawn. The fourth face still gets its record,
// its actions and its share of the point array.
TEST_F(CameraSource, FourFacesGiveFourRecordsAndThreeDebugRenders) {
  windowsvideodetect_camera& webcam = Start();
  SwitchOn({triggerType::Blink});
  feed.For(MLServiceType(detectType::Face)).faces = {Face(10), Face(20), Face(30), Face(40)};
  ASSERT_TRUE(NewFrame());
  const FaceList& faces = webcam.GetFaces();
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(webcam.GetActions().size(), 4u);
  EXPECT_EQ(ShownRenders(), 3);
  // The fourth face was made with x0 = 40, so its landmark 0 is at (40, 100).
  EXPECT_EQ(faces[3]->PixelKeypoint[0], maths::vector2(40, 100));
  EXPECT_EQ(faces[0]->GetRotation(), maths::vector3(1, 2, 3));
  // Number lists are read as pairs: the two forehead numbers give one point, and the four of the
  // advanced landmarks give two.
  EXPECT_EQ(faces[0]->forehead.size(), 1u);
  EXPECT_EQ(faces[0]->ExtraKeypoint.size(), 2u);
  EXPECT_EQ(faces[0]->GetFrameSize(), FrameSize(720, 1280));
  const ActionList& person = webcam.GetActions()[0];
  ASSERT_EQ(person.size(), 1u);
  EXPECT_EQ(person[0]->GetActionID(), triggerType::Blink);
  EXPECT_EQ(webcam.GetPixelFacekeypointArray()->size(), 4u * 106u);

  // The switch is only remembered here; the renders follow when the next new frame is processed.
  // The same faces are still fed then, so it is the switch that hides them.
  webcam.SetDebugPointShow(false);
  EXPECT_EQ(ShownRenders(), 3);  // until the next new frame
  ASSERT_TRUE(NewFrame());
  EXPECT_EQ(ShownRenders(), 0);
}

TEST_F(CameraSource, HandsAreSpreadOverThePersonsInOrder) {
  windowsvideodetect_camera& webcam = Start();
  SwitchOn({triggerType::OK, triggerType::Blink});
  feed.For(MLServiceType(detectType::Face)).faces = {Face(10)};
  FeedHands(2);
  ASSERT_TRUE(NewFrame());
  // One face and two hands make two persons. The first hand joins the person of the face, after
  // its Blink, and the second opens a person of its own that has no face action.
  const PersonActions& persons = webcam.GetActions();
  ASSERT_EQ(persons.size(), 2u);
  ASSERT_EQ(persons[0].size(), 2u);
  EXPECT_EQ(persons[0][0]->GetActionID(), triggerType::Blink);
  EXPECT_EQ(persons[0][1]->GetActionID(), triggerType::OK);
  ASSERT_EQ(persons[1].size(), 1u);
  EXPECT_EQ(persons[1][0]->GetActionID(), triggerType::OK);
  // The second hand starts at (100, 60) and measures 20 by 30, so its opposite corner is (120,
  // 90).
  actioninfo expected(FrameSize(720, 1280));
  expected.PushRect(100, 60, 120, 90);
  EXPECT_EQ(persons[1][0]->GetRect(), expected.GetRect());
}

TEST_F(CameraSource, AHandArrayOfTheWrongLengthIsLoggedAndGivesNoHands) {
  windowsvideodetect_camera& webcam = Start();
  SwitchOn({triggerType::OK});
  // Six elements of (2, 0) make the header announce two hands, which need 1 + 5 * 2 = 11 elements.
  // On a mismatch the whole array is dropped, not read as far as it goes.
  feed.For(MLServiceType(detectType::HandClassify)).run.array = mlservice::Points(6, {2, 0});
  ASSERT_TRUE(NewFrame());
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "Size Not Match handNums=2 handData=6"));
  EXPECT_TRUE(webcam.GetActions().empty());
}

TEST_F(CameraSource, PendingCodesSwitchTheDetectorsOnOrAreLost) {
  windowsvideodetect_camera& webcam = Start();
  faceseg& registry = rt->Get<faceseg>();
  // Face is 1, which is in neither the hand set nor the dynamic face set 62, so alone it switches
  // no detector on and nothing reaches the host.
  SwitchOn({triggerType::Face});
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "ActiveActions actions lost "));
  EXPECT_FALSE(registry.GetSegmentMark(detectType::Face));
  EXPECT_FALSE(registry.GetSegmentMark(detectType::HandClassify));
  EXPECT_TRUE(bridge->ai.activeActions.empty());

  // Empties the pending codes, so the next round counts two and not three. The log is cleared too,
  // so that the messages below come from the second round.
  webcam.resetDetectFlag();
  logs.Clear();
  SwitchOn({triggerType::OK, triggerType::Blink});
  EXPECT_TRUE(logs.Contains("actions 2"));
  EXPECT_TRUE(logs.Contains("value 512"));
  // The code is tested against both masks: 512 leaves 512 under the hand mask and 0 under the face
  // mask, so OK calls for the hand detector and Blink for the face detector.
  EXPECT_TRUE(logs.Contains("value = 512, hand = 512, face = 0"));
  EXPECT_TRUE(logs.Contains("Hand Detect ON"));
  EXPECT_TRUE(logs.Contains("Face Detect ON"));
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Warning, "ActiveActions actions filter none callback"));
  EXPECT_TRUE(registry.GetSegmentMark(detectType::Face));
  EXPECT_TRUE(registry.GetSegmentMark(detectType::HandClassify));
  webcam.resetDetectFlag();
  EXPECT_TRUE(webcam.stickerActions.empty());
  EXPECT_FALSE(registry.GetSegmentMark(detectType::Face));
  // After the reset the point array is present but empty, which is not the same as having none.
  EXPECT_EQ(webcam.GetPixelFacekeypointArray(), PixelPoints{});
}

TEST_F(CameraSource, TwoFacesSendFourHundredTwentyFourNumbers) {
  windowsvideodetect_camera& webcam = Start();
  SwitchOn({triggerType::Blink});
  feed.For(MLServiceType(detectType::Face)).faces = {Face(10), Face(20)};
  ASSERT_TRUE(NewFrame());
  webcam.PushNewFaceLandMark();
  ASSERT_EQ(bridge->ai.pushedLandmarks.size(), 1u);
  // This source sends 106 * 2 = 212 numbers for a face and no angles, so two faces make 424, and
  // index 212 is the x of the second face's first landmark, 20.
  EXPECT_EQ(bridge->ai.pushedLandmarks[0].size(), 424u);
  EXPECT_NEAR(bridge->ai.pushedLandmarks[0][212], 20.0, 1e-3);
}

TEST_F(CameraSource, TheSegmentationMarkReachesTheOlderWrapper) {
  windowsvideodetect_camera& webcam = Start();
  webcam.SetCnnSegMark(true);
  EXPECT_TRUE(webcam.cnnSegMark);
  // The mark is kept in two places, the source's own member and the cnnseg object of the runtime,
  // and one call has to set both.
  EXPECT_TRUE(rt->Get<cnnseg>().GetSegmentMark());
  webcam.Swicth2LinearSpace(true);
  EXPECT_TRUE(logs.Contains("VIDEO::sRGB::TRANSFER::START"));
  EXPECT_TRUE(webcam.isAdvanced);
}

TEST_F(CameraSource, OnTheDesktopTheSelectorFallsBackToTheRecordedFramesWhenNoCameraOpens) {
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "camera opens" : "no camera");
    // A runtime for each round lets the choice start afresh, untouched by the source picked in the
    // round before.
    glimmora::testing::TestRuntime own;
    detection::testing::FlagScope platform("_PLATFORM_MACOS");
    FakeCamera webcam;
    webcam.opens = opens;
    own->Get<videocapture::CaptureModule>().SetMaker([&] { return std::make_unique<FakeCapture>(webcam); });
    InstallDesktopSources(*own);
    own->Get<videodecet>().ChooseSource(*own);
    basevideodetect& selected = own->Get<videodecet>().Source();
    // The two casts are checked in opposite directions, so exactly one of the two kinds of source
    // is selected in each round.
    EXPECT_EQ(dynamic_cast<windowsvideodetect_camera*>(&selected) != nullptr, opens);
    EXPECT_EQ(dynamic_cast<windowsvideodetect_file*>(&selected) != nullptr, !opens);
  }
}

}  // namespace
}  // namespace glimmora::detection_sources
