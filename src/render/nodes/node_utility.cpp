/*
 * Builds subdivided rectangles as a vertex stream plus an index stream, and makes scene nodes
 * ready to draw a quad or a mesh file. Both grid functions turn their range into four corners and
 * two texture rows and hand these to Build, which checks the splits, fills positions row by row,
 * then texture coordinates, then triangle indices. Both node functions go through MakeBareNode and
 * differ in the mesh description they pass. The grid code touches no scene; the node code creates
 * its node in the default scene.
 */
#include "render/nodes/node_utility.h"

#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/default_scene.h"

namespace glimmora::render::NodeUtility {

namespace {

struct Corners {
  maths::vector2 bottomLeft, bottomRight, topLeft, topRight;
};

// The tests for less than 1 come first, so the product is formed from positive counts and Build
// never divides by zero. 255 x 255 cells need 256 * 256 = 65536 vertices and pass; 256 x 255 need
// 257 * 256 = 65792 and are refused.
bool CheckSplits(int splitW, int splitH) {
  if (splitW < 1 || splitH < 1 ||
      static_cast<std::size_t>(splitW + 1) * static_cast<std::size_t>(splitH + 1) > kMaxGridVertices) {
    core::ERROR("Tesslate: a grid of " + std::to_string(splitW) + " x " + std::to_string(splitH) +
                " cells is not possible (at least 1 x 1, at most 65536 vertices)");
    return false;
  }
  return true;
}

// vLow and vHigh: the texture rows of the grid's bottom and top edges before the flip rule.
Grid Build(int splitW, int splitH, bool flat, bool flip, const Corners& c, float vLow, float vHigh) {
  if (!CheckSplits(splitW, splitH)) return {};
  const std::size_t columns = static_cast<std::size_t>(splitW) + 1,
                    rows = static_cast<std::size_t>(splitH) + 1;
  auto vertices = std::make_shared<tamrixcore::VertexStream>();
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT, 4);
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT,
                          2);
  vertices->ReserveBuffer(columns * rows);
  auto indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  indices->ReserveBuffer(static_cast<std::size_t>(splitW) * static_cast<std::size_t>(splitH) * 6);

  // Texture coordinates wait here until the positions are all pushed. Both lists are filled in the
  // same loop order, so entry k of each attribute belongs to the same vertex.
  std::vector<std::vector<float>> coordinates;
  coordinates.reserve(columns * rows);
  for (int i = 0; i <= splitH; ++i) {
    const float ti = static_cast<float>(i) / static_cast<float>(splitH);
    // The two side edges are interpolated by row and the point between them by column, so the
    // corners need not form an axis-aligned rectangle.
    const maths::vector2 left = c.bottomLeft + (c.topLeft - c.bottomLeft) * ti;
    const maths::vector2 right = c.bottomRight + (c.topRight - c.bottomRight) * ti;
    // For the full range 0 to 1, flip gives v = 0 at the bottom row and 1 at the top; without flip
    // the bottom row gets 1 and the top 0.
    const float v = flip ? vLow + (vHigh - vLow) * ti : vHigh - (vHigh - vLow) * ti;
    for (int j = 0; j <= splitW; ++j) {
      const float tj = static_cast<float>(j) / static_cast<float>(splitW);
      const maths::vector2 p = left + (right - left) * tj;
      // A flat grid lies in the xz plane: the corner's y becomes z and the height is 0.
      if (flat)
        vertices->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{p.x, 0.0f, p.y, 1.0f});
      else
        vertices->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{p.x, p.y, 0.0f, 1.0f});
      coordinates.push_back({tj, v});
    }
  }
  for (const auto& uv : coordinates) vertices->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, uv);

  const std::int64_t stride = splitW + 1;
  for (std::int64_t i = 1; i <= splitH; ++i) {
    for (std::int64_t j = 1; j <= splitW; ++j) {
      // With splitW = 2 the stride is 3, so the first cell has a = 0, b = 3, cc = 4, d = 1 and
      // gives the triangles 0, 3, 4 and 0, 4, 1.
      const std::int64_t a = (i - 1) * stride + (j - 1), b = i * stride + (j - 1), cc = i * stride + j,
                         d = (i - 1) * stride + j;
      for (std::int64_t index : {a, b, cc, a, cc, d}) indices->PushIndicesData(index);
    }
  }
  return {vertices, indices};
}

BareNode MakeBareNode(const std::optional<std::string>& diffuseImage, const std::string& materialPath,
                      const tamrixcore::MetadataPtr& mesh) {
  BareNode bare;
  bare.node = GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  bare.trans = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
      bare.node->CreateComponent(tamrixcore::CT_TRANSFORM));
  bare.render = std::dynamic_pointer_cast<tamrixcore::RenderComponent>(
      bare.node->CreateComponent(tamrixcore::CT_RENDER));
  // This tests whether a path was given, not whether it has any text.
  if (diffuseImage) {
    const int slot = tamrixcore::Engine::Instance().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM,
                                                                                         "TEXTURE_DIFFUSE");
    bare.render->PushMetadata(slot, std::make_shared<tamrixcore::TextureFileMetadata>(*diffuseImage));
  }
  bare.render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(materialPath));
  bare.render->PushMetadata(mesh);
  // The resource is created last, once the texture, material and mesh descriptions are all on the
  // render.
  bare.render->CreateResource();
  return bare;
}

}  // namespace

Grid Tesslate(int splitW, int splitH, bool flat, bool flip) {
  return Build(splitW, splitH, flat, flip,
               Corners{{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}}, 0.0f, 1.0f);
}

Grid TesslateGivenPart(int splitW, int splitH, bool flat, bool flip, std::pair<float, float> xRange,
                       std::pair<float, float> yRange) {
  const auto [x1, x2] = xRange;
  const auto [y1, y2] = yRange;
  // Maps y from [-1, 1] to [0, 1]: a y range of {0, 1} gives the rows 0.5 and 1. The ranges are
  // not clamped, so y = 3 gives v = 2.
  return Build(splitW, splitH, flat, flip, Corners{{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}},
               (y1 + 1.0f) / 2.0f, (y2 + 1.0f) / 2.0f);
}

BareNode CreateQuadNode(const std::string& materialPath, const std::optional<std::string>& diffuseImage) {
  return MakeBareNode(diffuseImage, materialPath, tamrixcore::RenderObjectMeshMetadata::Quad(false, false));
}

BareNode CreateMeshNode(const std::string& meshPath, const std::string& materialPath,
                        const std::optional<std::string>& diffuseImage) {
  return MakeBareNode(diffuseImage, materialPath, std::make_shared<tamrixcore::MeshFileMetadata>(meshPath));
}

}  // namespace glimmora::render::NodeUtility
