// Circles, points and lines drawn for real: each filed with a layer of the render queue on the GPU
// device, read back from the host's target over the empty picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "../queue/gpu_chain_fixture.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/circle_node.h"
#include "render/objects/line_strip_render.h"
#include "render/objects/mask_render.h"
#include "render/objects/point_render.h"
#include "testing/gpu_builders.h"

namespace glimmora::render {
namespace {

class ObjectPixels : public GpuChainTest {
 protected:
  void SetUp() override {
    GpuChainTest::SetUp();
    if (!gpu) return;
    ASSERT_TRUE(queue->Activate("Sticker"));
    background = Output();
  }

  // Whether the pixel (top-down rows) holds the colour, within 2/255.
  static bool Holds(const gpu::Image& image, int x, int y, const std::uint8_t (&rgb)[3]) {
    const std::uint8_t* p = image.at(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - rgb[c]) > 2) return false;
    return true;
  }
  static bool Same(const gpu::Image& a, const gpu::Image& b, int x, int y) {
    for (int c = 0; c < 4; ++c)
      if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > 2) return false;
    return true;
  }
  // The centre of pixel (x, y) in clip space (y up).
  static maths::vector2 Clip(int x, int y) {
    return {(x + 0.5f) / kSize * 2.0f - 1.0f, 1.0f - (y + 0.5f) / kSize * 2.0f};
  }

  gpu::Image background;
};

TEST_F(ObjectPixels, ACircleOfRadiusRCoversThePixelsWithinR) {
  const float r = 0.5f;  // 16 pixels at 64 x 64
  auto circle = std::make_shared<CircleNode>();
  circle->CreateResource(maths::vector2(0.0f), r, 128, "comm:documents/material/flatcolor.material");
  circle->SetParameter(Slot("FLAT_COLOR"), value::Value(maths::vector4(1.0f, 0.0f, 0.0f, 1.0f)));
  // Two units in front of the main camera, whose focal length is the view's side, it sees [-1, 1].
  circle->SetLocalPosition(0.0f, 0.0f, -2.0f);
  ASSERT_TRUE(queue->Queue("Sticker", circle));
  const gpu::Image drawn = Output();
  const std::uint8_t red[3] = {255, 0, 0};
  const float pixel = 2.0f / kSize;
  int covered = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float d = glm::length(Clip(x, y));
      const bool inside = Holds(drawn, x, y, red);
      covered += inside;
      if (d < r - pixel) {
        EXPECT_TRUE(inside) << x << ", " << y;
      }
      if (d > r + pixel) {
        EXPECT_TRUE(Same(drawn, background, x, y)) << x << ", " << y;
      }
    }
  const double area = 3.14159265 * 16.0 * 16.0;
  EXPECT_NEAR(covered, area, area * 0.05);
}

TEST_F(ObjectPixels, PointsLandAtTheirClipSpacePositions) {
  Slot("POINT_COLOR");  // the callers of point renders register the slot
  PointRender points(2, maths::Color{0, 1, 0, 1});
  points.SetSequence(queue->GetCamera("Sticker")->GetSequence());
  points.Update({{-0.5f, 0.5f}, {0.5f, -0.5f}});
  const gpu::Image drawn = Output();
  const std::uint8_t green[3] = {0, 255, 0};
  // (-0.5, 0.5) is the corner between pixels 15 and 16 of a quarter view, both ways.
  for (int dy : {15, 16})
    for (int dx : {15, 16}) {
      EXPECT_TRUE(Holds(drawn, dx, dy, green)) << dx << ", " << dy;
      EXPECT_TRUE(Holds(drawn, dx + 32, dy + 32, green)) << dx + 32 << ", " << dy + 32;
    }
  for (auto [x, y] : {std::pair{32, 32}, std::pair{48, 16}, std::pair{16, 48}, std::pair{0, 0}})
    EXPECT_TRUE(Same(drawn, background, x, y)) << x << ", " << y;
}

TEST_F(ObjectPixels, ALineStripJoinsTheVerticesOfEachLine) {
  LineStripRender lines(*queue, 2, 2, maths::Color{0, 0, 1, 1}, "Sticker");
  // Line 1 along row 20, line 2 along column 40; pixel centres, so that each lights one row or column.
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  for (maths::vector2 p : {Clip(8, 20), Clip(56, 20), Clip(40, 4), Clip(40, 60)})
    stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{p.x, p.y});
  lines.Update(stream);
  const gpu::Image drawn = Output();
  const std::uint8_t blue[3] = {0, 0, 255};
  for (int x = 12; x <= 52; x += 8) EXPECT_TRUE(Holds(drawn, x, 20, blue)) << "row 20, column " << x;
  for (int y = 8; y <= 56; y += 8) {
    if (y != 20) {
      EXPECT_TRUE(Holds(drawn, 40, y, blue)) << "column 40, row " << y;
    }
  }
  // The end of line 1 is not joined to the start of line 2.
  EXPECT_TRUE(Same(drawn, background, 48, 12));
  EXPECT_TRUE(Same(drawn, background, 20, 40));
}

TEST_F(ObjectPixels, AMaskShowsItsTextureOverTheMeshItIsGiven) {
  const gpu::Image solid = testing::Solid(4, 4, 200, 50, 100);
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(
      std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(4, 4), solid.pixels));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  ASSERT_TRUE(texture->CreateResource());
  auto indices = std::make_shared<tamrixcore::IndicesStream>();
  for (int i : {0, 1, 2, 2, 1, 3}) indices->PushIndicesData(i);
  maskRender mask(4, 6, indices, maths::Color{1, 1, 1, 1}, texture);
  mask.SetSequence(queue->GetCamera("Sticker")->GetSequence());
  // The left half of the picture.
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  for (auto [x, y] :
       {std::pair{-1.0f, 1.0f}, std::pair{-1.0f, -1.0f}, std::pair{0.0f, 1.0f}, std::pair{0.0f, -1.0f}}) {
    stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{x, y});
    stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{x + 1.0f, (1.0f - y) / 2.0f});
  }
  mask.Update(stream);
  const gpu::Image drawn = Output();
  const std::uint8_t colour[3] = {200, 50, 100};
  for (int y = 0; y < kSize; y += 7)
    for (int x = 0; x < kSize; x += 7) {
      if (x < kSize / 2) {
        EXPECT_TRUE(Holds(drawn, x, y, colour)) << x << ", " << y;
      } else {
        EXPECT_TRUE(Same(drawn, background, x, y)) << x << ", " << y;
      }
    }
}

}  // namespace
}  // namespace glimmora::render
