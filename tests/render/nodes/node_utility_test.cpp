/*
 * Checks the grids built by Tesslate and TesslateGivenPart, and the bare nodes built by
 * CreateQuadNode and CreateMeshNode. The grid tests read positions, coordinates and indices back
 * through Data and Indices, and compare the floats through ExpectNear within the half-float
 * tolerance. They need no engine and are plain tests. The node test runs on the NodeTest fixture,
 * because it looks up a scene, parameter slots and the file system in the runtime.
 */
#include <gtest/gtest.h>

#include "platform/meshfile/mesh_file.h"
#include "testing/model_assets.h"

#include <algorithm>
#include <vector>

#include "node_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "render/nodes/node_utility.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::render {
namespace {

// Positions and coordinates are stored as half floats: about three decimal digits.
constexpr float kHalf = 1e-3f;
using NodeUtility::Grid;

// An attribute the stream lacks comes back as an empty list, so ExpectNear reports a size
// mismatch. The grid itself must have vertices: a refused split has none.
std::vector<float> Data(const Grid& grid, tamrixcore::VertexAttribute attribute) {
  const auto* a = grid.vertices->Find(attribute);
  return a ? a->data : std::vector<float>{};
}
std::vector<std::uint32_t> Indices(const Grid& grid) {
  return grid.indices->Indices();
}

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected,
                float tolerance = kHalf) {
  // The size check must come first, as it keeps the loop from reading past the end of expected.
  // ASSERT leaves this helper only; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

}  // namespace

TEST(NodeUtilityGrid, TwoByOneWithoutFlipMatchesTheWorkedExample) {
  const Grid grid = NodeUtility::Tesslate(2, 1, false, false);
  // Four floats a vertex, x, y, z, w, with rows from y = -1 upwards: 2 x 1 cells need 3 x 2
  // vertices.
  ExpectNear(Data(grid, tamrixcore::ATTRIBUTE_POSITION),
             {-1, -1, 0, 1, 0, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1});
  ExpectNear(Data(grid, tamrixcore::ATTRIBUTE_COORDNATE0), {0, 1, 0.5f, 1, 1, 1, 0, 0, 0.5f, 0, 1, 0});
  // A cell whose first vertex is a gives the triangles (a, a + 3, a + 4) and (a, a + 4, a + 1), 3
  // being the vertices in a row. Cell 1 thus gives 1, 4, 5 and 1, 5, 2.
  EXPECT_EQ(Indices(grid), (std::vector<std::uint32_t>{0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2}));
  EXPECT_EQ(grid.indices->GetIndicesType(), tamrixcore::IT_UINT16);
}

TEST(NodeUtilityGrid, OneCellFlippedAndFlat) {
  const Grid flipped = NodeUtility::Tesslate(1, 1, false, true);
  ExpectNear(Data(flipped, tamrixcore::ATTRIBUTE_POSITION),
             {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1});
  ExpectNear(Data(flipped, tamrixcore::ATTRIBUTE_COORDNATE0), {0, 0, 1, 0, 0, 1, 1, 1});
  EXPECT_EQ(Indices(flipped), (std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1}));

  // Flat: the same grid in the x-z plane.
  const Grid flat = NodeUtility::Tesslate(1, 1, true, true);
  // The row coordinate moves from y to z, y becomes 0 and w stays 1. Coordinates and indices must
  // not change with it.
  ExpectNear(Data(flat, tamrixcore::ATTRIBUTE_POSITION),
             {-1, 0, -1, 1, 1, 0, -1, 1, -1, 0, 1, 1, 1, 0, 1, 1});
  ExpectNear(Data(flat, tamrixcore::ATTRIBUTE_COORDNATE0), Data(flipped, tamrixcore::ATTRIBUTE_COORDNATE0));
  EXPECT_EQ(Indices(flat), Indices(flipped));
}

