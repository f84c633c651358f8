// The face-lift entries: the driver chosen when the face lift opens, its levels, the callback that
// runs it each frame, the face reshape that serves the face lift for a version above 0, and the
// view size handed to the driver taken last.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/face_lift_driver.h"
#include "beauty/face_reshape_driver.h"
#include "entries_fixture.h"
#include "facelift/face_reshape.h"
#include "facelift/face_shin.h"
#include "facelift/facelift_dovra.h"
#include "facelift/newfacelift.h"
#include "facelift/single_pass_driver.h"
#include "platform/face/reshape_manager.h"
#include "platform/tamrixcore/camera_component.h"
#include "recorded_face.h"
#include "render/nodes/camera_node.h"

namespace glimmora::camera {
namespace {

using entry_testing::StartedEntryTest;

// The five-coefficient driver, which warps.
facelift::NewFaceLift& NewLift() {
  // The cast is to a reference, so a slot holding another kind of driver throws std::bad_cast and
  // fails the test there.
  return dynamic_cast<facelift::NewFaceLift&>(
      runtime::Current().Get<beauty::FaceLiftDrivers>().Of(beauty::FaceLiftKind::NewFaceLift));
}

// The three-coefficient kind holds the single-pass face lift.
facelift::SinglePassFaceLift& SinglePass() {
  return dynamic_cast<facelift::SinglePassFaceLift&>(
      runtime::Current().Get<beauty::FaceLiftDrivers>().Of(beauty::FaceLiftKind::FaceLift));
}

// The post effects on the camera the single-pass face lift was started with.
std::size_t EffectsOnItsCamera() {
  // The camera is null before the driver starts and after its release; both count as 0 effects.
  const auto& camera = SinglePass().camera();
  return camera ? camera->camera->PostEffects().size() : 0;
}

bool ItsEffectShows() {
  // False also when no effect is built, so a false answer means hidden only after the effect has
  // been seen showing.
  const auto& post = SinglePass().post();
  return post && post->post && post->post->isEnabled();
}

// Builds the arguments in the order SetFaceliftLevel takes them. The last one picks the driver,
// and only when the call is the one that opens the face lift.
value::Values Levels(double eye, double face, double chin, double nose, double mouth, bool isNew) {
  return {value::Num(eye),  value::Num(face),  value::Num(chin),
          value::Num(nose), value::Num(mouth), value::Bool(isNew)};
}

class FaceLiftEntries : public StartedEntryTest {};

TEST_F(FaceLiftEntries, TheFirstLevelOpensTheDriverTheCallAsksForAndLaterOnesOnlySetItsLevel) {
  CameraEntry& main = StartPhone();
  EXPECT_EQ(Call("SetFaceliftLevel", Levels(0.5, 0.25, 1, 0.125, 2.5, true)), value::Bool(true));
  EXPECT_TRUE(log.Contains("SetFaceliftLevel 0.500000 0.250000 1.000000 0.125000 2.500000"));
  EXPECT_TRUE(log.Contains("hit new facelift"));
  EXPECT_TRUE(LayerOn("FaceLift"));
  facelift::NewFaceLift& lift = NewLift();
  EXPECT_TRUE(lift.Initialized());
  // A reference to the driver's own values, so the checks after the second level call see the new
  // numbers without fetching them again.
  const facelift::NewFaceLiftCoefficients& coefficients = lift.Coefficients();
  // With these levels the eye is 1 + 0.0055 = 1.0055, the face 0.48 * 0.05 = 0.024, the chin 0.48
  // * 0.1 = 0.048, the nose 0.00125 and the mouth 0.05.
  EXPECT_DOUBLE_EQ(coefficients.eyecoef, 1 + 0.5 * 0.011);
  EXPECT_DOUBLE_EQ(coefficients.facecoef, 0.48 * std::sqrt(0.25 * 0.01));
  EXPECT_DOUBLE_EQ(coefficients.chincoef, 0.48 * std::sqrt(0.01));
  EXPECT_DOUBLE_EQ(coefficients.nosecoef, 0.125 / 100);
  EXPECT_DOUBLE_EQ(coefficients.mouthcoef, 2.5 / 50);
  EXPECT_TRUE(main.State().faceliftopen);
  // The loading flag must be down again when the call returns, otherwise the next level would be
  // skipped.
  EXPECT_FALSE(main.State().faceliftloading);

  // The driver runs from the detection input's new frames: each frame sends the reshaped face.
  for (int frame = 1; frame <= 2; ++frame) {
    bridge->ai.rawarray = entry_testing::HostFace();
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
    // The list is not cleared between frames, so its size equals the frame number only if each
    // frame pushes exactly once.
    EXPECT_EQ(bridge->ai.pushedLandmarks.size(), static_cast<std::size_t>(frame));
  }

  // Open already: the three coefficients of an old-style call reach the same driver; the nose and
  // mouth keep theirs.
  log.Clear();
  EXPECT_EQ(Call("SetFaceliftLevel", Levels(0.1, 0.2, 0.3, 0.4, 0.5, false)), value::Bool(true));
  // The log was cleared before the call, so this speaks of the second call alone: the false flag
  // must not open the other driver.
  EXPECT_FALSE(log.Contains("hit old facelift"));
  EXPECT_DOUBLE_EQ(coefficients.eyecoef, 1 + 0.1 * 0.011);
  EXPECT_DOUBLE_EQ(coefficients.chincoef, 0.48 * std::sqrt(0.3 * 0.01));
  // The 0.4 and 0.5 sent for nose and mouth are dropped; the values of the first call, 0.00125 and
  // 0.05, remain.
  EXPECT_DOUBLE_EQ(coefficients.nosecoef, 0.125 / 100);
  EXPECT_DOUBLE_EQ(coefficients.mouthcoef, 2.5 / 50);
  EXPECT_EQ(SinglePass().camera(), nullptr) << "the three-coefficient driver stays closed";
}

TEST_F(FaceLiftEntries, AnOldStyleLevelOpensTheThreeCoefficientDriver) {
  Start();
  Call("SetFaceliftLevel", Levels(10, 20, 30, 40, 50, false));
  EXPECT_TRUE(log.Contains("hit old facelift"));
  facelift::SinglePassFaceLift& lift = SinglePass();
  // A level of 10 gives 1 + 10 * 0.011 = 1.11. Face and chin go through the root of a hundredth of
  // the level: 20 becomes 0.48 * sqrt(0.2), about 0.215.
  EXPECT_NEAR(lift.Factors().eyecoef, 1.11, 1e-12);
  EXPECT_NEAR(lift.Factors().facecoef, 0.48 * std::sqrt(0.2), 1e-12);
  EXPECT_NEAR(lift.Factors().chincoef, 0.48 * std::sqrt(0.3), 1e-12);
  EXPECT_TRUE(LayerOn("FaceLift"));
  // The driver must hold the very camera of the layer, because its effect is counted on that
  // camera next.
  EXPECT_EQ(lift.camera(), runtime::Current().Get<render::RenderQueue>().GetCamera("FaceLift"));
  EXPECT_EQ(EffectsOnItsCamera(), 1u) << "its post effect on the layer's camera";
  EXPECT_FALSE(NewLift().Initialized());
}

TEST_F(FaceLiftEntries, ALevelArrivingWhileTheFaceLiftStartsIsSkipped) {
  CameraEntry& main = Start();
  // Raised by hand to stand for a start under way.
  main.State().faceliftloading = true;
  EXPECT_EQ(Call("SetFaceliftLevel", Levels(0.7, 0, 0, 0, 0, true)), value::Bool(false));
  // The levels are logged before the call is skipped, so this line in a log does not prove that
  // they were applied; the "skip" after it tells.
  EXPECT_TRUE(log.Contains("SetFaceliftLevel 0.700000 0.000000 0.000000 0.000000 0.000000"));
  EXPECT_TRUE(log.Contains("skip"));
  EXPECT_FALSE(LayerOn("FaceLift"));
  EXPECT_FALSE(NewLift().Initialized());
}

TEST_F(FaceLiftEntries, ReleaseTakesTheDriverOffTheFramesAndTheLayerOff) {
  CameraEntry& main = StartPhone();
  Call("InitFaceLift", {value::Bool(true)});
  facelift::NewFaceLift& lift = NewLift();
  // Opening through InitFaceLift sends no levels, so the coefficients start off and the test sets
  // one before it runs a frame.
  EXPECT_TRUE(lift.Coefficients().AllOff());
  EXPECT_EQ(Call("SetParameterOfFaceLiftFace", {value::Num(60)}), value::Bool(true));
  bridge->ai.rawarray = entry_testing::HostFace();
  main.SetVideoTexture(720, 1280, 7, 0);
  main.SyncUpdate();
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 1u);
  EXPECT_EQ(Call("ReleaseFaceLift"), value::Bool(true));
  EXPECT_FALSE(LayerOn("FaceLift"));
  EXPECT_FALSE(main.State().faceliftopen);
  EXPECT_FALSE(lift.Initialized());
  // The frame callback is what ties the driver to the detection input; a release that left it set
  // would keep the driver running.
  EXPECT_EQ(lift.GetNewframeCallback(), nullptr);
  main.SyncUpdate();
  // The host still reports a face in this second frame, so an unchanged count comes from the
  // release and not from an empty frame.
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 1u);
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
  // The eye coefficient is 1 plus a share of the level, so its neutral value is 1 and not 0.
  EXPECT_EQ(lift.Factors().eyecoef, 1.0) << "switched on with every level 0";
  EXPECT_EQ(Call("SetParameterOfFaceLiftEye", {value::Num(100)}), value::Bool(true));
  EXPECT_EQ(Call("SetParameterOfFaceLiftFace", {value::Num(25)}), value::Bool(true));
  EXPECT_EQ(Call("SetParameterOfFaceLiftChin", {value::Num(100)}), value::Bool(true));
  // A level of 100 gives 1 + 1.1 = 2.1 for the eye; 25 gives 0.48 * 0.5 = 0.24 for the face, and
  // 100 gives 0.48 for the chin.
  EXPECT_NEAR(lift.Factors().eyecoef, 2.1, 1e-12);
  EXPECT_NEAR(lift.Factors().facecoef, 0.24, 1e-12);
  EXPECT_NEAR(lift.Factors().chincoef, 0.48, 1e-12);
  EXPECT_TRUE(ItsEffectShows());
  EXPECT_EQ(Call("SetShowFaceLift", {value::Bool(false)}), value::Bool(true));
  // Hiding works on the effect alone, so showing again needs no new levels.
  EXPECT_FALSE(ItsEffectShows());
  EXPECT_NEAR(lift.Factors().facecoef, 0.24, 1e-12) << "hiding keeps the strengths";
  Call("SetShowFaceLift", {value::Bool(true)});
  EXPECT_TRUE(ItsEffectShows());
}

