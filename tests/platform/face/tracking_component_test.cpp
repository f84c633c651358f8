// The face library's tracker component over the face template's landmarks: what a frame without a
// face answers, the names and confidences, the blink and jaw measures as docs/platform.md gives them,
// the running average, the component kind in the engine, and the test seam.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "sticker/template/facedefined.h"
#include "value/class_table.h"

namespace glimmora::face::tolmi {
namespace {

// The face template's 106 landmarks in canvas pixels, then the 134 extra landmarks absent (-1).
std::vector<float> TemplateLandmarks() {
  // The template's points are relative to its face texture; adding the offset brings them to
  // canvas pixels.
  const sticker::facedefined::FaceTemplate& t = sticker::facedefined::Template();
  std::vector<float> landmarks;
  for (std::size_t k = 0; k < 106; ++k) {
    const sticker::facedefined::Point p = sticker::facedefined::PointAt(t.faceTexPoints, k);
    landmarks.push_back(static_cast<float>(p.x + sticker::facedefined::faceTexPointsOffset.x));
    landmarks.push_back(static_cast<float>(p.y + sticker::facedefined::faceTexPointsOffset.y));
  }
  // 480 floats are 240 points. Only the tail is filled with -1, since the first 212 floats are
  // already there.
  landmarks.resize(480, -1.0f);
  return landmarks;
}

// Neither this nor MoveTo checks k: it must name a point the list holds, 0 to 239 for the
// template's landmarks.
maths::vector2 At(const std::vector<float>& landmarks, int k) {
  return {landmarks[2 * k], landmarks[2 * k + 1]};
}

void MoveTo(std::vector<float>& landmarks, int k, maths::vector2 p) {
  landmarks[2 * k] = p.x;
  landmarks[2 * k + 1] = p.y;
}

class Tracker : public ::testing::Test {
 protected:
  // Each test gets a scene, a node and a tracker made through the engine, not constructed
  // directly. The assertion stops a test whose component is missing or of another type before it
  // uses the pointer.
  void SetUp() override {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("tracking");
    node = scene->CreateNode(tamrixcore::CT_NODE);
    tracker = std::dynamic_pointer_cast<TrackingComponent>(node->CreateComponent(CT_TRACK));
    ASSERT_TRUE(tracker);
  }
  // The pupils are read from points 104 and 105 of the same list, so a test turns the gaze by
  // moving those two points. The angles are pitch 10, yaw 20 and roll 30 degrees, which the
  // rotation test relies on.
  void Feed(const std::vector<float>& landmarks,
            const std::vector<float>& visibility = std::vector<float>(106, 1.0f)) {
    tracker->SetFaceData(true, {10.0f, 20.0f, 30.0f}, landmarks, visibility, At(landmarks, 104),
                         At(landmarks, 105), 0.0f);
  }
  void SceneUpdate() { scene->OnUpdate(1.0 / 30.0); }
  // The name must be a known blend shape, because its index is dereferenced unchecked; a weight
  // that is absent throws and so fails the test.
  float Weight(std::string_view name) {
    return tracker->GetBlendshapeWeight(static_cast<std::int64_t>(*BlendshapeIndex(name))).value();
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  std::shared_ptr<TrackingComponent> tracker;
};

TEST_F(Tracker, AFrameWithoutFaceDataIsNotTrackedAndStillAnswersItsNamesAndConfidences) {
  // An update before any face was handed over: the gaze is absent, but the confidence map still
  // has its three keys, so readers may look them up without a face.
  SceneUpdate();
  EXPECT_FALSE(tracker->IsTracked());
  EXPECT_FALSE(tracker->GetLookat());
  const auto confidence = tracker->GetConfidence();
  for (const char* key : {"left_eye_lmk", "right_eye_lmk", "mouth_lmk"})
    EXPECT_EQ(confidence.count(key), 1u) << key;
  // Valid indices are 0 to 52. Outside them the name and the weight are empty optionals, not an
  // empty text or a 0.
  EXPECT_EQ(tracker->GetBlendshapeNumber(), 53);
  EXPECT_EQ(tracker->GetBlendshapeName(0), "browDown_L");
  EXPECT_EQ(tracker->GetBlendshapeName(51), "tongueOut");
  EXPECT_EQ(tracker->GetBlendshapeName(52), "jawOpenMouthClose");
  EXPECT_FALSE(tracker->GetBlendshapeName(53));
  EXPECT_FALSE(tracker->GetBlendshapeWeight(-1));

  // The face counts from the moment it is set, before any update. One update may follow it without
  // losing it; the second in a row without new data drops it, so the order of the calls below is
  // the test.
  Feed(TemplateLandmarks());
  EXPECT_TRUE(tracker->IsTracked());
  SceneUpdate();
  EXPECT_TRUE(tracker->IsTracked()) << "the update of the frame the face came in keeps it";
  SceneUpdate();
  EXPECT_FALSE(tracker->IsTracked()) << "an update passed without a face";
  EXPECT_EQ(tracker->GetBlendshapeNumber(), 53) << "the names do not change with the face";
  EXPECT_EQ(tracker->GetBlendshapeName(8), "eyeBlink_L");
}

TEST_F(Tracker, ClosedLidsBlinkAndOpenOnesDoNot) {
  const std::vector<float> open = TemplateLandmarks();
  Feed(open);
  EXPECT_LT(Weight("eyeBlink_L"), 0.2f);
  EXPECT_LT(Weight("eyeBlink_R"), 0.2f);
  // Each upper lid point is laid on its lower one, giving a gap of exactly 0, while the eye
  // corners and so the eye width stay as they were.
  std::vector<float> closed = open;
  for (const auto& [upper, lower] : {std::pair{53, 57}, {72, 73}, {54, 56}, {59, 63}, {75, 76}, {60, 62}})
    MoveTo(closed, upper, At(closed, lower));
  Feed(closed);
  EXPECT_GT(Weight("eyeBlink_L"), 0.9f);
  EXPECT_GT(Weight("eyeBlink_R"), 0.9f);
}

// jawOpen is twice the inner lip gap (98 to 102) over the face height (43 to 16): lips moved apart by
// a quarter of the face height raise it by a half.
TEST_F(Tracker, LipsApartByAQuarterOfTheFaceHeightRaiseJawOpenByAHalf) {
  const std::vector<float> rest = TemplateLandmarks();
  Feed(rest);
  // The template's lips may already be apart at rest, so the test compares the rise and not the
  // absolute weight.
  const float before = Weight("jawOpen");
  std::vector<float> apart = rest;
  const float height = glm::distance(At(rest, 43), At(rest, 16));
  // Only the lower inner lip moves, which leaves points 43 and 16 and thus the height unchanged:
  // the rise is 2 * (height / 4) / height = 0.5.
  MoveTo(apart, 102, At(rest, 102) + maths::vector2(0.0f, height / 4.0f));
  Feed(apart);
  EXPECT_NEAR(Weight("jawOpen") - before, 0.5f, 0.01f);
  EXPECT_EQ(Weight("cheekPuff"), 0.0f) << "what is not measured stays 0";
}

TEST_F(Tracker, TheAverageIsTheMeanOfTheLastThirtyFrames) {
  const std::vector<float> rest = TemplateLandmarks();
  std::vector<float> closed = rest;
  for (const auto& [upper, lower] : {std::pair{53, 57}, {72, 73}, {54, 56}})
    MoveTo(closed, upper, At(closed, lower));
  std::vector<float> weights;
  const auto index = static_cast<std::int64_t>(*BlendshapeIndex("eyeBlink_L"));
  // Forty frames run past the window of thirty, so old frames must drop out. At frame 39 the last
  // thirty hold ten closed ones, a third, whereas all forty hold fourteen, 0.35; an average over
  // everything would miss the tolerance.
  for (int frame = 0; frame < 40; ++frame) {
    Feed(frame % 3 == 0 ? closed : rest);
    weights.push_back(*tracker->GetBlendshapeWeight(index));
    // Until thirty frames have come, the mean is over those so far: the first frame's average is
    // its own weight.
    const std::size_t from = weights.size() > 30 ? weights.size() - 30 : 0;
    const float mean =
        std::accumulate(weights.begin() + static_cast<std::ptrdiff_t>(from), weights.end(), 0.0f) /
        static_cast<float>(weights.size() - from);
    // Read after the frame is fed and before the update, so the average must already include the
    // newest frame.
    ASSERT_NEAR(*tracker->GetBlendshapeWeightAvg(index), mean, 1e-5f) << "frame " << frame;
    SceneUpdate();
  }
}

TEST_F(Tracker, ConfidencesAreTheRegionsMeanVisibilityAndGazeAndRotationFollowTheFace) {
  std::vector<float> visibility(106, 1.0f);
  // Five of the region's ten points at 0 and five at 1 give the 0.5 expected for the left eye. The
  // right eye's points are untouched and stay at 1.
  for (int k : {52, 53, 54, 55, 56}) visibility[static_cast<std::size_t>(k)] = 0.0f;  // half the first eye
  for (int k = 84; k <= 103; ++k) visibility[static_cast<std::size_t>(k)] = 0.25f;
  std::vector<float> landmarks = TemplateLandmarks();
  // Both pupils on their corners' midpoints: straight ahead.
  MoveTo(landmarks, 104, (At(landmarks, 52) + At(landmarks, 55)) / 2.0f);
  MoveTo(landmarks, 105, (At(landmarks, 58) + At(landmarks, 61)) / 2.0f);
  Feed(landmarks, visibility);
  const auto confidence = tracker->GetConfidence();
  EXPECT_NEAR(confidence.at("left_eye_lmk"), 0.5f, 1e-6f);
  EXPECT_NEAR(confidence.at("right_eye_lmk"), 1.0f, 1e-6f);
  EXPECT_NEAR(confidence.at("mouth_lmk"), 0.25f, 1e-6f);
  const std::optional<maths::vector3> ahead = tracker->GetLookat();
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->z, 1.0f, 1e-5f);
  // Both pupils moved a quarter of the eye width to the image's right: (u, 0, 1) with u = 0.5.
  for (auto [pupil, a, b] : {std::tuple{104, 52, 55}, {105, 58, 61}})
    MoveTo(landmarks, pupil,
           (At(landmarks, a) + At(landmarks, b)) / 2.0f +
               maths::vector2(glm::distance(At(landmarks, a), At(landmarks, b)) / 4.0f, 0.0f));
  // The gaze is computed from the frame last handed over, so the moved pupils count only once the
  // landmarks are fed again.
  Feed(landmarks, visibility);
  const maths::vector3 right = *tracker->GetLookat();
  // The gaze has length 1, so x itself is about 0.5 / sqrt(1.25) = 0.45. Dividing by z undoes the
  // scaling and gives u back.
  EXPECT_GT(right.x, 0.3f);
  EXPECT_NEAR(right.x / right.z, 0.5f, 0.05f) << "the eye lines are nearly level";
  // Pitch 10, yaw 20, roll 30 degrees: roll, then pitch, then yaw.
  const maths::Quaternion expected = glm::angleAxis(glm::radians(20.0f), maths::vector3(0, 1, 0)) *
                                     glm::angleAxis(glm::radians(10.0f), maths::vector3(1, 0, 0)) *
                                     glm::angleAxis(glm::radians(30.0f), maths::vector3(0, 0, 1));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; hence
  // the absolute value. In the product the rightmost factor, roll, is applied first.
  EXPECT_NEAR(std::abs(glm::dot(tracker->GetTrackingRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(Tracker, AFaceOfTooFewLandmarksTracksNothing) {
  // 100 floats are only fifty points, fewer than the 106 the measures need.
  tracker->SetFaceData(false, {}, std::vector<float>(100, 1.0f), {}, {}, {}, 0.0f);
  EXPECT_FALSE(tracker->IsTracked());
}

TEST_F(Tracker, TheComponentIsOfItsKindOnItsNodeAndBothLibrariesNameItsType) {
  EXPECT_EQ(node->GetComponent(CT_TRACK), tracker);
  EXPECT_EQ(tracker->GetHostNode(), node);
  // Compared by address: both libraries must hand out the one type object, not two of equal
  // content.
  EXPECT_EQ(libtolmi().TrackingComponent, &TrackingComponent::Type());
  EXPECT_EQ(libtolmiran().TrackingComponent, &TrackingComponent::Type());
  // A bundle reader makes it by its stored class name.
  const tamrixcore::NodePtr other = scene->CreateNode(tamrixcore::CT_NODE);
  // Uses a fresh node, as the fixture's already carries a tracker. Making the component by name
  // must also attach it to the node passed in, which the lookup by kind then confirms.
  const value::NativePtr made =
      runtime::Current().Get<value::ClassTable>().Newinstance("TrackingComponent", other);
  ASSERT_TRUE(made);
  EXPECT_EQ(other->GetComponent(CT_TRACK), made);
}

TEST_F(Tracker, AScriptHandsEveryAnswerOfEachFrame) {
  int frame = 0;
  // Each update asks the script once: calls 0, 2, 4 answer with an estimate and the odd ones with
  // none. The counter is captured by reference, so the script may only run while this test's frame
  // variable lives.
  tracker->SetScript([&frame]() -> std::optional<TrackingEstimate> {
    if (frame++ % 2 == 1) return std::nullopt;
    TrackingEstimate estimate;
    estimate.weights[blendshape::jawOpen] = 0.75f;
    // Deliberately unlike the weight: an average computed from this single frame would be 0.75, so
    // 0.5 shows that the script's own value is handed on.
    estimate.averages[blendshape::jawOpen] = 0.5f;
    estimate.mouthConfidence = 0.6f;
    estimate.lookat = maths::vector3(0.0f, 0.0f, 1.0f);
    return estimate;
  });
  SceneUpdate();
  EXPECT_TRUE(tracker->IsTracked());
  EXPECT_FLOAT_EQ(Weight("jawOpen"), 0.75f);
  EXPECT_FLOAT_EQ(*tracker->GetBlendshapeWeightAvg(blendshape::jawOpen), 0.5f);
  EXPECT_FLOAT_EQ(tracker->GetConfidence().at("mouth_lmk"), 0.6f);
  // The second answer is empty and ends the tracking in that same update, without the one update
  // of grace a fed face has.
  SceneUpdate();
  EXPECT_FALSE(tracker->IsTracked());
}

}  // namespace
}  // namespace glimmora::face::tolmi
