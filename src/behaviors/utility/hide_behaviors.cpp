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

const value::ClassPtr& HideOnAwake::Class() {
  return runtime::Current().Get<value::ClassTable>().ScriptClass<HideOnAwake>();
}

std::shared_ptr<HideOnAwake> HideOnAwake::Make() {
  return core::ConstructAs<HideOnAwake>(Class());
}

void HideOnAwake::_OnStart() {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  auto render = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  if (!render) {
    core::LOG("WE HAVE NO RENDER COMPOENENT!");
    return;
  }
  render->SetActive(false);
}

const value::ClassPtr& HideHierarchyOnAwake::Class() {
  return runtime::Current().Get<value::ClassTable>().ScriptClass<HideHierarchyOnAwake>();
}

std::shared_ptr<HideHierarchyOnAwake> HideHierarchyOnAwake::Make() {
  return core::ConstructAs<HideHierarchyOnAwake>(Class());
}

void HideHierarchyOnAwake::_OnAwake() {
  if (!core::Flags().editor) return;
  if (const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node")))
    node->SetEditorUIType(tamrixcore::UNVISUAL);
}

void RegisterHideBehaviors(value::ClassTable& classes) {
  classes.DescribeScriptClass<HideOnAwake>([] { return core::DefineBehavior<HideOnAwake>("HideOnAwake"); });
  classes.DescribeScriptClass<HideHierarchyOnAwake>(
      [] { return core::DefineBehavior<HideHierarchyOnAwake>("HideHierarchyOnAwake"); });
  core::RegisterBehaviorFile(kHideOnAwakePath, [] {
    return value::Value(std::static_pointer_cast<value::Table>(HideOnAwake::Class()));
  });
  core::RegisterBehaviorFile(kHideHierarchyOnAwakePath, [] {
    return value::Value(std::static_pointer_cast<value::Table>(HideHierarchyOnAwake::Class()));
  });
}

}  // namespace glimmora::behaviors::utility
