// The five-coefficient face lift behind the face-lift entries, over host frames of the recorded
// face (examples/recordings/face-walk, first frame, 720 x 1280): which nodes a frame shows and
// activates, which landmarks it moves and writes back, what it sends to the host, and its start,
// resize and release.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/face_lift_driver.h"
#include "detection/records/face_info.h"
#include "detection_sources/videodecet.h"
#include "entries_fixture.h"
#include "facelift/mouth_scale.h"
#include "facelift/newfacelift.h"
#include "facelift/nose_shin.h"
#include "platform/tamrixcore/engine.h"
#include "recorded_face.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"

namespace glimmora::camera {
namespace {

using entry_testing::Faces;
using entry_testing::HostFace;
using entry_testing::StartedEntryTest;
using Points = detection::faceinfo::Points;

// Arguments of SetFaceliftLevel in the order eye, face, chin, nose, mouth, with levels from 0 to
// 100 in these tests. All five are plain doubles, so a swapped pair compiles without complaint and
// tests the wrong coefficient.
value::Values Levels(double eye, double face, double chin, double nose, double mouth) {
  return {value::Num(eye),  value::Num(face),  value::Num(chin),
          value::Num(nose), value::Num(mouth), value::Bool(true)};
}

class NewFaceLiftDriver : public StartedEntryTest {
 protected:
  // The cast to a reference throws std::bad_cast if another class is registered for this kind, so
  // a wrong driver fails the test at once instead of being used as this one.
  facelift::NewFaceLift& Lift() {
    return dynamic_cast<facelift::NewFaceLift&>(
        runtime::Current().Get<beauty::FaceLiftDrivers>().Of(beauty::FaceLiftKind::NewFaceLift));
  }
  // One host frame with these faces.
  void Frame(CameraEntry& main, detection_sources::NumberList faces) {
    // `faces` is taken by value and moved on, so a test can pass the same list to several frames.
    // The list has to be in place before SyncUpdate, which runs the frame.
    bridge->ai.rawarray = std::move(faces);
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
  }
  const detection::FaceList& FrameFaces() const {
    return runtime::Current().Get<detection_sources::videodecet>().Source().GetFaces();
  }
  // The landmarks of the frame's faces as detected: a frame with the face lift hidden.
  std::vector<Points> Detected(CameraEntry& main, const detection_sources::NumberList& faces) {
    // The lift writes its moved landmarks back into the frame's faces, so the untouched positions
    // can only be read from a frame without it. They are copied out, because the next frame brings
    // new values, and the lift is enabled again for the test's own frame.
    Lift().Disable();
    Frame(main, faces);
    Lift().Enable();
    std::vector<Points> detected;
    for (const auto& face : FrameFaces()) detected.push_back(face->Keypoint);
    return detected;
  }
  value::Value Param(render::QuadNode& quad, std::string_view name) const {
    const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
        tamrixcore::UNIFORM, std::string(name));
    return quad.render->GetParameter(slot);
  }
  float Number(render::QuadNode& quad, std::string_view name) const {
    const value::Value v = Param(quad, name);
    const auto* number = v.as<maths::vector1>();
    // A missing parameter, or one of another type, gives NaN. NaN equals nothing and is near
    // nothing, so the check fails, where a default of 0 could pass as a real coefficient.
    return number ? number->x : std::nanf("");
  }
  int LayerSequence() const {
    return runtime::Current().Get<render::RenderQueue>().GetCamera("FaceLift")->GetSequence();
  }
  static bool Active(render::CameraNode& camera) { return camera.camera->isActivated(); }
  static bool Shown(render::QuadNode& quad) { return quad.render->IsRenderProperty(tamrixcore::RP_SHOW); }
  // A distance in normalised coordinates, where the frame spans -1 to 1 on both axes. On a 720
  // wide frame a move of 1e-4 along x is 0.036 pixels.
  static float Moved(const Points& before, const Points& after, std::size_t id) {
    return glm::length(after[id] - before[id]);
  }
};

TEST_F(NewFaceLiftDriver, AllLevelsZeroReadsDrawsMovesAndSendsNothing) {
  CameraEntry& main = StartPhone();
  Call("InitFaceLift", {value::Bool(true)});
  facelift::NewFaceLift& lift = Lift();
  ASSERT_TRUE(lift.Initialized());
  const std::vector<Points> detected = Detected(main, Faces({HostFace()}));
  bridge->ai.pushedLandmarks.clear();
  Frame(main, Faces({HostFace()}));
  // Compared exactly, without a tolerance: with all levels at zero the driver may not even rewrite
  // the points with rounded values.
  EXPECT_EQ(FrameFaces()[0]->Keypoint, detected[0]);
  EXPECT_TRUE(bridge->ai.pushedLandmarks.empty());
  EXPECT_FALSE(Shown(*lift.mainquadnode));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Active(*lift.camera[i])) << i;
    EXPECT_FALSE(Shown(*lift.facenode[i])) << i;
    EXPECT_FALSE(Shown(*lift.backnode[i])) << i;
  }
}

