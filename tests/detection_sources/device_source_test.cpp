// The device source on the host path and the in-engine path: start-up, the camera texture, the
// frame's records, new-frame callbacks and landmarks back to the host.
#include <gtest/gtest.h>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "source_fixture.h"

namespace glimmora::detection_sources {
namespace {

using testing::Concat;
using testing::ExtraFace;
using testing::RawFace;
using namespace detection_defined;

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class DeviceSource : public testing::SourceTest {};

// Until the host gives a texture, a placeholder of 16 by 16 stands in for the camera, so a
// material that samples DEVICE_CAPTURE finds something bound.
TEST_F(DeviceSource, InitializePublishesThePlaceholderCaptureAndQueuesTheBackground) {
  androidvideodetect& device = StartDevice();
  ASSERT_NE(device.mCamTexEntity, nullptr);
  EXPECT_EQ(device.mCamTexEntity->GetSize(), maths::vector2(16, 16));
  EXPECT_EQ(device.mCamTexStream->GetSize(), maths::vector2(16, 16));
  EXPECT_EQ(device.mCamTexStream->format, tamrixcore::PF_R8G8B8);
  EXPECT_EQ(runtime::Current().Get<tamrixcore::Engine>().GetResourceSystem().BoundTexture("DEVICE_CAPTURE"),
            device.mCamTexEntity);
  ASSERT_NE(device.node, nullptr);
  EXPECT_EQ(queue.GetLayer(render::RenderLayer::Input).nodes.size(), 1u);
  EXPECT_TRUE(device.useZPTSignal);
  EXPECT_FALSE(device.useInternalDetectFace);
  EXPECT_TRUE(device.isShowBaseVideo);
  // The placeholder's size is not reported as the video size: that stays empty until SetTexture
  // accepts one. The point array is likewise absent, not merely empty.
  EXPECT_FALSE(device.GetVideoSize());
  EXPECT_EQ(device.GetPixelFacekeypointArray(), std::nullopt);
}

TEST_F(DeviceSource, SetTextureBindsTheHostTextureAndRefusesAMissingSizeOrId) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  EXPECT_TRUE(logs.Contains("video size w: 720 h: 1280"));
  ASSERT_NE(device.mCamTexEntity, nullptr);
  EXPECT_EQ(device.mCamTexEntity->GetHostID(), 7u);
  EXPECT_EQ(device.GetVideoSize(), FrameSize(720, 1280));
  // The stream is scaled to one pixel unless a YUV frame arrives on the host path.
  EXPECT_EQ(device.GetVideoFrame()->GetSize(), maths::vector2(1, 1));
  // For this format the RGB frame is the same object as the video frame.
  EXPECT_EQ(device.GetVideoFrameRGB(), device.GetVideoFrame());
  // The background node has to sample the new texture too; replacing the member alone would leave
  // the old one on its material.
  const int diffuse = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  EXPECT_EQ(device.node->render->GetParameter(diffuse).asHandle(), device.mCamTexEntity);
  // Publishing is the entry's business: DEVICE_CAPTURE still shows the placeholder.
  EXPECT_NE(runtime::Current().Get<tamrixcore::Engine>().GetResourceSystem().BoundTexture("DEVICE_CAPTURE"),
            device.mCamTexEntity);

  // Kept to show that a refused call leaves the earlier texture and size in force.
  const tamrixcore::TexturePtr bound = device.mCamTexEntity;
  struct Case {
    const char* name;
    std::optional<FrameSize> size;
    std::optional<std::uint32_t> id;
  };
  // NaN has its own case because it compares false with any number, so a check for sizes of zero
  // or less would let it through.
  const Case refused[] = {{"no size", std::nullopt, 9u},
                          {"no id", FrameSize(640, 480), std::nullopt},
                          {"negative size", FrameSize(-640, 480), 9u},
                          {"NaN size", FrameSize(std::nanf(""), 480), 9u}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so an error logged for an earlier one cannot satisfy the check.
    logs.Clear();
    device.SetTexture(c.size, c.id, tamrixcore::PF_R8G8B8A8);
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "empty size or texid"));
    EXPECT_EQ(device.mCamTexEntity, bound);
    EXPECT_EQ(device.GetVideoSize(), FrameSize(720, 1280));
  }
  GiveTexture(tamrixcore::PF_YUV420P);
  // With a YUV format on the host path the stream gets the full frame size, not the one pixel seen
  // above.
  EXPECT_EQ(device.GetVideoFrame()->GetSize(), maths::vector2(720, 1280));
}

