/*
 * Gives a render pass its own camera and colour target, so that later passes can read its picture
 * as a texture. The shared base builds the camera and target first; the derived constructor then
 * makes the node and places it on the same sequence and layer. From then on the owner sets
 * parameters and calls Update per frame, which shows the pass and follows the size. The mesh
 * variant also keeps its vertex and index streams, and rewrites the positions in place.
 */
#include "beauty/passes/face_beauty_quad_render.h"

#include "beauty/passes/defined.h"
#include "beauty/passes/pass_target.h"
#include "core/logging.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::beauty {

OffscreenPass::OffscreenPass(std::string_view className, double width, double height)
    : frame_width(width), frame_height(height), className_(className) {}

// Runs before the node exists. If the target cannot be made, the camera stays without one and the
// result image stays null.
void OffscreenPass::MakeCamera(int sequence, std::string_view maskLayer, const maths::Color& clear) {
  const maths::vector2 size(static_cast<float>(frame_width), static_cast<float>(frame_height));
  camera = std::make_shared<render::CameraNode>(size);
  render_target = MakePassTarget(frame_width, frame_height);
  if (render_target) image_ = render_target->GetAttachment(tamrixcore::TA_COLOR_0);
  camera->SetSequenceCulling(true);
  // The mask is emptied before the one layer bit is added, so no bit the camera started with stays
  // in it; in the reverse order the pass's own bit would be lost.
  camera->SetLayerMaskNothing();
  camera->AddLayerMask(PassLayer(maskLayer));
  camera->SetSequence(sequence);
  camera->SetClearColor(clear);
  if (render_target) camera->AttachRenderTarget(render_target);
  camera->Deactivate();
}

// Dereferences the node unchecked, so the derived constructor must have assigned it before this
// call.
void OffscreenPass::PlaceNode(const std::string& name, int sequence, std::string_view maskLayer) {
  node->SetName(name);
  node->SetLayer(PassLayer(maskLayer));
  node->SetCull(false);
  node->SetShow(false);
  node->SetSequence(sequence);
}

void OffscreenPass::SetShow(bool is_show) {
  if (node) node->SetShow(is_show);
  if (camera) is_show ? camera->Activate() : camera->Deactivate();
  ShowChanged(is_show);
}

// Camera and node must move together: the camera culls by sequence, so a node left on the old
// number would drop out of its picture.
void OffscreenPass::SetSequence(int sequence) {
  if (camera) camera->SetSequence(sequence);
  if (node) node->SetSequence(sequence);
}

// The sizes are compared exactly. A pass made at 360 x 640 and updated to 180 x 320 returns true
// once, then false while the same numbers come in; SkinSmooth uses this to resend size-dependent
// parameters only when needed.
bool OffscreenPass::Update(double width, double height) {
  SetShow(true);
  if (width == frame_width && height == frame_height) return false;
  const maths::vector2 size(static_cast<float>(width), static_cast<float>(height));
  if (camera) camera->ChangeResolution(size);
  // The target follows, keeping its colour texture: the next passes sample the whole image.
  if (render_target) render_target->Resizeview(size);
  frame_width = width;
  frame_height = height;
  return true;
}

void OffscreenPass::SetParameter(std::string_view key, const std::optional<value::Value>& value) {
  if (key.empty()) return;
  if (!value) {
    core::LOG("[" + className_ + "] SetParameter nil " + std::string(key));
    return;
  }
  if (node) node->SetParameter(render::UniformSlot(key), *value);
}

// The target and the result image are not released here; they last as long as the pass object or
// another holder.
void OffscreenPass::Clear() {
  if (node) node->Destroy();
  if (camera) camera->Destroy();
  node.reset();
  camera.reset();
}

FaceBeautyQuadRender::FaceBeautyQuadRender(const std::string& render_name, int render_sequence,
                                           std::string_view mask_layer, const std::string& material_path,
                                           double width, double height)
    : OffscreenPass("FaceBeautyQuadRender", width, height) {
  MakeCamera(render_sequence, mask_layer, maths::Color{0, 0, 0, 0});
  node = std::make_shared<render::QuadNode>();
  node->CreateResource(material_path, true);
  PlaceNode(render_name, render_sequence, mask_layer);
  initialized = true;
  core::LOG("[FaceBeautyQuadRender] init success " + std::string(mask_layer));
}

// Positions start at zero, so the mesh has no area until UpdateVertex supplies real ones. The
// texture coordinates are written once, and the table must hold two floats per vertex, 366 in all.
MeshRender::MeshRender(const std::string& render_name, int render_sequence, std::string_view mask_layer,
                       const std::string& material_path, double width, double height)
    : OffscreenPass("MeshRender", width, height) {
  MakeCamera(render_sequence, mask_layer, maths::Color{0, 0, 0, 1});
  vetex_stream = std::make_shared<tamrixcore::VertexStream>();
  vetex_stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  vetex_stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT,
                              2);
  vetex_stream->ReserveBuffer(defined::VERTEX_NUM);
  // Sixteen bits are enough, as the highest vertex index is 182.
  index_stream = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  const std::vector<int>& indices = defined::TRIANGLE_INDICES();
  index_stream->ReserveBuffer(indices.size());
  for (int index : indices) index_stream->PushIndicesData(index);
  const std::vector<float>& uv = defined::STANDARD_FACE_MASK_TEX_COORD();
  for (int i = 0; i < defined::VERTEX_NUM; ++i) {
    vetex_stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0,
                                 std::vector<float>{uv[2 * i], uv[2 * i + 1]});
    vetex_stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0.0f, 0.0f});
  }
  node = std::make_shared<render::QuadNode>();
  node->SetSequence(render_sequence);
  node->SetLayer(PassLayer(mask_layer));
  node->SetShow(false);
  node->CreateResourceSpecific(material_path, vetex_stream, index_stream);
  PlaceNode(render_name, render_sequence, mask_layer);
  initialized = true;
  core::LOG("[MeshRender] create success " + std::string(mask_layer));
}

// The size check keeps the loop within the list; points past the first 183 are ignored. Pairs are
// flattened in vertex order, so (0.5, -0.25) becomes 0.5, -0.25 in a run of 366 floats.
void MeshRender::UpdateVertex(const std::optional<std::vector<maths::vector2>>& keypoints) {
  if (!keypoints || keypoints->size() < static_cast<std::size_t>(defined::VERTEX_NUM)) return;
  std::vector<float> positions;
  positions.reserve(2 * defined::VERTEX_NUM);
  for (int i = 0; i < defined::VERTEX_NUM; ++i) {
    positions.push_back((*keypoints)[i].x);
    positions.push_back((*keypoints)[i].y);
  }
  vetex_stream->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_POSITION, 1, 2, positions);
  vetex_stream->SetReflushInterval(1, defined::VERTEX_NUM);
  if (node && node->render) node->render->ChangeVertexBuffer(vetex_stream);
}

void MeshRender::SetClearColor(const maths::Color& color) {
  if (!camera) return;
  camera->SetClearColor(color);
  // Switching the camera on here lets the target be cleared even in a frame where Update is not
  // called, as SkinSmooth does when there is no face; the passes that sample the image then read
  // the clear colour.
  camera->Activate();
}

}  // namespace glimmora::beauty
