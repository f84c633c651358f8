/*
 * Turns one person's detected landmarks into a drawable mesh on a render component.
 * UpdateMakeupVertex reads the landmarks, has MakeupRegionMesh build the region in detection
 * pixels, converts its points to view positions and texture coordinates, and hands them to Write.
 * Failure goes through Write too, with empty arrays.
 */
#include "platform/vision/recognition_utility.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/vision/makeup_region_mesh.h"
#include "value/table.h"

namespace glimmora::vision {
namespace {

constexpr int kLandmarks = 106;

// The person's landmarks in detection pixels, or absent when the person is not detected.
std::optional<std::vector<maths::vector2>> Landmarks(const RecognitionComponent& recognition,
                                                     std::int64_t person) {
  const value::TablePtr list =
      recognition.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, person).asTable();
  if (!list) return std::nullopt;
  std::vector<maths::vector2> points;
  points.reserve(kLandmarks);
  // The list is flat, x then y, counted from 1: landmark 0 is numbers 1 and 2, landmark 105 is 211
  // and 212. One missing number rejects the whole person, so the mesh builder gets all 106 or
  // nothing.
  for (int n = 1; n <= kLandmarks; ++n) {
    const std::optional<double> x = list->get(value::Int(2 * n - 1)).asNumber();
    const std::optional<double> y = list->get(value::Int(2 * n)).asNumber();
    if (!x || !y) return std::nullopt;
    points.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
  }
  return points;
}

bool IsMakeupStream(const tamrixcore::VertexStream& stream) {
  const auto* position = stream.Find(tamrixcore::ATTRIBUTE_POSITION);
  const auto* uv = stream.Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  return position && uv && position->components == 4 && uv->components == 2 &&
         stream.Attributes().size() == 2;
}

// Reuses the render's stream only when it holds exactly the two attributes that Write refills; a
// further attribute would keep data for an earlier vertex count. Otherwise a new stream is made,
// which Write then attaches.
tamrixcore::VertexStreamPtr StreamOf(tamrixcore::RenderComponent& render) {
  tamrixcore::VertexStreamPtr stream = render.GetVertexStream();
  if (stream && IsMakeupStream(*stream)) return stream;
  stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  return stream;
}

void Write(tamrixcore::RenderComponent& render, std::vector<float> positions, std::vector<float> uvs,
           std::vector<std::uint32_t> triangles) {
  const tamrixcore::VertexStreamPtr stream = StreamOf(render);
  stream->AssignVertexData(tamrixcore::ATTRIBUTE_POSITION, std::move(positions));
  stream->AssignVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::move(uvs));
  render.SetRenderMode(tamrixcore::RM_TRIANGLES);
  render.ChangeVertexBuffer(stream);
  tamrixcore::IndicesStreamPtr indices = render.GetIndexStream();
  if (!indices) indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT32);
  // Set on a reused index stream as well, since the triangles are 32-bit whatever it held before.
  indices->SetIndicesType(tamrixcore::IT_UINT32);
  indices->SetIndices(std::move(triangles));
  render.ChangeIndexBuffer(indices);
}

}  // namespace

bool RecognitionUtility::UpdateMakeupVertex(const RecognitionComponent& recognition,
                                            tamrixcore::RenderComponent& render, std::int64_t faceMeshType,
                                            std::int64_t person) {
  const std::optional<maths::vector2> size = recognition.DetectSize();
  const std::optional<std::vector<maths::vector2>> landmarks = Landmarks(recognition, person);
  std::optional<RegionMesh> mesh;
  if (size && size->x > 0 && size->y > 0 && landmarks) mesh = MakeupRegionMesh(faceMeshType, *landmarks);
  if (!mesh) {
    // Clears the last mesh, so a person who has left the frame is not still painted.
    Write(render, {}, {}, {});
    return false;
  }
  maths::vector2 low = mesh->points.front(), high = mesh->points.front();
  for (const maths::vector2& p : mesh->points) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // The floor avoids dividing by zero when the region is flat along an axis; its texture
  // coordinate there is 0.
  const maths::vector2 span = glm::max(high - low, maths::vector2(1e-6f));
  std::vector<float> positions, uvs;
  positions.reserve(mesh->points.size() * 4);
  uvs.reserve(mesh->points.size() * 2);
  for (const maths::vector2& p : mesh->points) {
    // Pixels to view units with y turned up: in a 640 by 480 detection, (160, 120) becomes (-0.5,
    // 0.5).
    positions.insert(positions.end(), {2.0f * p.x / size->x - 1.0f, 1.0f - 2.0f * p.y / size->y, 0.0f, 1.0f});
    const maths::vector2 uv = (p - low) / span;
    uvs.insert(uvs.end(), {uv.x, uv.y});
  }
  Write(render, std::move(positions), std::move(uvs), std::move(mesh->triangles));
  return true;
}

}  // namespace glimmora::vision