TEST_F(NewFaceLiftDriver, OneFaceDrawsWithCameraOneAloneFromTheLayerInput) {
  CameraEntry& main = StartPhone();
  // InitFaceLift is not called in this test; setting the levels is enough for the next frame to
  // draw.
  Call("SetFaceliftLevel", Levels(0, 100, 0, 0, 0));
  facelift::NewFaceLift& lift = Lift();
  const std::vector<Points> detected = Detected(main, Faces({HostFace()}));
  bridge->ai.pushedLandmarks.clear();
  Frame(main, Faces({HostFace()}));
  const int S = LayerSequence();
  EXPECT_TRUE(Active(*lift.camera[0]));
  EXPECT_FALSE(Active(*lift.camera[1]));
  EXPECT_FALSE(Active(*lift.camera[2]));
  EXPECT_TRUE(Shown(*lift.facenode[0]));
  EXPECT_TRUE(Shown(*lift.backnode[0]));
  EXPECT_FALSE(Shown(*lift.facenode[1]));
  EXPECT_TRUE(Shown(*lift.mainquadnode));
  for (int i = 0; i < 3; ++i) {
    // A camera and its two quads share one sequence number, and the numbers count down from the
    // layer's: S - 11, S - 12, S - 13. Changing one of the three without the others would separate
    // a quad from the camera meant to draw it.
    EXPECT_EQ(lift.camera[i]->GetSequence(), S - 11 - i) << i;
    EXPECT_EQ(lift.facenode[i]->render->GetSequence(), S - 11 - i) << i;
    EXPECT_EQ(lift.backnode[i]->render->GetSequence(), S - 11 - i) << i;
    EXPECT_EQ(Number(*lift.facenode[i], "UNIFORM_SCALERATIO"), 0.0f) << "eye level 0";
  }
  const tamrixcore::TexturePtr input =
      runtime::Current().Get<render::RenderQueue>().GetLinkedTexture("FaceLift");
  ASSERT_NE(input, nullptr);
  // A single face is also the last one in the chain, so its quads read the layer's input directly,
  // and the main quad shows their result from tex[0].
  EXPECT_EQ(Param(*lift.facenode[0], "TEXTURE_DIFFUSE").asHandle(), input);
  EXPECT_EQ(Param(*lift.backnode[0], "TEXTURE_DIFFUSE").asHandle(), input);
  EXPECT_EQ(Param(*lift.mainquadnode, "TEXTURE_DIFFUSE").asHandle(), lift.tex[0]);
  EXPECT_NEAR(Number(*lift.facenode[0], "UNIFORM_FACECOEF"), 0.48f, 1e-6f);

  // The contour's first landmark goes straight towards the nose bridge (43) by its lens's share.
  const Points& before = detected[0];
  const Points& after = FrameFaces()[0]->Keypoint;
  // Worked through, delta is 0.018 * 0.48 * 1.2 = 0.010368 and share is about 0.9985. The landmark
  // therefore moves by about 0.01035, which is at most 3.7 pixels across a 720 wide frame.
  const float R = 0.3744f, delta = 0.018f * 0.48f * 1.2f;
  const float share = std::pow(R * R / (R * R + delta * delta), 2.0f);
  const maths::vector2 towards = glm::normalize(before[43] - before[0]);
  EXPECT_NEAR(after[0].x, before[0].x + share * delta * towards.x, 1e-5f);
  EXPECT_NEAR(after[0].y, before[0].y + share * delta * towards.y, 1e-5f);
  // The eye level is 0, so these points have to come back exactly as detected.
  for (std::size_t id : {52u, 55u, 58u, 61u, 72u, 73u, 75u, 76u}) EXPECT_EQ(after[id], before[id]) << id;
  // Sent once, in pixels: the moved landmark.
  ASSERT_EQ(bridge->ai.pushedLandmarks.size(), 1u);
  const auto& sent = bridge->ai.pushedLandmarks[0];
  ASSERT_GE(sent.size(), 2u);
  // Normalised x from -1 to 1 becomes 0 to 720, and y is flipped so that 1 is the top: the point
  // (0, 0) is sent as (360, 640).
  EXPECT_NEAR(sent[0], (after[0].x + 1) * 360, 0.01);
  EXPECT_NEAR(sent[1], (1 - after[0].y) * 640, 0.01);
}