TEST(NodeUtilityGrid, StreamLayout) {
  const Grid grid = NodeUtility::Tesslate(3, 2, false, false);
  ASSERT_EQ(grid.vertices->Attributes().size(), 2u);
  for (const auto& [attribute, components] :
       {std::pair{tamrixcore::ATTRIBUTE_POSITION, 4}, std::pair{tamrixcore::ATTRIBUTE_COORDNATE0, 2}}) {
    const auto* a = grid.vertices->Find(attribute);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->givenType, tamrixcore::DT_FLOAT);
    EXPECT_EQ(a->storedType, tamrixcore::DT_HALF_FLOAT);
    EXPECT_EQ(a->components, components);
  }
  // 3 x 2 cells have 4 x 3 = 12 vertices, and 6 cells of two triangles take 6 * 2 * 3 = 36
  // indices.
  EXPECT_EQ(grid.vertices->ReservedVertices(), 12u);
  EXPECT_EQ(grid.vertices->GetVertexCount(), 12u);
  EXPECT_EQ(grid.indices->GetIndicesCount(), 36u);
  // Vertex k = i * (splitW + 1) + j: vertex 6 is row 1, column 2.
  const auto positions = Data(grid, tamrixcore::ATTRIBUTE_POSITION);
  EXPECT_NEAR(positions[6 * 4 + 0], -1.0f + 2.0f * 2 / 3, kHalf);
  EXPECT_NEAR(positions[6 * 4 + 1], 0.0f, kHalf);
}

TEST(NodeUtilityGrid, GivenPartFollowsItsRectangleAndTheYRangeForV) {
  const Grid square = NodeUtility::TesslateGivenPart(1, 1, false, true, {-0.25f, 0.25f}, {-0.25f, 0.25f});
  ExpectNear(Data(square, tamrixcore::ATTRIBUTE_POSITION),
             {-0.25f, -0.25f, 0, 1, 0.25f, -0.25f, 0, 1, -0.25f, 0.25f, 0, 1, 0.25f, 0.25f, 0, 1});
  // With flip, v is (y + 1) / 2: y = -0.25 gives 0.375 and y = 0.25 gives 0.625. The x range plays
  // no part in u, which still runs from 0 to 1.
  ExpectNear(Data(square, tamrixcore::ATTRIBUTE_COORDNATE0), {0, 0.375f, 1, 0.375f, 0, 0.625f, 1, 0.625f});
  EXPECT_EQ(Indices(square), (std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1}));

  // Different x and y ranges: v runs from 0.44 to 0.59 with the y range alone; u spans 0..1.
  const Grid wide = NodeUtility::TesslateGivenPart(2, 1, false, true, {-0.5f, 0.9f}, {-0.12f, 0.18f});
  ExpectNear(Data(wide, tamrixcore::ATTRIBUTE_COORDNATE0),
             {0, 0.44f, 0.5f, 0.44f, 1, 0.44f, 0, 0.59f, 0.5f, 0.59f, 1, 0.59f});
  ExpectNear(Data(wide, tamrixcore::ATTRIBUTE_POSITION),
             {-0.5f, -0.12f, 0, 1, 0.2f, -0.12f, 0, 1, 0.9f, -0.12f, 0, 1,
              -0.5f, 0.18f,  0, 1, 0.2f, 0.18f,  0, 1, 0.9f, 0.18f,  0, 1},
             kHalf);
  // Without flip the top row samples the low end of the range.
  const Grid unflipped = NodeUtility::TesslateGivenPart(1, 1, false, false, {-0.25f, 0.25f}, {-0.25f, 0.25f});
  ExpectNear(Data(unflipped, tamrixcore::ATTRIBUTE_COORDNATE0), {0, 0.625f, 1, 0.625f, 0, 0.375f, 1, 0.375f});
}

