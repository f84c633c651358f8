// The point and circle wrappers: the streams they build and how points move.
#include <gtest/gtest.h>

#include <vector>

#include "maths/maths.h"
#include "node_fixture.h"
#include "render/nodes/circle_node.h"
#include "render/nodes/point_node.h"

namespace glimmora::render {
namespace {

// The tests here check geometry and parameters rather than shading, so one material path serves
// them all.
constexpr const char* kFlat = "comm:documents/material/flatcolor.material";

// Reads one vertex by stepping over whole vertices: with four components, vertex 2 starts at
// data[8]. Components the stream doesn't store read as 0, w included, so an expected w of 1 has to
// be in the data. The stream must have a position attribute and hold the vertex, hence the count
// assertions before the first use.
maths::vector4 Position(const tamrixcore::VertexStream& stream, std::size_t vertex) {
  const auto* a = stream.Find(tamrixcore::ATTRIBUTE_POSITION);
  const float* p = &a->data[vertex * static_cast<std::size_t>(a->components)];
  return {p[0], a->components > 1 ? p[1] : 0.0f, a->components > 2 ? p[2] : 0.0f,
          a->components > 3 ? p[3] : 0.0f};
}

// A missing attribute gives an empty vector, so a size or content check fails in the test instead
// of dereferencing null.
std::vector<float> Attribute(const tamrixcore::VertexStream& stream, tamrixcore::VertexAttribute attribute) {
  const auto* a = stream.Find(attribute);
  return a ? a->data : std::vector<float>{};
}

void ExpectNear(const maths::vector4& actual, const maths::vector4& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3) << "component " << i;
}

TEST_F(NodeTest, CircleNodeOfFourPointsHasItsRimAroundTheOriginAndAFanOfFourTriangles) {
  CircleNode circle;
  const float r = 0.5f;
  circle.CreateResource(maths::vector2(0.0f, 0.0f), r, 4, kFlat);
  const tamrixcore::VertexStream& v = *circle.vertexstream;
  ASSERT_EQ(v.GetVertexCount(), 5u);
  ExpectNear(Position(v, 0), {0, 0, 0, 1});
  // The rim starts on the negative x axis and runs counter-clockwise with y up: left, bottom,
  // right, top.
  const maths::vector4 rim[] = {{-r, 0, 0, 1}, {0, -r, 0, 1}, {r, 0, 0, 1}, {0, r, 0, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    ExpectNear(Position(v, i + 1), rim[i]);
  }
  // Each triangle joins centre vertex 0 to two neighbouring rim vertices. The last one wraps from
  // 4 back to 1, so no rim vertex is duplicated to close the circle.
  EXPECT_EQ(circle.indicesstream->Indices(),
            (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
  EXPECT_EQ(circle.indicesstream->GetIndicesType(), tamrixcore::IT_UINT16);
  // Texture coordinates: (0, 0) and 0 at the centre, the rim position and 1 on the rim.
  const std::vector<float> uv = Attribute(v, tamrixcore::ATTRIBUTE_COORDNATE0);
  const std::vector<float> edge = Attribute(v, tamrixcore::ATTRIBUTE_COORDNATE1);
  // Five vertices with two floats each; this also guards the read of uv[9] below.
  ASSERT_EQ(uv.size(), 10u);
  EXPECT_EQ(edge, (std::vector<float>{0, 1, 1, 1, 1}));
  // uv[2] is the u of vertex 1 and uv[9] the v of vertex 4, so the coordinates are the rim
  // positions themselves, -0.5 to 0.5, not remapped to 0 to 1.
  EXPECT_NEAR(uv[2], -r, 1e-3);
  EXPECT_NEAR(uv[9], r, 1e-3);
  EXPECT_TRUE(circle.render->isReady());
  EXPECT_EQ(circle.render->GetRenderMode(), tamrixcore::RM_TRIANGLES);
  EXPECT_EQ(circle.node->GetName(), "RenderNode");
}

TEST_F(NodeTest, OnlyTheCircleCentreFollowsTheOffset) {
  CircleNode plain, moved;
  plain.CreateResource(maths::vector2(0.0f, 0.0f), 0.5f, 16, kFlat);
  moved.CreateResource(maths::vector2(0.1f, 0.0f), 0.5f, 16, kFlat);
  ExpectNear(Position(*moved.vertexstream, 0), {0.1f, 0, 0, 1});
  for (std::size_t i = 1; i <= 16; ++i)
    ExpectNear(Position(*moved.vertexstream, i), Position(*plain.vertexstream, i));
  // The centre's texture coordinate stays put as well, although its position moved by 0.1.
  EXPECT_EQ(Attribute(*moved.vertexstream, tamrixcore::ATTRIBUTE_COORDNATE0),
            Attribute(*plain.vertexstream, tamrixcore::ATTRIBUTE_COORDNATE0));
}

TEST_F(NodeTest, PointNodeStartsAtTheOriginUnculledAndColoured) {
  PointNode points;
  EXPECT_EQ(points.node->GetName(), "PointNode");
  // Culling is already off after construction, before any resource exists.
  EXPECT_FALSE(points.IsRenderProperty(tamrixcore::RP_CULL));
  points.CreateResource(3, maths::Color{0, 1, 0, 1}, kFlat);
  ASSERT_EQ(points.vertexstream->GetVertexCount(), 3u);
  // Even w is 0 until an Update, which writes 1 there.
  for (std::size_t i = 0; i < 3; ++i) ExpectNear(Position(*points.vertexstream, i), {0, 0, 0, 0});
  EXPECT_EQ(points.render->GetRenderMode(), tamrixcore::RM_POINTS);
  EXPECT_EQ(points.render->GetIndexStream(), nullptr);
  EXPECT_EQ(points.render->GetParameter(Slot("POINT_COLOR")), value::Value(maths::Color{0, 1, 0, 1}));

  PointNode uncoloured;
  // Without a colour the parameter is left absent instead of getting a default.
  uncoloured.CreateResource(1, std::nullopt, kFlat);
  EXPECT_TRUE(uncoloured.render->GetParameter(Slot("POINT_COLOR")).isAbsent());
}

TEST_F(NodeTest, PointNodeUpdateWithFewerPointsKeepsTheRest) {
  PointNode points;
  points.CreateResource(3, std::nullopt, kFlat);
  points.Update({{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.75f}});
  // One point overwrites vertex 0 only; vertices 1 and 2 must still hold the values of the first
  // call.
  points.Update({{-0.5f, -0.25f}});
  ExpectNear(Position(*points.vertexstream, 0), {-0.5f, -0.25f, 0, 1});
  ExpectNear(Position(*points.vertexstream, 1), {0.3f, 0.4f, 0, 1});
  ExpectNear(Position(*points.vertexstream, 2), {0.5f, 0.75f, 0, 1});
  EXPECT_EQ(points.render->GetVertexStream(), points.vertexstream);
  // More points than were made: the extra ones are left out.
  points.Update({{0, 0}, {0, 0}, {0, 0}, {1, 1}});
  EXPECT_EQ(points.vertexstream->GetVertexCount(), 3u);
}

}  // namespace
}  // namespace glimmora::render
