// The past-frame ring over a render-queue layer: its camera and quad, the ring's turns and counts,
// SetShow, the input override, following the queue's renumbering and Clear.
#include <gtest/gtest.h>

#include "../queue/queue_fixture.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/frames/historical_frame_base.h"

namespace glimmora::render {
namespace {

// Drives HistoricalFrameBase, a ring of N render targets with its own camera and quad, against a
// live render queue. The fixture starts the queue and activates Stylish first, because a ring
// takes its projection, direction and sequence from that layer's camera when it is built. Update
// brings the sequence numbers and the quad's texture up to date, and after SetShow(true) it also
// turns the ring by one place. GetFrame returns the textures in their current order. Clear, or a
// refused construction, leaves a ring whose later calls have no effect.
constexpr const char* kBlit = "comm:documents/material/imageblit.material";

class HistoricalFrames : public QueueTest {
 protected:
  // The base fixture comes first because the queue is used here. Activation is asserted since
  // StylishSequence dereferences the layer's camera.
  void SetUp() override {
    QueueTest::SetUp();
    StartLikeTheEntry();
    ASSERT_TRUE(queue->Activate("Stylish"));
  }
  // Asks the queue on each call instead of keeping the number, because activating another layer
  // can renumber this camera.
  int StylishSequence() const { return queue->GetCamera("Stylish")->GetSequence(); }
  tamrixcore::TexturePtr Diffuse(const HistoricalFrameBase& ring) const { return Sampled(*ring.quadnode); }
};

TEST_F(HistoricalFrames, TheRingStartsIdleJustBeforeTheLayersCamera) {
  HistoricalFrameBase ring(*queue, "Stylish", 2, 0, kBlit, maths::vector2(32, 16));
  const auto& layerCamera = *queue->GetCamera("Stylish");
  ASSERT_NE(ring.historical_camera, nullptr);
  EXPECT_FALSE(ring.historical_camera->camera->isActivated());
  EXPECT_EQ(ring.historical_camera->GetSequence(), StylishSequence() - 1);
  EXPECT_EQ(ring.quadnode->GetSequence(), StylishSequence() - 1);
  EXPECT_FALSE(ring.quadnode->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_FLOAT_EQ(ring.historical_camera->GetNear(), layerCamera.GetNear());
  EXPECT_FLOAT_EQ(ring.historical_camera->GetFar(), layerCamera.GetFar());
  EXPECT_LT(glm::length(ring.historical_camera->GetForward() - layerCamera.GetForward()), 1e-5f);
  ASSERT_EQ(ring.rtqueue.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ring.rtqueue[i]->GetSize(), maths::vector2(32, 16));
    EXPECT_EQ(ring.rtqueue[i]->GetSwapTag(), tamrixcore::ST_SWAP_UNIQUE);
    EXPECT_EQ(ring.texqueue[i], ring.rtqueue[i]->GetAttachment(tamrixcore::TA_COLOR_0));
  }
  EXPECT_FALSE(ring.IsGetEnoughFrame());
  EXPECT_EQ(ring.count, 0);

  // An offset moves both along.
  HistoricalFrameBase ahead(*queue, "Stylish", 2, -76543, kBlit);
  // The sequence is the layer's number, minus 1, plus the offset: -1 - 76543 = -76544. No size was
  // passed, so the targets take the framework's resolution.
  EXPECT_EQ(ahead.historical_camera->GetSequence(), StylishSequence() - 76544);
  EXPECT_EQ(ahead.rtqueue[0]->GetSize(), engine.GetFramework().GetResolution());
}

TEST_F(HistoricalFrames, ARingOfTwoCountsTurnsAndIsFullAfterTwoRecordings) {
  HistoricalFrameBase ring(*queue, "Stylish", 2, 0, kBlit);
  // Kept as copies of the pointers, so that the order after each turn can be compared with the
  // starting one.
  const auto first = ring.texqueue[0], second = ring.texqueue[1];
  ring.Update();  // not recording yet: the ring stands still
  EXPECT_EQ(ring.count, 0);
  EXPECT_EQ(ring.GetFrame(), (std::vector<tamrixcore::TexturePtr>{first, second}));

  ring.SetShow(true);
  // First turn: [first, second] becomes [second, first] and count goes from 0 to 1. One recording
  // does not yet fill a ring of two.
  ring.Update();
  EXPECT_EQ(ring.count, 1);
  EXPECT_FALSE(ring.IsGetEnoughFrame());
  EXPECT_EQ(ring.GetFrame(), (std::vector<tamrixcore::TexturePtr>{second, first}));
  EXPECT_EQ(ring.historical_camera->GetAttachedRenderTarget(), ring.rtqueue[0]);

  ring.Update();
  // With N = 2 the count is 1 after one recording and after two, so callers need IsGetEnoughFrame
  // to tell a full ring from a partly filled one.
  EXPECT_EQ(ring.count, 1);  // stops at N - 1 once full
  EXPECT_TRUE(ring.IsGetEnoughFrame());
  EXPECT_EQ(ring.GetFrame(), (std::vector<tamrixcore::TexturePtr>{first, second}));
  EXPECT_EQ(ring.historical_camera->GetAttachedRenderTarget(), ring.rtqueue[0]);

  // Each later update moves what was at position 1 to position 2.
  ring.Update();
  EXPECT_EQ(ring.GetFrame()[1], first);
  EXPECT_TRUE(ring.IsGetEnoughFrame());
}

TEST_F(HistoricalFrames, SetShowActivatesTheCameraOnceAndHidingStopsTheRing) {
  HistoricalFrameBase ring(*queue, "Stylish", 3, 0, kBlit);
  ring.SetShow(true);
  ring.SetShow(true);
  EXPECT_TRUE(ring.isShow);
  EXPECT_TRUE(ring.historical_camera->camera->isActivated());
  EXPECT_TRUE(ring.quadnode->IsRenderProperty(tamrixcore::RP_SHOW));
  // With three places, one turn leaves count at 1, below its limit of 2. A turn made while hidden
  // would therefore show up in the count as well as in the order.
  ring.Update();
  const auto frames = ring.GetFrame();

  ring.SetShow(false);
  EXPECT_FALSE(ring.quadnode->IsRenderProperty(tamrixcore::RP_SHOW));
  // Hiding works through the quad's show flag; the camera stays activated.
  EXPECT_TRUE(ring.historical_camera->camera->isActivated());
  ring.Update();
  EXPECT_EQ(ring.count, 1);
  EXPECT_EQ(ring.GetFrame(), frames);
}

TEST_F(HistoricalFrames, TheQuadShowsTheLayersInputOrTheOverride) {
  ASSERT_TRUE(queue->Activate("SkinSmooth"));  // what feeds Stylish
  ASSERT_NE(queue->GetLinkedTexture("Stylish"), nullptr);
  HistoricalFrameBase ring(*queue, "Stylish", 2, 0, kBlit);
  // SetShow was not called, so the quad's texture is refreshed even while the ring is not
  // recording.
  ring.Update();
  EXPECT_EQ(Diffuse(ring), queue->GetLinkedTexture("Stylish"));
  auto video = std::make_shared<tamrixcore::TextureEntity>();
  ring.SetVideoTexture(video);
  ring.Update();
  EXPECT_EQ(Diffuse(ring), video);
  // Null takes the override away, and the next Update goes back to the linked texture.
  ring.SetVideoTexture(nullptr);
  ring.Update();
  EXPECT_EQ(Diffuse(ring), queue->GetLinkedTexture("Stylish"));
}

TEST_F(HistoricalFrames, UpdateFollowsTheQueueWhenItRenumbersTheLayersCamera) {
  HistoricalFrameBase ring(*queue, "Stylish", 2, 5, kBlit);
  const int before = StylishSequence();
  ASSERT_TRUE(queue->Activate("Sticker"));
  // Without a real renumbering the checks below would prove nothing.
  ASSERT_NE(StylishSequence(), before);
  // Built with offset 5, the ring sits at before - 1 + 5 = before + 4. It keeps that number until
  // its own Update reads the layer's new one.
  EXPECT_EQ(ring.historical_camera->GetSequence(), before + 4);
  ring.Update();
  EXPECT_EQ(ring.historical_camera->GetSequence(), StylishSequence() + 4);
  EXPECT_EQ(ring.quadnode->GetSequence(), StylishSequence() + 4);
}

TEST_F(HistoricalFrames, ALayerSwitchedOffLeavesTheRingWhereItWas) {
  HistoricalFrameBase ring(*queue, "Stylish", 2, 0, kBlit);
  const int sequence = ring.historical_camera->GetSequence();
  ring.SetShow(true);
  ASSERT_TRUE(queue->Deactivate("Stylish"));
  ring.Update();
  EXPECT_EQ(ring.historical_camera->GetSequence(), sequence);
  // The ring still turns while the layer is off; just the sequence stays behind.
  EXPECT_EQ(ring.count, 1);
}

TEST_F(HistoricalFrames, ClearLeavesAnInertRing) {
  HistoricalFrameBase ring(*queue, "Stylish", 2, 0, kBlit);
  ring.SetShow(true);
  ring.Update();
  ring.Clear();
  // The camera and quad objects can still be reached after Clear, while their nodes are gone.
  EXPECT_TRUE(IsGone(ring.historical_camera->node));
  EXPECT_TRUE(IsGone(ring.quadnode->node));
  EXPECT_TRUE(ring.GetFrame().empty());
  EXPECT_EQ(ring.count, 0);
  EXPECT_FALSE(ring.isShow);
  ring.Update();
  ring.SetShow(true);
  EXPECT_FALSE(ring.isShow);
}

TEST_F(HistoricalFrames, ALayerWithoutACameraGivesAnInertRing) {
  HistoricalFrameBase ring(*queue, "Sticker", 2, 0, kBlit);  // not active
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no camera for the layer Sticker"));
  EXPECT_TRUE(ring.IsCleared());
  // Here no camera is made at all, unlike after Clear, where the pointer remains.
  EXPECT_EQ(ring.historical_camera, nullptr);
  ring.SetShow(true);
  ring.Update();
  EXPECT_TRUE(ring.GetFrame().empty());

  // Stylish is active, so the frame count of 0 is what gets this ring refused.
  HistoricalFrameBase empty(*queue, "Stylish", 0, 0, kBlit);
  EXPECT_TRUE(empty.IsCleared());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "at least one frame"));
}

}  // namespace
}  // namespace glimmora::render
