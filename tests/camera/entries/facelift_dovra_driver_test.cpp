// The four-type face lift behind SetFaceliftLevelforType (version 0), over host frames of the
// recorded face (examples/recordings/face-walk, first frame, 720 x 1280): levels by type, the
// side-face fades, which faces a frame reshapes and writes back, the combined list with the host's
// extra points, and the editor side.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "beauty/face_lift_driver.h"
#include "detection/records/face_info.h"
#include "detection_sources/videodecet.h"
#include "entries_fixture.h"
#include "facelift/dovra_points.h"
#include "facelift/face_shin.h"
#include "facelift/facelift_dovra.h"
#include "facelift/mouth_scale.h"
#include "facelift/nose_shin.h"
#include "facelift/round_eye.h"
#include "platform/corelib/log.h"
#include "recorded_face.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::camera {
namespace {

using entry_testing::Faces;
using entry_testing::HostFace;
using entry_testing::StartedEntryTest;
using Points = detection::faceinfo::Points;

// 134 extra points in pixels: landmark e % 106 of the recorded face moved by (3, 2).
detection_sources::NumberList ExtraPoints() {
  // The recorded face is a flat list of x, y pairs, so landmark n lies at 2n and 2n + 1.
  const std::vector<double> pixels = entry_testing::RecordedFace();
  detection_sources::NumberList extra;
  // There are more extra points than landmarks, so the index wraps: extra point 110 comes from
  // landmark 4, entries 8 and 9 of the list.
  for (std::size_t e = 0; e < 134; ++e) {
    extra.push_back(pixels[2 * (e % 106)] + 3.0);
    extra.push_back(pixels[2 * (e % 106) + 1] + 2.0);
  }
  return extra;
}

class FaceliftDovraDriver : public StartedEntryTest {
 protected:
  facelift::FaceliftOptimize& Lift() {
    return dynamic_cast<facelift::FaceliftOptimize&>(
        runtime::Current().Get<beauty::FaceLiftDrivers>().Of(beauty::FaceLiftKind::PerType));
  }
  // The version is fixed at 0, which keeps the call with the per-type driver. The first such call
  // also opens it.
  void Level(int type, double level) {
    Call("SetFaceliftLevelforType", {value::Int(type), value::Num(level), value::Int(0)});
  }
  // Every module at 0 (a level call opens the driver).
  void AllZero() {
    for (int type = 1; type <= 4; ++type) Level(type, 0);
  }
  void Frame(CameraEntry& main, detection_sources::NumberList faces) {
    bridge->ai.rawarray = std::move(faces);
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
  }
  const detection::FaceList& FrameFaces() const {
    return runtime::Current().Get<detection_sources::videodecet>().Source().GetFaces();
  }
  // Gives the landmarks as detected, to compare with the reshaped ones. It runs a whole frame with
  // the driver disabled, then enables it again, so the levels set before stay in force for the
  // test's own frame.
  std::vector<Points> Detected(CameraEntry& main, const detection_sources::NumberList& faces) {
    Lift().Disable();
    Frame(main, faces);
    Lift().Enable();
    std::vector<Points> detected;
    // The points are copied, because a later frame with the driver on writes its moved landmarks
    // into the faces.
    for (const auto& face : FrameFaces()) detected.push_back(face->Keypoint);
    return detected;
  }
  static float Moved(const Points& before, const Points& after, std::size_t id) {
    return glm::length(after[id] - before[id]);
  }
  runtime::Runtime& rt() { return runtime::Current(); }
};

TEST_F(FaceliftDovraDriver, LevelsGoByTypeToTheirModules) {
  StartPhone();
  AllZero();
  struct Case {
    int type;
    double level;
    double eye, face, nose;
  };
  // The cases build on each other: 220 sets the eye to 1.0, 70 then the face to 0.5, 50 then the
  // nose to 0.5, and each row also expects the earlier values untouched. Type 5 changes none of
  // the three.
  for (const Case& c : {Case{1, 220, 1.0, 0.0, 0.0}, Case{2, 70, 1.0, 0.5, 0.0}, Case{3, 50, 1.0, 0.5, 0.5},
                        Case{5, 90, 1.0, 0.5, 0.5}}) {
    SCOPED_TRACE(c.type);
    Level(c.type, c.level);
    EXPECT_DOUBLE_EQ(rt().Get<facelift::RoundEye>().coef, c.eye);
    EXPECT_DOUBLE_EQ(rt().Get<facelift::FaceShin>().coef, c.face);
    EXPECT_DOUBLE_EQ(rt().Get<facelift::NoseShin>().coef, c.nose);
  }
  Level(4, 25);
  EXPECT_GT(rt().Get<facelift::MouthScale>().coef, 0.0);
}

TEST_F(FaceliftDovraDriver, InitializeLogsItsStepsAndBuildsThreeSlots) {
  StartPhone();
  // This capture hides the fixture's own log and has to exist before the level call, because the
  // steps are logged while that call opens the driver.
  corelib::LogCapture log;
  // A level of 0 opens the driver just as any other does.
  Level(2, 0);
  facelift::FaceliftOptimize& lift = Lift();
  ASSERT_TRUE(lift.Initialized());
  EXPECT_TRUE(log.Contains("FaceliftOptimize:Initialize used!"));
  EXPECT_TRUE(log.Contains("self.resolution: " + value::NumberText(lift.resolution.x) + " " +
                           value::NumberText(lift.resolution.y)));
  EXPECT_TRUE(log.Contains("Facelift Optimize Initialized"));
  // One slot for each face a frame can reshape.
  ASSERT_EQ(lift.camera.size(), 3u);
  ASSERT_EQ(lift.facenode.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lift.camera[i]->node->GetName(), "FaceliftCamera" + std::to_string(i + 1));
  // Two calls must give an equal callback, so the one registered can be recognised again later.
  EXPECT_EQ(lift.NewframeCallback(), lift.NewframeCallback());
}

TEST_F(FaceliftDovraDriver, AllLevelsZeroMovesAndSendsNothing) {
  CameraEntry& main = StartPhone();
  AllZero();
  const std::vector<Points> detected = Detected(main, Faces({HostFace()}));
  // Anything pushed earlier is dropped, so the empty list below speaks of the next frame alone.
  bridge->ai.pushedLandmarks.clear();
  Frame(main, Faces({HostFace()}));
  // An exact comparison: with every level at 0 the points may not shift even by rounding.
  EXPECT_EQ(FrameFaces()[0]->Keypoint, detected[0]);
  EXPECT_TRUE(bridge->ai.pushedLandmarks.empty());
}

TEST_F(FaceliftDovraDriver, FourFacesReshapeTheFirstThreeAndSendOnce) {
  CameraEntry& main = StartPhone();
  AllZero();
  Level(2, 140);
  // The fourth face is one more than there are slots, and each is placed apart from the others so
  // that all four are detected.
  const auto faces = Faces({HostFace(-200, 0), HostFace(0, 0), HostFace(200, 0), HostFace(0, 300)});
  const std::vector<Points> detected = Detected(main, faces);
  ASSERT_EQ(detected.size(), 4u);
  bridge->ai.pushedLandmarks.clear();
  Frame(main, faces);
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const float jaw = Moved(detected[k], FrameFaces()[k]->Keypoint, 8);
    // The first three faces must visibly move at the jaw; the fourth has to keep every point
    // exactly.
    if (k < 3)
      EXPECT_GT(jaw, 1e-4f);
    else
      EXPECT_EQ(FrameFaces()[k]->Keypoint, detected[k]);
  }
  // The landmarks go out once a frame, not once for each reshaped face.
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 1u);
}