TEST_F(FaceLiftEntries, AVersionAboveZeroRoutesTheFaceLiftToTheReshapeUntilItIsReleased) {
  CameraEntry& main = Start();
  // The arguments are type, level and version; the version, 1 here, sends the call to the reshape.
  EXPECT_EQ(Call("SetFaceliftLevelforType", {value::Int(3), value::Num(0.4), value::Int(1)}),
            value::Bool(true));
  auto& reshape =
      dynamic_cast<facelift::FaceReshape&>(runtime::Current().Get<beauty::FaceReshapeDrivers>().Driver());
  EXPECT_TRUE(main.State().facereshapeloaded);
  EXPECT_EQ(main.State().facereshapeversion, 1);
  // The reshaper's own type 3 (the nose, range 100) gets the level rounded up.
  ASSERT_NE(reshape.reshaper(), nullptr);
  EXPECT_TRUE(reshape.initialized());
  // The level 0.4 becomes 1, and 1 out of the range of 100 is 0.01. Without the rounding it would
  // be 0.004.
  EXPECT_DOUBLE_EQ(reshape.reshaper()->Strength(3), 0.01);
  EXPECT_FALSE(runtime::Current()
                   .Get<beauty::FaceLiftDrivers>()
                   .Of(beauty::FaceLiftKind::PerType)
                   .GetNewframeCallback());
  EXPECT_TRUE(LayerOn("FaceLift"));
  // The frame runs the reshape: without a face in the camera frame the reshaper says so.
  main.SyncUpdate();
  // The host has given no face in this test, so this result proves that the reshape was run by the
  // frame.
  EXPECT_EQ(reshape.preUpdateResult(), face::ReshapeManager::kNoFace);

  // The reshape serves the face lift: no driver opens.
  EXPECT_EQ(Call("InitFaceLift", {value::Bool(true)}), value::Bool(true));
  // The init above answers true although no driver was opened, so its answer alone does not mean
  // that a driver runs.
  EXPECT_FALSE(NewLift().Initialized());
  // Show goes to the reshape, but with no driver open the answer stays false.
  EXPECT_EQ(Call("SetShowFaceLift", {value::Bool(false)}), value::Bool(false));
  EXPECT_FALSE(reshape.reshaper()->Shown());

  // Releasing the face lift also unloads the reshape and puts the version back to 0, which ends
  // the routing.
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
  // The face lift and the reshape share the "FaceLift" layer, and the unload does not ask whether
  // the other still uses it. An open face lift therefore does not imply a lit layer.
  EXPECT_FALSE(LayerOn("FaceLift"));
  EXPECT_TRUE(main.State().faceliftopen);
}

