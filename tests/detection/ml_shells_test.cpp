// The ML service shells over the service stand-in: start-up, arming, point and box conversion, the
// mask texture and what happens without a frame, a result or the module.
#include <gtest/gtest.h>

#include "core/global_flags.h"
#include "detection/ml/mlandroidcnnseg.h"
#include "detection/ml/mldetection.h"
#include "detection/ml/mlseg.h"
#include "detection/support/ml_fixture.h"
#include "detection_defined/defined.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/mlservice/mask_boxes.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::detection {
namespace {
using maths::vector2;
using testing::MlTest;
namespace dt = detection_defined::detectType;
namespace seg = detection_defined::faceSegType;

// Native service types, which key the feed. The shells are given detectType or faceSegType values
// instead and translate them at start-up, so a test sets a shell up with one constant and looks
// its service up with the other.
constexpr std::int64_t kIris = 6, kFace = 2, kHandClassify = 9, kPortrait = 100, kHair = 8;

class MlShellTest : public MlTest {
 protected:
  // A marked, initialised keypoint shell of the detector type at 720 x 1280.
  std::unique_ptr<mldetection> Keypoints(std::int64_t key) {
    // InitCnnDetection makes the service, so the type has to be set by then. For the same reason a
    // test that needs a particular start-up status must put it in the feed before calling this
    // helper.
    auto shell = std::make_unique<mldetection>(*rt);
    shell->SetType(key);
    shell->SetDetectionMark(true);
    shell->InitCnnDetection(720, 1280);
    return shell;
  }
  // Same order for both segmenters. The size passed here is the view size, which is separate from
  // the size of the mask the service later returns.
  template <class Shell>
  std::unique_ptr<Shell> Mask(std::int64_t key, int w = 720, int h = 1280) {
    auto shell = std::make_unique<Shell>(*rt);
    shell->SetType(key);
    shell->SetCnnSegMark(true);
    shell->InitCnnSeg(w, h);
    return shell;
  }
};

TEST_F(MlShellTest, PointsBecomeRelativeToTheFrame) {
  // Pixels map to -1..1 with y turned upwards: x / 360 - 1 and 1 - y / 640. So (360, 640) is the
  // centre (0, 0), the top left (0, 0) becomes (-1, 1) and (720, 1280) becomes (1, -1).
  feed.For(kIris).run = {mlservice::Points{{360, 640}, {0, 0}, {720, 1280}},
                         mlservice::Confidences{0.5f, 1.0f}};
  auto shell = Keypoints(dt::IrisDetection);
  ASSERT_TRUE(shell->DetectInit());
  shell->startNewUpdate();
  KeypointAnswer answer = shell->Update(frame, 0.03);
  ASSERT_TRUE(answer.points);
  ASSERT_EQ(answer.points->size(), 3u);
  EXPECT_EQ((*answer.points)[0], vector2(0, 0));
  EXPECT_EQ((*answer.points)[1], vector2(-1, 1));
  EXPECT_EQ((*answer.points)[2], vector2(1, -1));
  EXPECT_EQ(answer.confidences, (Confidences{0.5f, 1.0f}));
  // A run that delivered points uses up the arming.
  EXPECT_FALSE(shell->isArmed());
}

TEST_F(MlShellTest, TheGestureArrayIsKeptAsTheServiceGivesIt) {
  // These are not screen positions: 2048 lies outside the 1280-high frame. Converting them like
  // the other detectors' points would turn (1, 0) into about (-0.997, 1) and destroy the values.
  const mlservice::Points gestures{{1, 0}, {0, 2048}, {100, 200}, {50, 60}, {125, 230}, {0, 1}};
  feed.For(kHandClassify).run.array = gestures;
  auto shell = Keypoints(dt::HandClassify);
  shell->startNewUpdate();
  EXPECT_EQ(shell->Update(frame, 0.03).points, gestures);
}

TEST_F(MlShellTest, AResizedKeypointShellConvertsWithTheNewSizeWithoutStartingAgain) {
  // Chosen for the new size: at 1080 x 1920 the point (540, 960) is the centre (0, 0) and (1080,
  // 0) the top right (1, 1). With the old 720 x 1280 the first would come out as (0.5, -0.5).
  feed.For(kFace).run.array = mlservice::Points{{540, 960}, {1080, 0}};
  auto shell = Keypoints(dt::Face);
  shell->OnResizeView(1080, 1920);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Info, "detectservice (720,1280)->(1080,1920)"));
  EXPECT_TRUE(shell->DetectInit());
  shell->startNewUpdate();
  EXPECT_EQ(shell->Update(frame, 0.03).points, (Points{{0, 0}, {1, 1}}));
  // The resize only changes the conversion; the service made at start-up goes on being used.
  EXPECT_EQ(feed.MadeServices().size(), 1u);
}