TEST_F(NewFaceLiftDriver, TheEyeLevelSetsTheScaleRatioAndTheRadii) {
  CameraEntry& main = StartPhone();
  struct Case {
    double level;
    float ratio;
  };
  Call("InitFaceLift", {value::Bool(true)});
  // Measured once and used for both levels, because each frame brings the same recorded face.
  const std::vector<Points> detected = Detected(main, Faces({HostFace()}));
  const Points& p = detected[0];
  // The ratio is 0.5 at both levels, so it only tells that the eye step is on. The strength lies
  // in the radii, which grow with the level.
  for (const Case& c : {Case{40, 0.5f}, Case{100, 0.5f}}) {
    SCOPED_TRACE(c.level);
    Call("SetFaceliftLevel", Levels(c.level, 0, 0, 0, 0));
    Frame(main, Faces({HostFace()}));
    facelift::NewFaceLift& lift = Lift();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Number(*lift.facenode[i], "UNIFORM_SCALERATIO"), c.ratio);
    const value::Value radiusValue = Param(*lift.facenode[0], "UNIFORM_RADIUS");
    const auto* radius = radiusValue.as<maths::vector2>();
    ASSERT_TRUE(radius);
    // Level 40 gives 0.72 * 1.44 = 1.0368 and level 100 gives 0.72 * 2.1 = 1.512, each multiplied
    // by a distance between two detected landmarks.
    const float gain = 0.72f * (1.0f + 0.011f * static_cast<float>(c.level));
    EXPECT_NEAR(radius->x, glm::length(p[54] - p[74]) * gain, 1e-5f);
    EXPECT_NEAR(radius->y, glm::length(p[59] - p[77]) * gain, 1e-5f);
    // The eyes open wider: their top and bottom move apart.
    const Points& after = FrameFaces()[0]->Keypoint;
    // The factor asks for at least 0.1 percent more opening, so rounding alone cannot satisfy the
    // check.
    EXPECT_GT(glm::length(after[72] - after[73]), glm::length(p[72] - p[73]) * 1.001f) << "first eye";
    EXPECT_GT(glm::length(after[75] - after[76]), glm::length(p[75] - p[76]) * 1.001f) << "second eye";
  }
}

TEST_F(NewFaceLiftDriver, TwoFacesAreSentTwiceTheFirstSendWithOnlyFaceOneMoved) {
  CameraEntry& main = StartPhone();
  Call("SetFaceliftLevel", Levels(0, 100, 100, 0, 0));
  const auto faces = Faces({HostFace(), HostFace(0, 300)});
  // Run for its frame with the lift hidden; the returned landmarks are not needed, since this test
  // compares with the host's own numbers.
  Detected(main, faces);
  bridge->ai.pushedLandmarks.clear();
  Frame(main, faces);
  const auto& pushed = bridge->ai.pushedLandmarks;
  ASSERT_EQ(pushed.size(), 2u);
  ASSERT_EQ(pushed[0].size(), pushed[1].size());
  // Both faces lie one after the other in a single list, so face 2 starts at half its length.
  const std::size_t perFace = pushed[0].size() / 2;
  ASSERT_GE(perFace, 212u);
  const auto original = HostFace(0, 300);
  bool firstMoved = false;
  for (std::size_t i = 0; i < 212; ++i) {
    // One and the same number has to agree between the two sends and differ from the host's value
    // by more than 0.01. That shows face 1 was already moved at the first send and was not moved
    // again before the second.
    firstMoved |=
        std::abs(pushed[0][i] - pushed[1][i]) < 1e-9 && std::abs(pushed[0][i] - HostFace()[i]) > 0.01;
    EXPECT_NEAR(pushed[0][perFace + i], original[i], 0.01) << "face 2 as detected in the first send: " << i;
  }
  EXPECT_TRUE(firstMoved) << "face 1 moved in both sends";
  bool secondMoved = false;
  // Face 2 is reshaped between the sends, so its change shows in the second list only.
  for (std::size_t i = 0; i < 212; ++i) secondMoved |= std::abs(pushed[1][perFace + i] - original[i]) > 0.01;
  EXPECT_TRUE(secondMoved);
  facelift::NewFaceLift& lift = Lift();
  EXPECT_TRUE(Active(*lift.camera[0]));
  EXPECT_TRUE(Active(*lift.camera[1]));
  EXPECT_FALSE(Active(*lift.camera[2]));
  // The last face reads the layer's input, face 1 the target of face 2.
  EXPECT_EQ(Param(*lift.facenode[0], "TEXTURE_DIFFUSE").asHandle(), lift.tex[1]);
  EXPECT_EQ(Param(*lift.backnode[0], "TEXTURE_DIFFUSE").asHandle(), lift.tex[1]);
}

