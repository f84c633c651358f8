// The live portrait module: the record it parses, its channel map, its animation clock, its face check,
// and whole builds and frames over a desktop portrait folder and over a host's portrait.
#include "avatar/liveportrait/live_portrait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "avatar/facemorph/defined.h"
#include "avatar/liveportrait/mouth_rig.h"
#include "avatar/liveportrait/portrait_anim.h"
#include "avatar/liveportrait/portrait_files.h"
#include "avatar/liveportrait/portrait_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::liveportrait {
namespace {

using testing::Rgb;

// Collects the runtime's log in lines for as long as it lives. Has looks for a part of a text at
// any level, while HasInfo wants the whole text at Info level, so a test can choose between a
// loose and an exact match.
class LogCapture {
 public:
  LogCapture()
      : previous_(runtime::Current().Get<corelib::ILogSystem>().SetSink(
            [this](corelib::LogLevel level, std::string_view text) { lines.emplace_back(level, text); })) {}
  // The sink captures this, so it is taken out before lines is destroyed.
  ~LogCapture() { runtime::Current().Get<corelib::ILogSystem>().SetSink(previous_); }
  bool Has(const std::string& text) const {
    for (const auto& [level, t] : lines)
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  bool HasInfo(const std::string& text) const {
    for (const auto& [level, t] : lines)
      if (level == corelib::LogLevel::Info && t == text) return true;
    return false;
  }
  std::vector<std::pair<corelib::LogLevel, std::string>> lines;

 private:
  corelib::LogSink previous_;
};

// Each value equals its own index, so an expected number in the tests below is also the place in
// the record that it was read from.
std::vector<float> NumberedRecord() {
  std::vector<float> record(626);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<float>(i);
  return record;
}

TEST(LivePortraitRecord, TheLipPointsTakeTheirPointsOfTheLargerLayoutAndNothingElseMoves) {
  const std::vector<float> record = NumberedRecord();
  const std::optional<PortraitInfo> info = ParsePortraitRecord(record, false);
  ASSERT_TRUE(info);
  ASSERT_EQ(info->face_lmk.size(), 212u);
  // Landmark 84 is read from point 176, which is record values 352 and 353. Points lie as x, y
  // pairs, hence the factor 2 on both sides.
  const struct { int landmark, point; } cases[] = {{84, 176}, {91, 236}, {103, 212}, {96, 193}, {85, 179}};
  for (const auto& c : cases) {
    EXPECT_EQ(info->face_lmk[2 * c.landmark], record[2 * c.point]) << c.landmark;
    EXPECT_EQ(info->face_lmk[2 * c.landmark + 1], record[2 * c.point + 1]) << c.landmark;
  }
  for (int i = 0; i < 106; ++i) {
    // Landmarks 84 to 103 are the ones taken from other points. The remaining landmarks must come
    // from their own index.
    if (i >= 84 && i <= 103) continue;
    EXPECT_EQ(info->face_lmk[2 * i], record[2 * i]) << i;
    EXPECT_EQ(info->face_lmk[2 * i + 1], record[2 * i + 1]) << i;
  }
  // Values 480 to 525 are 23 forehead points as x, y pairs.
  EXPECT_EQ(info->forehead_lmk, std::vector<float>(record.begin() + 480, record.begin() + 526));
  EXPECT_EQ(info->angle, maths::vector3(606, 607, 608));
  // The record ends with 17 expression values, 609 to 625. The vector is filled up to 128 with
  // zeros, so index 17 is the first padded one.
  ASSERT_EQ(info->expression.size(), 128u);
  EXPECT_EQ(info->expression[0], 609);
  EXPECT_EQ(info->expression[16], 625);
  EXPECT_EQ(info->expression[17], 0);
  EXPECT_EQ(info->tongue, 0);
  EXPECT_TRUE(info->lmk_visibility.empty());
}

TEST(LivePortraitRecord, TheFirstIrisGroupIsTheRightEyeOfTheHostAndTheLeftOfTheDetector) {
  // Each iris group is 38 values, or 19 points, followed by its centre as one pair: 526 to 563
  // with 564 and 565, then 566 to 603 with 604 and 605. The flag of ParsePortraitRecord decides
  // which eye the first group belongs to; true stands for the desktop detector.
  const std::vector<float> record = NumberedRecord();
  const std::vector<float> first(record.begin() + 526, record.begin() + 564);
  const std::vector<float> second(record.begin() + 566, record.begin() + 604);
  const auto host = ParsePortraitRecord(record, false), desktop = ParsePortraitRecord(record, true);
  ASSERT_TRUE(host && desktop);
  EXPECT_EQ(host->right_iris, first);
  EXPECT_EQ(host->right_iris_center, maths::vector2(564, 565));
  EXPECT_EQ(host->left_iris, second);
  EXPECT_EQ(host->left_iris_center, maths::vector2(604, 605));
  EXPECT_EQ(desktop->left_iris, first);
  EXPECT_EQ(desktop->left_iris_center, maths::vector2(564, 565));
  EXPECT_EQ(desktop->right_iris, second);
  EXPECT_EQ(desktop->right_iris_center, maths::vector2(604, 605));
}

TEST(LivePortraitRecord, AShorterRecordIsNotRead) {
  // 625 values, one short of a full record, are refused as a whole and not read in part.
  std::vector<float> record = NumberedRecord();
  record.pop_back();
  EXPECT_FALSE(ParsePortraitRecord(record, false));
  EXPECT_FALSE(ParsePortraitRecord({}, true));
}

TEST(LivePortraitModule, TheChannelMapNamesTheBlendshapesThenThePoseChannels) {
  liveportrait& lp = runtime::Current().Get<liveportrait>();
  // The model is put in directly, without a build, because the map needs only its blendshape
  // names. Ids start at 0 with the four blendshapes, so the first pose channel, "pitch", gets id
  // 4.
  lp.face_model = MakePortraitModel();
  const std::map<std::string, int> expected = {{"jawOpen", 0},    {"eyeBlink_L", 1}, {"eyeBlink_R", 2},
                                               {"mouthSmile", 3}, {"pitch", 4},      {"yaw", 5},
                                               {"roll", 6},       {"l_iris_x", 7},   {"l_iris_y", 8},
                                               {"r_iris_x", 9},   {"r_iris_y", 10},  {"scale", 11}};
  EXPECT_EQ(lp.ChannelMap(), expected);
}

// Desktop: the timer runs from 0 in frame times of 0.5 s over an animation of 41 frames, the first
// second the first frame, then (t - 1) / 4 of the way, the last frame once and round again.
TEST(LivePortraitModule, TheDesktopClockHoldsTheFirstFrameThenPlaysAndLoops) {
  liveportrait& lp = runtime::Current().Get<liveportrait>();
  lp.Initialize(1000, 4000);
  // Selects the clock that adds up frame times in seconds. The two arguments of Initialize are in
  // milliseconds: the hold on the first frame, then the length of the animation.
  lp.windows_platform = true;
  runtime::Current().Get<portraitAnim>().last_frame = 41;
  // The time is added before the frame is computed, so the first call already stands at 0.5 s. The
  // third stands at 1.5 s: 0.125 * 41 = 5.125. The tenth reaches 5 s and frame 41, after which the
  // timer starts over and the eleventh call gives 1 again. A frame below 1 is raised to 1.
  const double expected[] = {1, 1, 5.125, 10.25, 15.375, 20.5, 25.625, 30.75, 35.875, 41,
                             1, 1, 5.125, 10.25, 15.375, 20.5, 25.625, 30.75, 35.875, 41};
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_DOUBLE_EQ(lp.FrameAt(0.5), expected[i]) << "frame time " << i;
}

TEST(LivePortraitModule, TheHostClockReadsTheElapsedTimeWithoutLooping) {
  liveportrait& lp = runtime::Current().Get<liveportrait>();
  lp.Initialize(1000, 4000);
  runtime::Current().Get<portraitAnim>().last_frame = 41;
  // Here the argument is the elapsed time itself, in milliseconds: 3000 gives (3000 - 1000) / 4000
  // = 0.5, and 0.5 * 41 = 20.5. Times past the end stay on frame 41. The last case goes back to
  // 3000 and gets the same frame, so no time is carried over from call to call.
  const struct {
    double elapsedMs, frame;
  } cases[] = {{0, 1}, {999, 1}, {1000, 1}, {3000, 20.5}, {5000, 41}, {9000, 41}, {3000, 20.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(lp.FrameAt(c.elapsedMs), c.frame) << c.elapsedMs;
}

TEST(LivePortraitModule, TheFaceCheckWarnsPast0Point2RadiansOfPitchOrYaw) {
  liveportrait& lp = runtime::Current().Get<liveportrait>();
  // Angles are in degrees, and 0.2 radians is about 11.46 of them, so 12 warns and 11 does not,
  // whatever the sign. Pitch is read from x and yaw from z; 40 in y raises neither warning.
  const struct {
    maths::vector3 angle;
    bool pitchWarned, yawWarned;
  } cases[] = {{{12, 0, 0}, true, false}, {{11, 0, 0}, false, false},  {{-12, 0, 0}, true, false},
               {{0, 0, 12}, false, true}, {{0, 0, -11}, false, false}, {{0, 40, 0}, false, false},
               {{13, 0, -13}, true, true}};
  for (const auto& c : cases) {
    LogCapture log;
    lp.info.angle = c.angle;
    // The check only warns. It answers true for the large angles as well, so a build is not
    // stopped by it.
    EXPECT_TRUE(lp.CheckFace());
    EXPECT_EQ(log.HasInfo("Tessaly: Too large pitch angle"), c.pitchWarned) << c.angle.x;
    EXPECT_EQ(log.HasInfo("Tessaly: Too large yaw angle"), c.yawWarned) << c.angle.z;
  }
}

TEST(LivePortraitModule, AConfigurationWithoutItsPhotoOrAnimationIsRefused) {
  glimmora::testing::TempDir dir;
  liveportrait& lp = runtime::Current().Get<liveportrait>();
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"no_img.json", "{\"anim_file\": \"anim.json\"}"},
               {"no_anim.json", "{\"img\": \"photo.png\"}"},
               {"not_an_object.json", "[1, 2]"}};
  for (const auto& c : cases) {
    lp.Initialize();
    EXPECT_FALSE(lp.LoadConfig(dir.Write(c.name, c.text))) << c.name;
    // The desktop mode is already switched on by the attempt to load a configuration, even when
    // that attempt is refused.
    EXPECT_TRUE(lp.windows_platform);
  }
  LogCapture log;
  lp.Initialize();
  EXPECT_FALSE(lp.LoadConfig(dir / "missing.json"));
  // The slash binds tighter than the plus, so the path is joined first and the text is put around
  // it afterwards.
  EXPECT_TRUE(log.Has("json file:" + dir / "missing.json" + " not exist"));
  EXPECT_FALSE(lp.IsMLInitDone());
}

// The desktop and host builds over the template face, drawn on the headless device.
class LivePortraitBuild : public testing::DrawingStage {
 protected:
  void SetUp() override {
    testing::DrawingStage::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before the rest of the set-up runs.
    if (IsSkipped()) return;
    rt_.Get<corelib::IFileSystem>().SetRoot("test:", GLIMMORA_EXAMPLES_DIR "/templatetest");
    face_ = testing::ReadTemplateFace();
    // The tests index these points directly, up to 117, so a short template has to stop here.
    ASSERT_EQ(face_.points.size(), 169u);
  }
  void TearDown() override {
    // The portrait is released before the base takes its stage down. GoogleTest calls TearDown
    // after a skipped SetUp too, so this also runs when nothing was built.
    lp_.ReleaseResource();
    testing::DrawingStage::TearDown();
  }
  std::string Folder(const std::string& animation, maths::vector3 angles = {0, 0, 0},
                     const std::vector<testing::Marker>& markers = {}) {
    // Writes the photo, its record and anim.json into dir_ and returns the path of the
    // configuration. Tests overwrite single files there afterwards to change or break one input.
    return testing::WritePortraitFolder(dir_, face_, kSkin, markers, angles, animation);
  }
  // Initialize, SetFboSize, LoadConfig, the wait, the build: as the desktop wrapper drives it.
  bool BuildDesktop(const std::string& config, maths::vector2 target = {325, 400}) {
    // No hold and a length of 1000 ms, so the timer in seconds equals the progress: 0.5 s is
    // halfway through the animation. The default target is half the 650 x 800 photo in both
    // directions.
    lp_.Initialize(0, 1000);
    lp_.SetFboSize(target);
    if (!lp_.LoadConfig(config)) return false;
    EXPECT_TRUE(lp_.IsMLInitDone());
    return lp_.UpdateTessalyMaterial();
  }
  // The distance between landmarks 0 and 32 in photo pixels, the unit in which the jaw's movement
  // is given.
  float FaceWidth() const { return glm::length(face_.points[32] - face_.points[0]); }

