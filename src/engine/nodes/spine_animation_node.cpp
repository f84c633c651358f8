#include "engine/nodes/spine_animation_node.h"

#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "engine/bundle_hooks/native_type_hooks.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/nodes/script_actors.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/spine_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/value_convert.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Arg;
using value::Value;
using value::Values;

namespace {

std::shared_ptr<SpineNode> NativeOf(const core::ActorNode& actor) {
  auto node = std::dynamic_pointer_cast<SpineNode>(actor.GetNativeNode());
  return node && !node->isReleased() ? node : nullptr;
}
std::shared_ptr<tamrixcore::SpineComponent> SpineOf(const core::ActorNode& actor) {
  return actor.rawget("SpineComponent").asHandleOf<tamrixcore::SpineComponent>();
}
std::shared_ptr<RenderComponent> RenderOf(const core::ActorNode& actor) {
  return actor.rawget("RenerComponent").asHandleOf<RenderComponent>();
}
std::shared_ptr<TransformComponent> TransformOf(const core::ActorNode& actor) {
  auto t = actor.rawget("TransformComponent").asHandleOf<TransformComponent>();
  return t && !t->isReleased() ? t : nullptr;
}

void Op(const value::ClassPtr& cls, const char* name,
        std::function<Values(core::ActorNode&, const Values&)> body) {
  cls->def(name, [body](const Values& args) -> Values {
    auto self = std::dynamic_pointer_cast<core::ActorNode>(Arg(args, 0).asTable());
    return self ? body(*self, args) : Values{};
  });
}

void Construct(core::ActorNode& self, const Values& args) {
  self.rawset("ScriptComponents", Value(value::Table::Make()));
  auto scene = Arg(args, 0).asHandleOf<Scene>();
  std::shared_ptr<SpineNode> node =
      scene && !scene->isReleased() ? std::dynamic_pointer_cast<SpineNode>(scene->CreateNode(CT_SPINE_NODE))
                                    : std::make_shared<SpineNode>(CT_SPINE_NODE, nullptr);
  node->SetName("SpineNode");
  self.rawset("node", Value(node));
  self.rawset("RenerComponent", Value(node->GetRenderComponent()));
  self.rawset("SpineComponent", Value(node->GetSpineComponent()));
  self.rawset("TransformComponent", Value(node->CreateComponent(CT_TRANSFORM)));
}

bool CreateResource(core::ActorNode& self, const Values& args) {
  auto node = NativeOf(self);
  auto spine = SpineOf(self);
  auto render = RenderOf(self);
  if (!node || !spine || !render) return false;
  spine->PushMetadata(std::make_shared<PathMetadata>(value::ToText(Arg(args, 1))));
  spine->PushMetadata(std::make_shared<PathMetadata>(value::ToText(Arg(args, 2))));
  auto material = std::make_shared<MaterialEntity>();
  material->PushMetadata(std::make_shared<PathMetadata>(value::ToText(Arg(args, 3))));
  material->CreateResource();
  render->ChangeMaterial(material, 1);
  return node->CreateResource();
}

void SetShow(core::ActorNode& self, bool show) {
  const Value last = self.rawget("isshow");
  if (!last.isNil() && last.truthy() == show) return;
  self.rawset("isshow", value::Bool(show));
  auto render = RenderOf(self);
  if (!render) return;
  show ? render->SetRenderProperty(RP_SHOW) : render->EraseRenderProperty(RP_SHOW);
}

void AnimationOperations(const value::ClassPtr& cls) {
  Op(cls, "CreateResource",
     [](core::ActorNode& a, const Values& args) -> Values { return {value::Bool(CreateResource(a, args))}; });
  Op(cls, "PushAnimation", [](core::ActorNode& a, const Values& args) -> Values {
    if (auto s = SpineOf(a))
      s->PushAnimation(value::ToText(Arg(args, 1)), Arg(args, 2).truthy(),
                       static_cast<float>(Arg(args, 3).asNumber().value_or(0.0)));
    return {};
  });
  Op(cls, "PushLastAnimation", [](core::ActorNode& a, const Values&) -> Values {
    if (auto s = SpineOf(a))
      s->PushAnimation(s->AnimationName, s->AnimationLoop, static_cast<float>(s->AnimationDelay));
    return {};
  });
  Op(cls, "GetDefaultAnimation", [](core::ActorNode& a, const Values&) -> Values {
    auto s = SpineOf(a);
    const auto names = s ? s->GetAllAnimationNames() : std::vector<std::string>{};
    return {names.empty() ? Value() : Value(names.front())};
  });
  Op(cls, "ClearAnimation", [](core::ActorNode& a, const Values&) -> Values {
    if (auto s = SpineOf(a)) s->ClearAnimation();
    return {};
  });
  Op(cls, "UpdateAnimation", [](core::ActorNode& a, const Values& args) -> Values {
    auto node = NativeOf(a);
    return {value::Bool(node && node->UpdateAnimation(Arg(args, 1).asNumber().value_or(0.0)))};
  });
  Op(cls, "Update", [](core::ActorNode& a, const Values& args) -> Values {
    core::CallMethod(Value(std::static_pointer_cast<value::Table>(a.shared_from_this())), "UpdateAnimation",
                     {Arg(args, 1)});
    return {};
  });
  Op(cls, "SetSkin", [](core::ActorNode& a, const Values& args) -> Values {
    auto s = SpineOf(a);
    return {value::Bool(s && s->SetSkin(value::ToText(Arg(args, 1))))};
  });
  Op(cls, "SetLastSkin", [](core::ActorNode& a, const Values&) -> Values {
    if (auto s = SpineOf(a); s && !s->SkinName.empty()) s->SetSkin(s->SkinName);
    return {};
  });
  Op(cls, "FindBone", [](core::ActorNode& a, const Values& args) -> Values {
    auto s = SpineOf(a);
    auto bone = s ? s->FindBone(value::ToText(Arg(args, 1))) : nullptr;
    return {bone ? Value(bone) : Value()};
  });
  Op(cls, "BindPose", [](core::ActorNode& a, const Values&) -> Values {
    if (auto node = NativeOf(a)) node->BindPose();
    return {};
  });
}

void NodeOperations(const value::ClassPtr& cls) {
  Op(cls, "SetShow", [](core::ActorNode& a, const Values& args) -> Values {
    SetShow(a, Arg(args, 1).truthy());
    return {};
  });
  Op(cls, "SetLayer", [](core::ActorNode& a, const Values& args) -> Values {
    auto node = NativeOf(a);
    auto mask = ToLayerMask(Arg(args, 1));
    if (node && mask) node->SetLayer(*mask);
    return {};
  });
  Op(cls, "GetNativeNode", [](core::ActorNode& a, const Values&) -> Values { return {a.rawget("node")}; });
  Op(cls, "SetLocalPosition", [](core::ActorNode& a, const Values& args) -> Values {
    auto t = TransformOf(a);
    if (auto v = tamrixcore::ToVector3(Arg(args, 1)); t && v) t->SetLocalPosition(*v);
    return {};
  });
  Op(cls, "SetLocalScale", [](core::ActorNode& a, const Values& args) -> Values {
    auto t = TransformOf(a);
    if (auto v = tamrixcore::ToVector3(Arg(args, 1)); t && v) t->SetLocalScale(*v);
    return {};
  });
  Op(cls, "SetLocalRotation", [](core::ActorNode& a, const Values& args) -> Values {
    auto t = TransformOf(a);
    if (auto q = ToQuaternion(Arg(args, 1)); t && q) t->SetLocalRotation(*q);
    return {};
  });
  for (const char* pass : {"OnSerializeStarted", "OnSerializeFinished", "OnDeserializeFinished"})
    Op(cls, pass, [](core::ActorNode&, const Values&) -> Values { return {}; });
}

value::ClassPtr MakeClass() {
  value::ClassPtr cls = core::DefineClass<SpineAnimationNode>(
      core::ActorNode::Class(), "SpineAnimationNode",
      [](SpineAnimationNode& self, const Values& args) { Construct(self, args); });
  core::MemberRegister(cls, "node");
  AnimationOperations(cls);
  NodeOperations(cls);
  return cls;
}

// Hook 1: the stored actor.
void FillSpineActor(const Value& object, const Value& attributes, const Value& nodes) {
  auto actor = std::dynamic_pointer_cast<core::ActorNode>(object.asTable());
  if (!actor) return;
  AttachStoredChildNodes(*actor, attributes);
  if (value::TablePtr list = nodes.asTable()) list->push(object);
  core::CallMethod(object, "SetLastSkin");
  core::CallMethod(object, "PushLastAnimation");
}

// Hook 2: the stored native Spine node.
void FillSpineNode(const Value& object, const Value& attributes, const Value&) {
  FillNativeNode(object, attributes);
  auto node = object.asHandleOf<SpineNode>();
  if (!node || node->isReleased() || !node->CreateResource()) return;
  auto spine = node->GetSpineComponent();
  const auto names = spine->GetAllAnimationNames();
  if (!names.empty()) spine->PushAnimation(names.front(), true, 0.0f);
}

}  // namespace

const value::ClassPtr& SpineAnimationNode::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] { return MakeClass(); });
}

void InstallSpineAnimationNode() {
  SpineAnimationNode::Class();
  // The hooks live as long as the bundle system that holds them: registered once for it.
  auto& system = runtime::Current().Get<core::bundle::BundleSystem>();
  if (!system.FindMemberFiller("SpineAnimationNode"))
    system.OnDeserialize("SpineAnimationNode", FillSpineActor);
  if (!system.FindMemberFiller("SpineNode")) system.OnDeserialize("SpineNode", FillSpineNode);
  SceneNodeClasses().spine = [](const ScenePtr& scene) {
    return Value(core::Construct(SpineAnimationNode::Class(), {Value(scene)}));
  };
}

}  // namespace glimmora::engine