TEST(NodeUtilityGrid, ImpossibleSplitsAreRefusedWithAnError) {
  struct Case {
    int w, h;
  };
  // Three cases have a zero or negative count. The fourth, 256 x 256 cells, needs 257 * 257 =
  // 66,049 vertices, more than the 65,536 that 16-bit indices reach.
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{-2, 3}, Case{256, 256}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    corelib::LogCapture log;
    const Grid grid = NodeUtility::Tesslate(c.w, c.h, false, false);
    EXPECT_EQ(grid.vertices, nullptr);
    EXPECT_EQ(grid.indices, nullptr);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Tesslate"));
  }
  // The largest grid that 16-bit indices can address is fine: 255 x 255 cells, 65,536 vertices.
  const Grid largest = NodeUtility::Tesslate(255, 255, false, false);
  ASSERT_NE(largest.indices, nullptr);
  EXPECT_EQ(largest.vertices->GetVertexCount(), 65536u);
  const auto& all = largest.indices->Indices();
  // The greatest index names the last of the 65,536 vertices and is also the greatest value 16
  // bits hold.
  EXPECT_EQ(*std::max_element(all.begin(), all.end()), 65535u);
}

TEST_F(NodeTest, BareQuadAndMeshNodes) {
  const std::string image = Image();
  const NodeUtility::BareNode quad =
      NodeUtility::CreateQuadNode("comm:documents/material/imageblit.material", image);
  ASSERT_NE(quad.node, nullptr);
  // The quad lands in the default scene, whose name NodeTest::SetUp has put in force.
  EXPECT_EQ(quad.node->GetHostScene(), GetOrCreateScene(runtime::Current(), "glimmoraScene"));
  EXPECT_EQ(quad.node->GetName(), "");
  // Transform first, then the render.
  ASSERT_EQ(quad.node->GetComponents().size(), 2u);
  EXPECT_EQ(quad.node->GetComponents()[0], quad.trans);
  EXPECT_EQ(quad.node->GetComponents()[1], quad.render);
  EXPECT_TRUE(quad.render->isReady());
  EXPECT_EQ(quad.render->GetVertexStream()->GetVertexCount(), 4u);
  ASSERT_EQ(quad.render->MaterialEntities().size(), 1u);
  // Materials are numbered from 1, so the single material is number 1.
  const auto texture = quad.render->GetMaterial(1)->GetTexture(Slot("TEXTURE_DIFFUSE"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetPath(), image);
  // The size comes from the 2 x 2 picture that Image() wrote, which shows that the file was really
  // read.
  EXPECT_EQ(texture->GetSize(), maths::vector2(2.0f, 2.0f));

  // The mesh file is read when the render is created.
  testing::TempDir meshes;
  std::string error;
  ASSERT_TRUE(
      meshfile::WriteFileBytes(meshes / "head.mesh", meshfile::EncodeMesh(testing::BoxMesh()), error));
  corelib::IFileSystem& files = runtime::Current().Get<corelib::IFileSystem>();
  // The "test:" root has to point at the temporary folder before a node is made from a "test:"
  // path.
  ASSERT_TRUE(files.SetRoot("test:", meshes.path().string()));
  const NodeUtility::BareNode mesh =
      NodeUtility::CreateMeshNode("test:head.mesh", "comm:documents/material/flatcolor.material");
  EXPECT_EQ(mesh.render->GetMeshPath(), "test:head.mesh");
  EXPECT_EQ(mesh.render->GetMaterial(1)->GetTexture(Slot("TEXTURE_DIFFUSE")), nullptr);
  EXPECT_TRUE(mesh.render->isReady());
  EXPECT_EQ(mesh.render->GetVertexStream()->GetVertexCount(), 24u);

  corelib::LogCapture log;
  // A mesh file that is not there still yields a node with a render. Callers learn of the failure
  // from isReady() and the log, not from a null pointer.
  const NodeUtility::BareNode missing =
      NodeUtility::CreateMeshNode("test:none.mesh", "comm:documents/material/flatcolor.material");
  EXPECT_FALSE(missing.render->isReady());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "test:none.mesh"));
  files.SetRoot("test:", "");
}

}  // namespace glimmora::render
