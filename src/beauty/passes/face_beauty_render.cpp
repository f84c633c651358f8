/*
 * Wraps one node built from streams the caller supplies, and ties its visibility to whether the
 * latest frame brought vertex data. It starts hidden, and the first Update with a stream shows it.
 */
#include "beauty/passes/face_beauty_render.h"

#include "core/logging.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::beauty {

FaceBeautyRender::FaceBeautyRender(const std::string& material_path,
                                   const tamrixcore::VertexStreamPtr& vetex_stream,
                                   const tamrixcore::IndicesStreamPtr& index_stream, int sequence) {
  node = std::make_shared<render::QuadNode>();
  node->SetSequence(sequence);
  node->CreateResourceSpecific(material_path, vetex_stream, index_stream);
  node->SetShow(false);
  core::LOG("[FaceBeautyRender] create success ");
}

void FaceBeautyRender::SetSequence(int sequence) {
  if (node) node->SetSequence(sequence);
}

void FaceBeautyRender::SetShow(bool show) {
  if (node) node->SetShow(show);
  is_show = show;
}

// After Clear this returns at once and leaves is_show at its last value. Otherwise the new buffer
// goes in before the node is shown, so a node hidden until now does not reappear with old
// vertices.
void FaceBeautyRender::Update(const tamrixcore::VertexStreamPtr& vetex_stream) {
  if (!node) return;
  if (!vetex_stream) {
    SetShow(false);
    return;
  }
  if (node->render) node->render->ChangeVertexBuffer(vetex_stream);
  SetShow(true);
}

void FaceBeautyRender::SetParameter(std::string_view key, const std::optional<value::Value>& value) {
  if (key.empty()) return;
  if (!value) {
    core::LOG("[FaceBeautyRender] SetParameter nil " + std::string(key));
    return;
  }
  if (node) node->SetParameter(render::UniformSlot(key), *value);
}

void FaceBeautyRender::Clear() {
  if (node) node->Destroy();
  node.reset();
}

}  // namespace glimmora::beauty
