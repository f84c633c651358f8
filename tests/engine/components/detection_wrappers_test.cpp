/*
 * Feeds hand-made results to the recognition, cat-face and classify components and checks what
 * their wrappers push. A test sets a result, runs world.Frame() and reads the records for a type
 * from a Listener on the component's content path; when something reported earlier is gone from
 * the next result, one release record follows. That depends on bookkeeping kept between updates,
 * so the order of listening, setting results and resetting decides what is pushed. Other tests
 * call the face queries and conversions directly or by operation name, without any listener.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "blueprint_defined/bluedefined.h"
#include "engine/components/detection_wrappers.h"
#include "engine/components/event_bookkeeping.h"
#include "engine/layer/class_extensions.h"
#include "listener.h"
#include "platform/corelib/log.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::engine::components {
namespace {
using testing::Field;
using testing::Flag;
using testing::Listener;
using testing::World;
using value::Int;
using value::Table;
using value::Value;
using vision::CatFaceComponent;
using vision::ClassifyAction;
using vision::ClassifyComponent;
using vision::RecognitionComponent;
namespace VirtualEvent = blueprint_defined::Event::VirtualEvent;

const Value kFace = Int(RecognitionComponent::cvFace);
const Value kIris = Int(RecognitionComponent::cvIrisDetection);
const Value kTongue = Int(RecognitionComponent::cvTongueDetection);
// A presence type, pushed in addition to the numeric result types and derived from the face data.
// PresenceTypes at the end checks that it equals none of them.
const Value kHasFace{VirtualEvent::HasFace};

// A number list of `count` numbers where number k is k + offset.
Value Numbers(int count, double offset = 0.0) {
  // With offset 0 a number equals its own position, so an expected value such as 213 shows
  // directly which position of the list was read.
  auto list = Table::Make();
  for (int k = 1; k <= count; ++k) list->push(value::Num(k + offset));
  return Value(list);
}

// A result map of type -> list of faces.
Value Result(std::initializer_list<std::pair<Value, std::vector<Value>>> types) {
  // A type given with an empty list is still a key in the map. The wrappers treat that differently
  // from an absent result, and several tests below depend on the difference.
  auto map = Table::Make();
  for (const auto& [type, faces] : types) map->rawset(type, Value(Table::List(faces)));
  return Value(map);
}

maths::vector2 V2(const Value& v) {
  // A value that is no vector2 becomes -1, which no expectation here uses, so Near fails with a
  // message instead of following a null pointer.
  return v.as<maths::vector2>() ? *v.as<maths::vector2>() : maths::vector2(-1.0f);
}

::testing::AssertionResult Near(const Value& v, maths::vector2 expected) {
  const maths::vector2 got = V2(v);
  // The coordinates come from float divisions, so they are compared within a small tolerance and
  // not for equality.
  if (std::abs(got.x - expected.x) < 1e-5f && std::abs(got.y - expected.y) < 1e-5f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << got.x << ", " << got.y << ") != (" << expected.x << ", " << expected.y << ")";
}

class Recognition : public ::testing::Test {
 protected:
  void SetUp() override {
    rec = world.Make<RecognitionComponent>(vision::CT_CV_RECOGNITION);
    ASSERT_TRUE(rec);
    // Width and height differ on purpose: a coordinate divided by the wrong one gives a visibly
    // wrong value.
    rec->SetDetectSize({100.0f, 200.0f});
    path = rec->GetContentPath();
  }
  World world;
  std::shared_ptr<RecognitionComponent> rec;
  std::string path;
  Listener listener;
};

TEST_F(Recognition, NothingIsReadWhileNobodyListens) {
  rec->SetResult(Result({{kFace, {Numbers(434)}}}));
  world.Frame();
  world.Frame();
  // The counter shows that the wrapper did not even fetch the result in two updates. The first
  // listened update then raises it to exactly 1.
  EXPECT_EQ(rec->ResultReads(), 0);
  listener.Listen(path, kFace);
  world.Frame();
  EXPECT_EQ(rec->ResultReads(), 1);
  EXPECT_EQ(listener.Of(kFace).size(), 1u);
}

TEST_F(Recognition, FaceRecordLayout) {
  listener.Listen(path, kFace);
  // 434 numbers make 217 pairs: 1 to 106 are the landmarks, 107 the position, 108 the size, 109 to
  // 111 the euler angles and 112 to 217 the visibility of each landmark.
  rec->SetResult(Result({{kFace, {Numbers(434)}}}));
  world.Frame();
  ASSERT_EQ(listener.Of(kFace).size(), 1u);
  const Value faces = listener.Of(kFace)[0];
  ASSERT_TRUE(faces.isTable());
  ASSERT_EQ(faces.asTable()->length(), 1);
  const Value face = faces.asTable()->rawget(1);
  // Pair n is (2n-1, 2n); normalised by (100, 200).
  EXPECT_TRUE(Near(Field(face, "position"), maths::vector2(213.0f / 100.0f, 214.0f / 200.0f)));  // pair 107
  EXPECT_TRUE(Near(Field(face, "size"), maths::vector2(215.0f / 100.0f, 216.0f / 200.0f)));      // pair 108
  const Value landmark = Field(face, "landmark");
  ASSERT_EQ(landmark.asTable()->length(), 106);
  EXPECT_TRUE(Near(landmark.asTable()->rawget(1), maths::vector2(0.01f, 2.0f / 200.0f)));
  EXPECT_TRUE(Near(landmark.asTable()->rawget(106), maths::vector2(211.0f / 100.0f, 212.0f / 200.0f)));
  const Value eulerValue = Field(face, "euler");
  const auto* euler = eulerValue.as<maths::vector3>();
  ASSERT_TRUE(euler);
  // Each angle is the first number of its pair: pairs 109, 110 and 111 start at 217, 219 and 221.
  // The second numbers are passed over.
  EXPECT_EQ(*euler, maths::vector3(217.0f, 219.0f, 221.0f));  // unscaled
  const Value visibility = Field(face, "visibility");
  ASSERT_EQ(visibility.asTable()->length(), 106);
  EXPECT_EQ(visibility.asTable()->rawget(1), value::Bool(true));
}

TEST_F(Recognition, VisibilityIsTheFirstNumberOfEachPairAboveZero) {
  listener.Listen(path, kFace);
  // The offset puts the change of sign between the first two visibility entries, so neighbouring
  // landmarks get different answers from one list.
  Value numbers = Numbers(434, -224.0);  // number 223 (pair 112's first) is -1; number 225 is 1
  rec->SetResult(Result({{kFace, {numbers}}}));
  world.Frame();
  const Value face = listener.Of(kFace)[0].asTable()->rawget(1);
  const Value visibility = Field(face, "visibility");
  EXPECT_EQ(visibility.asTable()->rawget(1), value::Bool(false));
  EXPECT_EQ(visibility.asTable()->rawget(2), value::Bool(true));
}

TEST_F(Recognition, HasFaceCarriesTheFaceIdsAndReleasesOnce) {
  listener.Listen(path, kFace);
  listener.Listen(path, kHasFace);
  // Both faces hold the same numbers, so the ids 1 and 2 expected below can come only from their
  // places in the list, not from the data.
  rec->SetResult(Result({{kFace, {Numbers(434), Numbers(434)}}}));
  world.Frame();
  ASSERT_EQ(listener.Of(kHasFace).size(), 1u);
  const Value ids = listener.Of(kHasFace)[0];
  ASSERT_EQ(ids.asTable()->length(), 2);
  EXPECT_EQ(ids.asTable()->rawget(1), Int(1));
  EXPECT_EQ(ids.asTable()->rawget(2), Int(2));
  EXPECT_EQ(listener.Of(kFace)[0].asTable()->length(), 2);

  listener.heard.clear();
  rec->SetResult(Value());  // the faces leave
  world.Frame();
  ASSERT_EQ(listener.heard.size(), 2u);  // one release record of each type, without params
  for (const auto& h : listener.heard) EXPECT_TRUE(h.params.isAbsent());
  listener.heard.clear();
  // The result is still absent, but the release was already given, so a further update is silent.
  world.Frame();
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(Recognition, HasFaceIsNotPushedForDataWithoutAFace) {
  listener.Listen(path, kHasFace);
  rec->SetResult(Result({{kFace, {Numbers(434)}}}));
  world.Frame();
  ASSERT_EQ(listener.Of(kHasFace).size(), 1u);
  // The face type is present but its list is empty. For HasFace that means the face has gone, so
  // the earlier presence is released.
  rec->SetResult(Result({{kFace, {}}}));
  world.Frame();
  ASSERT_EQ(listener.Of(kHasFace).size(), 2u);
  EXPECT_TRUE(listener.Of(kHasFace)[1].isAbsent());  // the release record
}

TEST_F(Recognition, AListenedTypeWithoutAFaceCountsAsPresentWithoutParams) {
  listener.Listen(path, kFace);
  rec->SetResult(Result({{kFace, {}}}));
  world.Frame();
  ASSERT_EQ(listener.Of(kFace).size(), 1u);
  // This looks like a release, but nothing was reported before that could be released. An empty
  // list counts as present for the face type itself, unlike for HasFace in the test above.
  EXPECT_TRUE(listener.Of(kFace)[0].isAbsent());
}

TEST_F(Recognition, OtherTypesPassTheNativeDataUnchanged) {
  listener.Listen(path, kTongue);
  const Value data = Value(Table::List({Numbers(1)}));
  // Built by hand because Result would make a new list from the faces, and the check below is for
  // the very list that was put in.
  auto map = Table::Make();
  map->rawset(kTongue, data);
  rec->SetResult(Value(map));
  world.Frame();
  ASSERT_EQ(listener.Of(kTongue).size(), 1u);
  EXPECT_EQ(listener.Of(kTongue)[0], data);  // the same list
}

TEST_F(Recognition, RemovingTheOnlyListenerOfATypeReleasesItOnceToNobody) {
  Listener other;
  // Keeps somebody listening on this path after the face listener goes, so the wrapper still makes
  // its full pass. The case where nobody is left is the next test.
  other.Listen(path, kIris);
  listener.Listen(path, kFace);
  rec->SetResult(Result({{kFace, {Numbers(434)}}}));
  world.Frame();
  listener.Forget();
  world.Frame();  // the release reaches nobody; the face type is forgotten
  listener.Listen(path, kFace);
  // Had the face type still been remembered, the absent result would now release it to the new
  // listener and the count would be 2.
  rec->SetResult(Value());
  world.Frame();
  EXPECT_TRUE(listener.Of(kFace).size() == 1u);  // no second release
}

// A gap without listeners clears this bookkeeping, whereas the classify wrapper keeps its own
// through one; see BookkeepingIsKeptThroughAGapWithoutListeners.
TEST_F(Recognition, BookkeepingIsDroppedWhileNobodyListens) {
  listener.Listen(path, kFace);
  rec->SetResult(Result({{kFace, {Numbers(434)}}}));
  world.Frame();
  listener.Forget();
  world.Frame();  // nobody listens: the entry goes
  listener.Listen(path, kFace);
  rec->SetResult(Value());
  world.Frame();
  EXPECT_EQ(listener.Of(kFace).size(), 1u);  // nothing from before the gap is released
}

TEST_F(Recognition, DestroyAndResetCachedForgetTheLastUpdate) {
  listener.Listen(path, kFace);
  rec->SetResult(Result({{kFace, {Numbers(434)}}}));
  world.Frame();
  // Reset while the face is still in the result. Without it, the absent result that follows would
  // push a release as a second record.
  EXPECT_TRUE(ResetCached(runtime::Current(), *rec));
  rec->SetResult(Value());
  world.Frame();
  EXPECT_EQ(listener.Of(kFace).size(), 1u);  // no release: the entry was forgotten
}

TEST_F(Recognition, ResetCachedIsAnOperationOfTheComponentsClass) {
  listener.Listen(path, kFace);
  rec->SetResult(Result({{kFace, {Numbers(434)}}}));
  world.Frame();
  // Same course as the test before, but the reset is reached by name through the component's
  // class, so both ways have to forget the same entry.
  CallOperation(Value(rec), "ResetCached");
  rec->SetResult(Value());
  world.Frame();
  EXPECT_EQ(listener.Of(kFace).size(), 1u);  // no release: the entry was forgotten
}

TEST_F(Recognition, FaceQueries) {
  Value face = Numbers(434);
  rec->SetResult(Result({{kFace, {face}}}));
  // Without iris data the eye centres fall back to the last two face landmarks: pair 105 is (209,
  // 210) and pair 106 is (211, 212). The eye landmark lists stay empty.
  const Value iris = GetIris(*rec, 1);  // face data, no iris data
  EXPECT_TRUE(Near(Field(iris, "leftEyeCenter"), maths::vector2(209.0f / 100.0f, 210.0f / 200.0f)));
  EXPECT_TRUE(Near(Field(iris, "rightEyeCenter"), maths::vector2(211.0f / 100.0f, 212.0f / 200.0f)));
  EXPECT_EQ(Field(iris, "leftEyeLankmark").asTable()->length(), 0);
  EXPECT_EQ(Field(iris, "rightEyeLankmark").asTable()->length(), 0);

  // With no tongue data the record is still made: the score is 0 and the face id is the one asked
  // for.
  const Value tongue = GetTongue(*rec, 1);
  EXPECT_EQ(Field(tongue, "score"), value::Num(0.0));
  EXPECT_EQ(Field(tongue, "faceId"), Int(1));

  // The result holds one face, so id 2 names none. The answer is a record with zero vectors and
  // empty lists rather than an absent value, so callers can read its fields without a check.
  const Value missing = GetFace106(*rec, 2);
  EXPECT_TRUE(Near(Field(missing, "position"), maths::vector2(0.0f)));
  EXPECT_EQ(Field(missing, "landmark").asTable()->length(), 0);
  EXPECT_EQ(Field(missing, "visibility").asTable()->length(), 0);
  EXPECT_EQ(Field(GetFace106(*rec, 1), "landmark").asTable()->length(), 106);
  // Face 1 exists, but the result has no advanced landmark data, so that list is empty while
  // GetFace106 gives 106.
  EXPECT_EQ(Field(GetAdvance134(*rec, 1), "landmark").asTable()->length(), 0);

  // 80 numbers are 40 pairs, 20 for each eye. The centres are pair 20, which is (39, 40), and pair
  // 40, which is (79, 80), and they now take precedence over the face landmarks.
  rec->SetResult(Result({{kFace, {face}}, {kIris, {Numbers(80)}}}));
  const Value full = GetIris(*rec, 1);
  EXPECT_TRUE(Near(Field(full, "leftEyeCenter"), maths::vector2(39.0f / 100.0f, 40.0f / 200.0f)));
  EXPECT_TRUE(Near(Field(full, "rightEyeCenter"), maths::vector2(79.0f / 100.0f, 80.0f / 200.0f)));
  EXPECT_EQ(Field(full, "leftEyeLankmark").asTable()->length(), 20);
}

// The first answer of an operation called by name on the component, as a script calls it.
Value Called(const std::shared_ptr<RecognitionComponent>& rec, const char* name, const Value& faceId) {
  const value::Values answer = CallOperation(Value(rec), name, {faceId});
  // An operation that answers nothing is treated like one that answers an absent value, which also
  // avoids indexing an empty list.
  return answer.empty() ? Value() : answer[0];
}

TEST_F(Recognition, FaceQueriesAreOperationsOfTheComponentsClass) {
  // The single tongue number is 1 + 0.5, which is the score of 1.5 expected below.
  rec->SetResult(Result({{kFace, {Numbers(434)}}, {kIris, {Numbers(80)}}, {kTongue, {Numbers(1, 0.5)}}}));
  EXPECT_EQ(Field(Called(rec, "GetFace106", Int(1)), "landmark").asTable()->length(), 106);
  EXPECT_EQ(Field(Called(rec, "GetFace106", Int(2)), "landmark").asTable()->length(), 0);
  EXPECT_EQ(Field(Called(rec, "GetAdvance134", Int(1)), "landmark").asTable()->length(), 0);
  EXPECT_EQ(Field(Called(rec, "GetTongue", Int(1)), "score"), value::Num(1.5));
  EXPECT_EQ(Field(Called(rec, "GetTongue", Int(1)), "faceId"), Int(1));
  EXPECT_EQ(Field(Called(rec, "GetIris", Int(1)), "leftEyeLankmark").asTable()->length(), 20);

  corelib::LogCapture log;
  // An id of the wrong kind is an error, logged and answered with an absent value, in contrast to
  // an integer id without a face, which gets an empty record.
  EXPECT_TRUE(Called(rec, "GetTongue", Value("first")).isAbsent());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GetTongue: the face id first is no integer"));
}

TEST_F(Recognition, ResultConversionsAreOperationsOfTheDetectionClasses) {
  const Value faces = Value(Table::List({Numbers(434), Numbers(434)}));
  // The conversion takes the face list as its argument, so no result has to be set on the
  // component first.
  const Value records = CallOperation(Value(rec), "_StructFaceData", {faces})[0];
  ASSERT_TRUE(records.isTable());
  EXPECT_EQ(records.asTable()->length(), 2);
  EXPECT_EQ(Field(records.asTable()->rawget(Int(1)), "landmark").asTable()->length(), 106);
  for (const char* name :
       {"_StructIrisData", "_StructAdvanceData", "_StructFaceAttributeData", "_StructFaceIdData"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(HasOperation(Value(rec), name));
    const value::Values none = CallOperation(Value(rec), name, {Value()});
    // Both forms of no answer are accepted here: an empty answer list and a first answer that is
    // absent.
    EXPECT_TRUE(none.empty() || none[0].isAbsent()) << "absent data makes nothing";
  }
  auto cat = world.Make<CatFaceComponent>(vision::CT_CV_CATFACE);
  ASSERT_TRUE(cat);
  EXPECT_TRUE(HasOperation(Value(cat), "_StructFaceIdData"));
  // The operations belong to each class separately: the cat-face component has the face id
  // conversion but not the face data one.
  EXPECT_FALSE(HasOperation(Value(cat), "_StructFaceData"));
}

TEST(CatFace, PushesHasCatAndReleasesIt) {
  World world;
  auto cat = world.Make<CatFaceComponent>(vision::CT_CV_CATFACE);
  ASSERT_TRUE(cat);
  Listener listener;
  const Value hasCat{VirtualEvent::HasCat};
  const Value catType = Int(CatFaceComponent::cvCatface);
  listener.Listen(cat->GetContentPath(), hasCat);
  listener.Listen(cat->GetContentPath(), catType);
  // One inner list stands for one cat, hence the single entry expected for HasCat below.
  const Value data = Value(Table::List({Numbers(10)}));
  auto map = Table::Make();
  map->rawset(catType, data);
  cat->SetResult(Value(map));
  world.Frame();
  ASSERT_EQ(listener.Of(catType).size(), 1u);
  EXPECT_EQ(listener.Of(catType)[0], data);  // unconverted
  ASSERT_EQ(listener.Of(hasCat).size(), 1u);
  EXPECT_EQ(listener.Of(hasCat)[0].asTable()->length(), 1);
  cat->SetResult(Value());
  world.Frame();
  // The second HasCat record is the release; like the one for faces, it carries no params.
  EXPECT_EQ(listener.Of(hasCat).size(), 2u);
  EXPECT_TRUE(listener.Of(hasCat)[1].isAbsent());
}

class Classify : public ::testing::Test {
 protected:
  void SetUp() override {
    cls = world.Make<ClassifyComponent>(vision::CT_CV_CLASSIFY);
    ASSERT_TRUE(cls);
    cls->SetDetectSize({100.0f, 50.0f});
  }
  static ClassifyAction Action(std::int64_t id, bool fingerUp = false) {
    // The six numbers are the x and y of point, size and index point in that order. Divided by the
    // detect size (100, 50) they become (0.1, 0.4), (0.3, 0.8) and (0.5, 0.5).
    return {id, {10, 20, 30, 40, 50, 25}, fingerUp};
  }
  World world;
  std::shared_ptr<ClassifyComponent> cls;
  Listener listener;
  // Listeners subscribe with the action's own id as the type, so these values must match the ids
  // passed to Action.
  const Value palm = Int(1 << 9);
  const Value heart = Int(1 << 10);
};

TEST_F(Classify, EdgesPerActionAndPersonAndReleases) {
  listener.Listen(cls->GetContentPath(), palm);
  // The outer list has one entry per person and the inner one that person's actions. humanId is
  // the place in the outer list, counted from 1.
  cls->SetResult({{Action(1 << 9, true)}, {Action(1 << 9)}});
  world.Frame();
  auto first = listener.Of(palm);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(Field(first[0], "humanId"), Int(1));
  EXPECT_TRUE(Flag(first[0], "isEdge"));
  EXPECT_TRUE(Flag(first[0], "isHigh"));
  EXPECT_TRUE(Flag(first[0], "isFingerUp"));
  EXPECT_EQ(Field(first[0], "curType"), palm);
  EXPECT_EQ(Field(first[0], "numHand"), Int(2));
  EXPECT_TRUE(Near(Field(first[0], "point"), maths::vector2(0.1f, 0.4f)));
  EXPECT_TRUE(Near(Field(first[0], "size"), maths::vector2(0.3f, 0.8f)));
  EXPECT_TRUE(Near(Field(first[0], "indexPoint"), maths::vector2(0.5f, 0.5f)));

  listener.heard.clear();
  cls->SetResult({{Action(1 << 9)}});  // person 1 keeps the action, person 2 loses it
  world.Frame();
  auto second = listener.Of(palm);
  ASSERT_EQ(second.size(), 2u);
  // Records of actions still held come first and releases after them, which is why index 0 is
  // person 1 and index 1 the release of person 2.
  EXPECT_EQ(Field(second[0], "humanId"), Int(1));
  EXPECT_FALSE(Flag(second[0], "isEdge"));
  const Value release = second[1];
  EXPECT_EQ(Field(release, "humanId"), Int(2));
  EXPECT_FALSE(Flag(release, "isHigh"));
  // A release is an edge too, the falling one. A start has isEdge and isHigh both true, a release
  // has isEdge true and isHigh false, so a reader needs both flags.
  EXPECT_TRUE(Flag(release, "isEdge"));
  EXPECT_FALSE(Flag(release, "isFingerUp"));
  EXPECT_TRUE(Near(Field(release, "point"), maths::vector2(0.0f)));
  EXPECT_TRUE(Near(Field(release, "size"), maths::vector2(0.0f)));
  EXPECT_TRUE(Near(Field(release, "indexPoint"), maths::vector2(0.0f)));
  EXPECT_TRUE(Field(release, "curType").isAbsent());
  EXPECT_TRUE(Field(release, "numHand").isAbsent());

  listener.heard.clear();
  // Person 2 was released in the update before, so the empty result releases person 1 alone.
  cls->SetResult({});
  world.Frame();
  ASSERT_EQ(listener.Of(palm).size(), 1u);  // person 1's release
  listener.heard.clear();
  world.Frame();
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(Classify, BookkeepingIsKeptThroughAGapWithoutListeners) {
  listener.Listen(cls->GetContentPath(), palm);
  cls->SetResult({{Action(1 << 9)}, {Action(1 << 9)}});
  world.Frame();
  listener.Forget();
  cls->SetResult({{Action(1 << 9)}});
  world.Frame();
  // The one read is from the first update; the update in the gap left the counter alone.
  EXPECT_EQ(cls->ResultReads(), 1);  // nothing read while nobody listens
  listener.heard.clear();
  listener.Listen(cls->GetContentPath(), palm);
  // The entries from before the gap are compared with the result as it is now: person 1 is in both
  // and continues, person 2 is in the old one only and is released.
  world.Frame();
  auto heard = listener.Of(palm);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FALSE(Flag(heard[0], "isEdge"));  // continued meanwhile
  EXPECT_FALSE(Flag(heard[1], "isHigh"));  // person 2 vanished meanwhile
}

TEST_F(Classify, UnlistenedActionsAreNeitherPushedNorKept) {
  listener.Listen(cls->GetContentPath(), palm);
  cls->SetResult({{Action(1 << 9), Action(1 << 10)}});
  world.Frame();
  cls->SetResult({});
  world.Frame();
  EXPECT_TRUE(listener.Of(heart).empty());
  // One record for the action and one for its release. The heart action of the same person leaves
  // neither.
  EXPECT_EQ(listener.Of(palm).size(), 2u);
}

TEST_F(Classify, ResetCachedMakesTheNextUpdateAnEdge) {
  listener.Listen(cls->GetContentPath(), palm);
  cls->SetResult({{Action(1 << 9)}});
  world.Frame();
  ResetCached(runtime::Current(), *cls);
  // The result has not changed, so without the reset this update would only continue the action
  // and isEdge would be false.
  world.Frame();
  ASSERT_EQ(listener.Of(palm).size(), 2u);
  EXPECT_TRUE(Flag(listener.Of(palm)[1], "isEdge"));
}

// Each detection wrapper leaves its component's results unread while nobody listens to that
// component, even when someone listens to another one; the first listener makes it read.
TEST(DetectionWrappers, NothingIsReadFromAComponentNobodyListensTo) {
  World world;
  auto rec = world.Make<RecognitionComponent>(vision::CT_CV_RECOGNITION);
  auto cat = world.Make<CatFaceComponent>(vision::CT_CV_CATFACE);
  auto cls = world.Make<ClassifyComponent>(vision::CT_CV_CLASSIFY);
  ASSERT_TRUE(rec && cat && cls);
  rec->SetResult(Result({{kFace, {Numbers(434)}}}));
  auto catResult = Table::Make();
  catResult->rawset(Int(CatFaceComponent::cvCatface), Value(Table::List({Numbers(10)})));
  cat->SetResult(Value(catResult));
  cls->SetResult({{ClassifyAction{1 << 9, {10, 20, 30, 40, 50, 25}, false}}});

  struct Case {
    const char* name;
    vision::IVisionComponent* component;
    Value type;
  };
  const Case cases[] = {
      {"recognition", rec.get(), kHasFace},
      {"cat face", cat.get(), Value(VirtualEvent::HasCat)},
      {"classify", cls.get(), Int(1 << 9)},
  };
  Listener elsewhere;
  // Somebody is listening on the bus, only not to these components, so the wrappers have to ask
  // about their own content path and not just whether there are listeners at all.
  elsewhere.Listen("a content path of no component", kFace);
  world.Frame();
  world.Frame();
  for (const Case& c : cases) EXPECT_EQ(c.component->ResultReads(), 0) << c.name;

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Lives for one round, so the component of the round before has no listener any more and its
    // read counter must stand still again.
    Listener listener;
    listener.Listen(cases[i].component->GetContentPath(), cases[i].type);
    std::vector<std::int64_t> before;
    for (const Case& o : cases) before.push_back(o.component->ResultReads());
    world.Frame();
    EXPECT_EQ(listener.Of(cases[i].type).size(), 1u);
    for (std::size_t j = 0; j < std::size(cases); ++j) {
      if (j == i) {
        // Asks only for an increase, since the number of reads one update needs is not what this
        // test fixes.
        EXPECT_GT(cases[j].component->ResultReads(), before[j]);
      } else {
        EXPECT_EQ(cases[j].component->ResultReads(), before[j]) << cases[j].name << " was read";
      }
    }
  }
}

// Listeners tell records apart by path and type alone, so a presence type equal to a result type
// of the same component would mix the two kinds of record.
TEST(PresenceTypes, DifferFromEveryResultTypeOfTheirComponent) {
  for (std::int64_t type :
       {RecognitionComponent::cvFace, RecognitionComponent::cvIrisDetection,
        RecognitionComponent::cvAdvancedLandmark, RecognitionComponent::cvFaceAttribution,
        RecognitionComponent::cvTongueDetection, RecognitionComponent::cvForeheadDetection}) {
    EXPECT_NE(Value(VirtualEvent::HasFace), Int(type));
  }
  EXPECT_NE(Value(VirtualEvent::HasCat), Int(CatFaceComponent::cvCatface));
}

}  // namespace
}  // namespace glimmora::engine::components