TEST_F(MlShellTest, ARunWithoutPointsKeepsThePreviousOnesAndStaysArmed) {
  feed.For(kIris).run = {mlservice::Points{{0, 0}}, mlservice::Confidences{1.0f}};
  auto shell = Keypoints(dt::IrisDetection);
  shell->startNewUpdate();
  shell->Update(frame, 0.03);
  // No point array at all, but a fresh confidence. The answer then mixes two runs: the point (-1,
  // 1) converted from the first one and the confidence 0.25 from this one.
  feed.For(kIris).run = {std::nullopt, mlservice::Confidences{0.25f}};
  shell->startNewUpdate();
  KeypointAnswer answer = shell->Update(frame, 0.03);
  EXPECT_EQ(answer.points, (Points{{-1, 1}}));
  EXPECT_EQ(answer.confidences, (Confidences{0.25f})) << "confidences follow every run";
  EXPECT_TRUE(shell->isArmed());
  // No new arming here: the run without points left the shell armed, so this call runs the service
  // a third time.
  shell->Update(frame, 0.03);
  EXPECT_EQ(feed.Runs(kIris), 3);
}

TEST_F(MlShellTest, OneRunPerArming) {
  feed.For(kIris).run.array = mlservice::Points{{0, 0}};
  auto shell = Keypoints(dt::IrisDetection);
  shell->Update(frame, 0.03);
  EXPECT_EQ(feed.Runs(kIris), 0) << "not armed";
  shell->startNewUpdate();
  shell->Update(frame, 0.03);
  // The first of these two calls got its points and disarmed the shell, so the second does not
  // reach the service.
  shell->Update(frame, 0.03);
  EXPECT_EQ(feed.Runs(kIris), 1);
  // The mark gates the run as well: arming alone is not enough once it is cleared.
  shell->SetDetectionMark(false);
  shell->startNewUpdate();
  shell->Update(frame, 0.03);
  EXPECT_EQ(feed.Runs(kIris), 1) << "unmarked";
}

TEST_F(MlShellTest, NoFrameStreamMeansNoRunAndAWarning) {
  feed.For(kIris).run.array = mlservice::Points{{0, 0}};
  auto shell = Keypoints(dt::IrisDetection);
  shell->startNewUpdate();
  EXPECT_FALSE(shell->Update(nullptr, 0.03).points);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Warning, "detectservice:_Update NO ts"));
  EXPECT_EQ(feed.Runs(kIris), 0);
  // The arming is not spent on a call without a frame, so the shell can still run when a frame
  // arrives.
  EXPECT_TRUE(shell->isArmed());
}

TEST_F(MlShellTest, AFailedStartUpIsLoggedAndTheNextOneMakesANewService) {
  // Has to be set before the helper below, which already starts the service. The status value ends
  // up in the log as r=3.
  feed.For(kIris).initStatus = detection_defined::iris_detect_flag::LOAD_MODEL_FAILED;
  auto shell = Keypoints(dt::IrisDetection);
  EXPECT_FALSE(shell->DetectInit());
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "detection:Init fail r=3"));
  feed.For(kIris).initStatus = 0;
  shell->InitCnnDetection(720, 1280);
  EXPECT_TRUE(shell->DetectInit());
  ASSERT_EQ(feed.MadeServices().size(), 2u);
  // The feed's record outlives the service object, which is why the released first service can
  // still be asked whether it is alive.
  EXPECT_FALSE(feed.MadeServices()[0].alive) << "the failed service object is released";
}

