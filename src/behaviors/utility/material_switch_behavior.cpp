#include "behaviors/utility/material_switch_behavior.h"

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::utility {
namespace {

using T = MaterialSwitchBehavior;

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "MaterialSwitchBehavior");
  FilePathMember(cls, "matpath", {"mat"},
                 Setter<T>([](T& self, const value::Value& v) { self.SetMatpath(v); }), {},
                 Getter<T>([](const T& self) { return value::Value(self.GetMatpath()); }));
  PlainMember(cls, "needRecursive");
  value::ClassBuilder<T>(classes, cls)
      .Method("GetMatpath", [](const T& self) { return self.GetMatpath(); })
      .Method("SetMatpath", [](T& self, const value::Value& v) { self.SetMatpath(v); })
      .Method("SwitchMat", [](T& self, const value::Value& node, bool recursive) {
        self.SwitchMat(recognition::LiveAs<tamrixcore::Node>(node), recursive);
      });
  return cls;
}

}  // namespace

void RegisterMaterialSwitchBehavior(value::ClassTable& classes) {
  classes.DescribeScriptClass<MaterialSwitchBehavior>([&classes] { return MakeClass(classes); });
  core::RegisterBehaviorClassFile<MaterialSwitchBehavior>(kMaterialSwitchBehaviorPath, classes);
}

void MaterialSwitchBehavior::SetMatpath(const value::Value& path) {
  const std::string* text = path.asString();
  matpath_ = text ? *text : std::string();
}

std::span<const BoundField<T>> MaterialSwitchBehavior::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      {"matpath", bound::Read<&T::matpath_>, [](T& self, const value::Value& v) { self.SetMatpath(v); }},
      bound::Switch<&T::needRecursive_>("needRecursive")};
  return kFields;
}

void MaterialSwitchBehavior::_OnStart() {
  SwitchMat(recognition::LiveAs<tamrixcore::Node>(rawget("Node")), needRecursive_);
}

const tamrixcore::MaterialPtr& MaterialSwitchBehavior::MaterialFor(const tamrixcore::Node& first) {
  if (material_ || failed_) return material_;
  auto description = std::make_shared<tamrixcore::PathMetadata>(matpath_);
  if (const auto scene = first.GetHostScene()) description->SetSceneID(scene->GetStaticID());
  auto made = std::make_shared<tamrixcore::MaterialEntity>();
  made->PushMetadata(description);
  if (made->CreateResource()) {
    material_ = made;
  } else {
    failed_ = true;
    core::ERROR("[MaterialSwitchBehavior] no material from " + matpath_);
  }
  return material_;
}

void MaterialSwitchBehavior::SwitchMat(const tamrixcore::NodePtr& node, bool recursive) {
  if (!node) return;
  if (!matpath_.empty()) {
    auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
    if (!render) {
      core::LOG("WE HAVE NO render COMPOENENT!");
    } else {
      core::WARNING("SWITCH NODE MAT " + node->GetName());
      if (const tamrixcore::MaterialPtr& material = MaterialFor(*node)) render->ChangeMaterial(material, 1);
    }
  }
  if (!recursive) return;
  const std::vector<tamrixcore::NodePtr> children = node->GetChildrens();
  for (const tamrixcore::NodePtr& child : children) SwitchMat(child, true);
}

}  // namespace glimmora::behaviors::utility
