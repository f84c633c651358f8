/*
 * Redraws four source textures in the shape of a photo's face, each with its own node, camera and
 * target. The constructor builds the nodes once with fixed texture coordinates; each WarpImage
 * writes new positions and replaces all cameras and targets. Nodes, vertex streams, cameras and
 * warped textures are parallel lists, so entry i of each belongs to the same pass. GetWrinkleTex
 * hands out the results, and Clear ends the renderer's use.
 */
#include "avatar/liveportrait/wrinkle_renderer.h"

#include <string>

#include "avatar/facemorph/defined.h"
#include "avatar/liveportrait/defined.h"
#include "avatar/liveportrait/utility.h"
#include "core/logging.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::liveportrait {

namespace morph = facemorph::defined;

std::vector<maths::vector2> WarpPositions(maths::vector2 size, std::span<const float> faceLandmarks,
                                          std::span<const float> foreheadLandmarks) {
  // Two numbers a point: 106 face landmarks make 212 and 23 forehead points make 46. The empty
  // result is how WarpImage recognises a wrong length.
  if (faceLandmarks.size() != morph::NUM_FACE_LAMDMARK * 2 ||
      foreheadLandmarks.size() != morph::NUM_FOREHEAD_LANDMARK * 2)
    return {};
  // Face numbers go first and forehead numbers after them, the order in which the mesh counts its
  // points.
  std::vector<float> landmarks(faceLandmarks.begin(), faceLandmarks.end());
  landmarks.insert(landmarks.end(), foreheadLandmarks.begin(), foreheadLandmarks.end());
  std::vector<maths::vector2> points = morph::DelaunayPoints(landmarks, size.x, size.y);
  // Pixels become clip-space positions: x = 180 in a photo 720 wide becomes 2 * 180 / 720 - 1 =
  // -0.5.
  for (maths::vector2& p : points) p = morph::DevicePosition(p, size.x, size.y);
  return points;
}

WrinkleRenderer::WrinkleRenderer(runtime::Runtime& runtime, std::vector<maths::vector2> coords,
                                 WrinkleTextures textures)
    : wrinkle_coords(std::move(coords)), wrinkle_texs(std::move(textures)), runtime_(runtime) {
  using namespace tamrixcore;
  runtime::RuntimeScope scope(runtime_);
  const int diffuse = render::UniformSlot("TEXTURE_DIFFUSE");
  const auto& table = morph::DELAUNAY_INDICE_WITH_MOUTH();
  for (const TexturePtr& texture : wrinkle_texs) {
    auto stream = std::make_shared<VertexStream>();
    stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 2);
    stream->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
    stream->ReserveBuffer(morph::NUM_DELAUNAY_POINTS);
    // Runs over the full mesh size, not the coordinate count, so a short list still yields a
    // vertex for each mesh point, with (0, 0) as the missing coordinates.
    for (int i = 0; i < morph::NUM_DELAUNAY_POINTS; ++i) {
      const maths::vector2 uv =
          static_cast<std::size_t>(i) < wrinkle_coords.size() ? wrinkle_coords[i] : maths::vector2(0.0f);
      // A placeholder that WarpImage overwrites; until then all triangles have no area and the
      // node stays hidden.
      stream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{0.0f, 0.0f});
      stream->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{uv.x, uv.y});
    }
    auto indices = std::make_shared<IndicesStream>(IT_UINT16);
    indices->ReserveBuffer(table.size());
    for (std::uint16_t index : table) indices->PushIndicesData(index);
    auto node = std::make_shared<render::RenderNode>();
    // The node is not in the list yet, so size() + 1 numbers the passes 1 to 4.
    node->SetName("LivePortraitWrinkleWarp" + std::to_string(wrinkle_nodes.size() + 1));
    node->SetJobType(JT_SYNCHRONOUS);
    node->CreateResource(std::string(defined::kFaceWarpMaterial), RM_TRIANGLES, stream, indices);
    node->SetCull(false);  // positions are in clip space
    node->SetParameter(diffuse, value::Value(texture));
    node->SetShow(false);
    wrinkle_nodes.push_back(std::move(node));
    vtx_streams.push_back(std::move(stream));
  }
}

