/*
 * Plans the folder by the Older rules and builds the result; when there is no plan, the && returns
 * false before anything is built.
 */
#include "sticker/model3d/modelnode3_old.h"

#include "sticker/model3d/model_loader.h"

namespace glimmora::sticker::model3d {

bool modelnode3Old::CreateResource(const std::string& folder, const std::optional<std::string>& defmaterial,
                                   tamrixcore::MemoryUsage memoryuseage) {
  const std::optional<ModelPlan> plan = PlanFolder(folder, ModelFlavour::Older, defmaterial);
  return plan && BuildPlanned(*plan, memoryuseage);
}

}  // namespace glimmora::sticker::model3d
