// The older portrait-mask wrapper and its shell: nothing until a marked Initialize, the first mask
// keeping the frame's aspect, runs on the 4 x 4 stream without a frame, and no binding at all on
// 64-bit Windows.
#include "detection/cnnseg/cnnseg.h"

#include <gtest/gtest.h>

#include "detection/support/ml_fixture.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/mlservice/cnnseg_shell.h"

namespace glimmora::detection {
namespace {

using testing::FlagScope;

// Registers a recording bridge, so tests can set its answers and count the services asked of it.
class CnnSeg : public testing::MlTest {
 protected:
  // Members are initialised before this body runs, so the bridge exists when it is registered.
  CnnSeg() { rt->Get<host::BridgeModule>().Register(bridge); }
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
};

TEST_F(CnnSeg, AnswersNothingUntilAMarkedInitialize) {
  cnnseg& wrapper = rt->Get<cnnseg>();
  wrapper.Initialize(720, 1280);  // unmarked: nothing
  EXPECT_FALSE(wrapper.IsInitialize());
  EXPECT_EQ(wrapper.GetSegTexture(), nullptr);
  wrapper.SetCnnSegMark(true);
  EXPECT_EQ(wrapper.GetSegTexture(), nullptr);  // marked, never initialised
  EXPECT_TRUE(bridge->segServices.empty());
}

TEST_F(CnnSeg, TheFirstMaskIs128WideAndKeepsTheFramesAspect) {
  cnnseg& wrapper = rt->Get<cnnseg>();
  wrapper.SetCnnSegMark(true);
  wrapper.Initialize(720, 1280);
  ASSERT_TRUE(wrapper.IsInitialize());
  ASSERT_TRUE(wrapper.Shell().cnnsegts);
  // Scaling 1280 by 128/720 gives about 227.6, yet the expected height is 226, so plain rounding
  // would not do.
  EXPECT_EQ(wrapper.Shell().cnnsegts->GetSize(), maths::vector2(128, 226));
  ASSERT_EQ(bridge->segServices.size(), 1u);
  const host::UpperSegRecord& record = *bridge->segServices[0];
  EXPECT_EQ(record.type, 0);  // the wrapper gives its shell no type
  EXPECT_EQ(record.speedId, 1);
  EXPECT_EQ(record.threshold, -1.0);
  // Searches for the file name only, so the directory before it may vary.
  EXPECT_NE(record.modelPath.find("portrait_seg.model"), std::string::npos);
  wrapper.Initialize(720, 1280);  // initialised: no new service
  EXPECT_EQ(bridge->segServices.size(), 1u);
}

TEST_F(CnnSeg, ARunWithoutAFrameUsesTheFourByFourStreamAndAMaskDisarms) {
  // Differs from the first mask's 128 x 226, so the size checked later shows that this mask has
  // arrived.
  bridge->segMask = testing::Ramp(64, 113);
  cnnseg& wrapper = rt->Get<cnnseg>();
  wrapper.SetCnnSegMark(true);
  wrapper.Initialize(720, 1280);
  wrapper.Update(nullptr, 0.03);
  const tamrixcore::TexturePtr texture = wrapper.GetSegTexture();
  ASSERT_TRUE(texture);
  const host::UpperSegRecord& record = *bridge->segServices[0];
  EXPECT_EQ(record.runs, 1);
  ASSERT_TRUE(record.lastInput);
  EXPECT_EQ(record.lastInput->GetSize(), maths::vector2(4, 4));
  EXPECT_EQ(texture->GetSize(), maths::vector2(64, 113));
  EXPECT_FALSE(wrapper.Shell().newupd);
  wrapper.GetSegTexture();  // disarmed: no second run
  EXPECT_EQ(record.runs, 1);
  // A resize drops the initialised state, and no texture is given until Initialize is called
  // again.
  wrapper.OnResizeView(1280, 720);
  EXPECT_FALSE(wrapper.IsInitialize());
  EXPECT_EQ(wrapper.GetSegTexture(), nullptr);
}

TEST_F(CnnSeg, ThirtyTwoBitWindowsUsesTheOlderModuleAndSixtyFourBitHasNone) {
  // Lasts for the whole test, while the 64-bit flag ends with the inner block; the second shell
  // therefore sees 32-bit Windows.
  FlagScope windows("_PLATFORM_WINDOWS");
  {
    FlagScope x64("_X64");
    androidcnnseg shell(*rt);
    EXPECT_FALSE(shell.HasBinding());
    shell.SetCnnSegMark(true);
    shell.InitCnnSeg(720, 1280);
    EXPECT_FALSE(shell.cnnsegInit);
    EXPECT_EQ(shell.Update(nullptr, 0), nullptr);
  }
  mlservice::CnnSegModule& module = rt->Get<mlservice::CnnSegModule>();
  module.State().mask = testing::Ramp(8, 8);
  androidcnnseg shell(*rt);
  ASSERT_TRUE(shell.HasBinding());
  shell.SetCnnSegMark(true);
  shell.InitCnnSeg(720, 1280);
  EXPECT_TRUE(shell.cnnsegInit);
  // Arms the shell, so that the Update below does a run.
  shell.startNewUpdate();
  ASSERT_TRUE(shell.Update(testing::CameraFrame(), 0));
  EXPECT_EQ(module.State().runs, 1);
  EXPECT_EQ(shell.cnnsegts->GetSize(), maths::vector2(8, 8));
  // The bridge was asked for no service: the run went through the module alone.
  EXPECT_TRUE(bridge->segServices.empty());
}

TEST_F(CnnSeg, AFailedInitStillMakesTheStreamsAndTheTexture) {
  bridge->segInitStatus = 3;
  androidcnnseg shell(*rt);
  // No mark is set here, unlike in the wrapper tests, and the streams are still made.
  shell.InitCnnSeg(720, 1280);
  // After a failure the streams and the texture exist, so a caller must go by cnnsegInit and not
  // by those pointers.
  EXPECT_FALSE(shell.cnnsegInit);
  EXPECT_EQ(shell.w, 0);
  EXPECT_TRUE(shell.tsPara);
  EXPECT_TRUE(shell.cnnsegtexture);
}

}  // namespace
}  // namespace glimmora::detection
