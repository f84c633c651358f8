/*
 * Assembles a text render from material passes, a glyph mesh and an optional texture, then scales
 * and bounds it for layering. BuildGlyphRender resets the unit scale to 1, and SetLocalScale
 * multiplies whatever unit scale is stored at that moment. SetLayer stores the two bounds that
 * SetLayerFix later reads to recompute the box.
 */
#include "render/nodes/glyph_text_node.h"

#include <cmath>

#include "platform/tamrixcore/material_entity.h"

namespace glimmora::render {

GlyphTextNode::GlyphTextNode() {
  SetCull(false);
  SetShow(true);
}

void GlyphTextNode::SetLocalScale(float s) {
  TransNode::SetLocalScale(unitScale * s);
}

void GlyphTextNode::SetLayer(int layer) {
  // Layer 2 gives a power of 100 and so the bounds -900 and -1000.
  const float power = static_cast<float>(std::pow(10.0, layer));
  layerMinimum = -9.0f * power;
  layerMaximum = -10.0f * power;
  bindBox.empty = false;
  bindBox.min = {1.0f, layerMinimum, 1.0f};
  bindBox.max = {1.0f, layerMaximum, 1.0f};
  SetBindBox(bindBox);
}

void GlyphTextNode::SetLayerFix(const maths::vector3& position, float scale) {
  bindBox.empty = false;
  // After SetLayer(2), z = 100 and scale 2 give (-900 - 100) / 2 = -500 here and -550 for the
  // other corner. The stored bounds stay untouched, so repeated calls do not accumulate. The scale
  // must not be 0.
  bindBox.min = {1.0f, (layerMinimum - position.z) / scale, 1.0f};
  bindBox.max = {1.0f, (layerMaximum - position.z) / scale, 1.0f};
  SetBindBox(bindBox);
}

bool GlyphTextNode::BuildGlyphRender(const std::vector<Pass>& passes, const engine::GlyphMesh& mesh,
                                     const tamrixcore::TexturePtr& texture) {
  if (!render) return false;
  for (const Pass& pass : passes) {
    auto material = std::make_shared<tamrixcore::MaterialEntity>();
    material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(pass.material));
    // The job type is chosen before CreateResource so that the creation follows it.
    material->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    material->CreateResource();
    for (const auto& [name, value] : pass.values) material->SetParameter(name, value);
    // One past the current count appends the pass, so the first pass on a render without materials
    // takes slot 1.
    render->ChangeMaterial(material, static_cast<std::int64_t>(render->MaterialEntities().size()) + 1);
  }
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, mesh.Vertices(), tamrixcore::MU_DYNAMIC, mesh.Indices(),
      tamrixcore::MU_STATIC));
  const bool made = render->CreateResource();
  // The texture and unit scale are set even when creation failed; only the returned flag tells the
  // caller.
  if (texture) render->SetParameter("TEXTURE_DIFFUSE", value::Value(texture));
  unitScale = maths::vector3(1.0f);
  return made;
}

}  // namespace glimmora::render
