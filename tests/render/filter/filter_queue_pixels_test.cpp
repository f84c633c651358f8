// A filter camera drawn on the GPU device: with its post effects off, its output texture holds the
// filter's input, and it draws before the render queue's cameras.
#include <gtest/gtest.h>

#include "../queue/gpu_chain_fixture.h"
#include "render/filter/filter_queue.h"
#include "testing/gpu_builders.h"
#include "testing/image_compare.h"

namespace glimmora::render {
namespace {

class FilterQueuePixels : public GpuChainTest {};

TEST_F(FilterQueuePixels, AFilterWithItsEffectsOffCopiesItsInputIntoItsOutput) {
  // The input: the queue's finished picture of the frame before, a target's texture as the
  // templates' prepared pictures are.
  const gpu::Image source = testing::Gradient(kSize, kSize);
  auto picture = Textured(source);
  ASSERT_TRUE(queue->Prev(picture));
  ASSERT_TRUE(testing::ImagesMatch(Output(), source, 2, "filter_input"));

  FilterQueue filters;
  filters.Initialize(main, 2, maths::vector2(kSize, kSize));
  filters.SetCustomTexture(hostTexture, 0);
  auto filter = filters.Createfilter({"comm:script/posteffect/blur.lua"}, {{}});
  ASSERT_TRUE(filter.has_value());
  Output();
  EXPECT_TRUE(testing::ImagesMatch(Read(*filters.rendertargets[0]), source, 2, "filter_output"));
  // The spare camera stays inactive: its target keeps nothing drawn.
  EXPECT_FALSE(filters.cameras[1]->camera->isActivated());
  filters.Clear();
}

}  // namespace
}  // namespace glimmora::render