TEST_F(DeviceSource, WithoutOpenGLTheFrameworksInputTextureIsTaken) {
  androidvideodetect& device = StartDevice();
  auto input = std::make_shared<tamrixcore::TextureEntity>();
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetOrvelInputTex(input);
  device.SetTexture(FrameSize(720, 1280), 7u, tamrixcore::PF_R8G8B8A8);
  // The id 7 is passed but not used for a texture: once the framework has an input texture, that
  // very object is taken.
  EXPECT_EQ(device.mCamTexEntity, input);
}

TEST_F(DeviceSource, RawArraysGiveTheirWholeFacesOnly) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  struct Case {
    std::size_t numbers, faces;
  };
  // A face takes 106 * 2 landmark numbers and 3 angles, 215 in all. So 430 numbers are two faces,
  // 300 are one with 85 left over, and 214 are one number short of a face.
  for (Case c : {Case{430, 2}, Case{300, 1}, Case{214, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.numbers);
    NumberList raw = Concat({RawFace(), RawFace(150, 250)});
    raw.resize(c.numbers, 1.0);
    bridge->ai.rawarray = raw;
    device.Update(0.03);
    EXPECT_EQ(device.GetFaces().size(), c.faces);
    // The array is present even with no faces, and then has size 0.
    EXPECT_EQ(device.GetPixelFacekeypointArray()->size(), 106 * c.faces);
  }
}

TEST_F(DeviceSource, HostFacesCarryLandmarksExtraPointsAndAngles) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  bridge->ai.rawarray = Concat({RawFace(), RawFace(150, 250, {1, 2, 3})});
  bridge->ai.extraFacePoints = Concat({ExtraFace(), ExtraFace(500, 600)});
  device.Update(0.03);
  const FaceList& faces = device.GetFaces();
  ASSERT_EQ(faces.size(), 2u);
  // Landmark k of a raw face lies at (x + k, y + 2k), so landmark 3 of the face at (150, 250) is
  // (153, 256).
  EXPECT_EQ(faces[1]->PixelKeypoint[3], maths::vector2(153, 256));
  EXPECT_EQ(faces[1]->GetRotation(), maths::vector3(1, 2, 3));
  // Extra points are stored relative to the frame, so they are turned back into pixels before the
  // comparison.
  EXPECT_EQ(faces[1]->toAbsoluteCoordinates(*faces[1]->GetExtraKeypoint(2)), maths::vector2(502, 602));
  // A face has 134 extra points, which makes 268 for two. In the ordinary array the second face
  // starts at index 106.
  EXPECT_EQ(device.GetExtraPixelFacekeypointArray()->size(), 268u);
  EXPECT_EQ((*device.GetPixelFacekeypointArray())[106], maths::vector2(150, 250));
  // Later calls in the frame answer the same records; the next Update empties them first.
  EXPECT_EQ(&device.GetFaces(), &faces);
  EXPECT_EQ(device.GetFaces()[0], faces[0]);
  bridge->ai.rawarray = NumberList{};
  device.Update(0.03);
  // Reads the member directly, because GetFaces would build the records again. The empty list
  // shows that Update does the clearing and GetFaces the filling.
  EXPECT_TRUE(device.faces.empty());
  EXPECT_TRUE(device.GetFaces().empty());
}

TEST_F(DeviceSource, FewerExtraPointsThanFacesLeaveThoseFacesWithoutExtraPoints) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  bridge->ai.rawarray = Concat({RawFace(), RawFace()});
  bridge->ai.extraFacePoints = ExtraFace();  // the second face's are missing
  // The extra array holds 268 numbers, enough for the first face only. The second keeps its record
  // and merely lacks extra points.
  device.Update(0.03);
  ASSERT_EQ(device.GetFaces().size(), 2u);
  EXPECT_EQ(device.GetFaces()[0]->ExtraKeypoint.size(), 134u);
  EXPECT_TRUE(device.GetFaces()[1]->ExtraKeypoint.empty());
  // An empty extra array gives no extra landmarks and an empty extra array.
  bridge->ai.extraFacePoints = NumberList{};
  device.Update(0.03);
  ASSERT_EQ(device.GetFaces().size(), 2u);
  EXPECT_TRUE(device.GetFaces()[0]->ExtraKeypoint.empty());
  EXPECT_EQ(device.GetExtraPixelFacekeypointArray(), PixelPoints{});
}

