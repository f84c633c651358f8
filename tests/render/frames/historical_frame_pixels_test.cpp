// A ring of two past frames recorded on the GPU device: after two frames, position 1 holds the
// current frame's input of the layer and position 2 the previous frame's.
#include <gtest/gtest.h>

#include "../queue/gpu_chain_fixture.h"
#include "render/frames/historical_frame_base.h"
#include "testing/gpu_builders.h"
#include "testing/image_compare.h"

namespace glimmora::render {
namespace {

class HistoricalFramePixels : public GpuChainTest {};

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
  ring.Update();
  EXPECT_TRUE(testing::ImagesMatch(Output(), earlier, 2, "ring_frame_1_output"));
  EXPECT_FALSE(ring.IsGetEnoughFrame());
  EXPECT_TRUE(testing::ImagesMatch(Read(*ring.rtqueue[0]), earlier, 2, "ring_frame_1_position_1"));

  first->SetShow(false);
  second->SetShow(true);
  ring.Update();
  EXPECT_TRUE(testing::ImagesMatch(Output(), later, 2, "ring_frame_2_output"));
  ASSERT_TRUE(ring.IsGetEnoughFrame());
  EXPECT_TRUE(testing::ImagesMatch(Read(*ring.rtqueue[0]), later, 2, "ring_frame_2_position_1"));
  EXPECT_TRUE(testing::ImagesMatch(Read(*ring.rtqueue[1]), earlier, 2, "ring_frame_2_position_2"));
  ring.Clear();
}

}  // namespace
}  // namespace glimmora::render