TEST_F(MlShellTest, CountIsZeroAndLogsInitingWhileTheModelsLoad) {
  // The face is already there while the state says INITING, so the zero count below comes from the
  // loading state and not from missing data.
  feed.For(kFace).loadingState = detection_defined::MLInitStatus::INITING;
  feed.For(kFace).faces = {{{detection_defined::MLDataType::FACE_LANDMARK, {1, 2}}}};
  auto shell = Keypoints(dt::Face);
  shell->startNewUpdate();
  shell->Update(frame, 0.03);
  EXPECT_EQ(shell->GetCount(detection_defined::MLDataType::FACE_LANDMARK), 0);
  EXPECT_EQ(shell->GetCount(detection_defined::MLDataType::FACE_LANDMARK), 0);
  // Two calls, two lines: the message is written on each request, not once per loading phase.
  EXPECT_EQ(logs.Count("INITING"), 2u);
  feed.For(kFace).loadingState = detection_defined::MLInitStatus::INITSUCCESS;
  // No new Update in between: the loading state is looked at when the count is asked for. Faces
  // are numbered from 1, so GetData(1, ...) reads the first one.
  EXPECT_EQ(shell->GetCount(detection_defined::MLDataType::FACE_LANDMARK), 1);
  EXPECT_EQ(shell->GetData(1, detection_defined::MLDataType::FACE_LANDMARK), (std::vector<double>{1, 2}));
}

TEST_F(MlShellTest, TheExtraFlagReachesTheServiceAfterTheFirstSuccessfulStartUp) {
  mldetection shell(*rt);
  shell.SetType(dt::IrisDetection);
  shell.SetDetectionMark(true);
  shell.SetExtraDetectFlag(5);
  // Setting the flag makes no service. The shell holds the 5 until start-up succeeds and passes it
  // on then; with a service running, the 7 goes through at once.
  EXPECT_TRUE(feed.MadeServices().empty());
  shell.InitCnnDetection(720, 1280);
  EXPECT_EQ(feed.LastOfType(kIris)->extraFlags, (std::vector<std::int64_t>{5}));
  shell.SetExtraDetectFlag(7);
  EXPECT_EQ(feed.LastOfType(kIris)->extraFlags, (std::vector<std::int64_t>{5, 7}));
}

TEST_F(MlShellTest, TheSourcesLandmarksGoToTheService) {
  feed.For(kIris).run.array = mlservice::Points{{0, 0}};
  auto shell = Keypoints(dt::IrisDetection);
  shell->startNewUpdate();
  shell->Update(frame, 0.03);
  // Without a provider the keypoint shell passes an empty array rather than no value, unlike the
  // portrait shell.
  EXPECT_EQ(feed.LastOfType(kIris)->lastLandmarks, Points{}) << "the empty array when the source has none";
  // Installed after the shell was started, so the landmarks are fetched at each run. They are
  // handed on as given, without the conversion that the service's own points get.
  rt->Get<LandmarkInput>().SetProvider([] { return Points{{10, 20}, {30, 40}}; });
  shell->startNewUpdate();
  shell->Update(frame, 0.03);
  EXPECT_EQ(feed.LastOfType(kIris)->lastLandmarks, (Points{{10, 20}, {30, 40}}));
  EXPECT_EQ(feed.LastOfType(kIris)->lastStream, frame);
}

TEST_F(MlShellTest, NativeAndModelTypesOnWindows) {
  ::glimmora::testing::TempDir models;
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  // Kept so that the root can be put back at the end of the test.
  const std::string previousRoot = files.GetRoot("root:");
  files.SetRoot("root:", models.path().string());
  testing::FlagScope windows("_PLATFORM_WINDOWS");
  struct Case {
    std::int64_t key, native;
  };
  // Each key is paired with the native type it must turn into; under the Windows flag the same
  // number is also passed as the model type.
  for (Case c : {Case{dt::Face, 2}, Case{dt::HandRecognition, 4}, Case{dt::IrisDetection, 6},
                 Case{dt::HandClassify, 9}}) {
    // The returned shell is dropped at once. The start-up has already been recorded by the feed,
    // and that record is what the checks read.
    Keypoints(c.key);
    auto made = feed.LastOfType(c.native);
    ASSERT_TRUE(made) << c.key;
    EXPECT_EQ(made->modelType, c.native);
    EXPECT_EQ(made->modelRoot, files.PathAssembly("root:"));
  }
  Mask<mlandroidcnnseg>(seg::CNNSEG_FULL);
  Mask<mlseg>(seg::CNNSEG_FULL_HAIR);
  EXPECT_EQ(feed.LastOfType(kPortrait)->modelType, 100);
  EXPECT_EQ(feed.LastOfType(kHair)->modelType, 8);
  files.SetRoot("root:", previousRoot);
}