TEST_F(DeviceSource, MotionResultsGoToTheirPersonsAndTheFrameStartsWithThreeLists) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  // For each person comes a count, then seven numbers an action: code, centre x and y, and four of
  // the rectangle. This reads as one action for person 1, the count 0 for person 2 and one action
  // for person 3, 17 numbers in all. A count of 0 has to be consumed, or the persons after it
  // would shift.
  bridge->ai.motionResult = NumberList{1, 4, 360, 640, 300, 600, 420, 680, 0, 1, 2, 10, 20, 0, 0, 20, 40};
  device.Update(0.03);
  const PersonActions& persons = device.GetActions();
  ASSERT_EQ(persons.size(), 3u);
  ASSERT_EQ(persons[0].size(), 1u);
  EXPECT_TRUE(persons[1].empty());
  ASSERT_EQ(persons[2].size(), 1u);
  EXPECT_EQ(persons[0][0]->GetActionID(), triggerType::OpenMouth);
  // The pixel centre (360, 640) is the middle of the 720 by 1280 frame, which is (0, 0) in the
  // stored coordinates.
  EXPECT_EQ(*persons[0][0]->GetCenter(), maths::vector2(0, 0));
  EXPECT_EQ(persons[2][0]->GetActionID(), triggerType::Blink);
  bridge->ai.motionResult.reset();
  device.Update(0.03);
  // Without a motion result there are still three lists, empty ones, so nothing remains from the
  // frame before.
  EXPECT_EQ(device.GetActions(), PersonActions(3));
}

TEST_F(DeviceSource, IsActionAnswersTheFirstMatchInPersonOrder) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  // Before any motion result the answer is false with a null pointer, so the flag has to be tested
  // before the action is used.
  EXPECT_EQ(device.isAction(triggerType::Blink), std::make_pair(false, std::shared_ptr<actioninfo>()));
  // Person 1 opens the mouth, person 2 blinks twice, person 3 blinks.
  bridge->ai.motionResult = NumberList{1, 4, 1, 1, 0, 0,  2,  2, 2, 2, 5, 5, 0, 0,  10, 10,
                                       2, 7, 7, 0, 0, 14, 14, 1, 2, 9, 9, 0, 0, 18, 18};
  device.Update(0.03);
  auto [found, action] = device.isAction(triggerType::Blink);
  EXPECT_TRUE(found);
  // Three blinks are present, with centres at 5, 7 and 9. The one at 5 is expected: the first
  // action of person 2, since person 1 has none.
  EXPECT_EQ(action, device.GetActions()[1][0]);
  EXPECT_FALSE(device.isAction(triggerType::ThumbUp).first);
}

