// A quad placed in the camera's own frame to fill its view: at its depth down -z, its corner (1, 1)
// is seen at the view's top-right corner by the pinhole camera of the view (focal max(w, h) pixels,
// principal point the centre: u = cx + fx X / -Z, v = cy - fy Y / -Z).
#include <gtest/gtest.h>

#include <algorithm>

#include "node_fixture.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/view_quad.h"

namespace glimmora::render {
namespace {

using ViewQuad = NodeTest;

TEST_F(ViewQuad, InFrontOfTheCameraTheQuadsCornersAreTheViewsCorners) {
  const struct {
    maths::vector2 resolution;
    float depth;
  } cases[] = {{{720, 1280}, 1.0f}, {{1280, 720}, 2.0f}, {{500, 500}, 0.5f}};
  for (const auto& c : cases) {
    QuadNode quad;
    PlaceInFrontToFillView(quad, c.resolution, c.depth);
    const maths::vector3 position = quad.GetLocalPosition();
    const maths::vector3 scale = quad.GetLocalScale();
    EXPECT_EQ(position, maths::vector3(0, 0, -c.depth));
    EXPECT_FLOAT_EQ(scale.z, 1.0f);

    const float focal = std::max(c.resolution.x, c.resolution.y);
    const float u = c.resolution.x / 2 + focal * scale.x / c.depth;
    const float v = c.resolution.y / 2 - focal * scale.y / c.depth;
    EXPECT_NEAR(u, c.resolution.x, 1e-3f) << c.resolution.x << " x " << c.resolution.y;
    EXPECT_NEAR(v, 0.0f, 1e-3f) << c.resolution.x << " x " << c.resolution.y;
  }
}

}  // namespace
}  // namespace glimmora::render
