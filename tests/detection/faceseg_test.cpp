// The detector registry and its detectors: marks, start-up, arming, judges, fresh and cached
// getters, the registry's errors, the standard set and the face detector's reset.
#include "detection/segment/faceseg.h"

#include <gtest/gtest.h>

#include "detection/segment/facecnndetect.h"
#include "detection/support/ml_fixture.h"
#include "detection_defined/defined.h"
#include "testing/runtime_per_test.h"
#include "value/table.h"

namespace glimmora::detection {
namespace {
using testing::MlTest;
namespace dt = detection_defined::detectType;
namespace seg = detection_defined::faceSegType;
namespace kind = detection_defined::MLDataType;

constexpr std::int64_t kIris = 6, kFace = 2, kPortrait = 100, kHair = 8;

// A judge that answers what it is told and counts its calls.
struct Judge {
  value::TablePtr owner = value::Table::Make();
  value::Value answer = value::Bool(true);
  int calls = 0;
  value::FunctionPtr func = value::MakeFunction("judge", [this](const value::Values&) {
    ++calls;
    return value::Values{answer};
  });
};

class FacesegTest : public MlTest {
 protected:
  faceseg& registry = rt->Get<faceseg>();

  void SetUp() override {
    feed.For(kIris).run = {mlservice::Points{{0, 0}}, mlservice::Confidences{1.0f}};
    feed.For(kPortrait).mask = testing::Ramp(8, 8);
    feed.For(kHair).mask = testing::Ramp(8, 8);
    feed.For(kHair).run.array = mlservice::Points{{0, 0}, {8, 8}};
    registry.RegisterAllSeg();
  }
  // One camera frame as the source drives it: start-up of newly marked detectors, then arming.
  void Frame() {
    registry.Initialize(720, 1280);
    registry.Update(frame, 0.03);
  }
  void AddJudge(std::int64_t type, Judge& judge) {
    registry.RegisterSegJudgeFunc(type, judge.owner, judge.func);
  }
};

TEST_F(FacesegTest, AMarkedDetectorStartsAtTheNextFrameAndIsArmedByIt) {
  registry.SetSegMark(dt::IrisDetection, true);
  EXPECT_TRUE(registry.GetSegmentMark());
  EXPECT_TRUE(registry.GetSegmentMark(dt::IrisDetection));
  EXPECT_FALSE(registry.Find(dt::IrisDetection)->IsInitialize()) << "marking does not start it";
  Frame();
  EXPECT_TRUE(registry.Find(dt::IrisDetection)->IsInitialize());
  auto detector = std::dynamic_pointer_cast<facecnndetect>(registry.Find(dt::IrisDetection));
  EXPECT_TRUE(detector->Shell().isArmed());
  EXPECT_EQ(registry.GetTexSize(), std::make_pair(std::optional<int>(720), std::optional<int>(1280)));
  EXPECT_EQ(feed.LiveServices(kPortrait), 0) << "unmarked detectors hold no service object";
}

TEST_F(FacesegTest, NothingIsMarkedAtFirstAndTheSizeIsAbsent) {
  EXPECT_FALSE(registry.GetSegmentMark());
  EXPECT_FALSE(registry.GetSegmentMark(dt::Catface));
  EXPECT_EQ(registry.GetTexSize(), std::make_pair(std::optional<int>(), std::optional<int>()));
}

TEST_F(FacesegTest, AtMostOneRunPerArmingAndRunSegmentArmsAgain) {
  Judge judge;
  AddJudge(dt::IrisDetection, judge);
  registry.SetSegMark(dt::IrisDetection, true);
  Frame();
  auto first = registry.GetSegKeypointArray(dt::IrisDetection);
  auto second = registry.GetSegKeypointArray(dt::IrisDetection);
  EXPECT_EQ(feed.Runs(kIris), 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->points, second->points);
  registry.RunSegment();
  EXPECT_EQ(feed.Runs(kIris), 2) << "a judge's run takes place after a fresh request";
  EXPECT_EQ(judge.calls, 1);
  registry.GetSegKeypointArray(dt::IrisDetection);
  EXPECT_EQ(feed.Runs(kIris), 2);
}

TEST_F(FacesegTest, OnlyExactlyTrueTriggersARun) {
  struct Case {
    const char* name;
    value::Value answer;
    int runs;
  };
  const Case cases[] = {{"true", value::Bool(true), 1},
                        {"1", value::Int(1), 0},
                        {"text", value::Value("true"), 0},
                        {"false", value::Bool(false), 0},
                        {"nothing", value::Value(), 0}};
  for (const Case& c : cases) {
    glimmora::testing::TestRuntime own;
    auto& ownFeed = own->Get<mlservice::ServiceFeed>();
    ownFeed.For(kIris).run.array = mlservice::Points{{0, 0}};
    auto& ownRegistry = own->Get<faceseg>();
    ownRegistry.RegisterAllSeg();
    Judge judge;
    judge.answer = c.answer;
    ownRegistry.RegisterSegJudgeFunc(dt::IrisDetection, judge.owner, judge.func);
    ownRegistry.SetSegMark(dt::IrisDetection, true);
    ownRegistry.Initialize(720, 1280);
    ownRegistry.Update(frame, 0.03);
    ownRegistry.RunSegment();
    EXPECT_EQ(ownFeed.Runs(kIris), c.runs) << c.name;
  }
}

TEST_F(FacesegTest, ADetectorWithoutJudgesRunsOnlyForAFreshRequest) {
  registry.SetSegMark(dt::IrisDetection, true);
  Frame();
  registry.RunSegment();
  EXPECT_EQ(feed.Runs(kIris), 0);
  registry.GetSegKeypointArray(dt::IrisDetection);
  EXPECT_EQ(feed.Runs(kIris), 1);
}

TEST_F(FacesegTest, AJudgeMayReplaceItsOwnDetectorWhileItIsAsked) {
  Judge judge;
  judge.func = value::MakeFunction("replacing judge", [this, &judge](const value::Values&) {
    ++judge.calls;
    registry.ResetFaceDetector();
    return value::Values{value::Bool(true)};
  });
  feed.For(kFace).run.array = mlservice::Points{{0, 0}};
  registry.ResetFaceDetector();
  AddJudge(dt::Face, judge);
  registry.SetSegMark(dt::Face, true);
  Frame();
  registry.RunSegment();
  EXPECT_EQ(judge.calls, 1);
  EXPECT_EQ(feed.Runs(kFace), 1) << "the detector asked runs, then goes";
  EXPECT_EQ(feed.LiveServices(kFace), 0);
  EXPECT_FALSE(registry.GetSegmentMark(dt::Face));
}

TEST_F(FacesegTest, TheFirstJudgeThatAnswersTrueStopsTheScan) {
  Judge no, yes, after;
  no.answer = value::Bool(false);
  for (auto* j : {&no, &yes, &after}) AddJudge(dt::IrisDetection, *j);
  registry.SetSegMark(dt::IrisDetection, true);
  Frame();
  registry.RunSegment();
  EXPECT_EQ(no.calls, 1);
  EXPECT_EQ(yes.calls, 1);
  EXPECT_EQ(after.calls, 0);
  EXPECT_EQ(feed.Runs(kIris), 1);
}

TEST_F(FacesegTest, JudgesThatAreGoneAreSkipped) {
  Judge ownerGone, functionGone, released, live;
  live.answer = value::Bool(false);
  AddJudge(dt::IrisDetection, ownerGone);
  AddJudge(dt::IrisDetection, functionGone);
  auto native = std::make_shared<tamrixcore::TextureEntity>();
  registry.RegisterSegJudgeFunc(dt::IrisDetection, value::Value(value::NativePtr(native)), released.func);
  AddJudge(dt::IrisDetection, live);
  ownerGone.owner.reset();
  functionGone.func.reset();
  native->Release();
  registry.SetSegMark(dt::IrisDetection, true);
  Frame();
  registry.RunSegment();
  EXPECT_EQ(ownerGone.calls + functionGone.calls + released.calls, 0);
  EXPECT_EQ(live.calls, 1);
  EXPECT_EQ(feed.Runs(kIris), 0);
}

TEST_F(FacesegTest, AnUnmarkedDetectorAsksNoJudgeAndAnswersOnlyItsCache) {
  Judge judge;
  AddJudge(dt::IrisDetection, judge);
  registry.SetSegMark(dt::IrisDetection, true);
  Frame();
  registry.GetSegKeypointArray(dt::IrisDetection);
  registry.SetSegMark(dt::IrisDetection, false);
  auto detector = registry.Find(dt::IrisDetection);
  detector->RunSeg();
  EXPECT_EQ(judge.calls, 0);
  EXPECT_FALSE(registry.GetSegKeypointArray(dt::IrisDetection));
  auto cached = registry.GetCachedSegKeypointArray(dt::IrisDetection);
  ASSERT_TRUE(cached && cached->points);
  EXPECT_EQ(*cached->points, (Points{{-1, 1}}));
  EXPECT_TRUE(detector->IsInitialize()) << "unmarking keeps the start-up";
}

TEST_F(FacesegTest, CachesBeforeAndAfterAFreshRequest) {
  auto iris = registry.GetCachedSegKeypointArray(dt::IrisDetection);
  ASSERT_TRUE(iris);
  EXPECT_EQ(iris->points, Points{});
  EXPECT_EQ(iris->confidences, Confidences{});
  EXPECT_FALSE(registry.GetCachedSegTexture(seg::CNNSEG_FULL));
  EXPECT_FALSE(registry.GetCachedSegTexture(seg::CNNSEG_FULL_HAIR));
  EXPECT_FALSE(registry.GetCachedSegKeypointArray(seg::CNNSEG_FULL_HAIR));

  feed.ClearResults(kIris);
  registry.SetSegMark(dt::IrisDetection, true);
  Frame();
  registry.GetSegKeypointArray(dt::IrisDetection);
  iris = registry.GetCachedSegKeypointArray(dt::IrisDetection);
  ASSERT_TRUE(iris);
  EXPECT_FALSE(iris->points) << "a fresh request without a result leaves nothing in the cache";
  EXPECT_FALSE(iris->confidences);
}

TEST_F(FacesegTest, ThePortraitCacheIsTheTextureLastAnswered) {
  registry.SetSegMark(seg::CNNSEG_FULL, true);
  Frame();
  auto fresh = registry.GetSegTexture(seg::CNNSEG_FULL);
  ASSERT_TRUE(fresh && fresh->texture);
  EXPECT_FALSE(fresh->boxes);
  EXPECT_EQ(fresh->texture->GetSize(), maths::vector2(8, 8));
  auto cached = registry.GetCachedSegTexture(seg::CNNSEG_FULL);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->texture, fresh->texture);
  EXPECT_FALSE(registry.GetSegKeypointArray(seg::CNNSEG_FULL));
  EXPECT_FALSE(registry.GetSegTexture(dt::IrisDetection)) << "keypoint detectors give no texture";
}

TEST_F(FacesegTest, TheHairGettersAnswerTextureAndBoxes) {
  Judge judge;
  AddJudge(seg::CNNSEG_FULL_HAIR, judge);
  registry.SetSegMark(seg::CNNSEG_FULL_HAIR, true);
  Frame();
  registry.RunSegment();
  EXPECT_EQ(feed.Runs(kHair), 1);
  auto withBox = registry.GetSegTextureAndBox(seg::CNNSEG_FULL_HAIR);
  auto texture = registry.GetSegTexture(seg::CNNSEG_FULL_HAIR);
  ASSERT_TRUE(withBox && texture);
  EXPECT_EQ(withBox->texture, texture->texture);
  EXPECT_EQ(withBox->boxes, (BoxList{{-1, -1, 1, 1}}));
  EXPECT_EQ(texture->boxes, withBox->boxes);
  EXPECT_EQ(feed.Runs(kHair), 1);
}

TEST_F(FacesegTest, RegisterSegReplacesTheDetectorWithItsJudges) {
  Judge judge;
  AddJudge(dt::IrisDetection, judge);
  auto replacement = std::make_shared<facecnndetect>(*rt);
  replacement->SetType(dt::IrisDetection);
  registry.RegisterSeg(dt::IrisDetection, replacement);
  EXPECT_EQ(registry.Find(dt::IrisDetection), replacement);
  registry.SetSegMark(dt::IrisDetection, true);
  Frame();
  registry.RunSegment();
  EXPECT_EQ(judge.calls, 0);
  EXPECT_EQ(feed.Runs(kIris), 0);
  registry.UnRegisterSeg(dt::IrisDetection, replacement);
  EXPECT_EQ(registry.Find(dt::IrisDetection), replacement) << "unregistering does nothing";
}

TEST_F(FacesegTest, AKeyWithoutADetectorIsReported) {
  Judge judge;
  const std::int64_t none = dt::Catface;
  struct Case {
    const char* error;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"[RegisterSegJudgeFunc] Seg No Found for 4", [&] { AddJudge(none, judge); }},
      {"[SetSegMark] Seg No Found for 4", [&] { registry.SetSegMark(none, true); }},
      {"[GetCount] seg is nil for type 4",
       [&] { EXPECT_EQ(registry.GetCount(none, kind::FACE_LANDMARK), 0); }},
      {"[GetData] seg is nil for type 4",
       [&] { EXPECT_FALSE(registry.GetData(none, 1, kind::FACE_LANDMARK)); }},
      {"[SetExtraDetectFlag] Seg No Found for 4", [&] { registry.SetExtraDetectFlag(none, 1); }},
  };
  for (const Case& c : cases) {
    logs.Clear();
    c.call();
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, c.error)) << c.error;
  }
  logs.Clear();
  EXPECT_FALSE(registry.GetSegTexture(none));
  EXPECT_FALSE(registry.GetCachedSegKeypointArray(none));
  EXPECT_FALSE(registry.GetSegmentMark(none));
  EXPECT_TRUE(logs.Lines().empty()) << "the getters answer nothing silently";
}

