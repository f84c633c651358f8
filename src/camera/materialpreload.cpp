/*
 * Registers the preload slots in the current runtime, then passes each path of the plan to the
 * material system. The plan joins fixed paths with lists from the sticker vocabulary and the face
 * template.
 */
#include "camera/materialpreload.h"

#include "platform/tamrixcore/engine.h"
#include "render/materials/parameter_slots.h"
#include "runtime/runtime.h"
#include "sticker/template/facedefined.h"
#include "sticker/vocabulary/defined.h"
#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::camera {

// The views point into the sticker lists and copy no text, so they are valid only as long as those
// lists. A path found in two lists appears twice.
std::vector<std::string_view> PreloadMaterialPlan() {
  const auto& face = sticker::facedefined::Template();
  std::vector<std::string_view> plan = {sticker::defined::bezier_material_path,
                                        sticker::defined::transfer_material_path};
  const auto append = [&plan](auto&& list) { plan.insert(plan.end(), list.begin(), list.end()); };
  append(sticker::sticker2ddefine::materialPath);
  append(face.materialPath);
  append(sticker::sticker2ddefine::materialPathSplit);
  append(face.materialPathSplit);
  return plan;
}

void PreloadingMaterail() {
  // There is no runtime parameter: the caller must have made the intended runtime current.
  runtime::Runtime& runtime = runtime::Current();
  render::RegisterAndPublish(runtime, tamrixcore::ParameterSlotKind::UNIFORM, kPreloadSlots);
  auto& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  for (std::string_view path : PreloadMaterialPlan()) materials.Preloading(path);
}

}  // namespace glimmora::camera