TEST_F(MlShellTest, OnWindowsWithoutAModelFolderTheServiceGetsAnEmptyRootAndNothingIsReported) {
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  const std::string previousRoot = files.GetRoot("root:");
  files.SetRoot("root:", "");
  testing::FlagScope windows("_PLATFORM_WINDOWS");
  // A capture of its own, opened after the set-up, so the loop below judges just the lines logged
  // from here on. Levels other than Error are accepted.
  corelib::LogCapture log;
  Keypoints(dt::IrisDetection);
  auto made = feed.LastOfType(kIris);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->modelType, kIris);
  EXPECT_EQ(made->modelRoot, "");
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, corelib::LogLevel::Error) << line.text;
  files.SetRoot("root:", previousRoot);
}

TEST_F(MlShellTest, NoModelTypeOffWindows) {
  testing::FlagScope windows("_PLATFORM_WINDOWS", false);
  Keypoints(dt::IrisDetection);
  EXPECT_EQ(feed.LastOfType(kIris)->type, kIris);
  // The model type is optional and stays unset here, while the native type is passed all the same.
  EXPECT_FALSE(feed.LastOfType(kIris)->modelType);
}

TEST_F(MlShellTest, WithoutTheModuleEveryOperationReturnsAtOnce) {
  struct Case {
    bool module, serviceClass;
    const char* error;
  };
  // Either the module is missing or it is loaded without its service class. The message tells the
  // two apart: detection is nil in the first case and names the module in the second.
  for (Case c : {Case{false, true, "detection=nil; DetectShell=nil"},
                 Case{true, false, "detection=machinelearningservice; DetectShell=nil"}}) {
    feed.SetModuleLoaded(c.module);
    feed.SetServiceClassPresent(c.serviceClass);
    // Cleared so that a line from the previous case cannot satisfy this one.
    logs.Clear();
    auto shell = Keypoints(dt::Face);
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, c.error)) << c.error;
    EXPECT_FALSE(shell->DetectInit());
    shell->startNewUpdate();
    // An armed shell with a valid frame still answers empty, and the mask shell has no texture,
    // not even the placeholder it otherwise gets at start-up.
    EXPECT_FALSE(shell->Update(frame, 0.03).points);
    EXPECT_EQ(shell->GetCount(0), 0);
    auto hair = Mask<mlseg>(seg::CNNSEG_FULL_HAIR);
    EXPECT_FALSE(hair->GetMaskTexture());
    EXPECT_FALSE(hair->Update(frame, 0.03).texture);
  }
  EXPECT_TRUE(feed.MadeServices().empty());
}

TEST_F(MlShellTest, TheMaskTextureStandsBeforeTheFirstMask) {
  auto portrait = Mask<mlandroidcnnseg>(seg::CNNSEG_FULL);
  auto hair = Mask<mlseg>(seg::CNNSEG_FULL_HAIR);
  EXPECT_EQ(feed.LastOfType(kPortrait)->type, kPortrait);
  EXPECT_EQ(feed.LastOfType(kHair)->type, kHair);
  struct Case {
    const MaskShell* shell;
    vector2 size;
  };
  // The placeholders differ in width: 4 x 1 for portrait, 32 x 1 for hair. Both are one pixel
  // high, so width * 4 is the whole RGBA buffer, 16 and 128 zero bytes.
  for (Case c : {Case{portrait.get(), {4, 1}}, Case{hair.get(), {32, 1}}}) {
    const auto& texture = c.shell->GetMaskTexture();
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->isReady());
    EXPECT_EQ(texture->GetSize(), c.size);
    EXPECT_EQ(texture->Pixels(), std::vector<std::uint8_t>(static_cast<size_t>(c.size.x) * 4, 0));
    EXPECT_EQ(texture->GetWrap().first, tamrixcore::TW_CLAMP_TO_EDGE);
    EXPECT_EQ(texture->GetWrap().second, tamrixcore::TW_CLAMP_TO_EDGE);
    EXPECT_EQ(texture->GetFilter().first, tamrixcore::TF_LINEAR);
  }
}

