// The past-frame ring driven as one object: the order of the textures it hands out for rings of one
// to four frames, updates while it is not shown, the hair mask, the input it records, a new ring
// after Clear, and the runtime's inert object before Initialize.
#include <gtest/gtest.h>

#include "../queue/queue_fixture.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/frames/historical_frame.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

constexpr const char* kBlit = "comm:documents/material/imageblit.material";
using Textures = std::vector<tamrixcore::TexturePtr>;

// Gives each test a ring over a queue whose Stylish layer is active and has a layer feeding it;
// the ring itself is left for the test to initialise.
class HistoricalFrameRing : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    StartLikeTheEntry();
    ASSERT_TRUE(queue->Activate("SkinSmooth"));  // what feeds Stylish
    ASSERT_TRUE(queue->Activate("Stylish"));
    ring = std::make_unique<historicalframe>(*queue);
  }
  // The ring was built over *queue, so it is cleared and destroyed before the base class tears
  // down. Some tests have already cleared it, so a repeated Clear has to be harmless.
  void TearDown() override {
    ring->Clear();
    ring.reset();
    QueueTest::TearDown();
  }
  // Goes through the ring's quad, so it is meant for a ring that has been initialised.
  value::Value Mask() const { return ring->quadnode->render->GetParameter(UniformSlot("TEXTURE_MASK")); }

  std::unique_ptr<historicalframe> ring;
};

TEST_F(HistoricalFrameRing, TheListRunsFromOneFrameAgoToTheOldestThenTheCurrentFrame) {
  // The same object is cleared and initialised again for each size, so nothing may carry over from
  // the ring before.
  for (int frames : {1, 2, 3, 4}) {
    SCOPED_TRACE(frames);
    ring->Initialize("Stylish", frames, -10, 1, kBlit, false);
    ASSERT_FALSE(ring->IsCleared());
    EXPECT_EQ(ring->num, frames);
    EXPECT_EQ(ring->layerId, "Stylish");
    EXPECT_FALSE(ring->Update());  // not shown yet
    ring->SetShow(true);
    Textures drawn;  // the target each shown update records into, frame by frame
    // Two updates beyond the first full one make the targets come round again: a ring of three
    // runs five updates.
    for (int t = 1; t <= frames + 2; ++t) {
      const std::optional<Textures> list = ring->Update();
      // The front of texqueue is the target the update has just chosen, and the next check
      // confirms that the recording camera is attached to it.
      drawn.push_back(ring->texqueue.front());
      EXPECT_EQ(ring->historical_camera->GetAttachedRenderTarget()->GetAttachment(tamrixcore::TA_COLOR_0),
                drawn.back());
      // The first list comes with update number `frames`, so a ring of one answers at once, with
      // the current frame alone.
      if (t < frames) {
        EXPECT_FALSE(list) << "frame " << t;
        continue;
      }
      ASSERT_TRUE(list) << "frame " << t;
      Textures expected;
      // For a ring of three at t = 4, drawn holds D1 to D4 and the list must be D3, D2, D4. The
      // index cannot go below zero, because at least `frames` targets have been drawn by now.
      for (int ago = 1; ago < frames; ++ago) expected.push_back(drawn[drawn.size() - 1 - ago]);
      expected.push_back(drawn.back());
      EXPECT_EQ(*list, expected) << "frame " << t;
      EXPECT_EQ(ring->outtex, expected);
    }
    ring->Clear();
  }
}

TEST_F(HistoricalFrameRing, UpdatesWhileHiddenRecordNothingAndAnswerTheLastList) {
  ring->Initialize("Stylish", 3, 0, 0, kBlit, false);
  EXPECT_FALSE(ring->Update());  // never filled: nothing
  ring->SetShow(true);
  ring->Update();
  ring->Update();
  const std::optional<Textures> full = ring->Update();
  ASSERT_TRUE(full);
  // GetFrame gives the ring's own order, kept apart from the list handed out; it must stand still
  // while hidden, or the ages of the frames would shift.
  const Textures ringOrder = ring->GetFrame();
  ring->SetShow(false);
  for (int i = 0; i < 2; ++i) {
    const std::optional<Textures> again = ring->Update();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *full);
    EXPECT_EQ(ring->GetFrame(), ringOrder);
  }
}