TEST_F(FacesegTest, TheFaceDetectorBelongsToWindowsAndTheProductBuild) {
  struct Case {
    const char* flag;
    bool registered;
  };
  for (Case c : {Case{"_PLATFORM_WINDOWS", true}, Case{"APP_QAM_ORVEL", true}, Case{"_PLATFORM_MACOS", false},
                 Case{"_PLATFORM_ANDROID", false}}) {
    glimmora::testing::TestRuntime own;  // flags are the runtime's: they are set in the one that registers
    testing::FlagScope windows("_PLATFORM_WINDOWS", false), product("APP_QAM_ORVEL", false);
    testing::FlagScope flag(c.flag);
    auto& ownRegistry = own->Get<faceseg>();
    ownRegistry.RegisterAllSeg();
    EXPECT_EQ(ownRegistry.Find(dt::Face) != nullptr, c.registered) << c.flag;
    for (std::int64_t key :
         {seg::CNNSEG_FULL, seg::CNNSEG_FULL_HAIR, dt::IrisDetection, dt::HandRecognition, dt::HandClassify})
      EXPECT_TRUE(ownRegistry.Find(key)) << key;
  }
}

TEST_F(FacesegTest, TheStandardSetGivesTheServiceItsNativeTypes) {
  testing::FlagScope windows("_PLATFORM_WINDOWS");
  registry.RegisterAllSeg();
  for (std::int64_t key : {seg::CNNSEG_FULL, seg::CNNSEG_FULL_HAIR, dt::IrisDetection, dt::HandRecognition,
                           dt::HandClassify, dt::Face})
    registry.SetSegMark(key, true);
  Frame();
  std::vector<std::int64_t> types;
  for (const auto& made : feed.MadeServices())
    if (made.alive) types.push_back(*made.record->type);
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<std::int64_t>{2, 4, 6, 8, 9, 100}));
}

