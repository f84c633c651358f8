// The tongue part: its six states frame by frame, the held mouth and jaw while it opens, stays out
// and closes, the two halves of its clip, the clip speed, and the entries that make a tongue that
// only follows the jaw.
#include <gtest/gtest.h>

#include <string>

#include "avatar/emoji/parts/tongue.h"
#include "parts_fixture.h"
#include "platform/tamrixcore/engine_constants.h"
#include "render/model/model_node.h"

namespace glimmora::avatar::emoji::testing {
namespace {

using parts::tongue;

const tamrixcore::BoundingBox kBox{{-1, -1, -2001}, {1, 1, -2000}};

// Names the state from three flags and the clip direction. The transition is tested first because
// cur_play_clip already holds the direction while the mouth is still being moved and no clip runs
// yet. is_tongue_out is read last, as it only tells Out from Idle once nothing is moving.
std::string State(const tongue& t) {
  if (t.IsIntransition()) return t.cur_play_clip == parts::ANI_CLIP_TYPE::TONGUEOUT ? "Opening" : "Closing";
  if (t.is_playing) return t.cur_play_clip == parts::ANI_CLIP_TYPE::TONGUEOUT ? "Playing out" : "Playing in";
  return t.is_tongue_out ? "Out" : "Idle";
}

class TongueTest : public PartsTest {
 protected:
  // Both arguments are pasted in as raw JSON, so a caller can choose the type as well as the
  // value: "1" is a number, "true" a boolean. The thresholds lie apart, 0.5 to put the tongue out
  // and 0.3 to take it in, so a value of 0.4 starts neither.
  std::string Entry(const std::string& animated = "1",
                    const std::string& correct = R"({"adjust_step": 0.1})") const {
    return R"({"is_animated": )" + animated + R"(, "animation": {"mesh": ")" + (folder / "tongue") +
           R"("}, "pos": [0, -0.2, 0.3], "start_tongue_out": 0.5, "start_tongue_in": 0.3,
        "limit": {"jawOpen": 0.4, "mouthPucker": 0.3, "mouthSmile": 0.2, "mouthLeft": 0.1, "mouthRight": 0.1},
        "correct": )" +
           correct + R"(, "mesh": ")" + (folder / "box.mesh") + R"(", "render": ")" + kMaterial + R"(",
        "trans_jaw_left": {"weight": 0.1}, "trans_jaw_forward": {"weight": 0.2}, "rot_angle": {"weight": 20}})";
  }
  // Returns the part even when loading failed, so a test can look at the failed one too.
  std::unique_ptr<tongue> Make(const std::string& entry) {
    auto part = std::make_unique<tongue>(queue, materials);
    part->CreateModel(Json(entry), nullptr, kBox, value::Value());
    return part;
  }
  // One frame as the head runs it: the weights adjusted, then the update.
  static EmojiData Frame(tongue& t, float tongueValue, EmojiData record, double def = 1.0 / 30.0) {
    record.tongue = tongueValue;
    // AdjustWeight sees only the weights, not the tongue value. A value that starts a transition
    // is noticed by the UpdateModel below, and the weights begin to move in the next frame. The
    // record was passed by value, so the caller's own stays as tracked and the returned one holds
    // the weights as drawn.
    t.AdjustWeight(record.weights_dict);
    t.UpdateModel(&record, def);
    return record;
  }
  // Only two of these are outside the limits in Entry: the smile must fall from 0.45 to 0.2 and
  // the jaw rise from 0.1 to 0.4. At 0.1 a frame both take three frames, the length of Opening in
  // the tests below.
  static EmojiData Tracked() {
    return Record({{"jawOpen", 0.1f},
                   {"mouthSmile", 0.45f},
                   {"mouthPucker", 0.1f},
                   {"mouthLeft", 0.0f},
                   {"mouthRight", 0.0f}});
  }
  // Works only for an animated tongue, whose node is a ModelNode with a skeleton. One that just
  // follows the jaw has a MeshNode, for which the cast gives null.
  static std::pair<double, double> Interval(const tongue& t) {
    return dynamic_cast<render::ModelNode*>(t.node.get())->skeletonNode->animation->GetAnimationInterval();
  }
};