TEST_F(MlShellTest, APortraitMaskGoesIntoTheTexture) {
  const auto mask = testing::Ramp(16, 8);
  feed.For(kPortrait).mask = mask;
  auto shell = Mask<mlandroidcnnseg>(seg::CNNSEG_FULL);
  const auto texture = shell->GetMaskTexture();
  shell->startNewUpdate();
  // Same texture object as before the run, so a material that already holds it sees the new mask
  // without being bound again; its size does change from 4 x 1 to 16 x 8.
  EXPECT_EQ(shell->Update(frame, 0.03), texture) << "a result only swaps the buffer";
  EXPECT_EQ(texture->GetSize(), vector2(16, 8));
  EXPECT_EQ(texture->Pixels(), tamrixcore::ToRGBA8(*mask));
  // Byte 4 * 37 + 3 = 151 is the alpha of pixel 37, which is column 5 of row 2 in a mask 16 wide.
  EXPECT_EQ(texture->Pixels()[4 * 37 + 3], 37) << "the mask reads the same from alpha";
  EXPECT_EQ(shell->GetMaskStream(), mask);
  EXPECT_FALSE(shell->isArmed());
}

TEST_F(MlShellTest, APortraitRunWithoutAFrameRunsOnTheParameterStream) {
  auto shell = Mask<mlandroidcnnseg>(seg::CNNSEG_FULL);
  shell->startNewUpdate();
  // Unlike the keypoint and hair shells, the portrait shell does run without a frame and gives the
  // service its own 4 x 1 parameter stream instead.
  shell->Update(nullptr, 0.03);
  ASSERT_TRUE(shell->GetParameterStream());
  EXPECT_EQ(feed.LastOfType(kPortrait)->lastStream, shell->GetParameterStream());
  EXPECT_EQ(shell->GetParameterStream()->GetSize(), vector2(4, 1));
  EXPECT_TRUE(shell->isArmed()) << "no mask: still armed";
  EXPECT_FALSE(feed.LastOfType(kPortrait)->lastLandmarks) << "no landmarks passed when the source has none";
}

TEST_F(MlShellTest, HairBoxesBecomeRelativeToTheMask) {
  feed.For(kHair).mask = testing::Ramp(128, 256);
  // The points come in pairs, corner then size, and are divided by the 128 x 256 mask, not by the
  // 720 x 1280 view. The first box spans x from 32 / 128 * 2 - 1 = -0.5 to 96 / 128 * 2 - 1 = 0.5,
  // and y gives the same from 64 and 192 of 256.
  feed.For(kHair).run.array = mlservice::Points{{32, 64}, {64, 128}, {0, 0}, {128, 256}};
  auto shell = Mask<mlseg>(seg::CNNSEG_FULL_HAIR);
  shell->startNewUpdate();
  MaskAnswer answer = shell->Update(frame, 0.03);
  ASSERT_TRUE(answer.boxes);
  EXPECT_EQ(*answer.boxes, (BoxList{{-0.5f, -0.5f, 0.5f, 0.5f}, {-1, -1, 1, 1}}));
  EXPECT_EQ(shell->GetMaskWidth(), 128);
  EXPECT_EQ(shell->GetMaskHeight(), 256);
  EXPECT_EQ(answer.texture->GetSize(), vector2(128, 256));
  EXPECT_FALSE(shell->isArmed());
}

