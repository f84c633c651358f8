// The behaviour on each subtitle node: its stored attributes and what they do to the text node, its
// screen position and size through the main camera, its time range and node-tree steps, its draw
// order, and its emoji requests through the transaction centre.
#include <gtest/gtest.h>

#include <cmath>

#include "blueprint_defined/bluedefined.h"
#include "core/members/member_register.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "subtitle_fixture.h"
#include "testing/test_class.h"

namespace glimmora::scenefx {
namespace {

// Records the frame times its node's updates bring.
class StepProbe : public core::OrvelBehavior {
 public:
  // The address of the static key names a slot in the current runtime, so the class is defined on
  // first use and reused after that. Steps has a key of its own and so a separate slot.
  static const value::ClassPtr& Class() {
    static const char key = 0;
    return runtime::Current().Local<value::ClassPtr>(&key, [] {
      return core::DefineBehavior<StepProbe>(glimmora::testing::Classes(), "SubtitleStepProbe");
    });
  }
  static std::vector<double>& Steps() {
    static const char key = 0;
    return runtime::Current().Local<std::vector<double>>(&key, [] { return std::vector<double>{}; });
  }

 protected:
  void _OnAwake() override {}
  void _OnStart() override {}
  void _OnUpdate(double step) override { Steps().push_back(step); }
};

class SubtitleBehavior : public testing::SubtitleTest {
 protected:
  SubtitleBehavior() { StepProbe::Class(); }
  // A subtitle of the template; with a target unless asked otherwise.
  std::int64_t Add(const testing::TemplateShape& shape = {}, bool withTarget = true) {
    if (withTarget) subtitles.SetMainrt(target);
    // The counter gives each template its own folder (t1, t2 and so on), so two templates in one
    // test do not overwrite each other.
    return subtitles.AddSubtitle(WriteTemplate("t" + std::to_string(++templates), shape));
  }
  std::shared_ptr<SDFSubtitleNodeBehavior> B(std::int64_t id) const { return subtitles.BehaviorOf(id); }
  // Goes through the behaviour without a null check, so the id must belong to a current subtitle.
  tamrixcore::TransformComponent* Text(std::int64_t id) const {
    return B(id)->sdfCom()->GetHostNode()->GetTransform();
  }
  // The text's origin on screen, 0..1, from the orthographic view of the template's camera.
  static maths::vector2 Expected(const maths::vector3& world) {
    return {world.x / testing::kViewWidth + 0.5f, world.y / testing::kViewHeight + 0.5f};
  }
  int templates = 0;
};

// The three setters get the values the attributes already hold and must leave the node alone.
// Screen point 0.5, 0.5 is world 0, 0, so a setter that wrote anyway would pull the text away from
// 0.3, 0.2.
TEST_F(SubtitleBehavior, DefaultsChangeNothingAndTheTextSitsAtItsDepth) {
  const std::int64_t id = Add();
  auto b = B(id);
  EXPECT_EQ(b->screenPos(), maths::vector2(0.5f));
  Text(id)->SetLocalPosition({0.3f, 0.2f, -13.0f});
  Text(id)->SetLocalRotation(glm::angleAxis(0.5f, maths::vector3(0, 0, 1)));
  // Read back from the node, so the exact comparison does not depend on how the transform stores a
  // rotation.
  const maths::Quaternion rotation = Text(id)->GetLocalRotation();
  subtitles.SetSubtitleFontPosition(id, {0.5f, 0.5f});
  subtitles.SetSubtitleFontRotation(id, 0);
  subtitles.SetSubtitleFontScale(id, 1, false);
  EXPECT_EQ(Text(id)->GetLocalPosition(), maths::vector3(0.3f, 0.2f, -13.0f))
      << "the template's placement stays";
  EXPECT_EQ(Text(id)->GetLocalRotation(), rotation);
  EXPECT_EQ(b->sdfCom()->LineSpace, 10.0f);
  EXPECT_EQ(b->sdfCom()->EmojiRender()->GetRenderOrder(), 10);
  EXPECT_TRUE(log.Contains("[_GetSDFComponent] got it"));
}

// Without a target there is no camera to turn a screen point into a place, so the setter logs an
// error and leaves the node, and the getters answer the centre and a zero size.
TEST_F(SubtitleBehavior, APositionBeforeTheTargetIsOnlyStored) {
  const std::int64_t id = Add({}, false);
  const maths::vector3 before = Text(id)->GetLocalPosition();
  subtitles.SetSubtitleFontPosition(id, {0.25f, 0.75f});
  EXPECT_TRUE(log.Contains("ERROR: camera is nil"));
  EXPECT_EQ(Text(id)->GetLocalPosition(), before);
  EXPECT_EQ(B(id)->GetSubtitleFontPosition(), maths::vector2(0.5f));
  EXPECT_EQ(B(id)->GetSubtitleFontSize(), maths::vector2(0.0f));
  // Setting the target does not replay the stored point, and the second call finds the same point
  // already stored, so the text is still where it was.
  subtitles.SetMainrt(target);
  subtitles.SetSubtitleFontPosition(id, {0.25f, 0.75f});
  EXPECT_EQ(Text(id)->GetLocalPosition(), before) << "the same position later changes nothing";
}

TEST_F(SubtitleBehavior, PositionsMoveTheTextToTheScreenPointAndReadBack) {
  const std::int64_t id = Add();
  struct Case {
    maths::vector2 asked;
  };
  // With a view of 8 by 6, the point 0.25, 0.75 is x = (0.25 - 0.5) * 8 = -2 and y = (0.75 - 0.5)
  // * 6 = 1.5.
  for (const Case& c : {Case{{0.25f, 0.75f}}, Case{{0.9f, 0.1f}}, Case{{0.5f, 0.3f}}}) {
    subtitles.SetSubtitleFontPosition(id, c.asked);
    const maths::vector3 p = Text(id)->GetLocalPosition();
    EXPECT_NEAR(p.x, (c.asked.x - 0.5f) * testing::kViewWidth, 1e-4);
    EXPECT_NEAR(p.y, (c.asked.y - 0.5f) * testing::kViewHeight, 1e-4);
    EXPECT_NEAR(p.z, -13.0f, 1e-4) << "the depth is kept";
    // The info goes to the host's cache and not to the caller, so it is read from the recording
    // bridge. In the transform, x and y are the screen point, z the scale and w the rotation.
    subtitles.GetSubtitleInfo(id);
    const value::Value info = bridge->subtitleCaches.infos[id]->rawget("transform");
    const maths::vector4* transform = info.as<maths::vector4>();
    ASSERT_NE(transform, nullptr);
    EXPECT_NEAR(transform->x, c.asked.x, 1e-4);
    EXPECT_NEAR(transform->y, c.asked.y, 1e-4);
  }
  subtitles.SetSubtitleFontScale(id, 2.5, true);
  // Rotation counts in whole turns: 0.25 is 90 degrees, which carries the x axis onto the y axis.
  subtitles.SetSubtitleFontRotation(id, 0.25);
  EXPECT_EQ(Text(id)->GetLocalScale(), maths::vector3(2.5f, 2.5f, 1.0f));
  const maths::vector3 turned = Text(id)->GetLocalRotation() * maths::vector3(1, 0, 0);
  EXPECT_NEAR(turned.y, 1.0f, 1e-5) << "a quarter turn";
  subtitles.GetSubtitleInfo(id);
  const value::Value info = bridge->subtitleCaches.infos[id]->rawget("transform");
  const maths::vector4* transform = info.as<maths::vector4>();
  EXPECT_EQ(transform->z, 2.5f);
  EXPECT_EQ(transform->w, 0.25f);
}

TEST_F(SubtitleBehavior, TheSizeIsTheLargerOfTheTextAndItsBackgrounds) {
  const std::int64_t plain = Add({.text = "AA"});
  // 200 x 50 layout units are 2 x 0.5 units, a quarter of the view's width and a twelfth of its height.
  EXPECT_NEAR(B(plain)->GetSubtitleFontSize().x, 0.25f, 1e-5);
  EXPECT_NEAR(B(plain)->GetSubtitleFontSize().y, 0.5f / 6.0f, 1e-5);
  // The minimum width of 300 and the left part's 20 make 320 layout units, or 3.2 world units,
  // wider than the text's 200. That is 3.2 / 8 = 0.4 of the view.
  const std::int64_t framed =
      Add({.text = "AA", .background = true, .minSize = {300, 0}, .leftRect = {20, 0}});
  EXPECT_NEAR(B(framed)->GetSubtitleFontSize().x, 3.2f / 8.0f, 1e-5) << "the background's 320 units";
  subtitles.SetSubtitleFontScale(framed, 2.0, false);
  EXPECT_NEAR(B(framed)->GetSubtitleFontSize().x, 6.4f / 8.0f, 1e-5);
  const std::int64_t decorated = Add({.text = "AA", .decoration = maths::vector2(100, 10)});
  EXPECT_NEAR(B(decorated)->GetSubtitleFontSize().x, 0.25f, 1e-5) << "a smaller decoration gives way";
  EXPECT_TRUE(log.Contains("get all scriptComs1"));
}

TEST_F(SubtitleBehavior, AlphaReachesEveryRenderBelowTheTextButNotItsOwn) {
  const std::int64_t id = Add({.background = true});
  subtitles.SetSubtitleFontAlpha(id, 0.4);
  const tamrixcore::NodePtr text = B(id)->sdfCom()->GetHostNode();
  auto own = text->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  ASSERT_NE(own, nullptr) << "the text component draws through its node's render";
  // Absent means the parameter was not written at all; comparing it with 1 would not show that.
  EXPECT_TRUE(own->GetParameter(render::UniformSlot("_Alpha")).isAbsent());
  int set = 0;
  for (const tamrixcore::NodePtr& node : text->Subtree()) {
    if (node == text) continue;
    auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
    if (!render) continue;
    const value::Value parameter = render->GetParameter(render::UniformSlot("_Alpha"));
    const maths::vector1* alpha = parameter.as<maths::vector1>();
    ASSERT_NE(alpha, nullptr) << node->GetName();
    EXPECT_FLOAT_EQ(alpha->x, 0.4f);
    ++set;
  }
  // One render for each of the nine background parts; the node that holds them has none. The count
  // also fails the test if the loop met no render.
  EXPECT_EQ(set, 9);
}

TEST_F(SubtitleBehavior, TheTimeRangeHoldsBothEndsAndStepsFollowPresentationTime) {
  const std::int64_t id = Add();
  auto script = std::static_pointer_cast<tamrixcore::ScriptComponent>(
      B(id)->sdfCom()->GetHostNode()->CreateComponent(tamrixcore::CT_SCRIPT));
  script->InsertInstance(value::Value(core::Construct(StepProbe::Class())), "probe");
  // The arguments are start and duration, so the range runs from 1000 to 1500 with both ends
  // inside.
  subtitles.UpdateSubtitleTimeRange(id, 1000, 500);
  const tamrixcore::NodePtr node = B(id)->node();
  struct Case {
    double pts;
    bool active;
  };
  // Times are milliseconds and steps seconds: 1000 gives 1.0, then 1500 gives 0.5. Frame 1501 is
  // outside, brings no step and does not move the last time, so 1200 gives (1200 - 1500) / 1000 =
  // -0.3.
  for (const Case& c : {Case{999, false}, Case{1000, true}, Case{1500, true}, Case{1501, false},
                        Case{1200, true}, Case{1200, true}, Case{1100, true}}) {
    subtitles.UpdateFrameInfo(0, c.pts);
    EXPECT_EQ(node->Active(), c.active) << c.pts;
  }
  // Steps of the active frames: the first from 0, then the differences, seeking back negative.
  const std::vector<double> expected{1.0, 0.5, -0.3, 0.0, -0.1};
  ASSERT_GE(StepProbe::Steps().size(), expected.size());
  // Only the last five are compared, because nothing empties the list and an earlier step may be
  // in it. The size check above keeps the iterator from passing the beginning.
  const std::vector<double> last(StepProbe::Steps().end() - expected.size(), StepProbe::Steps().end());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(last[i], expected[i], 1e-9) << i;
  EXPECT_TRUE(log.Contains("xxxx> deactive"));
  EXPECT_TRUE(log.Contains("====> active"));
}

TEST_F(SubtitleBehavior, TheTopOrderAndBack) {
  const std::int64_t id = Add({.cameras = {2}});
  const tamrixcore::CameraPtr camera = B(id)->mainCam().back();
  // Read after the add, which moves the template's 2 onto the manager's base.
  const int own = camera->GetSequence();
  subtitles.SetTopRenderOrder(id);
  EXPECT_EQ(camera->GetSequence(), TOP_CAMERA_SEQUENCE);
  // If setting a target recorded the camera's sequence afresh, it would record the top one here,
  // and the way back would leave the camera on top.
  subtitles.SetMainrt(testing::TargetOfTheView());  // a new target while on top
  subtitles.SetOriginRenderOrder(id);
  EXPECT_EQ(camera->GetSequence(), own) << "the camera goes back to its own sequence";
  EXPECT_TRUE(log.Contains("Set Camera Origin Sequence " + std::to_string(own)));
}

TEST_F(SubtitleBehavior, SnapshotsRecordAndRestoreTheAttributes) {
  const std::int64_t id = Add({.text = "A"});
  auto b = B(id);
  EXPECT_EQ(b->GetStoreAttributes(), nullptr);
  b->UpdateSubtitleFontPath(font);
  b->UpdateSubtitleText("AB");
  b->UpdateFontColor(maths::vector4(1, 0.5f, 0, 1), false);
  b->StoreAttributes();
  EXPECT_TRUE(log.Contains("Store Color 1_0.5_0_1"));
  b->UpdateSubtitleText("B");
  b->UpdateFontColor(std::nullopt, true);
  b->UpdateSubtitleTimeRange(5, 6);
  // The live colour is unset and the live range is 5, 6 by now, but the snapshot still has the
  // values from the moment it was taken.
  const value::TablePtr stored = b->GetStoreAttributes();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored->rawget("color").as<maths::vector4>(), maths::vector4(1, 0.5f, 0, 1));
  EXPECT_EQ(*stored->rawget("timeRange").as<maths::vector2>(), maths::vector2(0, 4294967296.0f));
  // Writes the stored attributes back and drops the snapshot, so another restore needs a new
  // StoreAttributes first.
  b->RestoreAttributes();
  EXPECT_EQ(b->textStr(), "AB");
  EXPECT_EQ(*b->rgba(), maths::vector4(1, 0.5f, 0, 1));
  EXPECT_FALSE(b->useGradient());
  EXPECT_EQ(b->ttfPath(), font) << "an unset font path in a snapshot keeps the font";
  EXPECT_EQ(b->GetStoreAttributes(), nullptr);
}

TEST_F(SubtitleBehavior, SettersThatRepeatAValueRenderNothing) {
  const std::int64_t id = Add({.text = "A"});
  auto b = B(id);
  b->UpdateSubtitleText("AB");
  const int renders = b->sdfCom()->RenderCount();
  b->UpdateSubtitleText("AB");
  b->UpdateSubtitleFontPath("");
  EXPECT_TRUE(log.Contains("SDFSubtitleNodeBehavior:UpdateSubtitleFontPath is nil !"));
  EXPECT_EQ(b->sdfCom()->RenderCount(), renders);
  b->UpdateSubtitleItalic(false);
  EXPECT_EQ(b->sdfCom()->RenderCount(), renders + 1) << "the text operations render every time";
  // 100 for A, 60 for B and 10 between them make 170: the space counts once for two glyphs.
  b->UpdateSubtitleWordSpace(10);
  EXPECT_EQ(b->sdfCom()->GetUnfixedRect().x, 170.0f);
}

// Emoji.
class SubtitleEmoji : public SubtitleBehavior {
 protected:
  // The literal is split because B is a hex digit: in one piece, \x80B would be read as a single
  // escape.
  static constexpr const char* kSmile =
      "A\xF0\x9F\x98\x80"
      "B\xF0\x9F\x98\x81";  // A U+1F600 B U+1F601
};

TEST_F(SubtitleEmoji, TheRequestListsTheCodePointsAndWaitsForTheHost) {
  const std::int64_t id = Add();
  auto b = B(id);
  const int renders = b->sdfCom()->RenderCount();
  subtitles.UpdateSubtitleText(id, kSmile);
  ASSERT_EQ(requests.size(), 1u);
  // U+1F600 is 128512 and U+1F601 is 128513; the letters A and B are left out of the list.
  EXPECT_EQ(requests[0].json, R"({"emoji":[128512,128513]})");
  EXPECT_EQ(requests[0].requestType, blueprint_defined::RequestType::EMOJI);
  EXPECT_EQ(requests[0].timeoutMs, 2000);
  EXPECT_EQ(requests[0].id, 111) << "the runtime's first emoji request";
  EXPECT_EQ(b->sdfCom()->RenderCount(), renders) << "rendered when the answer comes";

  // Only the first emoji has a picture in the host's cache. The answer still lists both, and the
  // log is expected to name the second.
  bridge->subtitleCaches.pictures[128512] = value::Value(value::Table::Make());
  transactions.Response(blueprint_defined::RequestType::EMOJI, 111, R"({"emoji":[128512,128513]})");
  EXPECT_EQ(b->sdfCom()->RenderCount(), renders + 1);
  EXPECT_TRUE(log.Contains("to call SetEmojiBufferPool"));
  EXPECT_TRUE(log.Contains("handleId = 128513"));
  ASSERT_NE(b->sdfCom()->EmojiRender()->BufferPool(), nullptr);
  // After the render the behaviour asks the host for a new frame, in a request without a body. Its
  // id comes from another series, so the next emoji request is still 112.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].requestType, blueprint_defined::RequestType::REFRESH_FRAME);
  EXPECT_EQ(requests[1].id, 12346);
  EXPECT_EQ(requests[1].json, "");
  transactions.Update(0.04);
  EXPECT_FALSE(transactions.HasTransaction(12346)) << "forgotten at the next frame";

  // The extra A makes this a new text; the unchanged one would send nothing.
  subtitles.UpdateSubtitleText(id, std::string(kSmile) + "A");
  EXPECT_EQ(requests.back().id, 112) << "ids run on for the whole runtime";
}

TEST_F(SubtitleEmoji, FortyMillisecondFramesTimeOutOnTheFiftyFirstUpdate) {
  const std::int64_t id = Add();
  auto b = B(id);
  subtitles.UpdateSubtitleText(id, kSmile);
  const int renders = b->sdfCom()->RenderCount();
  for (int frame = 1; frame <= 50; ++frame) {
    // The timeout is 2000 ms, or 50 frames of 40 ms. The first update adds nothing, so after 50
    // updates 49 * 40 = 1960 ms have passed, and the 51st reaches 2000.
    transactions.Update(frame == 1 ? 60.0 : 0.04);  // the first frame's long delta is not counted
    ASSERT_TRUE(transactions.HasTransaction(111)) << frame;
  }
  transactions.Update(0.04);
  EXPECT_FALSE(transactions.HasTransaction(111));
  // The timeout runs the render that was waiting for the answer and asks for no frame, so the
  // emoji request stays the only one.
  EXPECT_EQ(b->sdfCom()->RenderCount(), renders + 1);
  EXPECT_TRUE(log.Contains("====> SDFSubtitleNodeBehavior::_TimeOut"));
  subtitles.UpdateSubtitleText(id, kSmile);
  EXPECT_EQ(requests.size(), 1u) << "the same text again sends nothing";
}

TEST_F(SubtitleEmoji, AChangeWhilePendingRendersAtOnce) {
  const std::int64_t id = Add();
  auto b = B(id);
  subtitles.UpdateSubtitleText(id, kSmile);
  const int renders = b->sdfCom()->RenderCount();
  // While a request is open, a changed text is rendered without waiting and sends no second
  // request, although it holds emoji too.
  subtitles.UpdateSubtitleText(id, std::string(kSmile) + "B");
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(b->sdfCom()->RenderCount(), renders + 1);
  EXPECT_TRUE(log.Contains("WARNING: has pending work!!!!"));
  subtitles.UpdateSubtitleText(id, "AB");
  EXPECT_TRUE(log.Contains("NOT EMOJI EXISTED"));
}

TEST_F(SubtitleEmoji, AnswersWithoutAListOrWithAnEmptyOne) {
  const std::int64_t id = Add();
  auto b = B(id);
  struct Case {
    const char* answer;
    const char* logged;
  };
  for (const Case& c : {Case{R"({"other":1})", "ERROR: invalid json: {\"other\":1}"},
                        Case{"not json", "ERROR: invalid json: not json"},
                        Case{R"({"emoji":[]})", "ERROR: not emoji callback"}}) {
    // Appending the answer makes each text new, as a repeated text sends nothing. Each case must
    // also close its request, or the next text would find pending work and send none.
    subtitles.UpdateSubtitleText(id, std::string(kSmile) + c.answer);
    const std::int64_t request = b->emojiRequestId();
    const int renders = b->sdfCom()->RenderCount();
    // Counted after the emoji request went out, so any growth below is the frame request. An empty
    // list is still a list and asks for a frame; the other two answers do not.
    const std::size_t sent = requests.size();
    transactions.Response(blueprint_defined::RequestType::EMOJI, request, c.answer);
    EXPECT_TRUE(log.Contains(c.logged)) << c.answer;
    EXPECT_EQ(b->sdfCom()->RenderCount(), renders + 1) << c.answer;
    EXPECT_EQ(requests.size(), sent + (std::string(c.logged) == "ERROR: not emoji callback" ? 1 : 0))
        << "only a list asks for a frame";
    EXPECT_FALSE(transactions.HasTransaction(request));
  }
}

TEST_F(SubtitleEmoji, AReleasedSubtitleIgnoresItsCallbacks) {
  const std::int64_t id = Add();
  // This shared pointer keeps the behaviour alive past the removal, so the late callbacks can be
  // called on it directly.
  auto b = B(id);
  subtitles.UpdateSubtitleText(id, kSmile);
  subtitles.RemoveSubtitle(id);
  // Cleared after the removal, so an entry found below can come only from the two callbacks.
  log.Clear();
  b->_TimeOut();
  b->_Ready(R"({"emoji":[128512]})");
  EXPECT_FALSE(log.Contains("SDFSubtitleNodeBehavior::_"));
  EXPECT_EQ(requests.size(), 1u);
}

}  // namespace
}  // namespace glimmora::scenefx