TEST_F(TongueTest, ACycleRunsThroughTheSixStatesAndTheThresholdsCountOnlyInIdleAndOut) {
  std::unique_ptr<tongue> t = Make(Entry());
  ASSERT_TRUE(t->node);
  ASSERT_TRUE(t->IsAnimated());
  // After 0.6 starts the opening, 0.4 is below the starting threshold and yet does not cancel it:
  // once begun, a transition runs to its end.
  struct Step {
    float tongue;
    const char* state;
  } steps[] = {
      {0.0f, "Idle"},    {0.6f, "Opening"},     {0.4f, "Opening"},
      {0.4f, "Opening"}, {0.4f, "Playing out"},  // the jaw and the smile arrive: the tongue-out half starts
                                                 // that frame
  };
  for (const Step& s : steps) {
    Frame(*t, s.tongue, Tracked());
    EXPECT_EQ(State(*t), s.state) << s.tongue;
  }
  // The tongue-out half is the first 15 frames of the 30-frame clip.
  EXPECT_EQ(Interval(*t), std::make_pair(0.0, 15.0));
  // The count of 60 ends the loop if the state never changes, so the check after it fails instead
  // of the test hanging.
  int frames = 0;
  while (State(*t) == "Playing out" && frames++ < 60) Frame(*t, 0.4f, Tracked());
  EXPECT_EQ(State(*t), "Out");
  EXPECT_GE(frames, 14);  // 15 frames of clip at the frame rate
  for (int i = 0; i < 5; ++i) Frame(*t, 0.4f, Tracked());
  EXPECT_EQ(State(*t), "Out");  // above start_tongue_in: stays out
  // 0.2 is the first value below start_tongue_in since the tongue came out.
  Frame(*t, 0.2f, Tracked());
  EXPECT_EQ(State(*t), "Playing in");
  // The tongue-in half goes on from the middle (the engine clamps its end to the last frame).
  EXPECT_EQ(Interval(*t), std::make_pair(15.0, 29.0));
  frames = 0;
  while (State(*t) == "Playing in" && frames++ < 60) Frame(*t, 0.9f, Tracked());
  EXPECT_EQ(State(*t), "Closing");  // a high value while playing in starts nothing
  frames = 0;
  while (State(*t) == "Closing" && frames++ < 60) Frame(*t, 0.0f, Tracked());
  EXPECT_EQ(State(*t), "Idle");
  EXPECT_FALSE(t->IsTongueOut());
  // 0.9 was ignored while the clip played in, but the same value counts again now that the cycle
  // has ended.
  Frame(*t, 0.9f, Tracked());
  EXPECT_EQ(State(*t), "Opening");  // a new cycle starts from Idle
}

TEST_F(TongueTest, OpeningStepsTheHeldMouthDownAndTheJawUpToTheirLimits) {
  std::unique_ptr<tongue> t = Make(Entry());
  Frame(*t, 0.0f, Tracked());
  Frame(*t, 0.6f, Tracked());
  ASSERT_EQ(State(*t), "Opening");
  // The smile goes 0.45, 0.35, 0.25 and then stops at its limit 0.2 instead of overshooting to
  // 0.15, while the jaw climbs 0.2, 0.3, 0.4.
  struct Want {
    float smile, pucker, jaw;
  } wants[] = {{0.35f, 0.1f, 0.2f}, {0.25f, 0.1f, 0.3f}, {0.2f, 0.1f, 0.4f}};
  for (const Want& w : wants) {
    // The tracked smile fed in is 0.45 every time, so the falling values must come from the held
    // mouth, stepped on from frame to frame.
    const EmojiData drawn = Frame(*t, 0.6f, Tracked());
    EXPECT_NEAR(drawn.Weight("mouthSmile"), w.smile, 1e-5f);
    EXPECT_NEAR(drawn.Weight("mouthPucker"), w.pucker, 1e-5f);  // below its limit 0.3: kept
    EXPECT_NEAR(drawn.Weight("jawOpen"), w.jaw, 1e-5f);
  }
  // The clip starts in the very frame in which the last weight arrives, with no idle frame
  // between.
  EXPECT_EQ(State(*t), "Playing out");
}