TEST_F(FaceliftDovraDriver, TheYawFadesEveryModuleByTheFallOff) {
  CameraEntry& main = StartPhone();
  AllZero();
  Level(2, 140);
  Level(1, 220);
  struct Case {
    double yaw;
    float rate;
  };
  // The fade scales the strengths: a yaw of 20 moves the landmarks as half the levels do head-on.
  Level(2, 70);
  Level(1, 110);
  const std::vector<Points> straight = Detected(main, Faces({HostFace()}));
  Frame(main, Faces({HostFace()}));
  // A copy, since the frames below replace the faces it was read from.
  const Points half = FrameFaces()[0]->Keypoint;
  // Back to the full levels: from here on only the yaw may halve the movement.
  Level(2, 140);
  Level(1, 220);
  // The rates fit 1 - |yaw| / 40 held at 0: a yaw of 20 to either side gives 0.5, 40 gives 0, and
  // 60 stays at 0 instead of turning negative.
  for (const Case& c : {Case{20, 0.5f}, Case{-20, 0.5f}, Case{40, 0.0f}, Case{60, 0.0f}}) {
    SCOPED_TRACE(c.yaw);
    // The comparison frame carries the same yaw, so what differs from it is the work of the
    // driver.
    const std::vector<Points> detected = Detected(main, Faces({HostFace(0, 0, c.yaw)}));
    Frame(main, Faces({HostFace(0, 0, c.yaw)}));
    EXPECT_FLOAT_EQ(Lift().rate, c.rate);
    EXPECT_FLOAT_EQ(Lift().faceRate[0], c.rate);
    EXPECT_FLOAT_EQ(Lift().eyescaleRate, c.rate);
    for (std::size_t id : {8u, 16u, 52u, 61u}) {
      const Points& now = FrameFaces()[0]->Keypoint;
      if (c.rate == 0.0f) {
        // At rate 0 the points must be left exactly as detected, not merely close to them.
        EXPECT_EQ(now[id], detected[0][id]) << id;
      } else {
        // This works because the host face keeps its landmark positions whatever the yaw; only the
        // reported angle changes, so full levels at rate 0.5 must land where half levels did.
        EXPECT_NEAR(now[id].x, half[id].x, 1e-6f) << id;
        EXPECT_NEAR(now[id].y, half[id].y, 1e-6f) << id;
      }
    }
  }
}