TEST_F(FacesegTest, ResettingTheFaceDetectorFreesTheOldServiceAtOnce) {
  feed.For(kFace).faces = {{{kind::FACE_LANDMARK, {1, 2}}}};
  feed.For(kFace).run.array = mlservice::Points{{0, 0}};
  registry.ResetFaceDetector();
  registry.SetSegMark(dt::Face, true);
  Frame();
  registry.GetSegKeypointArray(dt::Face);
  EXPECT_EQ(registry.GetCount(dt::Face, kind::FACE_LANDMARK), 1);
  EXPECT_EQ(feed.LiveServices(kFace), 1);
  registry.ResetFaceDetector();
  EXPECT_EQ(feed.LiveServices(kFace), 0);
  EXPECT_FALSE(registry.GetSegmentMark(dt::Face));
  EXPECT_EQ(registry.GetCount(dt::Face, kind::FACE_LANDMARK), 0);
  registry.SetSegMark(dt::Face, true);
  Frame();
  registry.GetSegKeypointArray(dt::Face);
  EXPECT_EQ(registry.GetCount(dt::Face, kind::FACE_LANDMARK), 1);
}

TEST_F(FacesegTest, FaceResultsAreReadPerKindAndFace) {
  feed.For(kFace).run.array = mlservice::Points{};
  feed.For(kFace).faces = {{{kind::FACE_LANDMARK, {10, 20}}, {kind::FACE_ANGULAR, {1, 2, 3}}},
                           {{kind::FACE_LANDMARK, {30, 40}}, {kind::FACE_RECT, {0, 0, 5, 5}}}};
  registry.ResetFaceDetector();
  EXPECT_EQ(registry.GetCount(dt::Face, kind::FACE_LANDMARK), 0) << "unmarked";
  registry.SetSegMark(dt::Face, true);
  Frame();
  registry.GetSegKeypointArray(dt::Face);
  EXPECT_EQ(registry.GetCount(dt::Face, kind::FACE_LANDMARK), 2);
  EXPECT_EQ(registry.GetData(dt::Face, 2, kind::FACE_RECT), (std::vector<double>{0, 0, 5, 5}));
  EXPECT_EQ(registry.GetData(dt::Face, 1, kind::FACE_ANGULAR), (std::vector<double>{1, 2, 3}));
  EXPECT_FALSE(registry.GetData(dt::Face, 3, kind::FACE_LANDMARK));
  EXPECT_EQ(registry.GetCount(seg::CNNSEG_FULL, kind::FACE_LANDMARK), 0);
}