// The ring is never shown in this test, so it also proves that an update passes the mask on while
// hidden.
TEST_F(HistoricalFrameRing, TheHairMaskReachesTheQuadOnlyWhenTheRingNeedsIt) {
  auto mask = std::make_shared<tamrixcore::TextureEntity>();
  ring->Initialize("Stylish", 2, 0, 0, kBlit, false);
  // The ring was initialised with its last argument false, so the mask given here never reaches
  // the quad.
  ring->SetHairMask(mask);
  ring->Update();
  EXPECT_TRUE(Mask().isAbsent());

  ring->Initialize("Stylish", 2, 0, 0, kBlit, true);
  EXPECT_EQ(ring->hairmask, nullptr);  // a new ring starts without one
  ring->Update();
  EXPECT_TRUE(Mask().isAbsent());
  ring->SetHairMask(mask);
  ring->Update();
  EXPECT_EQ(Mask(), value::Value(mask));
  // Update skips an empty mask instead of clearing the parameter, so the earlier texture stays on
  // the quad.
  ring->SetHairMask(nullptr);  // an empty mask leaves the quad's
  ring->Update();
  EXPECT_EQ(Mask(), value::Value(mask));
  ring->SetHairMask(mask);
  ring->Clear();
  EXPECT_EQ(ring->hairmask, nullptr);
}

TEST_F(HistoricalFrameRing, TheRingAlwaysRecordsWhatFeedsItsLayer) {
  ring->Initialize("Stylish", 2, 0, 0, kBlit, false);
  auto video = std::make_shared<tamrixcore::TextureEntity>();
  // The texture set by hand lasts only until the next Update, which replaces it with the one
  // linked to the layer, even while the ring is hidden.
  ring->SetVideoTexture(video);
  EXPECT_EQ(ring->videoTexture, video);
  ring->Update();
  const tamrixcore::TexturePtr linked = queue->GetLinkedTexture("Stylish");
  // Without this check the comparisons below could pass with null on both sides.
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(ring->videoTexture, linked);
  EXPECT_EQ(Sampled(*ring->quadnode), linked);
}

TEST_F(HistoricalFrameRing, ANewRingAfterClearStartsEmpty) {
  ring->Initialize("Stylish", 2, 0, 0, kBlit, false);
  ring->SetShow(true);
  ring->Update();
  ASSERT_TRUE(ring->Update());
  // Kept because Clear drops the ring's camera, and the node's removal is checked afterwards.
  const tamrixcore::NodePtr oldCamera = ring->historical_camera->node;
  ring->Clear();
  EXPECT_FALSE(ring->Update());
  EXPECT_TRUE(IsGone(oldCamera));

  ring->Initialize("Stylish", 2, 0, 0, kBlit, false);
  EXPECT_FALSE(ring->IsGetEnoughFrame());
  EXPECT_EQ(ring->count, 0);
  EXPECT_FALSE(ring->isShow);
  ring->SetShow(true);
  // A new ring of two needs two shown updates again, so the frames recorded before Clear do not
  // count.
  EXPECT_FALSE(ring->Update());
  EXPECT_TRUE(ring->Update());

  // Initialize over a live ring clears it first: one camera records, not two.
  const tamrixcore::NodePtr live = ring->historical_camera->node;
  ring->Initialize("Stylish", 3, 0, 0, kBlit, false);
  EXPECT_TRUE(IsGone(live));
  EXPECT_EQ(ring->texqueue.size(), 3u);
}

TEST_F(HistoricalFrameRing, TheRuntimesRingIsOneObjectAndInertUntilInitialised) {
  // Fetched from the runtime, not built over a queue as the fixture's ring is. Before Initialize
  // its setters, Update, GetFrame and Clear can all be called, and they yield nothing.
  historicalframe& object = runtime::Current().Get<historicalframe>();
  EXPECT_EQ(&object, &runtime::Current().Get<historicalframe>());
  EXPECT_TRUE(object.IsCleared());
  object.SetShow(true);
  object.SetHairMask(std::make_shared<tamrixcore::TextureEntity>());
  EXPECT_FALSE(object.Update());
  EXPECT_TRUE(object.GetFrame().empty());
  object.Clear();

  // SetUp activates only SkinSmooth and Stylish, so Sticker has no camera to record from.
  // Initialize then logs the error and leaves the ring in its cleared state.
  ring->Initialize("Sticker", 2, 0, 0, kBlit, false);  // an inactive layer: logged, inert
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no camera for the layer Sticker"));
  EXPECT_TRUE(ring->IsCleared());
  EXPECT_FALSE(ring->Update());
}

}  // namespace
}  // namespace glimmora::render
