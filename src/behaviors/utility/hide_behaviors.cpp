#include "behaviors/utility/hide_behaviors.h"

#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::utility {

void HideOnAwake::_OnStart() {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  auto render = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  if (!render) {
    core::LOG("WE HAVE NO RENDER COMPOENENT!");
    return;
  }
  render->SetActive(false);
}

void HideHierarchyOnAwake::_OnAwake() {
  if (!core::Flags().editor) return;
  if (const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node")))
    node->SetEditorUIType(tamrixcore::UNVISUAL);
}

void RegisterHideBehaviors(value::ClassTable& classes) {
  classes.DescribeScriptClass<HideOnAwake>(
      [](value::ClassTable& table) { return core::DefineBehavior<HideOnAwake>(table, "HideOnAwake"); });
  classes.DescribeScriptClass<HideHierarchyOnAwake>([](value::ClassTable& table) {
    return core::DefineBehavior<HideHierarchyOnAwake>(table, "HideHierarchyOnAwake");
  });
  core::RegisterBehaviorClassFile<HideOnAwake>(kHideOnAwakePath, classes);
  core::RegisterBehaviorClassFile<HideHierarchyOnAwake>(kHideHierarchyOnAwakePath, classes);
}

}  // namespace glimmora::behaviors::utility
