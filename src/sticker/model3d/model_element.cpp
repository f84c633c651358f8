/*
 * Implements what the 3D model elements share: keeping the scene maps, planning and building a
 * model folder, and placing the result in the render order. SetTexturePath must come before
 * PlanFolder, which reads the maps as they are at that moment.
 */
#include "sticker/model3d/model_element.h"

#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "sticker/model3d/defined.h"
#include "sticker/model3d/model_loader.h"

namespace glimmora::sticker::model3d {

void PlaceInOrderBox(render::ModelNode& model, double d) {
  tamrixcore::BoundingBox box;
  box.Add(maths::vector3(-1.0f, -1.0f, static_cast<float>(d - 1.0)));
  box.Add(maths::vector3(1.0f, 1.0f, static_cast<float>(d)));
  model.SetBindBox(box);
  // Reaches only the meshes the model holds now; those added later keep their own box and culling.
  for (const auto& [name, mesh] : model.nodes) {
    mesh->SetBindBox(box);
    mesh->SetCull(false);
  }
}

bool AnyMeshHas(const render::ModelNode& model, int property) {
  for (const auto& [name, mesh] : model.nodes)
    if (mesh->IsRenderProperty(property)) return true;
  return false;
}

// Replaces both tables, so an absent argument clears what an earlier call stored.
void ModelElement::SetTexturePath(std::optional<SubMeshTextures> textures,
                                  std::optional<SubMeshReflections> reflections) {
  submeshTexTable = std::move(textures);
  submeshRefTable = std::move(reflections);
}

std::optional<double> ModelElement::GetRenderOrder() const {
  return zPos ? *zPos + kRenderOrderBase : kRenderOrderBase;
}

void ModelElement::SetRenderOrder(double z) {
  zPos = z;
  // For z = 5 the depth is -1995 and the box spans -1996 to -1995, its top matching
  // GetRenderOrder.
  PlaceInOrderBox(*this, z + kRenderOrderBase);
}

std::optional<ModelPlan> ModelElement::PlanFolder(const std::string& folder, ModelFlavour flavour,
                                                  const std::optional<std::string>& defmaterial) const {
  // The simple material is used only when the caller names no default.
  return PlanModel(runtime_.Get<corelib::IFileSystem>(), folder, flavour, submeshTexTable, submeshRefTable,
                   defmaterial ? defmaterial : std::string(defiend::model_simple_material_path),
                   packageFolder_);
}

bool ModelElement::BuildPlanned(const ModelPlan& plan, tamrixcore::MemoryUsage memoryuseage) {
  return BuildModel(runtime_.Get<tamrixcore::Engine>().GetMaterialSystem(), *this, plan, memoryuseage);
}

bool ModelElement::SetQueueSequence(int s) {
  SetSequence(s);
  return true;
}

}  // namespace glimmora::sticker::model3d