// What a host that segments the hair itself hands on: the mask, and one box around its pixels of 128
// or more, which the shell answers relative to the mask.
TEST_F(MlShellTest, AHostsMaskGivesTheBoxAroundItsPixelsOf128OrMore) {
  // Builds a 16 x 8 one-channel mask that is zero except for the listed pixels, stored row by row
  // at y * 16 + x.
  const auto mask = [](std::initializer_list<std::pair<int, int>> pixels, std::uint8_t value) {
    auto stream = std::make_shared<tamrixcore::PixelStream>(
        tamrixcore::PixelStream{vector2(16, 8), tamrixcore::PF_L8, std::vector<std::uint8_t>(16 * 8, 0)});
    for (const auto& [x, y] : pixels) stream->pixels[static_cast<std::size_t>(y) * 16 + x] = value;
    stream->pixels[0] = 127;  // just below the threshold: never part of the box
    return stream;
  };
  struct Case {
    const char* name;
    tamrixcore::PixelStreamPtr mask;
    mlservice::Points box;
  };
  // Two pixels of four bytes. The second has red 200, which reaches the threshold, so the box is
  // that one pixel at (1, 0).
  auto rgba = std::make_shared<tamrixcore::PixelStream>(
      tamrixcore::PixelStream{vector2(2, 1), tamrixcore::PF_R8G8B8A8, {0, 0, 0, 0, 200, 0, 0, 255}});
  // 10 bytes where 16 x 8 needs 128. All are 255, so the empty box comes from the size check and
  // not from the values.
  auto cut = std::make_shared<tamrixcore::PixelStream>(
      tamrixcore::PixelStream{vector2(16, 8), tamrixcore::PF_L8, std::vector<std::uint8_t>(10, 255)});
  // A box is its corner and its size, both end pixels included: from (3, 2) to (12, 5) is 12 - 3 +
  // 1 = 10 wide and 5 - 2 + 1 = 4 high. With no pixel at the threshold the list is empty.
  for (const Case& c : {Case{"two pixels", mask({{3, 2}, {12, 5}}, 128), {{3, 2}, {10, 4}}},
                        Case{"one pixel", mask({{7, 7}}, 255), {{7, 7}, {1, 1}}},
                        Case{"no pixel reaches it", mask({{3, 2}}, 100), {}},
                        Case{"an RGBA mask by its red channel", rgba, {{1, 0}, {1, 1}}},
                        Case{"a mask that does not fill its size", cut, {}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mlservice::BoxAroundMask(*c.mask), c.box);
  }

  // The feed plays the host: the mask and the box computed from it, corner (4, 0) and size (8, 8),
  // go in together as a service result.
  const auto handed = mask({{4, 0}, {11, 7}}, 255);
  feed.For(kHair).mask = handed;
  feed.For(kHair).run.array = mlservice::BoxAroundMask(*handed);
  auto shell = Mask<mlseg>(seg::CNNSEG_FULL_HAIR, 16, 8);
  shell->startNewUpdate();
  const MaskAnswer answer = shell->Update(frame, 0.03);
  ASSERT_TRUE(answer.boxes);
  // Pixels 4 to 11 across, 0 to 7 down, of 16 x 8: x from -0.5 to 0.5, y the whole height.
  EXPECT_EQ(*answer.boxes, (BoxList{{-0.5f, -1.0f, 0.5f, 1.0f}}));
}

TEST_F(MlShellTest, AHairRunWithAMaskButNoBoxesGivesNoBoxListAndStaysArmed) {
  feed.For(kHair).mask = testing::Ramp(128, 256);
  feed.For(kHair).run.array = mlservice::Points{{32, 64}, {64, 128}};
  auto shell = Mask<mlseg>(seg::CNNSEG_FULL_HAIR);
  shell->startNewUpdate();
  // The pixels are copied here, because the texture object is shared and a later run could
  // overwrite them.
  const auto before = shell->Update(frame, 0.03).texture->Pixels();
  feed.For(kHair).mask = testing::Ramp(64, 64);
  // No array at all, so the run counts as having no result. The 64 x 64 mask that came with it is
  // not taken over either: texture and mask size stay those of the first run.
  feed.For(kHair).run.array.reset();
  shell->startNewUpdate();
  MaskAnswer answer = shell->Update(frame, 0.03);
  EXPECT_FALSE(answer.boxes);
  EXPECT_EQ(answer.texture->Pixels(), before);
  EXPECT_EQ(answer.texture->GetSize(), vector2(128, 256));
  EXPECT_EQ(shell->GetMaskWidth(), 128);
  EXPECT_TRUE(shell->isArmed());
}

TEST_F(MlShellTest, AHairRunWithoutAFrameFindsNothingAndStaysArmed) {
  feed.For(kHair).mask = testing::Ramp(128, 256);
  feed.For(kHair).run.array = mlservice::Points{{32, 64}, {64, 128}};
  auto shell = Mask<mlseg>(seg::CNNSEG_FULL_HAIR);
  shell->startNewUpdate();
  MaskAnswer answer = shell->Update(nullptr, 0.03);
  EXPECT_FALSE(answer.boxes);
  // Still the placeholder: the mask waiting in the feed was not fetched.
  EXPECT_EQ(answer.texture->GetSize(), vector2(32, 1));
  EXPECT_TRUE(shell->isArmed());
  // Runs without arming again, since the call without a frame left the arming in place.
  EXPECT_EQ(shell->Update(frame, 0.03).boxes, (BoxList{{-0.5f, -0.5f, 0.5f, 0.5f}}));
}

TEST_F(MlShellTest, AMaskThatDoesNotFillItsSizeIsRefused) {
  auto broken = std::make_shared<tamrixcore::PixelStream>(*testing::Ramp(16, 16));
  // The size still says 16 x 16, which needs 256 bytes in one channel, but only 10 are left. The
  // mask is turned down before it reaches the texture, which keeps its 4 x 1 placeholder.
  broken->pixels.resize(10);
  feed.For(kPortrait).mask = broken;
  auto shell = Mask<mlandroidcnnseg>(seg::CNNSEG_FULL);
  shell->startNewUpdate();
  EXPECT_EQ(shell->Update(frame, 0.03)->GetSize(), vector2(4, 1));
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "does not fill 16 x 16 pixels"));
  EXPECT_TRUE(shell->isArmed());
}

