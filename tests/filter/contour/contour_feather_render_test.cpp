// The contour feather render: how it is built, shown, moved and cleared, the parameters it refuses,
// and the contour band it draws from a mask (white on the left half, the edge at x = 32 of 64).
#include "filter/contour/contour_feather_render.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"
#include "posteffect/effect_fixture.h"
#include "render/nodes/parameter_slots.h"
#include "testing/gpu_device.h"

namespace glimmora::filter {
namespace {

// Each test builds a feather render over the runtime's file system and the fixture's scene, calls
// it directly and reads the outcome back from its camera, quad, post effect and render target.
// Most tests compare state without drawing; the last one draws a frame and reads its pixels. There
// the order of calls matters: PreUpdate hides the quad, so SetShow(true) has to come between it
// and the draw. Refused calls are checked through the captured log and through the values that
// must survive them.
class ContourFeatherStage : public posteffect::testing::EffectTest {
 protected:
  std::unique_ptr<ContourFeatherRender> Make(int width, int height, int sequence = -600) {
    return std::make_unique<ContourFeatherRender>(files_, scene_, sequence, ContourFeatherRender::kLayer,
                                                  ContourFeatherRender::kMaterial, width, height);
  }
  const corelib::IFileSystem& files_ = runtime::Current().Get<corelib::IFileSystem>();
  corelib::LogCapture log_;
};

TEST_F(ContourFeatherStage, BuiltOnItsLayerAndSequenceWithBothAttachments) {
  auto feather = Make(720, 1280);
  ASSERT_TRUE(feather->Initialized());
  EXPECT_EQ(feather->Target()->GetSize(), maths::vector2(720, 1280));
  EXPECT_TRUE(feather->Target()->GetAttachment(tamrixcore::TA_COLOR_0));
  EXPECT_TRUE(feather->Target()->HasDepthStencil());
  EXPECT_EQ(feather->Target()->GetSwapTag(), tamrixcore::ST_SWAP_UNIQUE);
  EXPECT_EQ(feather->Target()->GetAttachmentDescription(tamrixcore::TA_DEPTH_STENCIL)->format,
            tamrixcore::PF_DEPTH24_STENCIL8);
  // The result image is the same object as the target's colour attachment, so no copy step lies
  // between drawing and reading it.
  EXPECT_EQ(feather->GetResultImage(), feather->Target()->GetAttachment(tamrixcore::TA_COLOR_0));
  const auto& camera = *feather->Camera();
  EXPECT_EQ(camera.GetSequence(), -600);
  EXPECT_TRUE(camera.GetSequenceCulling());
  EXPECT_EQ(camera.GetLayerMask(), ContourFeatherRender::kLayer);
  EXPECT_TRUE(camera.isActivated());
  EXPECT_EQ(camera.GetCameraResolution(), maths::vector2(720, 1280));
  EXPECT_EQ(camera.GetAttachedRenderTarget(), feather->Target());
  // Camera and quad carry the same sequence. The camera culls by sequence, so if the two drifted
  // apart the quad could drop out of its view.
  EXPECT_EQ(feather->Render()->GetSequence(), -600);
  EXPECT_EQ(feather->Node()->Layer(), ContourFeatherRender::kLayer);
  EXPECT_TRUE(feather->IsShown());
  EXPECT_EQ(feather->Node()->GetParent(), scene_->GetRootNode()) << "a node always lies in the scene's tree";
  ASSERT_TRUE(feather->Post());
  EXPECT_TRUE(feather->Post()->isReady());
  // Read before any SetPostParameter call, so these are the starting values; the drawing test
  // raises outexpendstep from 0 to 3.
  EXPECT_EQ(*feather->Post()->GetParameter("smoothstep").asNumber(), 1.0);
  EXPECT_EQ(*feather->Post()->GetParameter("outexpendstep").asNumber(), 0.0);
}

TEST_F(ContourFeatherStage, OnlyAChangeOfShowTouchesTheQuad) {
  auto feather = Make(64, 64);
  // The render starts shown, so asking for shown again counts nothing. Of the two calls with false
  // below, the first counts and the second does not, which gives 1.
  feather->SetShow(true);
  EXPECT_EQ(feather->ShowChanges(), 0);
  feather->SetShow(false);
  feather->SetShow(false);
  EXPECT_EQ(feather->ShowChanges(), 1);
  EXPECT_FALSE(feather->Render()->IsRenderProperty(tamrixcore::RP_SHOW));
  feather->SetShow(true);
  EXPECT_TRUE(feather->Render()->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST_F(ContourFeatherStage, PreUpdateMovesHidesAndFixesTheCameraWhileTheTargetStays) {
  auto feather = Make(720, 1280);
  // The new size differs from the built one on both axes, so what follows the call (sequence,
  // camera resolution) can be told from what keeps 720 x 1280 (target, frame size).
  feather->PreUpdate(-601, 1080, 1920);
  EXPECT_EQ(feather->Camera()->GetSequence(), -601);
  EXPECT_EQ(feather->Render()->GetSequence(), -601);
  EXPECT_FALSE(feather->IsShown());
  EXPECT_EQ(feather->Camera()->GetCameraResolution(), maths::vector2(1080, 1920));
  EXPECT_EQ(feather->Target()->GetSize(), maths::vector2(720, 1280));
  EXPECT_EQ(feather->FrameWidth(), 720);
  EXPECT_EQ(feather->FrameHeight(), 1280);
}

TEST_F(ContourFeatherStage, NilParametersAreLoggedAndKeepWhatWasSet) {
  auto feather = Make(64, 64);
  const tamrixcore::TexturePtr mask = PixelTexture(posteffect::testing::Halves({255, 255, 255}, {0, 0, 0}));
  feather->SetParameter("TEXTURE_MASK", value::Value(mask));
  // A nil value is refused instead of emptying the slot; otherwise the mask set just before would
  // be lost.
  feather->SetParameter("TEXTURE_MASK", value::Value());
  EXPECT_TRUE(log_.Contains("[ContourFeatherRender] SetParameter nil TEXTURE_MASK"));
  // The quad keeps its parameters by slot, so the name goes through UniformSlot before the texture
  // can be read back.
  EXPECT_EQ(feather->Render()
                ->GetParameter(render::UniformSlot("TEXTURE_MASK"))
                .asHandleOf<tamrixcore::TextureEntity>(),
            mask);
  feather->SetPostParameter("glowstep", value::Num(3));
  feather->SetPostParameter("glowstep", value::Value());
  feather->SetPostParameter("", value::Num(1));
  EXPECT_EQ(*feather->Post()->GetParameter("glowstep").asNumber(), 3.0);
}

TEST_F(ContourFeatherStage, ClearTakesTheNodeAwayOnceAndPreUpdateAfterwardsFails) {
  auto feather = Make(64, 64);
  // Taken before Clear, which leaves Node() null; with the id the scene can still be asked whether
  // the node is gone.
  const std::string id = feather->Node()->GetStaticID();
  feather->Clear();
  EXPECT_FALSE(feather->Node());
  EXPECT_FALSE(feather->GetResultImage());
  EXPECT_FALSE(scene_->GetNode(id));
  feather->Clear();
  // Initialized stays true after Clear, so it does not tell whether the node still exists; Node()
  // does.
  EXPECT_TRUE(feather->Initialized());
  feather->PreUpdate(-600, 64, 64);
  EXPECT_TRUE(log_.Contains("[ContourFeatherRender] preUpdate fail"));
}

// The result holds the band outside the mask's edge: an outexpendstep of 3 moves the outer boundary
// by 0.6 + 3 texels of the half-size working picture, 7.2 pixels.
TEST_F(ContourFeatherStage, TheResultIsTheBandAlongTheMasksEdge) {
  auto feather = Make(64, 64);
  feather->PreUpdate(-600, 64, 64);
  feather->SetParameter("TEXTURE_MASK",
                        value::Value(PixelTexture(posteffect::testing::Halves({255, 255, 255}, {0, 0, 0}))));
  feather->SetPostParameter("outexpendstep", value::Num(3.0));
  feather->SetShow(true);
  engine_.GetFramework().Draw();
  auto image = glimmora::testing::SharedDevice().ReadPixels(gpu_->TargetOf(*feather->Target()));
  ASSERT_TRUE(image);
  for (int y : {8, 32, 56}) {
    // Columns 2 to 27 lie under the white of the mask, and 44 and 60 lie beyond the outer boundary
    // at 32 + 7.2 = 39.2, so both groups stay dark.
    for (int x : {2, 20, 27, 44, 60}) EXPECT_LT(image->at(x, y)[0], 10) << x << ", " << y;
    // The ends of the band may be softer: 33 and 37 need only pass half brightness, while 34 to 36
    // must be close to full. The columns around the two boundaries are left unchecked.
    for (int x = 33; x <= 37; ++x) EXPECT_GT(image->at(x, y)[0], 127) << x << ", " << y;
    for (int x = 34; x <= 36; ++x) EXPECT_GT(image->at(x, y)[0], 200) << x << ", " << y;
  }
}

}  // namespace
}  // namespace glimmora::filter