  static constexpr Rgb kSkin{200, 150, 120};
  liveportrait& lp_ = rt_.Get<liveportrait>();
  testing::TemplateFace face_;
  glimmora::testing::TempDir dir_;
};

TEST_F(LivePortraitBuild, TheDesktopWrapperBuildsAndDrawsThePhotoIntoItsTarget) {
  const std::string config = Folder(testing::AnimationText(10, {{"jawOpen", {0}}}));
  ASSERT_TRUE(BuildDesktop(config));
  EXPECT_TRUE(lp_.inited);
  // The module keeps the photo's size here, not the size of the target, which is 325 x 400.
  EXPECT_EQ(lp_.w, 650);
  EXPECT_EQ(lp_.h, 800);
  EXPECT_EQ(lp_.wrinkleCoords.size(), 169u);
  EXPECT_EQ(lp_.lowerteeth, "test:liveportrait/lower_teeth");
  EXPECT_EQ(lp_.morphablePath, "config_face_morphable_3.json");
  EXPECT_EQ(lp_.anim_path, dir_ / "anim.json");
  // Fetched before the first frame is drawn. The later comparison shows that drawing goes into
  // this same texture, so a caller may fetch it once and keep it.
  const tamrixcore::TexturePtr target = lp_.GetPortraitTex();
  ASSERT_TRUE(target);
  lp_.Update(0.04);
  DrawFrame();
  EXPECT_EQ(lp_.GetPortraitTex(), target);
  const gpu::Image image = Read(target);
  ASSERT_EQ(image.width, 325);
  // The forehead centre (a flagged vertex at rest) shows the skin.
  const maths::vector2 forehead = face_.points[117] / 2.0f;
  // Photo coordinates are halved for the target, and TextureRow turns the row into the one used by
  // the image that was read back.
  const std::uint8_t* p =
      image.at(static_cast<int>(forehead.x), testing::TextureRow(image, static_cast<int>(forehead.y)));
  EXPECT_NEAR(p[0], kSkin.r, 8);
  EXPECT_NEAR(p[1], kSkin.g, 8);
  EXPECT_NEAR(p[2], kSkin.b, 8);
}

TEST_F(LivePortraitBuild, APhotoBeforeTheTargetIsANewTextureAtEachCallAndNothingAfterRelease) {
  const std::string config = Folder(testing::AnimationText(10, {{"jawOpen", {0}}}));
  // Without SetFboSize there is no target to return, so GetPortraitTex gives the photo at its full
  // size, as a separate texture for each call.
  lp_.Initialize();
  ASSERT_TRUE(lp_.LoadConfig(config));
  const tamrixcore::TexturePtr first = lp_.GetPortraitTex(), second = lp_.GetPortraitTex();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetSize(), maths::vector2(650, 800));
  lp_.ReleaseResource();
  EXPECT_FALSE(lp_.GetPortraitTex());
}

TEST_F(LivePortraitBuild, ReleasingBeforeABuildDestroysOnlyThePortraitCamera) {
  lp_.Initialize();
  lp_.SetFboSize({64, 64});
  // Counted after SetFboSize has made the camera, so the release has to bring the count down by
  // exactly one.
  const std::size_t nodes = testing::SceneNodes();
  EXPECT_EQ(testing::NodesNamed("LivePortraitCamera"), 1u);
  lp_.ReleaseResource();
  EXPECT_EQ(testing::NodesNamed("LivePortraitCamera"), 0u);
  EXPECT_EQ(testing::SceneNodes(), nodes - 1);
}

// A second use started without a release: the first use's camera, mesh and mouth meshes go.
TEST_F(LivePortraitBuild, InitializingAgainClearsTheEarlierUsesNodes) {
  // Taken before the first build, so the last check also catches nodes left over under names the
  // test does not ask for.
  const std::size_t before = testing::SceneNodes();
  ASSERT_TRUE(BuildDesktop(Folder(testing::AnimationText(2, {{"jawOpen", {0}}}))));
  EXPECT_EQ(testing::NodesNamed("LivePortraitCamera"), 1u);
  EXPECT_EQ(testing::NodesNamed("LivePortraitMesh"), 1u);
  lp_.Initialize();
  EXPECT_EQ(testing::NodesNamed("LivePortraitCamera"), 0u);
  EXPECT_EQ(testing::NodesNamed("LivePortraitMesh"), 0u);
  EXPECT_TRUE(rt_.Get<mouthrig>().mesh.empty());
  EXPECT_EQ(testing::SceneNodes(), before);
}

// A file of "scale" alone: no blendshape moves, the model-view scales about the head centre.
TEST_F(LivePortraitBuild, AScaleChannelAloneMovesOnlyTheHeadSize) {
  const std::string config = Folder(testing::AnimationText(3, {{"scale", {1.5, 1.5, 1.5}}}));
  ASSERT_TRUE(BuildDesktop(config));
  // The points as built, before any Update. They must come out identical, because the scale goes
  // into the model-view and not into the vertices.
  const std::vector<maths::vector3> rest = lp_.face_model->GetFP3d();
  lp_.Update(0.5);
  EXPECT_EQ(lp_.face_model->GetFP3d(), rest);
  const maths::vector3 c = lp_.face_model->GetFacePoint(46, true);
  const maths::vector3 p = lp_.face_model->GetFacePoint(0, true);
  const maths::vector4 moved = lp_.face_model->GetModelview() * maths::vector4(p, 1);
  // Point 46 is the fixed centre. A point 10 units away from it ends up 15 units away at a scale
  // of 1.5.
  const maths::vector3 expected = c + 1.5f * (p - c);
  EXPECT_NEAR(moved.x, expected.x, 1e-3);
  EXPECT_NEAR(moved.y, expected.y, 1e-3);
  EXPECT_NEAR(moved.z, expected.z, 1e-3);
}

TEST_F(LivePortraitBuild, ABuildOfTooLargeAPitchWarnsAndStillBuilds) {
  LogCapture log;
  ASSERT_TRUE(BuildDesktop(Folder(testing::AnimationText(2, {{"jawOpen", {0}}}), {12, 0, 0})));
  EXPECT_TRUE(log.HasInfo("Tessaly: Too large pitch angle"));
  EXPECT_FALSE(log.HasInfo("Tessaly: Too large yaw angle"));
}

// The lower-lip marker (landmark 93) on the frame whose "jawOpen" is 1: the stand-in lowers the lip by
// 0.12 face widths; the photo projection halves every distance on the 325 x 400 target. The mouth
// opening between the lips shows the teeth, neither the photo nor the clear colour.
TEST_F(LivePortraitBuild, TheOpenJawDrawsTheLowerLipLowerAndTheTeethBetweenTheLips) {
  constexpr Rgb kMarker{0, 230, 0};
  const maths::vector2 lip = face_.points[93];
  const std::string config =
      Folder(testing::AnimationText(11, {{"jawOpen", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}}), {0, 0, 0},
             {{lip.x, lip.y, kMarker, 8}});
  ASSERT_TRUE(BuildDesktop(config));
  // The calls depend on each other, since each Update adds to the timer. Adding 0 stays at the
  // start, and the 1.0 below then lands exactly on the end.
  lp_.Update(0);  // timer 0: frame 1, the jaw closed
  DrawFrame();
  const maths::vector2 closed = testing::CentreOf(Read(lp_.GetPortraitTex()), kMarker);
  EXPECT_NEAR(closed.x, lip.x / 2, 2);
  EXPECT_NEAR(closed.y, lip.y / 2, 2);
  lp_.Update(1.0);  // progress 1: frame 11, "jawOpen" 1
  DrawFrame();
  const gpu::Image open = Read(lp_.GetPortraitTex());
  const maths::vector2 lowered = testing::CentreOf(open, kMarker);
  // The lip's movement in photo pixels. It is halved together with the lip's own position when
  // compared on the target.
  const float jaw = 0.12f * FaceWidth();
  EXPECT_NEAR(lowered.x, lip.x / 2, 2);
  EXPECT_NEAR(lowered.y, (lip.y + jaw) / 2, 2);
  // The column through the middle of the mouth, from the upper inner lip (98) to the lowered lower
  // one (102): the teeth's light colours show in the opening (the photo's skin has far less blue). At
  // rest the template's lips stand 7 photo pixels apart, so a few rows of teeth show there too.
  const int column = static_cast<int>((face_.points[98].x + face_.points[102].x) / 4);
  // Counts the rows between the lips, with 4 spare rows at either end, where all three channels
  // exceed 150. The skin fails with its blue of 120 and the marker with its zeros. The lower end
  // uses the lowered lip for closed images too, so both counts cover the same rows.
  const auto teethRows = [&](const gpu::Image& image) {
    int rows = 0;
    for (int row = static_cast<int>(face_.points[98].y / 2) - 4;
         row <= static_cast<int>((face_.points[102].y + jaw) / 2) + 4; ++row) {
      const std::uint8_t* p = image.at(column, testing::TextureRow(image, row));
      if (p[0] > 150 && p[1] > 150 && p[2] > 150) ++rows;
    }
    return rows;
  };
  EXPECT_GE(teethRows(open), 10);
  // The timer had reached its end and started over, so this is 0.5 s: frame 0.5 * 11 = 5.5, where
  // "jawOpen" is still 0.
  lp_.Update(0.5);  // the jaw closed again
  DrawFrame();
  EXPECT_LE(teethRows(Read(lp_.GetPortraitTex())), 5);
}

// The example portrait (examples/templatetest/liveportrait) as the templates' desktop wrapper drives
// it: Initialize, SetFboSize, LoadConfig, the wait, the build, GetPortraitTex once, Update each frame.
// The head turns and scales about the nose tip, so the nose tip shows the photo's skin on every frame.
TEST_F(LivePortraitBuild, TheExamplePortraitPlaysAsTheDesktopWrapperDrivesIt) {
  lp_.Initialize(1000, 4000);
  lp_.SetFboSize({325, 400});
  ASSERT_TRUE(lp_.LoadConfig("test:liveportrait/config.json"));
  // The limit of ten keeps the test from hanging if the detector never gets ready. The expected
  // count of 1 says that it is ready at the first question.
  int asks = 1;
  while (!lp_.IsMLInitDone() && asks < 10) ++asks;
  EXPECT_EQ(asks, 1);
  ASSERT_TRUE(lp_.UpdateTessalyMaterial());
  EXPECT_EQ(rt_.Get<portraitAnim>().last_frame, 90);
  EXPECT_EQ(rt_.Get<portraitAnim>().channel_file_map.size(), 5u);
  const tamrixcore::TexturePtr texture = lp_.GetPortraitTex();
  ASSERT_TRUE(texture);
  constexpr Rgb kPhotoSkin{214, 168, 140};
  const maths::vector2 nose = face_.points[46] / 2.0f;
  // 150 steps of 0.04 s make 6 s, longer than the 5 s of hold and animation, so the loop back to
  // the start is covered. Every 25th frame is read back, the last of them just after the restart.
  for (int frame = 0; frame < 150; ++frame) {
    lp_.Update(0.04);
    if (frame % 25 != 0) continue;
    DrawFrame();
    const gpu::Image image = Read(texture);
    const std::uint8_t* p =
        image.at(static_cast<int>(nose.x), testing::TextureRow(image, static_cast<int>(nose.y)));
    EXPECT_NEAR(p[0], kPhotoSkin.r, 10) << frame;
    EXPECT_NEAR(p[1], kPhotoSkin.g, 10) << frame;
    EXPECT_NEAR(p[2], kPhotoSkin.b, 10) << frame;
  }
}

// A model whose steps fail on demand.
class FailingModel : public face::tolmi::LivePortrait {
 public:
  enum Step { kNone, kInit, kFit, kTriangulation, kUpdate };
  // Passes the triangle indices and border points on to the real model, so apart from the chosen
  // step it behaves like one.
  explicit FailingModel(Step failing)
      : LivePortrait({facemorph::defined::DELAUNAY_INDICE_WITH_MOUTH(), &facemorph::defined::BorderPoints}),
        step(failing) {}
  bool Init(double w, double h, const std::string& a, const std::string& b, const std::string& c,
            const std::string& d, const std::string& e, const std::string& f) override {
    // The chosen step answers false without calling the real one, so the model stays as the steps
    // before left it. The other overrides work the same way.
    return step != kInit && LivePortrait::Init(w, h, a, b, c, d, e, f);
  }
  bool Fit(const std::vector<float>& face, const std::vector<float>& forehead, const maths::vector3& angles,
           const std::vector<float>& visibility, const std::vector<float>& expression,
           const maths::vector2& right, const maths::vector2& left, float tongue) override {
    return step != kFit &&
           LivePortrait::Fit(face, forehead, angles, visibility, expression, right, left, tongue);
  }
  bool Triangulation(const tamrixcore::TexturePtr& mask, const std::vector<float>& right,
                     const std::vector<float>& left) override {
    return step != kTriangulation && LivePortrait::Triangulation(mask, right, left);
  }
  bool Update(const std::vector<float>& weights, const maths::vector2& l, const maths::vector2& r) override {
    return step != kUpdate && LivePortrait::Update(weights, l, r);
  }