TEST_F(FaceliftDovraDriver, ExtraPointsJoinTheWarpAndAreWrittenBackMoved) {
  CameraEntry& main = StartPhone();
  AllZero();
  Level(2, 140);
  Level(4, 25);
  bridge->ai.extraFacePoints = ExtraPoints();
  // The extra points are with the bridge before this frame, so both the comparison frame and the
  // reshaped one carry them.
  const std::vector<Points> detected = Detected(main, Faces({HostFace()}));
  const Points detectedExtra = FrameFaces()[0]->ExtraKeypoint;
  ASSERT_EQ(detectedExtra.size(), 134u);
  Frame(main, Faces({HostFace()}));
  const detection::faceinfo& face = *FrameFaces()[0];
  // The mouth written back is the detected one moved, not the extra points drawn from.
  for (const auto& [landmark, extra] : facelift::kMouthFromExtra) {
    const auto id = static_cast<std::size_t>(landmark);
    EXPECT_LT(Moved(detected[0], face.Keypoint, id), 3.0f / 360.0f) << id;
    // The extra points were shifted from the landmarks on purpose: a mouth copied straight from
    // them would pass the nearness check above but fail here.
    EXPECT_GT(glm::length(face.Keypoint[id] - detectedExtra[static_cast<std::size_t>(extra)]), 1e-3f) << id;
  }
  // Extra point 119 follows contour landmark 10.
  ASSERT_EQ(face.ExtraKeypoint.size(), 134u);
  EXPECT_GT(Moved(detectedExtra, face.ExtraKeypoint, 119), 1e-4f);
  // Extra point 0 must come back unchanged, so being written back does not mean that each point
  // was moved.
  EXPECT_EQ(face.ExtraKeypoint[0], detectedExtra[0]);
}