TEST_F(MlShellTest, AResizeDropsTheSegmentersInitialisation) {
  auto portrait = Mask<mlandroidcnnseg>(seg::CNNSEG_FULL);
  auto hair = Mask<mlseg>(seg::CNNSEG_FULL_HAIR);
  // The size they already have: the initialisation survives. Only the different size further down
  // drops it.
  portrait->OnResizeView(720, 1280);
  hair->OnResizeView(720, 1280);
  EXPECT_TRUE(portrait->cnnsegInit());
  EXPECT_TRUE(hair->cnnsegInit());
  portrait->OnResizeView(1080, 1920);
  hair->OnResizeView(1080, 1920);
  EXPECT_FALSE(portrait->cnnsegInit());
  EXPECT_FALSE(hair->cnnsegInit());
  EXPECT_EQ(feed.LiveServices(kPortrait), 0) << "the portrait shell releases its service";
  EXPECT_EQ(feed.LiveServices(kHair), 1) << "the hair shell keeps it until the next start-up";
  hair->InitCnnSeg(1080, 1920);
  // One live service after the new start-up, so the old one is not left running beside a second.
  EXPECT_EQ(feed.LiveServices(kHair), 1);
  EXPECT_TRUE(hair->cnnsegInit());
}

// A shell keeps the runtime it was made in: its model root is that runtime's, also when the service
// starts while another runtime is current.
TEST_F(MlShellTest, TheModelRootIsTheOneOfTheRuntimeThatMadeTheShell) {
  ::glimmora::testing::TempDir models;
  ::glimmora::testing::TempDir otherModels;
  auto& files = rt->Get<corelib::IFileSystem>();
  files.SetRoot("root:", models.path().string());
  // Built by hand instead of through Keypoints, which would start the service at once; here the
  // start has to wait until the other runtime is current.
  auto shell = std::make_unique<mldetection>(*rt);
  shell->SetType(dt::IrisDetection);
  shell->SetDetectionMark(true);
  {
    ::glimmora::testing::TestRuntime other;
    // A different folder, so a root taken from the current runtime would show up as a wrong path
    // in the check below.
    other->Get<corelib::IFileSystem>().SetRoot("root:", otherModels.path().string());
    testing::FlagScope windows("_PLATFORM_WINDOWS");
    shell->InitCnnDetection(720, 1280);
  }
  auto made = feed.LastOfType(kIris);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->modelRoot, files.PathAssembly("root:"));
}

}  // namespace
}  // namespace glimmora::detection