  // Public and changeable, so a test can let a build succeed and make only the later updates fail.
  Step step;
};

TEST_F(LivePortraitBuild, EachFailedBuildStepLogsItsTextAndAFirstFailureLeavesTheTargetBlack) {
  const std::string config = Folder(testing::AnimationText(2, {{"jawOpen", {0}}}));
  const struct {
    FailingModel::Step step;
    const char* text;
  } cases[] = {{FailingModel::kInit, "Tessaly: Tolmiran init failed"},
               {FailingModel::kFit, "Tessaly: Face fitting failed"},
               {FailingModel::kTriangulation, "Tessaly: Face Triangulation failed"}};
  for (const auto& c : cases) {
    LogCapture log;
    // The step is captured by value because the factory is stored in the module and called later,
    // during the build.
    lp_.makeModel = [step = c.step] { return std::make_shared<FailingModel>(step); };
    EXPECT_FALSE(BuildDesktop(config)) << c.text;
    EXPECT_TRUE(log.HasInfo(c.text)) << c.text;
    // Updating after a failed build has to be possible: it draws no portrait, and the target reads
    // as opaque black.
    lp_.Update(0.5);
    DrawFrame();
    const gpu::Image image = Read(lp_.GetPortraitTex());
    const std::uint8_t* p = image.at(image.width / 2, image.height / 2);
    EXPECT_EQ(p[0] + p[1] + p[2], 0) << c.text;
    EXPECT_EQ(p[3], 255) << c.text;
    // Each case starts from a released module, so what it shows cannot come from the case before.
    lp_.ReleaseResource();
  }
  // The factory is a field of the module and outlasts the loop, so the working one is put back.
  // The failure that follows then comes from the animation file alone.
  lp_.makeModel = &MakePortraitModel;
  LogCapture log;
  dir_.Write("anim.json", "not an animation");
  EXPECT_FALSE(BuildDesktop(config));
  EXPECT_TRUE(log.HasInfo("Tessaly: Animation file load failed"));
}

TEST_F(LivePortraitBuild, MissingResourcesFailTheBuildWithoutAText) {
  const std::string config = Folder(testing::AnimationText(2, {{"jawOpen", {0}}}));
  // Replaces the full record with three numbers, too few to be parsed. The build fails, but none
  // of the step texts may appear in the log.
  dir_.Write("photo.record", "1 2 3");
  LogCapture log;
  EXPECT_FALSE(BuildDesktop(config));
  for (const auto& [level, text] : log.lines) EXPECT_EQ(text.find("Tessaly"), std::string::npos) << text;
}

// A rebuild that fails before the meshes are hidden leaves the last frame; a native update answering
// false skips its frame without a text.
TEST_F(LivePortraitBuild, AFailedRebuildAndAFailedUpdateLeaveTheLastDrawnFrame) {
  constexpr Rgb kMarker{0, 230, 0};
  const maths::vector2 lip = face_.points[93];
  const std::string config =
      Folder(testing::AnimationText(11, {{"jawOpen", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}}), {0, 0, 0},
             {{lip.x, lip.y, kMarker, 8}});
  std::shared_ptr<FailingModel> model;
  // The factory also stores the model in the test's own pointer, which is how its step can be
  // switched after the build.
  lp_.makeModel = [&model] { return model = std::make_shared<FailingModel>(FailingModel::kNone); };
  ASSERT_TRUE(BuildDesktop(config));
  lp_.Update(0);
  DrawFrame();
  const maths::vector2 closed = testing::CentreOf(Read(lp_.GetPortraitTex()), kMarker);
  ASSERT_GT(closed.x, 0);

  model->step = FailingModel::kUpdate;
  // Starts after the successful build, so lines would hold only what the skipped frame logs.
  LogCapture log;
  lp_.Update(1.0);  // the frame of the open jaw, skipped
  DrawFrame();
  EXPECT_TRUE(log.lines.empty());
  const maths::vector2 skipped = testing::CentreOf(Read(lp_.GetPortraitTex()), kMarker);
  EXPECT_NEAR(skipped.x, closed.x, 0.5);
  EXPECT_NEAR(skipped.y, closed.y, 0.5);

  lp_.makeModel = [] { return std::make_shared<FailingModel>(FailingModel::kFit); };
  // Called without Initialize or a release, so it is a rebuild over a working portrait. The fit
  // fails, and the earlier picture has to survive both this and the Update after it.
  EXPECT_FALSE(lp_.UpdateTessalyMaterial());
  lp_.Update(1.0);
  DrawFrame();
  const maths::vector2 after = testing::CentreOf(Read(lp_.GetPortraitTex()), kMarker);
  EXPECT_NEAR(after.x, closed.x, 0.5);
  EXPECT_NEAR(after.y, closed.y, 0.5);
  lp_.makeModel = &MakePortraitModel;
}

TEST_F(LivePortraitBuild, ARebuildReplacesTheModelAndMeshesAndKeepsTheWrinkleRenderer) {
  ASSERT_TRUE(BuildDesktop(Folder(testing::AnimationText(4, {{"jawOpen", {0, 1}}}))));
  const auto model = lp_.face_model;
  const auto node = lp_.render->renderNode;
  const auto wrinkle = lp_.render->wrinkle;
  const auto lower = rt_.Get<mouthrig>().mesh.at("lowerteeth");
  const auto textures = wrinkle->wrinkle_texs;
  // Same path, new content with 7 frames instead of 4. The rebuild has to read the file again for
  // last_frame to become 7.
  dir_.Write("anim.json", testing::AnimationText(7, {{"jawOpen", {0, 1}}}));
  ASSERT_TRUE(lp_.UpdateTessalyMaterial());
  EXPECT_NE(lp_.face_model, model);
  EXPECT_NE(lp_.render->renderNode, node);
  EXPECT_NE(rt_.Get<mouthrig>().mesh.at("lowerteeth"), lower);
  EXPECT_EQ(rt_.Get<portraitAnim>().last_frame, 7);
  EXPECT_EQ(lp_.render->wrinkle, wrinkle);
  EXPECT_EQ(lp_.render->wrinkle->wrinkle_texs, textures);
  // Exactly one mesh node means that the old one was removed and not merely joined by the new.
  EXPECT_EQ(testing::NodesNamed("LivePortraitMesh"), 1u);
}

// The host's portrait: the photo, its record and mask and the file paths from the bridge's AI.
class PortraitHost : public host::AI {
 public:
  bool Offers(host::AIOperation) const override { return true; }
  host::PixelStreamPtr GetTessalyImageTexture(std::int64_t) override { return photo; }
  host::PixelStreamPtr GetTessalyMaskTexture(std::int64_t) override { return mask; }
  std::optional<host::Numbers> GetTessalyFaceData(std::int64_t) override { return record; }
  // Notes each name in the order asked and answers with the file of that name in the example
  // folder, so the test can compare the whole sequence of requests.
  std::optional<std::string> GetTessalyResourcePath(const std::string& name) override {
    asked.push_back(name);
    return testing::kExampleFolder + "/" + name;
  }
  tamrixcore::PixelStreamPtr photo, mask;
  std::optional<host::Numbers> record;
  std::vector<std::string> asked;
};

class PortraitDovrapp : public host::Dovrapp {
 public:
  // The pointer leads into the bridge object itself, so it is valid only while the bridge lives.
  host::AI* GetAI() override { return &ai; }
  PortraitHost ai;
};

TEST_F(LivePortraitBuild, TheHostsPortraitBuildsAndPlaysOnTheElapsedTime) {
  auto bridge = std::make_shared<PortraitDovrapp>();
  bridge->ai.photo = testing::Photo(650, 800, kSkin, {});
  bridge->ai.mask = testing::Photo(650, 800, {255, 255, 255}, {});
  const std::vector<float> record = testing::RecordOf(face_.points, {0, 0, 0});
  bridge->ai.record = host::Numbers(record.begin(), record.end());
  // The bridge has to be registered before the build, which takes the photo, mask, record and file
  // paths from it.
  rt_.Get<host::BridgeModule>().Register(bridge);
  lp_.Initialize(1000, 4000);
  lp_.SetFboSize({325, 400});
  // No configuration is loaded on this route, so the animation path is set by hand. That is also
  // why windows_platform stays false and Update takes elapsed milliseconds.
  lp_.SetAnimPath(dir_.Write("anim.json", testing::AnimationText(5, {{"jawOpen", {0, 0, 0, 0, 1}}})));
  ASSERT_TRUE(lp_.UpdateTessalyMaterial());
  EXPECT_FALSE(lp_.windows_platform);
  // The order matters, as the vectors are compared whole: first the wrinkle files, then the three
  // mouth folders, then the model's files.
  const std::vector<std::string> names = {"wrinkle_coords.config",
                                          "wrinkle.jpg",
                                          "forehead_mask.jpg",
                                          "ldecree_mask.jpg",
                                          "rdecree_mask.jpg",
                                          "lower_teeth",
                                          "upper_teeth",
                                          "tongue",
                                          "config_face_morphable_3.json",
                                          "3dmm_60.bin",
                                          "config_face_template_3.json",
                                          "blendshape_41_3.bin",
                                          "config_track.json"};
  EXPECT_EQ(bridge->ai.asked, names);
  EXPECT_EQ(lp_.info.right_iris_center, maths::vector2(1, 2));
  EXPECT_EQ(lp_.wrinkleCoords.size(), 169u);
  const float jaw = 0.12f * FaceWidth();
  // Only frame 5 has "jawOpen" at 1. 500 ms is within the hold, 5000 gives 5 / 5 of the animation,
  // and 8000 stays on its end. Going back to 3000 gives 0.5 * 5 = 2.5, where the jaw is closed
  // again.
  const struct { double elapsedMs, lowered; } cases[] = {{500, 0}, {5000, jaw}, {8000, jaw}, {3000, 0}};
  for (const auto& c : cases) {
    lp_.Update(c.elapsedMs);
    EXPECT_NEAR(lp_.face_model->GetFacePoint(93, false).y - face_.points[93].y, c.lowered, 1e-3)
        << c.elapsedMs;
  }

  // One value short of the 626 a record needs, so the rebuild is refused although everything else
  // is unchanged.
  bridge->ai.record->resize(625);
  EXPECT_FALSE(lp_.UpdateTessalyMaterial());
}

}  // namespace
}  // namespace glimmora::avatar::liveportrait