TEST_F(NewFaceLiftDriver, OfFourFacesTheFirstThreeAreReshaped) {
  CameraEntry& main = StartPhone();
  Call("SetFaceliftLevel", Levels(0, 100, 0, 0, 0));
  const auto faces = Faces({HostFace(), HostFace(0, 200), HostFace(0, -200), HostFace(0, 400)});
  const std::vector<Points> detected = Detected(main, faces);
  Frame(main, faces);
  ASSERT_EQ(FrameFaces().size(), 4u);
  // The driver has three cameras, one for each face it reshapes. A fourth face stays in the
  // frame's list with its landmarks exactly as detected.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_GT(Moved(detected[k], FrameFaces()[k]->Keypoint, 0), 1e-4f) << k;
  EXPECT_EQ(FrameFaces()[3]->Keypoint, detected[3]);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Active(*Lift().camera[i])) << i;
}

TEST_F(NewFaceLiftDriver, AFaceTurnedByFortyDegreesKeepsOnlyTheDriversOwnLandmarkSteps) {
  CameraEntry& main = StartPhone();
  Call("SetFaceliftLevel", Levels(0, 100, 0, 100, 50));
  for (double yaw : {40.0, -55.0}) {
    SCOPED_TRACE(yaw);
    const auto faces = Faces({HostFace(0, 0, yaw)});
    const std::vector<Points> detected = Detected(main, faces);
    Frame(main, faces);
    const Points& after = FrameFaces()[0]->Keypoint;
    facelift::NewFaceLift& lift = Lift();
    // From a turn of 40 degrees to either side the rate is 0, which takes the face, nose and mouth
    // coefficients in the shader to 0 as well.
    EXPECT_EQ(lift.rate, 0.0f);
    EXPECT_EQ(Number(*lift.facenode[0], "UNIFORM_FACECOEF"), 0.0f);
    EXPECT_EQ(Number(*lift.facenode[0], "UNIFORM_NOSECOEF"), 0.0f);
    EXPECT_EQ(Number(*lift.facenode[0], "UNIFORM_MOUTHCOEF"), 0.0f);
    // The contour step is not multiplied by the rate, so landmark 0 moves even though nothing is
    // reshaped in the image.
    EXPECT_GT(Moved(detected[0], after, 0), 1e-4f) << "the contour still moves";
    for (std::size_t id : {78u, 79u, 84u, 87u, 90u, 93u}) EXPECT_EQ(after[id], detected[0][id]) << id;
  }
  // Facing the camera the modules move their points.
  const auto faces = Faces({HostFace()});
  const std::vector<Points> detected = Detected(main, faces);
  Frame(main, faces);
  // The counterpart to the loop above: with the same levels but a face looking ahead, these points
  // do move. Without it, the exact equality there could simply mean that the modules were never
  // switched on.
  for (std::size_t id : {78u, 84u}) EXPECT_GT(Moved(detected[0], FrameFaces()[0]->Keypoint, id), 1e-5f) << id;
}