TEST_F(TongueTest, WhileOutTheTrackedMouthIsCappedByTheHeldOneAndTheJawRaisedToItsLimit) {
  std::unique_ptr<tongue> t = Make(Entry());
  Frame(*t, 0.0f, Tracked());
  for (int i = 0; i < 60 && State(*t) != "Out"; ++i) Frame(*t, 0.6f, Tracked());
  ASSERT_EQ(State(*t), "Out");
  // The smile drawn is the smaller of tracked and held 0.2, the jaw the larger of tracked and
  // limit 0.4. So 0.45 is cut to 0.2, while a jaw of 0.8 is left alone. The last case comes after
  // a smile of 0.1 and still draws 0.2, so a smaller tracked value does not lower the cap.
  struct Case {
    float smile, jaw, wantSmile, wantJaw;
  } cases[] = {{0.45f, 0.1f, 0.2f, 0.4f}, {0.1f, 0.8f, 0.1f, 0.8f}, {0.2f, 0.4f, 0.2f, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smile);
    EmojiData record = Tracked();
    record.weights_dict["mouthSmile"] = c.smile;
    record.weights_dict["jawOpen"] = c.jaw;
    // 0.4 is above start_tongue_in, which keeps the tongue out through all the cases.
    const EmojiData drawn = Frame(*t, 0.4f, record);
    EXPECT_NEAR(drawn.Weight("mouthSmile"), c.wantSmile, 1e-6f);
    EXPECT_NEAR(drawn.Weight("jawOpen"), c.wantJaw, 1e-6f);
  }
}

TEST_F(TongueTest, ClosingStepsBackToTheTrackedValuesAndTakesATargetWithinEpsilonAtOnce) {
  std::unique_ptr<tongue> t = Make(Entry());
  Frame(*t, 0.0f, Tracked());
  for (int i = 0; i < 60 && State(*t) != "Out"; ++i) Frame(*t, 0.6f, Tracked());
  Frame(*t, 0.2f, Tracked());
  for (int i = 0; i < 60 && State(*t) != "Closing"; ++i) Frame(*t, 0.2f, Tracked());
  ASSERT_EQ(State(*t), "Closing");
  // Held: smile 0.2, pucker 0.1, left and right 0, jaw 0.4 (raised while out). Tracked now: smile
  // 0.45, pucker 0.1005 (within 0.001 of the held 0.1), jaw 0.1.
  EmojiData record = Tracked();
  record.weights_dict["mouthPucker"] = 0.1005f;
  // The smile climbs from the held 0.2 and its last step is cut short at the tracked 0.45; the jaw
  // comes down from 0.4 by 0.1 a frame.
  struct Want {
    float smile, jaw;
  } wants[] = {{0.3f, 0.3f}, {0.4f, 0.2f}, {0.45f, 0.1f}};
  for (const Want& w : wants) {
    const EmojiData drawn = Frame(*t, 0.2f, record);
    EXPECT_NEAR(drawn.Weight("mouthSmile"), w.smile, 1e-5f);
    EXPECT_NEAR(drawn.Weight("jawOpen"), w.jaw, 1e-5f);
    // Checked from the first frame on: the gap of 0.0005 is closed at once, and the tolerance is
    // far smaller than that gap, so a pucker still held at 0.1 would fail.
    EXPECT_NEAR(drawn.Weight("mouthPucker"), 0.1005f, 1e-7f);
  }
  // Closing ends in the frame in which the slowest weights, here both smile and jaw, reach their
  // tracked values.
  EXPECT_EQ(State(*t), "Idle");
}

TEST_F(TongueTest, TheClipSpeedScalesTheFrameTime) {
  // The second "correct" object replaces the default one and has no adjust_step, so the 0.1
  // checked below is the part's own default.
  std::unique_ptr<tongue> slow = Make(Entry()), fast = Make(Entry("1", R"({"animation_speed": 2})"));
  EXPECT_EQ(fast->animation_speed_correct, 2.0);
  EXPECT_EQ(fast->adjust_step, 0.1);
  for (tongue* t : {slow.get(), fast.get()}) {
    Frame(*t, 0.0f, Tracked());
    for (int i = 0; i < 60 && State(*t) != "Playing out"; ++i) Frame(*t, 0.6f, Tracked());
    ASSERT_EQ(State(*t), "Playing out");
    // At 30 frames a second 0.105 s is 3.15 frames, and 6.3 at double speed, hence frames 3 and 6.
    // The extra 0.005 s keeps both away from a whole frame, where rounding could give the frame
    // before.
    Frame(*t, 0.6f, Tracked(), 0.105);
  }
  auto frame = [](const tongue& t) {
    return dynamic_cast<render::ModelNode*>(t.node.get())->skeletonNode->animation->GetCurrentFrameID();
  };
  EXPECT_EQ(frame(*slow), 3);
  EXPECT_EQ(frame(*fast), 6);
}