// With seq = 100 the nodes and cameras get 99, 98, 97 and 96. Sharing a number is all that ties a
// node to its camera in this class, so both loops must use the same offset. The base is stored
// because WarpImage makes new cameras later.
void WrinkleRenderer::SetRenderSequence(int seq) {
  sequence = seq;
  runtime::RuntimeScope scope(runtime_);
  for (std::size_t i = 0; i < wrinkle_nodes.size(); ++i)
    if (wrinkle_nodes[i]) wrinkle_nodes[i]->SetSequence(seq - static_cast<int>(i + 1));
  for (std::size_t i = 0; i < render_cams.size(); ++i)
    if (render_cams[i]) render_cams[i]->SetSequence(seq - static_cast<int>(i + 1));
}

// Empties both lists together, which sends GetWrinkleTex back to the source textures. Its callers
// already hold the runtime scope.
void WrinkleRenderer::DestroyCameras() {
  for (const auto& camera : render_cams) utility::DestroyCamera(camera);
  render_cams.clear();
  warped_wrinkle_texs.clear();
}

void WrinkleRenderer::WarpImage(maths::vector2 size, std::span<const float> faceLandmarks,
                                std::span<const float> foreheadLandmarks) {
  runtime::RuntimeScope scope(runtime_);
  // Must come before the loop, which appends; leftover entries would shift the new cameras and
  // textures away from their nodes.
  DestroyCameras();
  const std::vector<maths::vector2> positions = WarpPositions(size, faceLandmarks, foreheadLandmarks);
  // The error does not end the warp: new targets are still made and the nodes draw with the
  // positions they last held.
  if (positions.empty())
    core::ERROR("liveportrait: wrinkle warp over " + std::to_string(faceLandmarks.size()) + " face and " +
                std::to_string(foreheadLandmarks.size()) + " forehead numbers (212 and 46 expected)");
  for (std::size_t i = 0; i < wrinkle_nodes.size(); ++i) {
    utility::RenderTarget made = utility::CreateRenderTarget(size, /*enabledepth=*/false, /*activate=*/true);
    made.camera->SetName("LivePortraitWrinkleCamera" + std::to_string(i + 1));
    made.camera->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 1.0f});
    if (sequence) made.camera->SetSequence(*sequence - static_cast<int>(i + 1));
    render_cams.push_back(made.camera);
    // Pushed even when null, to keep the index in step with the nodes.
    warped_wrinkle_texs.push_back(made.texture);
    if (!positions.empty())
      utility::UpdateVertexStream(*wrinkle_nodes[i], vtx_streams[i], tamrixcore::ATTRIBUTE_POSITION,
                                  positions);
    wrinkle_nodes[i]->SetShow(true);
  }
}

tamrixcore::TexturePtr WrinkleRenderer::GetWrinkleTex(int index) const {
  if (index < 1 || index > static_cast<int>(wrinkle_texs.size())) return nullptr;
  const auto i = static_cast<std::size_t>(index - 1);
  // After a warp this answers even if the entry is null, with no fallback to the source;
  // UpdateWrinkleTexture then skips the binding.
  if (i < warped_wrinkle_texs.size()) return warped_wrinkle_texs[i];
  return wrinkle_texs[i];
}

// With the node list empty, a later WarpImage makes no targets, and GetWrinkleTex gives null for
// every index.
void WrinkleRenderer::Clear() {
  runtime::RuntimeScope scope(runtime_);
  for (auto& texture : wrinkle_texs) texture.reset();
  for (const auto& node : wrinkle_nodes)
    if (node) node->Destroy();
  wrinkle_nodes.clear();
  vtx_streams.clear();
  DestroyCameras();
}

}  // namespace glimmora::avatar::liveportrait