TEST_F(NewFaceLiftDriver, TheFaceAndChinStrengthsAreFadedByTheTurnOfTheHead) {
  CameraEntry& main = StartPhone();
  // The coefficient does not grow in line with the level: a face level of 25 gives 0.24, half of
  // the 0.48 that the chin gets at 100.
  Call("SetFaceliftLevel", Levels(0, 25, 100, 0, 0));
  struct Case {
    double yaw;
    float rate;
  };
  // The values follow 1 - |yaw| / 40, held at 0 from below: 20 gives 0.5, -30 gives 0.25, and 60
  // would give -0.5 but ends at 0. At -30 the face coefficient is then 0.24 * 0.25 = 0.06.
  for (const Case& c : {Case{0, 1.0f}, Case{20, 0.5f}, Case{-30, 0.25f}, Case{60, 0.0f}}) {
    SCOPED_TRACE(c.yaw);
    Frame(main, Faces({HostFace(0, 0, c.yaw)}));
    facelift::NewFaceLift& lift = Lift();
    EXPECT_FLOAT_EQ(lift.rate, c.rate);
    EXPECT_NEAR(Number(*lift.facenode[0], "UNIFORM_FACECOEF"), 0.24f * c.rate, 1e-6f);
    EXPECT_NEAR(Number(*lift.facenode[0], "UNIFORM_CHINCOEF"), 0.48f * c.rate, 1e-6f);
  }
}

TEST_F(NewFaceLiftDriver, HiddenOrWithoutFacesTheOverlayIsHidden) {
  CameraEntry& main = StartPhone();
  Call("SetFaceliftLevel", Levels(50, 50, 0, 0, 0));
  Frame(main, Faces({HostFace()}));
  facelift::NewFaceLift& lift = Lift();
  ASSERT_TRUE(Shown(*lift.mainquadnode));
  // An empty face list has to hide what the previous frame showed; otherwise the overlay would
  // stay on screen after the face has left.
  Frame(main, {});
  EXPECT_FALSE(Shown(*lift.mainquadnode));
  EXPECT_FALSE(Active(*lift.camera[0]));
  EXPECT_EQ(Call("SetShowFaceLift", {value::Bool(false)}), value::Bool(true));
  // Cleared after the hiding call, so that only the hidden frame, which does contain a face, is
  // judged.
  bridge->ai.pushedLandmarks.clear();
  Frame(main, Faces({HostFace()}));
  EXPECT_FALSE(Shown(*lift.mainquadnode));
  EXPECT_TRUE(bridge->ai.pushedLandmarks.empty());
  Call("SetShowFaceLift", {value::Bool(true)});
  Frame(main, Faces({HostFace()}));
  EXPECT_TRUE(Shown(*lift.mainquadnode));
}

TEST_F(NewFaceLiftDriver, TheCallbackStaysTheSameUntilReleaseAndTheResizeWaitsForTheQuads) {
  CameraEntry& main = StartPhone();
  facelift::NewFaceLift& lift = Lift();
  log.Clear();
  // The quads do not exist before InitFaceLift, so this early resize is skipped with a warning
  // that carries the ratio 1280 / 720.
  lift.OnResizeView(720, 1280);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning,
                           "newfacelift OnResizeView skip, aspect_ratio 1.7777777777778"));
  Call("InitFaceLift", {value::Bool(true)});
  // NewframeCallback hands out the same function until the release, while GetNewframeCallback just
  // reports the current one and is null afterwards.
  const value::FunctionPtr first = lift.NewframeCallback();
  EXPECT_EQ(lift.NewframeCallback(), first);
  EXPECT_EQ(lift.GetNewframeCallback(), first);
  Call("OnResizeView", {value::Int(0), value::Int(0), value::Int(400), value::Int(500)});
  // Height over width, 500 / 400 = 1.25, written to all three face quads whether or not they have
  // a face.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Number(*lift.facenode[i], "UNIFORM_RATIOASPECT"), 1.25f);
  Call("SetFaceliftLevel", Levels(0, 0, 0, 60, 25));
  Call("ReleaseFaceLift");
  EXPECT_EQ(lift.GetNewframeCallback(), nullptr);
  EXPECT_FALSE(lift.Initialized());
  // The shared modules keep their strengths past the release; the driver's own coefficients start
  // neutral at the next set-up.
  EXPECT_DOUBLE_EQ(runtime::Current().Get<facelift::NoseShin>().coef, 0.6);
  // The mouth level of 25 counts as 0.5 before the factor 0.6, so 0.3 is expected here, while the
  // nose level of 60 is kept as 0.6.
  EXPECT_DOUBLE_EQ(runtime::Current().Get<facelift::MouthScale>().coef, 0.5 * 0.6);
  Call("InitFaceLift", {value::Bool(true)});
  // A set-up after a release makes a new callback, so code that kept the old one must fetch it
  // again.
  EXPECT_NE(lift.NewframeCallback(), first);
  EXPECT_TRUE(lift.Coefficients().AllOff());
  main.SyncUpdate();
}

}  // namespace
}  // namespace glimmora::camera
