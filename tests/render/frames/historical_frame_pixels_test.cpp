// Past-frame rings recorded on the GPU device: after two frames, position 1 of a ring of two holds the
// current frame's input of the layer and position 2 the previous frame's; a ring of three driven as
// one object hands out (one frame ago, two frames ago, this frame).
#include <gtest/gtest.h>

#include "../queue/gpu_chain_fixture.h"
#include "render/frames/historical_frame.h"
#include "render/frames/historical_frame_base.h"
#include "testing/gpu_builders.h"
#include "testing/image_compare.h"

namespace glimmora::render {
namespace {

class HistoricalFramePixels : public GpuChainTest {};

// Both pictures are queued from the start, and visibility alone decides which one feeds the layer
// in a frame.
TEST_F(HistoricalFramePixels, PositionOneHoldsThisFramesInputAndPositionTwoThePreviousOne) {
  ASSERT_TRUE(queue->Activate("Stylish"));
  const gpu::Image earlier = testing::Gradient(kSize, kSize);
  const gpu::Image later = testing::Solid(kSize, kSize, 40, 160, 220);
  auto first = Textured(earlier), second = Textured(later);
  ASSERT_TRUE(queue->Prev(first));
  ASSERT_TRUE(queue->Prev(second));
  HistoricalFrameBase ring(*queue, "Stylish", 2, 0, "comm:documents/material/imageblit.material");
  ring.SetShow(true);

  second->SetShow(false);
  // Update comes before Output: it prepares the ring's target for the coming frame, and drawing
  // that frame then fills it. Reading the target before Output would not show this frame's
  // picture.
  ring.Update();
  EXPECT_TRUE(testing::ImagesMatch(Output(), earlier, 2, "ring_frame_1_output"));
  // One frame of the two needed has been recorded, so the ring is not yet full.
  EXPECT_FALSE(ring.IsGetEnoughFrame());
  EXPECT_TRUE(testing::ImagesMatch(Read(*ring.rtqueue[0]), earlier, 2, "ring_frame_1_position_1"));

  first->SetShow(false);
  second->SetShow(true);
  ring.Update();
  EXPECT_TRUE(testing::ImagesMatch(Output(), later, 2, "ring_frame_2_output"));
  ASSERT_TRUE(ring.IsGetEnoughFrame());
  EXPECT_TRUE(testing::ImagesMatch(Read(*ring.rtqueue[0]), later, 2, "ring_frame_2_position_1"));
  // The second update moved the first frame's target from position 1 to position 2 with its pixels
  // intact.
  EXPECT_TRUE(testing::ImagesMatch(Read(*ring.rtqueue[1]), earlier, 2, "ring_frame_2_position_2"));
  ring.Clear();
}

TEST_F(HistoricalFramePixels, ARingOfThreeHandsOutOneAgoTwoAgoAndThisFrame) {
  ASSERT_TRUE(queue->Activate("Stylish"));
  // Four pictures for three targets, so the last frame has to reuse a target and the first picture
  // drops out of the ring.
  const gpu::Image pictures[] = {testing::Solid(kSize, kSize, 200, 40, 40),
                                 testing::Solid(kSize, kSize, 40, 200, 40),
                                 testing::Solid(kSize, kSize, 40, 40, 200), testing::Gradient(kSize, kSize)};
  std::vector<std::shared_ptr<QuadNode>> quads;
  for (const gpu::Image& picture : pictures) {
    quads.push_back(Textured(picture));
    ASSERT_TRUE(queue->Prev(quads.back()));
  }
  historicalframe ring(*queue);
  ring.Initialize("Stylish", 3, 0, 0, "comm:documents/material/imageblit.material", false);
  ring.SetShow(true);
  std::optional<std::vector<tamrixcore::TexturePtr>> list;
  for (std::size_t frame = 0; frame < 4; ++frame) {
    // Exactly one quad is shown per frame, so frame i records pictures[i].
    for (std::size_t i = 0; i < quads.size(); ++i) quads[i]->SetShow(i == frame);
    list = ring.Update();
    // Frames count from 0 here, so the ring of three is full from frame 2 on.
    EXPECT_EQ(list.has_value(), frame >= 2) << frame;
    // Called for its drawing; the returned image is not needed.
    Output();
  }
  ASSERT_TRUE(list && list->size() == 3);
  // The targets behind the textures, as this frame left them.
  const auto held = [&](const tamrixcore::TexturePtr& texture) {
    // Relies on texqueue and rtqueue staying in step: the texture at position j belongs to the
    // target at position j.
    for (std::size_t j = 0; j < ring.texqueue.size(); ++j)
      if (ring.texqueue[j] == texture) return Read(*ring.rtqueue[j]);
    // ASSERT macros cannot be used in a lambda that returns a value, so the failure is recorded
    // and an empty image returned.
    ADD_FAILURE() << "a texture of no target of the ring";
    return gpu::Image{};
  };
  // After frame 3 the list reads pictures[2], pictures[1], pictures[3]: the past frames come
  // newest first, and the current one is last instead of first.
  EXPECT_TRUE(testing::ImagesMatch(held((*list)[0]), pictures[2], 2, "ring_of_three_one_ago"));
  EXPECT_TRUE(testing::ImagesMatch(held((*list)[1]), pictures[1], 2, "ring_of_three_two_ago"));
  EXPECT_TRUE(testing::ImagesMatch(held((*list)[2]), pictures[3], 2, "ring_of_three_this_frame"));
  ring.Clear();
}

}  // namespace
}  // namespace glimmora::render