TEST_F(FaceliftDovraDriver, EditorRoutesKeysConvertsPixelsAndSavesParameters) {
  StartPhone();
  facelift::FaceliftOptimize& lift = Lift();
  // Ignored before EditorInitialize.
  lift.UpdateParaValue(1, "X", 0.5);
  const value::Value params = lift.GetParams();
  const value::Table* record = params.tablePointer();
  ASSERT_TRUE(record);
  // The returned record gives the fall-off as a fraction, while the configuration checked further
  // down holds it in percent.
  EXPECT_DOUBLE_EQ(*record->rawget("FallOff").asNumber(), 0.4);
  // Sixteen entries, one for each of the face keys 1 to 16.
  EXPECT_EQ(record->rawget("FaceParam").tablePointer()->length(), 16);
  auto editorCamera = std::make_shared<render::CameraNode>(maths::vector2(400, 800));
  std::shared_ptr<render::QuadNode> quad = lift.EditorInitialize(editorCamera, 2.0f);
  ASSERT_TRUE(quad);
  // Opening the editor starts every module from 0, whatever level was set before.
  for (facelift::WarpModule* module : lift.Modules()) EXPECT_EQ(module->coef, 0.0);

  // Pixels of a 400 x 800 image to relative.
  facelift::LandmarkList pixels(106, facelift::Point(100.0f, 600.0f));
  lift.EditorUpdate(pixels, maths::vector3(0.0f), nullptr, {400.0f, 800.0f});
  // The ratio follows from the size passed in: 800 / 400 = 2.
  EXPECT_FLOAT_EQ(lift.aspect_ratio, 2.0f);

  // Keys by range: 0 mouth, 1..16 face, 17..18 nose, 19..23 round eye, 24 nothing.
  const value::Table* file = lift.config.tablePointer();
  // The first face key writes the first value of the first entry of FaceParam.
  lift.UpdateParaValue(1, "X", 0.5);
  EXPECT_DOUBLE_EQ(*file->rawget("FaceParam").tablePointer()->rawget(1).tablePointer()->rawget(1).asNumber(),
                   0.5);
  // Nose keys start at 17, so 17 reaches entry 1 of noseparam.
  lift.UpdateParaValue(17, "X", 0.11);
  EXPECT_DOUBLE_EQ(*file->rawget("noseparam").tablePointer()->rawget(1).tablePointer()->rawget(1).asNumber(),
                   0.11);
  lift.UpdateParaValue(19, "R", 1.25);
  EXPECT_DOUBLE_EQ(*file->rawget("RoundeyeRadius").asNumber(), 1.25);
  // A key beyond the last range is dropped; the radius keeps the 1.25 written by key 19.
  lift.UpdateParaValue(24, "R", 9.0);
  EXPECT_DOUBLE_EQ(*file->rawget("RoundeyeRadius").asNumber(), 1.25);

  // The setters take fractions and store percent: 0.25 becomes 25 and, below, 0.3 becomes 30.
  lift._SetFallOff(0.25);
  EXPECT_DOUBLE_EQ(*file->rawget("FallOff").asNumber(), 25.0);
  lift._SetEyescaleFallOff(0.3);
  EXPECT_DOUBLE_EQ(*file->rawget("EyescaleFallOff").asNumber(), 30.0);

  // A file without FaceFallOff gets both entries at the first value set.
  lift._SetFaceFallOff2(0.5);
  // The second entry was set first. Setting this one must not build the pair anew, or the 50
  // stored for the other would be lost.
  lift._SetFaceFallOff1(0.3);
  const value::Table* faceFallOff = file->rawget("FaceFallOff").tablePointer();
  ASSERT_TRUE(faceFallOff);
  EXPECT_DOUBLE_EQ(*faceFallOff->rawget(1).asNumber(), 30.0);
  EXPECT_DOUBLE_EQ(*faceFallOff->rawget(2).asNumber(), 50.0);

  // Switching a module on gives it the full coefficient 1, and _SetTempCoef then puts any value in
  // its place; a name that matches no module changes nothing.
  lift._Switch("faceshin", true);
  EXPECT_EQ(rt().Get<facelift::FaceShin>().coef, 1.0);
  lift._SetTempCoef("faceshin", 0.3);
  EXPECT_EQ(rt().Get<facelift::FaceShin>().coef, 0.3);
  lift._Switch("other", false);
  EXPECT_EQ(rt().Get<facelift::FaceShin>().coef, 0.3);

  // GetParams reloads: unsaved edits are gone; the fall-offs the file lacks are left out (warned).
  corelib::LogCapture log;
  const value::Value again = lift.GetParams();
  EXPECT_DOUBLE_EQ(*again.tablePointer()->rawget("FallOff").asNumber(), 0.4);
  // The pair made by the setters lived only in memory, so the reload drops it.
  EXPECT_TRUE(again.tablePointer()->rawget("FaceFallOff").isAbsent());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "FaceFallOff"));
  // The table is fetched anew from config, because the reload may have put another one in its
  // place. The 0.0196 from the file replaces the edited 0.5.
  EXPECT_DOUBLE_EQ(*lift.config.tablePointer()
                        ->rawget("FaceParam")
                        .tablePointer()
                        ->rawget(1)
                        .tablePointer()
                        ->rawget(1)
                        .asNumber(),
                   0.0196);
  lift.Release();
}

TEST_F(FaceliftDovraDriver, UpdateCoeffReportsTheSaveOnlyWhenItWorked) {
  StartPhone();
  facelift::FaceliftOptimize& lift = Lift();
  lift.GetParams();
  lift.EditorInitialize(std::make_shared<render::CameraNode>(maths::vector2(400, 800)), 2.0f);
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dovra_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path old = std::filesystem::current_path();
  // The parameters are saved to the working directory, so the test moves into a folder of its own.
  // This holds for the whole process, which is why the old path is kept and restored at the end.
  std::filesystem::current_path(dir);
  {
    corelib::LogCapture log;
    lift.UpdateCoeff(1.0);
    EXPECT_TRUE(log.Contains("Finished saving params as json file."));
    EXPECT_TRUE(std::filesystem::exists(dir / "temp_params.json"));
    EXPECT_EQ(rt().Get<facelift::RoundEye>().coef, 1.0);
  }
  std::filesystem::create_directories(dir / "blocked");
  std::filesystem::current_path(dir / "blocked");
  // A folder bearing the file's name makes the save fail without any change of permissions.
  std::filesystem::create_directories(dir / "blocked" / "temp_params.json");  // a folder in the file's place
  {
    corelib::LogCapture log;
    lift.UpdateCoeff(0.5);
    // A failed save must log an error naming the file and must not claim to have finished.
    EXPECT_FALSE(log.Contains("Finished saving params as json file."));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "temp_params.json"));
    EXPECT_EQ(rt().Get<facelift::RoundEye>().coef, 0.0);
  }
  // The working directory goes back first, so the folder being removed is not the current one and
  // later tests start where they expect to.
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  lift.Release();
}

}  // namespace
}  // namespace glimmora::camera