TEST_F(FacesegTest, StartingAnUnmarkedKeypointDetectorIsAnError) {
  auto detector = registry.Find(dt::IrisDetection);
  detector->Initialize(720, 1280);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "facecnndetect:Initialize cnndetectmark is false"));
  EXPECT_FALSE(detector->IsInitialize());
  logs.Clear();
  registry.Find(seg::CNNSEG_FULL)->Initialize(720, 1280);
  EXPECT_TRUE(logs.Lines().empty()) << "the segmenters return silently";
}

TEST_F(FacesegTest, AFailedStartUpIsTriedAgainEveryFrameWhileMarked) {
  feed.For(kIris).initStatus = detection_defined::iris_detect_flag::INIT_FAILED;
  registry.SetSegMark(dt::IrisDetection, true);
  Frame();
  Frame();
  EXPECT_EQ(logs.Count("detection:Init fail r=4"), 2u);
  feed.For(kIris).initStatus = 0;
  Frame();
  Frame();
  EXPECT_TRUE(registry.Find(dt::IrisDetection)->IsInitialize());
  EXPECT_EQ(feed.MadeServices().size(), 3u);
}

TEST_F(FacesegTest, AResizeReachesEveryDetectorAndTheNextFrameStartsThemAgain) {
  registry.SetSegMark(seg::CNNSEG_FULL, true);
  Frame();
  registry.OnResizeView(1080, 1920);
  EXPECT_FALSE(registry.Find(seg::CNNSEG_FULL)->IsInitialize());
  EXPECT_FALSE(registry.GetSegTexture(seg::CNNSEG_FULL));
  registry.Initialize(1080, 1920);
  EXPECT_TRUE(registry.Find(seg::CNNSEG_FULL)->IsInitialize());
  EXPECT_EQ(feed.LastOfType(kPortrait)->initSize, maths::vector2(1080, 1920));
}

}  // namespace
}  // namespace glimmora::detection