TEST_F(TongueTest, TonguesThatOnlyFollowTheJaw) {
  // is_animated turns the animation on only as the number 1: neither the boolean true nor 0 does.
  // The third entry asks for it properly but lacks one threshold, and falls back to the plain mesh
  // with a warning instead of failing.
  struct Case {
    const char* name;
    std::string entry;
  } cases[] = {
      {"is_animated true", Entry("true")},
      {"no is_animated", Entry("0")},
      {"no start_tongue_in",
       std::string(R"({"is_animated": 1, "animation": {"mesh": ")") + (folder / "tongue") +
           R"("}, "start_tongue_out": 0.5, "limit": {"jawOpen": 0.4, "mouthPucker": 0.3, "mouthSmile": 0.2,
           "mouthLeft": 0.1, "mouthRight": 0.1}, "mesh": ")" +
           (folder / "box.mesh") + "\", \"render\": \"" + kMaterial +
           R"(", "trans_jaw_left": {"weight": 0.1}, "trans_jaw_forward": {"weight": 0.2}, "rot_angle": {"weight": 20}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    corelib::LogCapture log;
    std::unique_ptr<tongue> t = Make(c.entry);
    ASSERT_TRUE(t->node);
    EXPECT_FALSE(t->IsAnimated());
    // The node draws the entry's own mesh, not the model folder named under "animation".
    EXPECT_TRUE(dynamic_cast<render::MeshNode*>(t->node.get()));
    EXPECT_FALSE(dynamic_cast<render::RenderNode*>(t->node.get())->IsRenderProperty(tamrixcore::RP_CULL));
    if (std::string(c.name) == "no start_tongue_in") {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "tongue"));
    }
    // The tongue value 0.9 and the smile 0.9 would start an opening and be capped in an animated
    // tongue, so unchanged weights show that the whole cycle is off.
    EmojiData record = Record({{"jawOpen", 0.5f}, {"jawLeft", 1.0f}, {"mouthSmile", 0.9f}});
    const EmojiData drawn = Frame(*t, 0.9f, record);
    EXPECT_EQ(drawn.weights_dict, record.weights_dict);  // the weights are left alone
    // jawLeft 1 times the entry's 0.1 moves the tongue to x -0.1 from its rest.
    EXPECT_NEAR(glm::distance(t->node->GetLocalPosition(), t->trans_tongue + maths::vector3(-0.1f, 0, 0)),
                0.0f, 1e-6f);
    t->Release();
  }
}

TEST_F(TongueTest, AnAnimatedTongueFollowsTheJawFromItsRestAndAFailedOneTouchesNothing) {
  std::unique_ptr<tongue> t = Make(Entry());
  ASSERT_TRUE(t->node);
  EXPECT_EQ(t->trans_tongue, maths::vector3(0, -0.2f, 0.3f));
  EXPECT_TRUE(InLayer(render::RenderLayer::Output, t->node));
  // jawForward 1 * 0.2 takes z from 0.3 to 0.5, so following the jaw is not reserved for the plain
  // mesh.
  Frame(*t, 0.0f, Record({{"jawForward", 1.0f}}));
  EXPECT_NEAR(glm::distance(t->node->GetLocalPosition(), maths::vector3(0, -0.2f, 0.5f)), 0.0f, 1e-6f);

  // The entry has every setting an animated tongue needs, and only its model folder cannot be
  // found. IsAnimated must then be false in spite of is_animated 1, so that AdjustWeight does not
  // hold the mouth for a tongue that is not drawn.
  std::unique_ptr<tongue> failed = Make(R"({"is_animated": 1, "animation": {"mesh": "nowhere"},
      "start_tongue_out": 0.5, "start_tongue_in": 0.3, "limit": {"jawOpen": 0.4, "mouthPucker": 0.3,
      "mouthSmile": 0.2, "mouthLeft": 0.1, "mouthRight": 0.1}, "trans_jaw_left": {"weight": 0.1},
      "trans_jaw_forward": {"weight": 0.2}, "rot_angle": {"weight": 20}})");
  EXPECT_FALSE(failed->node);
  EXPECT_FALSE(failed->IsAnimated());
  EmojiData untouched = Tracked();
  failed->AdjustWeight(untouched.weights_dict);
  EXPECT_EQ(untouched.weights_dict, Tracked().weights_dict);
}

}  // namespace
}  // namespace glimmora::avatar::emoji::testing