TEST_F(FaceLiftEntries, VersionZeroOpensThePerTypeDriver) {
  CameraEntry& main = Start();
  EXPECT_EQ(Call("SetFaceliftLevelforType", {value::Int(2), value::Num(70), value::Int(0)}),
            value::Bool(true));
  // Type 5 is accepted and answers true, yet the face coefficient checked below stays as type 2
  // left it.
  EXPECT_EQ(Call("SetFaceliftLevelforType", {value::Int(5), value::Num(0.2), value::Int(0)}),
            value::Bool(true));
  auto& perType = dynamic_cast<facelift::FaceliftOptimize&>(
      runtime::Current().Get<beauty::FaceLiftDrivers>().Of(beauty::FaceLiftKind::PerType));
  EXPECT_TRUE(perType.Initialized());
  // The level 70 sent for type 2 arrives as 0.5.
  EXPECT_DOUBLE_EQ(runtime::Current().Get<facelift::FaceShin>().coef, 0.5);
  EXPECT_TRUE(perType.GetNewframeCallback());
  EXPECT_TRUE(LayerOn("FaceLift"));
  // A frame with the driver on and no face from the host has to run through as well.
  main.SyncUpdate();
}

TEST_F(FaceLiftEntries, InitialisingAnOpenFaceLiftAgainLeavesOneDriverOnTheFrames) {
  CameraEntry& main = StartPhone();
  Call("InitFaceLift", {value::Bool(true)});
  // Opening again must not add a second callback: with two, the single frame below would push
  // twice.
  Call("InitFaceLift", {value::Bool(true)});
  facelift::NewFaceLift& lift = NewLift();
  Call("SetParameterOfFaceLiftFace", {value::Num(60)});
  bridge->ai.rawarray = entry_testing::HostFace();
  main.SetVideoTexture(720, 1280, 7, 0);
  main.SyncUpdate();
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 1u) << "warped once a frame";
  // Another driver takes over; the first one stops and the release reaches the one left.
  Call("InitFaceLift", {value::Bool(false)});
  // The faces handed over before are still there, so this frame has landmarks to push. The count
  // goes from 1 to 2, where two running drivers would make it 3.
  main.SyncUpdate();
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 2u) << "one push a frame, now from the driver taken";
  // Taking another driver has to close the one before, or its resources and callback would outlive
  // its use.
  EXPECT_FALSE(lift.Initialized());
  facelift::SinglePassFaceLift& single = SinglePass();
  EXPECT_NE(single.GetNewframeCallback(), nullptr);
  // Started again while open: one effect stays on the camera.
  Call("InitFaceLift", {value::Bool(false)});
  // A restart that did not first remove its earlier effect would show 2 here.
  EXPECT_EQ(EffectsOnItsCamera(), 1u);
  // The camera is kept before the release, since the driver gives up its own pointer and the
  // effects could not be counted afterwards.
  const std::shared_ptr<render::CameraNode> camera = single.camera();
  Call("ReleaseFaceLift");
  EXPECT_EQ(single.GetNewframeCallback(), nullptr);
  EXPECT_EQ(single.camera(), nullptr);
  EXPECT_TRUE(camera->camera->PostEffects().empty()) << "the release takes its effect off the camera";
  main.SyncUpdate();
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 2u) << "released, neither driver runs";
}

TEST_F(FaceLiftEntries, TheViewSizeReachesTheDriverTakenLastAlsoAfterItsRelease) {
  Start();
  Call("OnResizeView", {value::Int(0), value::Int(0), value::Int(640), value::Int(480)});
  // Had this size reached the driver, the ratio would be 480 / 640 = 0.75.
  EXPECT_EQ(NewLift().aspect_ratio, 1.0f) << "no driver taken yet";
  Call("InitFaceLift", {value::Bool(true)});
  // The release closes the driver but does not make the entry forget which one was taken last, so
  // the next size still goes to it.
  Call("ReleaseFaceLift");
  Call("OnResizeView", {value::Int(5), value::Int(5), value::Int(720), value::Int(1280)});
  // The ratio is height over width, about 1.78; the offset of 5, 5 plays no part in it.
  EXPECT_FLOAT_EQ(NewLift().aspect_ratio, 1280.0f / 720.0f);
}

}  // namespace
}  // namespace glimmora::camera