TEST_F(DeviceSource, NewFrameCallbacksRunAfterEachUpdateAndAreHeldWeakly) {
  androidvideodetect& device = StartDevice();
  std::vector<std::string> calls;
  value::FunctionPtr first = value::MakeFunction("first", [&](const value::Values&) {
    calls.push_back("first");
    return value::Values{};
  });
  value::FunctionPtr second = value::MakeFunction("second", [&](const value::Values&) {
    calls.push_back("second");
    return value::Values{};
  });
  device.AddNewframeCallback(first);
  device.AddNewframeCallback(second);
  device.AddNewframeCallback(first);
  EXPECT_TRUE(device.Update(0.03));  // also before the first camera texture
  // Callbacks run in the order they were added, and one that was added twice runs twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
  // Registered twice, removed once: no longer called. A callback let go drops out.
  device.RemoveNewframeCallback(first);
  // This drops the last strong reference to the second callback. It is never removed by a call, so
  // its silence below shows that the source does not keep it alive.
  second.reset();
  calls.clear();
  device.Update(0.03);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DeviceSource, PushNewFaceLandMarkSendsOnlyWholeFaces) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  device.Update(0.03);
  device.PushNewFaceLandMark();  // no faces: an empty list is sent
  ASSERT_EQ(bridge->ai.pushedLandmarks.size(), 1u);
  EXPECT_TRUE(bridge->ai.pushedLandmarks[0].empty());

  bridge->ai.rawarray = Concat({RawFace(), RawFace(120, 220)});
  device.Update(0.03);
  const FaceList& faces = device.GetFaces();
  // Keypoint holds coordinates relative to the frame, with the origin at its centre. The edit is
  // made on a copy and goes back through UpdateKeypoints, as a warp of the face would do.
  faceinfo::Points warped = faces[0]->Keypoint;
  warped[0] = maths::vector2(0, 0);  // the frame's centre
  faces[0]->UpdateKeypoints(warped);
  device.PushNewFaceLandMark();
  ASSERT_EQ(bridge->ai.pushedLandmarks.size(), 2u);
  const NumberList& sent = bridge->ai.pushedLandmarks[1];
  // Two faces of 215 numbers. The moved landmark 0 comes back as the pixel (360, 640), the next
  // one keeps its x of 101, and the angles of the first face follow its 212 landmark numbers at
  // 212 to 214.
  ASSERT_EQ(sent.size(), 430u);
  EXPECT_NEAR(sent[0], 360, 1e-3);
  EXPECT_NEAR(sent[1], 640, 1e-3);
  EXPECT_NEAR(sent[2], 101, 1e-3);
  EXPECT_EQ((std::vector<double>(sent.begin() + 212, sent.begin() + 215)), (std::vector<double>{5, 6, 7}));
  // Builds the same list without sending it: the count of pushes is still 2 at the end of the
  // test.
  EXPECT_EQ(device.GetNewFaceLandMark(), sent);

  // A write-back that leaves a face with other than 106 landmarks sends nothing that frame.
  faces[1]->Keypoint.pop_back();
  device.PushNewFaceLandMark();
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 2u);
}

TEST_F(DeviceSource, PushNewFaceAdavanceLandmarkSendsWholeExtraFacesOnly) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  bridge->ai.rawarray = RawFace();
  bridge->ai.extraFacePoints = ExtraFace();
  device.Update(0.03);
  // Update leaves the face list empty and this call fills it, so it has to come before the direct
  // access to device.faces below.
  device.GetFaces();
  device.PushNewFaceAdavanceLandmark();
  ASSERT_EQ(bridge->ai.pushedAdvanceLandmarks.size(), 1u);
  EXPECT_EQ(bridge->ai.pushedAdvanceLandmarks[0].size(), 268u);
  // Index 2 is the x of the second extra point, 301.
  EXPECT_NEAR(bridge->ai.pushedAdvanceLandmarks[0][2], 301, 1e-3);
  device.faces[0]->ExtraKeypoint.pop_back();
  // With 133 extra points left the face is no longer whole, so no further list is sent.
  device.PushNewFaceAdavanceLandmark();
  EXPECT_EQ(bridge->ai.pushedAdvanceLandmarks.size(), 1u);
}

TEST_F(DeviceSource, SetFacesPutsTheHostsFacesInPlaceForTheFrame) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  bridge->ai.rawarray = RawFace();
  device.Update(0.03);
  // Two whole faces and two stray numbers, which are dropped. The given faces replace the one of
  // the raw array, but only until the next Update, which brings that one back.
  device.SetFaces(Concat({RawFace(10, 20), RawFace(30, 40), NumberList{1, 2}}));
  ASSERT_EQ(device.GetFaces().size(), 2u);
  EXPECT_EQ(device.GetFaces()[1]->PixelKeypoint[0], maths::vector2(30, 40));
  device.Update(0.03);
  EXPECT_EQ(device.GetFaces().size(), 1u);
}

TEST_F(DeviceSource, SetShowHidesAndShowsTheBackground) {
  androidvideodetect& device = StartDevice();
  auto shown = [&] { return device.node->IsRenderProperty(tamrixcore::RP_SHOW); };
  // The state is recorded and not assumed: showing is already on after Initialize, so
  // SetShow(true) has to leave the node as it is.
  const bool initially = shown();
  device.SetShow(true);  // right after Initialize: nothing changes
  EXPECT_EQ(shown(), initially);
  device.SetShow(false);
  EXPECT_FALSE(device.isShowBaseVideo);
  EXPECT_FALSE(shown());
  device.SetShow(true);
  EXPECT_TRUE(shown());
}

