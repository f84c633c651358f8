/*
 * Measures the effect's output, from the framework when running and from the scene's colour target
 * in the editor.
 */
#include "blueprint_nodes/utility/output_size.h"

#include "blueprint/core/editor_mode.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::blueprint {

maths::vector2 OutputSize(runtime::Runtime& rt) {
  if (!IsEditorMode()) return rt.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  const tamrixcore::ScenePtr scene =
      rt.Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene");
  // Each link of the chain passes a null on, so a missing scene, target or attachment ends as (0,
  // 0), the size that RatioBody checks for before it divides.
  const auto target = scene ? scene->GetDefaultRenderTarget() : nullptr;
  const auto colour = target ? target->GetAttachment(tamrixcore::TA_COLOR_0) : nullptr;
  return colour ? colour->GetSize() : maths::vector2(0.0f, 0.0f);
}

}  // namespace glimmora::blueprint
