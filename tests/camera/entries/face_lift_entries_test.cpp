// The face-lift entries: the driver chosen when the face lift opens, its levels, the callback that
// runs it each frame, the face reshape that serves the face lift for a version above 0, and the
// view size handed to the driver taken last.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/face_lift_driver.h"
#include "beauty/face_reshape.h"
#include "entries_fixture.h"
#include "facelift/single_pass_driver.h"
#include "platform/tamrixcore/camera_component.h"
#include "render/nodes/camera_node.h"

namespace glimmora::camera {
namespace {

using entry_testing::StartedEntryTest;

// The kinds these tests open that still hold the stand-in, which shows what the entries handed it.
beauty::FaceLiftStandIn& Driver(beauty::FaceLiftKind kind) {
  return dynamic_cast<beauty::FaceLiftStandIn&>(runtime::Current().Get<beauty::FaceLiftDrivers>().Of(kind));
}

// The three-coefficient kind holds the single-pass face lift.
facelift::SinglePassFaceLift& SinglePass() {
  return dynamic_cast<facelift::SinglePassFaceLift&>(
      runtime::Current().Get<beauty::FaceLiftDrivers>().Of(beauty::FaceLiftKind::FaceLift));
}

// The post effects on the camera the single-pass face lift was started with.
std::size_t EffectsOnItsCamera() {
  const auto& camera = SinglePass().camera();
  return camera ? camera->camera->PostEffects().size() : 0;
}

bool ItsEffectShows() {
  const auto& post = SinglePass().post();
  return post && post->post && post->post->isEnabled();
}

value::Values Levels(double eye, double face, double chin, double nose, double mouth, bool isNew) {
  return {value::Num(eye),  value::Num(face),  value::Num(chin),
          value::Num(nose), value::Num(mouth), value::Bool(isNew)};
}

class FaceLiftEntries : public StartedEntryTest {};

TEST_F(FaceLiftEntries, TheFirstLevelOpensTheDriverTheCallAsksForAndLaterOnesOnlySetItsLevel) {
  CameraEntry& main = Start();
  EXPECT_EQ(Call("SetFaceliftLevel", Levels(0.5, 0.25, 1, 0.125, 2.5, true)), value::Bool(true));
  EXPECT_TRUE(log.Contains("SetFaceliftLevel 0.500000 0.250000 1.000000 0.125000 2.500000"));
  EXPECT_TRUE(log.Contains("hit new facelift"));
  EXPECT_TRUE(LayerOn("FaceLift"));
  beauty::FaceLiftStandIn& lift = Driver(beauty::FaceLiftKind::NewFaceLift);
  EXPECT_EQ(lift.WarpLevel(), (std::vector<double>{0.5, 0.25, 1, 0.125, 2.5}));
  EXPECT_TRUE(main.State().faceliftopen);
  EXPECT_FALSE(main.State().faceliftloading);

  // The driver runs from the detection input's new frames.
  main.SyncUpdate();
  main.SyncUpdate();
  EXPECT_EQ(lift.WarpedFrames(), 2);

  // Open already: the three coefficients of an old-style call reach the same driver.
  log.Clear();
  EXPECT_EQ(Call("SetFaceliftLevel", Levels(0.1, 0.2, 0.3, 0.4, 0.5, false)), value::Bool(true));
  EXPECT_FALSE(log.Contains("hit old facelift"));
  EXPECT_EQ(lift.WarpLevel(), (std::vector<double>{0.1, 0.2, 0.3, 0.125, 2.5}));
  EXPECT_EQ(SinglePass().camera(), nullptr) << "the three-coefficient driver stays closed";
}

TEST_F(FaceLiftEntries, AnOldStyleLevelOpensTheThreeCoefficientDriver) {
  Start();
  Call("SetFaceliftLevel", Levels(10, 20, 30, 40, 50, false));
  EXPECT_TRUE(log.Contains("hit old facelift"));
  facelift::SinglePassFaceLift& lift = SinglePass();
  EXPECT_NEAR(lift.Factors().eyecoef, 1.11, 1e-12);
  EXPECT_NEAR(lift.Factors().facecoef, 0.48 * std::sqrt(0.2), 1e-12);
  EXPECT_NEAR(lift.Factors().chincoef, 0.48 * std::sqrt(0.3), 1e-12);
  EXPECT_TRUE(LayerOn("FaceLift"));
  EXPECT_EQ(lift.camera(), runtime::Current().Get<render::RenderQueue>().GetCamera("FaceLift"));
  EXPECT_EQ(EffectsOnItsCamera(), 1u) << "its post effect on the layer's camera";
  EXPECT_FALSE(Driver(beauty::FaceLiftKind::NewFaceLift).Initialized());
}

TEST_F(FaceLiftEntries, ALevelArrivingWhileTheFaceLiftStartsIsSkipped) {
  CameraEntry& main = Start();
  main.State().faceliftloading = true;
  EXPECT_EQ(Call("SetFaceliftLevel", Levels(0.7, 0, 0, 0, 0, true)), value::Bool(false));
  EXPECT_TRUE(log.Contains("SetFaceliftLevel 0.700000 0.000000 0.000000 0.000000 0.000000"));
  EXPECT_TRUE(log.Contains("skip"));
  EXPECT_FALSE(LayerOn("FaceLift"));
  EXPECT_FALSE(Driver(beauty::FaceLiftKind::NewFaceLift).Initialized());
}

TEST_F(FaceLiftEntries, ReleaseTakesTheDriverOffTheFramesAndTheLayerOff) {
  CameraEntry& main = Start();
  Call("InitFaceLift", {value::Bool(true)});
  beauty::FaceLiftStandIn& lift = Driver(beauty::FaceLiftKind::NewFaceLift);
  EXPECT_EQ(lift.WarpLevel(), std::vector<double>(5, 0.0));
  main.SyncUpdate();
  EXPECT_EQ(Call("ReleaseFaceLift"), value::Bool(true));
  EXPECT_FALSE(LayerOn("FaceLift"));
  EXPECT_FALSE(main.State().faceliftopen);
  main.SyncUpdate();
  EXPECT_EQ(lift.WarpedFrames(), 1);
  // Off: the parameter and show entries change nothing.
  for (const char* name : {"SetParameterOfFaceLiftEye", "SetParameterOfFaceLiftFace",
                           "SetParameterOfFaceLiftChin", "SetShowFaceLift"})
    EXPECT_EQ(Call(name, {value::Num(1)}), value::Bool(false)) << name;
  EXPECT_EQ(Call("SetParameterOfFaceLift", {value::Num(1), value::Num(1), value::Num(1)}),
            value::Bool(false));
}

TEST_F(FaceLiftEntries, TheSingleCoefficientAndShowEntriesReachTheOpenDriver) {
  Start();
  Call("InitFaceLift", {value::Bool(false)});
  facelift::SinglePassFaceLift& lift = SinglePass();
  EXPECT_EQ(lift.Factors().eyecoef, 1.0) << "switched on with every level 0";
  EXPECT_EQ(Call("SetParameterOfFaceLiftEye", {value::Num(100)}), value::Bool(true));
  EXPECT_EQ(Call("SetParameterOfFaceLiftFace", {value::Num(25)}), value::Bool(true));
  EXPECT_EQ(Call("SetParameterOfFaceLiftChin", {value::Num(100)}), value::Bool(true));
  EXPECT_NEAR(lift.Factors().eyecoef, 2.1, 1e-12);
  EXPECT_NEAR(lift.Factors().facecoef, 0.24, 1e-12);
  EXPECT_NEAR(lift.Factors().chincoef, 0.48, 1e-12);
  EXPECT_TRUE(ItsEffectShows());
  EXPECT_EQ(Call("SetShowFaceLift", {value::Bool(false)}), value::Bool(true));
  EXPECT_FALSE(ItsEffectShows());
  EXPECT_NEAR(lift.Factors().facecoef, 0.24, 1e-12) << "hiding keeps the strengths";
  Call("SetShowFaceLift", {value::Bool(true)});
  EXPECT_TRUE(ItsEffectShows());
}

TEST_F(FaceLiftEntries, AVersionAboveZeroRoutesTheFaceLiftToTheReshapeUntilItIsReleased) {
  CameraEntry& main = Start();
  EXPECT_EQ(Call("SetFaceliftLevelforType", {value::Int(3), value::Num(0.4), value::Int(1)}),
            value::Bool(true));
  beauty::FaceReshape& reshape = runtime::Current().Get<beauty::FaceReshape>();
  EXPECT_TRUE(main.State().facereshapeloaded);
  EXPECT_EQ(main.State().facereshapeversion, 1);
  EXPECT_EQ(reshape.Strengths().at(3), 0.4);
  EXPECT_FALSE(Driver(beauty::FaceLiftKind::PerType).Initialized());
  EXPECT_TRUE(LayerOn("FaceLift"));
  main.SyncUpdate();
  EXPECT_EQ(reshape.RenderedFrames(), 1);

  // The reshape serves the face lift: no driver opens.
  EXPECT_EQ(Call("InitFaceLift", {value::Bool(true)}), value::Bool(true));
  EXPECT_FALSE(Driver(beauty::FaceLiftKind::NewFaceLift).Initialized());
  // Show goes to the reshape, but with no driver open the answer stays false.
  EXPECT_EQ(Call("SetShowFaceLift", {value::Bool(false)}), value::Bool(false));
  main.SyncUpdate();
  EXPECT_EQ(reshape.RenderedFrames(), 1);

  EXPECT_EQ(Call("ReleaseFaceLift"), value::Bool(true));
  EXPECT_FALSE(main.State().facereshapeloaded);
  EXPECT_EQ(main.State().facereshapeversion, 0);
  EXPECT_FALSE(LayerOn("FaceLift"));
}

TEST_F(FaceLiftEntries, UnloadingTheReshapeSwitchesTheSharedLayerOffWhateverTheFaceLiftDoes) {
  CameraEntry& main = Start();
  Call("InitFaceLift", {value::Bool(true)});
  Call("LoadFaceReshape");
  EXPECT_TRUE(LayerOn("FaceLift"));
  EXPECT_EQ(Call("UnLoadFaceReshape"), value::Bool(true));
  EXPECT_FALSE(LayerOn("FaceLift"));
  EXPECT_TRUE(main.State().faceliftopen);
}

TEST_F(FaceLiftEntries, VersionZeroOpensThePerTypeDriver) {
  CameraEntry& main = Start();
  EXPECT_EQ(Call("SetFaceliftLevelforType", {value::Int(2), value::Num(0.6), value::Int(0)}),
            value::Bool(true));
  EXPECT_EQ(Call("SetFaceliftLevelforType", {value::Int(5), value::Num(0.2), value::Int(0)}),
            value::Bool(true));
  beauty::FaceLiftStandIn& perType = Driver(beauty::FaceLiftKind::PerType);
  EXPECT_EQ(perType.TypeLevels(), (std::map<std::int64_t, double>{{2, 0.6}, {5, 0.2}}));
  EXPECT_TRUE(LayerOn("FaceLift"));
  main.SyncUpdate();
  EXPECT_EQ(perType.WarpedFrames(), 1);
}

TEST_F(FaceLiftEntries, InitialisingAnOpenFaceLiftAgainLeavesOneDriverOnTheFrames) {
  CameraEntry& main = Start();
  Call("InitFaceLift", {value::Bool(true)});
  Call("InitFaceLift", {value::Bool(true)});
  beauty::FaceLiftStandIn& lift = Driver(beauty::FaceLiftKind::NewFaceLift);
  main.SyncUpdate();
  EXPECT_EQ(lift.WarpedFrames(), 1) << "warped once a frame";
  // Another driver takes over; the first one stops and the release reaches the one left.
  Call("InitFaceLift", {value::Bool(false)});
  main.SyncUpdate();
  EXPECT_EQ(lift.WarpedFrames(), 1);
  EXPECT_FALSE(lift.Initialized());
  facelift::SinglePassFaceLift& single = SinglePass();
  EXPECT_NE(single.GetNewframeCallback(), nullptr);
  // Started again while open: one effect stays on the camera.
  Call("InitFaceLift", {value::Bool(false)});
  EXPECT_EQ(EffectsOnItsCamera(), 1u);
  const std::shared_ptr<render::CameraNode> camera = single.camera();
  Call("ReleaseFaceLift");
  EXPECT_EQ(single.GetNewframeCallback(), nullptr);
  EXPECT_EQ(single.camera(), nullptr);
  EXPECT_TRUE(camera->camera->PostEffects().empty()) << "the release takes its effect off the camera";
  main.SyncUpdate();
  EXPECT_EQ(lift.WarpedFrames(), 1);
}

TEST_F(FaceLiftEntries, TheViewSizeReachesTheDriverTakenLastAlsoAfterItsRelease) {
  Start();
  Call("OnResizeView", {value::Int(0), value::Int(0), value::Int(640), value::Int(480)});
  EXPECT_EQ(Driver(beauty::FaceLiftKind::NewFaceLift).ViewSize(), maths::vector2(0, 0));
  Call("InitFaceLift", {value::Bool(true)});
  Call("ReleaseFaceLift");
  Call("OnResizeView", {value::Int(5), value::Int(5), value::Int(720), value::Int(1280)});
  EXPECT_EQ(Driver(beauty::FaceLiftKind::NewFaceLift).ViewSize(), maths::vector2(720, 1280));
}

}  // namespace
}  // namespace glimmora::camera
