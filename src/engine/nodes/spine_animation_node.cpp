/*
 * Wraps a native Spine node in a script class whose instances keep the node and its components as
 * raw members of the actor's table. Construct fills those members, and the operations fetch them
 * again at each call through small lookup helpers, doing nothing or giving an empty answer when a
 * handle is absent. Installation describes the class first, because the scene's factory later
 * constructs actors from that description. The two bundle hooks take different routes: the one for
 * actors replays skin and animation through the script operations by name, while the one for
 * native nodes works on the node directly.
 */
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
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Value;
using value::Values;

namespace {

// Gives null both for a node of another type and for one already released, so callers need a
// single null test before using the result.
std::shared_ptr<SpineNode> NativeOf(const core::ActorNode& actor) {
  auto node = std::dynamic_pointer_cast<SpineNode>(actor.GetNativeNode());
  return node && !node->isReleased() ? node : nullptr;
}
std::shared_ptr<tamrixcore::SpineComponent> SpineOf(const core::ActorNode& actor) {
  return actor.rawget("SpineComponent").asHandleOf<tamrixcore::SpineComponent>();
}
// The key has to match, letter for letter, the one Construct stores under. If only one of the two
// spellings changed, this lookup would find nothing, CreateResource would answer false and SetShow
// would record its state without touching a render.
std::shared_ptr<RenderComponent> RenderOf(const core::ActorNode& actor) {
  return actor.rawget("RenerComponent").asHandleOf<RenderComponent>();
}
std::shared_ptr<TransformComponent> TransformOf(const core::ActorNode& actor) {
  auto t = actor.rawget("TransformComponent").asHandleOf<TransformComponent>();
  return t && !t->isReleased() ? t : nullptr;
}

value::ClassBuilder<core::ActorNode> Operations(value::ClassTable& classes, const value::ClassPtr& cls) {
  return value::ClassBuilder<core::ActorNode>(classes, cls);
}

void Construct(core::ActorNode& self, const Value& host) {
  self.rawset("ScriptComponents", Value(value::Table::Make()));
  auto scene = host.asHandleOf<Scene>();
  // Only a live scene makes the node itself. A host that is nil, of another type or already
  // released leads to a free-standing node instead, so construction works without a scene.
  std::shared_ptr<SpineNode> node =
      scene && !scene->isReleased() ? std::dynamic_pointer_cast<SpineNode>(scene->CreateNode(CT_SPINE_NODE))
                                    : std::make_shared<SpineNode>(CT_SPINE_NODE, nullptr);
  node->SetName("SpineNode");
  self.rawset("node", Value(node));
  // The render and Spine components come with the node, whereas the transform is created here.
  // RenderOf, SpineOf and TransformOf read these same keys.
  self.rawset("RenerComponent", Value(node->GetRenderComponent()));
  self.rawset("SpineComponent", Value(node->GetSpineComponent()));
  self.rawset("TransformComponent", Value(node->CreateComponent(CT_TRANSFORM)));
}

// The skeleton, atlas and material paths.
bool CreateResource(core::ActorNode& self, const std::string& skeleton, const std::string& atlas,
                    const std::string& materialPath) {
  auto node = NativeOf(self);
  auto spine = SpineOf(self);
  auto render = RenderOf(self);
  // All three handles are tested before anything is pushed, so a false from here leaves the
  // components as they were.
  if (!node || !spine || !render) return false;
  spine->PushMetadata(std::make_shared<PathMetadata>(skeleton));
  spine->PushMetadata(std::make_shared<PathMetadata>(atlas));
  // The material gets its path before its own CreateResource, and it is on the render before the
  // node's resource is made. The answer of that last call is the result of the whole operation.
  auto material = std::make_shared<MaterialEntity>();
  material->PushMetadata(std::make_shared<PathMetadata>(materialPath));
  material->CreateResource();
  render->ChangeMaterial(material, 1);
  return node->CreateResource();
}

void SetShow(core::ActorNode& self, bool show) {
  const Value last = self.rawget("isshow");
  // A nil member means SetShow has not run yet, so even a first SetShow(false) goes on and erases
  // the property. A second SetShow(false) then finds false stored and returns here.
  if (!last.isNil() && last.truthy() == show) return;
  self.rawset("isshow", value::Bool(show));
  auto render = RenderOf(self);
  if (!render) return;
  show ? render->SetRenderProperty(RP_SHOW) : render->EraseRenderProperty(RP_SHOW);
}

void AnimationOperations(value::ClassTable& classes, const value::ClassPtr& cls) {
  Operations(classes, cls)
      .Method("CreateResource", &CreateResource)
      // The animation's name, whether it loops (any true value), and its delay.
      .Method("PushAnimation",
              [](core::ActorNode& a, const std::string& name, const Value& loop, std::optional<float> delay) {
                // An omitted delay counts as 0.
                if (auto s = SpineOf(a)) s->PushAnimation(name, loop.truthy(), delay.value_or(0.0f));
              })
      .Method("PushLastAnimation",
              [](core::ActorNode& a) {
                // Replays the name, loop flag and delay that the component itself holds, so those
                // fields must be filled before this is called, as they are expected to be when
                // FillSpineActor runs.
                if (auto s = SpineOf(a))
                  s->PushAnimation(s->AnimationName, s->AnimationLoop, static_cast<float>(s->AnimationDelay));
              })
      .Method("GetDefaultAnimation",
              [](core::ActorNode& a) {
                auto s = SpineOf(a);
                // A missing component is treated as an empty list, so both cases end in the same
                // nil answer.
                const auto names = s ? s->GetAllAnimationNames() : std::vector<std::string>{};
                return names.empty() ? Value() : Value(names.front());
              })
      .Method("ClearAnimation",
              [](core::ActorNode& a) {
                if (auto s = SpineOf(a)) s->ClearAnimation();
              })
      .Method("UpdateAnimation",
              [](core::ActorNode& a, std::optional<double> timespan) {
                auto node = NativeOf(a);
                // Answers false without a live node; an omitted timespan advances by 0.
                return node && node->UpdateAnimation(timespan.value_or(0.0));
              })
      .Method("Update",
              [](core::ActorNode& a, const Value& timespan) {
                // Calls UpdateAnimation by name on the actor instead of going to the node, and
                // drops its answer. shared_from_this requires that the actor is already owned by a
                // shared_ptr.
                core::CallMethod(Value(std::static_pointer_cast<value::Table>(a.shared_from_this())),
                                 "UpdateAnimation", {timespan});
              })
      .Method("SetSkin",
              [](core::ActorNode& a, const std::string& skin) {
                auto s = SpineOf(a);
                return s && s->SetSkin(skin);
              })
      .Method("SetLastSkin",
              [](core::ActorNode& a) {
                // An empty SkinName means there is nothing to re-apply, so the current skin is
                // left alone.
                if (auto s = SpineOf(a); s && !s->SkinName.empty()) s->SetSkin(s->SkinName);
              })
      .Method("FindBone",
              [](core::ActorNode& a, const std::string& name) {
                auto s = SpineOf(a);
                return s ? s->FindBone(name) : nullptr;
              })
      .Method("BindPose", [](core::ActorNode& a) {
        if (auto node = NativeOf(a)) node->BindPose();
      });
}

void NodeOperations(value::ClassTable& classes, const value::ClassPtr& cls) {
  auto operations = Operations(classes, cls);
  operations.Method("SetShow", [](core::ActorNode& a, const Value& show) { SetShow(a, show.truthy()); })
      .Method("SetLayer",
              [](core::ActorNode& a, const Value& layer) {
                auto node = NativeOf(a);
                // The layer is changed only when the value converts to a mask; otherwise the node
                // keeps the layer it has.
                auto mask = ToLayerMask(layer);
                if (node && mask) node->SetLayer(*mask);
              })
      .Method("GetNativeNode", [](core::ActorNode& a) { return a.rawget("node"); })
      .Method("SetLocalPosition",
              [](core::ActorNode& a, const Value& position) {
                auto t = TransformOf(a);
                // A value that does not convert to a vector, or an actor without a live transform,
                // makes the call a no-op. Scale and rotation below follow the same pattern.
                if (auto v = tamrixcore::ToVector3(position); t && v) t->SetLocalPosition(*v);
              })
      .Method("SetLocalScale",
              [](core::ActorNode& a, const Value& scale) {
                auto t = TransformOf(a);
                if (auto v = tamrixcore::ToVector3(scale); t && v) t->SetLocalScale(*v);
              })
      .Method("SetLocalRotation", [](core::ActorNode& a, const Value& rotation) {
        auto t = TransformOf(a);
        if (auto q = ToQuaternion(rotation); t && q) t->SetLocalRotation(*q);
      });
  for (const char* pass : {"OnSerializeStarted", "OnSerializeFinished", "OnDeserializeFinished"})
    operations.Method(pass, [](core::ActorNode&) {});
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls =
      core::DefineClass<SpineAnimationNode>(core::ActorNode::Class(classes), "SpineAnimationNode");
  // The actor already exists when "new" runs; Construct only fills its members. Its one argument
  // is the scene, which may be absent.
  Operations(classes, cls).Method("new", [](core::ActorNode& self, const Value& scene) {
    Construct(self, scene);
  });
  core::MemberRegister(cls, "node");
  AnimationOperations(classes, cls);
  NodeOperations(classes, cls);
  return cls;
}

// Hook 1: the stored actor.
void FillSpineActor(const Value& object, const Value& attributes, const Value& nodes) {
  auto actor = std::dynamic_pointer_cast<core::ActorNode>(object.asTable());
  if (!actor) return;
  AttachStoredChildNodes(*actor, attributes);
  if (value::TablePtr list = nodes.asTable()) list->push(object);
  // Both calls replay values held by the Spine component, so its stored members have to be in
  // place by the time this hook runs. The skin is set before the animation is queued.
  core::CallMethod(object, "SetLastSkin");
  core::CallMethod(object, "PushLastAnimation");
}

// Hook 2: the stored native Spine node.
void FillSpineNode(const value::ClassTable& classes, const Value& object, const Value& attributes) {
  // The stored members are assigned first, since CreateResource works on the node as it stands at
  // that moment.
  FillNativeNode(classes, object, attributes);
  auto node = object.asHandleOf<SpineNode>();
  // The tests short-circuit from left to right: CreateResource is reached only for a live Spine
  // node, and the animation names are read only after it has succeeded.
  if (!node || node->isReleased() || !node->CreateResource()) return;
  auto spine = node->GetSpineComponent();
  const auto names = spine->GetAllAnimationNames();
  if (!names.empty()) spine->PushAnimation(names.front(), true, 0.0f);
}

}  // namespace

void DescribeSpineAnimationNodeClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<SpineAnimationNode>(&MakeClass);
}

// Looks the class up in the table, so DescribeSpineAnimationNodeClass must have run on that table
// before.
const value::ClassPtr& SpineAnimationNode::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<SpineAnimationNode>();
}

void InstallSpineAnimationNode(runtime::Runtime& runtime) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  DescribeSpineAnimationNodeClass(classes);
  // The hooks live as long as the bundle system that holds them: registered once for it.
  auto& system = runtime.Get<core::bundle::BundleSystem>();
  // A repeated installation finds the filler already there and skips it, whereas the scene factory
  // further down is simply assigned again.
  if (!system.FindMemberFiller("SpineAnimationNode"))
    system.OnDeserialize("SpineAnimationNode", FillSpineActor);
  // This hook and the factory below capture the class table by reference, so the table must
  // outlive both of them.
  if (!system.FindMemberFiller("SpineNode"))
    system.OnDeserialize("SpineNode", [&classes](const Value& object, const Value& attributes, const Value&) {
      FillSpineNode(classes, object, attributes);
    });
  SceneNodeClasses(runtime).spine = [&classes](const ScenePtr& scene) {
    return Value(core::Construct(SpineAnimationNode::Class(classes), {Value(scene)}));
  };
}

}  // namespace glimmora::engine