TEST_F(DeviceSource, SwitchesAndInertOperations) {
  androidvideodetect& device = StartDevice();
  device.switchHandSignal(false);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "videodecet:switchHandSignal = false"));
  EXPECT_FALSE(device.useZPTSignal);
  device.SetuseInternalDetectFace(true);
  EXPECT_TRUE(device.useInternalDetectFace);
  device.SetCnnSegMark(true);
  EXPECT_TRUE(device.cnnSegMark);
  // Offers tells whether this source supports an operation; the debug points are not among those
  // of the device source.
  EXPECT_TRUE(device.Offers(SourceOperation::SetCnnSegMark));
  EXPECT_FALSE(device.Offers(SourceOperation::SetDebugPointShow));
  EXPECT_EQ(device.GetBodyPoints(), std::nullopt);
  bridge->ai.extraFacePoints = NumberList{1, 2, 3};
  // The host's extra array is passed through as it is, even though three numbers make no whole
  // face.
  EXPECT_EQ(device.GetExtrapoints(), (NumberList{1, 2, 3}));
}

TEST_F(DeviceSource, OnTheInEnginePathFacesAndTheirActionsComeFromTheFaceDetector) {
  androidvideodetect& device = StartDevice(/*inEngine=*/true);
  EXPECT_TRUE(device.useInternalDetectFace);
  device.ActiveActions({triggerType::Face});
  device.launchDetectFlag();
  GiveTexture();
  // Two landmarks are enough on this path: the detector's points are taken as they come, without
  // the 106 a face has in the host's array.
  const mlservice::FaceData face{{MLDataType::FACE_LANDMARK, {10, 20, 30, 40}},
                                 {MLDataType::FACE_ANGULAR, {1, 2, 3}},
                                 {MLDataType::FACE_RECT, {100, 200, 300, 400}},
                                 {MLDataType::FACE_ACTION, {triggerType::Blink, triggerType::OpenMouth}}};
  feed.For(MLServiceType(detectType::Face)).faces = {face, face};
  bridge->ai.motionResult = NumberList{1, 4, 0, 0, 0, 0, 0, 0};  // not read on this path
  device.Update(0.03);
  // The actions are a by-product of reading the faces here, so GetFaces has to be called first in
  // a frame; before that the list is empty.
  EXPECT_TRUE(device.GetActions().empty());  // before GetFaces
  const FaceList& faces = device.GetFaces();
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0]->PixelKeypoint, (faceinfo::Points{{10, 20}, {30, 40}}));
  EXPECT_EQ(faces[0]->GetRotation(), maths::vector3(1, 2, 3));
  const PersonActions& persons = device.GetActions();
  ASSERT_EQ(persons.size(), 2u);
  ASSERT_EQ(persons[1].size(), 2u);
  EXPECT_EQ(persons[1][1]->GetActionID(), triggerType::OpenMouth);
  actioninfo expected(FrameSize(720, 1280));
  // The middle of the face rectangle: (100 + 300) / 2 = 200 and (200 + 400) / 2 = 300. Actions of
  // a face have no position of their own and take this one.
  expected.PushCenter(200, 300);
  EXPECT_EQ(persons[1][1]->GetCenter(), expected.GetCenter());
  // No pixel point arrays on this path.
  EXPECT_EQ(device.GetPixelFacekeypointArray(), std::nullopt);
  // The host's raw array is not even asked for on this path.
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetRawarray), 0);
}

// The faces given by the host share the frame size of the source's runtime, not that of the runtime
// current when they are given.
TEST_F(DeviceSource, SetFacesSharesTheFrameSizeOfTheSourcesRuntime) {
  androidvideodetect& device = StartDevice();
  GiveTexture();
  device.Update(0.03);
  // Creating a second runtime makes it the current one while the source still belongs to the
  // first.
  glimmora::testing::TestRuntime other;
  device.SetFaces(RawFace(10, 20));
  ASSERT_EQ(device.GetFaces().size(), 1u);
  // The other runtime's frame size stays at zero; a lookup through the current runtime would have
  // written 720 by 1280 here.
  EXPECT_EQ(other->Get<FaceFrameSize>().Get(), FrameSize(0.0f, 0.0f));
  EXPECT_EQ(rt->Get<FaceFrameSize>().Get(), FrameSize(720.0f, 1280.0f));
}

}  // namespace
}  // namespace glimmora::detection_sources
