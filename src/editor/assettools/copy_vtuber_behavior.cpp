// Registered from the library's install: the class's factory hands each object the runtime it was
// installed in (held by pointer; the runtime outlives its behaviours).
#include "editor/assettools/copy_vtuber_behavior.h"

#include <string>

#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/script_modules.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::editor::assettools {
namespace {

using value::Value;
namespace tc = tamrixcore;

// Gives null for an object of another class; the button's functions test for that before using it.
std::shared_ptr<CopyVtuberBehavior> Self(const Value& object) {
  return std::dynamic_pointer_cast<CopyVtuberBehavior>(object.asTable());
}

// The reference type takes a shared handle to the node type record, but Type() gives a const
// reference, so the handle is recovered through weak_from_this and its const cast away.
Value NodeReference() {
  const value::NativeTypeRecord& record = tc::Node::Type();
  return Value(
      core::Construct(core::types::ScriptTypes().ReferenceType,
                      {Value(std::const_pointer_cast<value::NativeObject>(record.weak_from_this().lock()))}));
}

// The button keeps no state of its own: its functions read and write tryCopy on the object they
// are given.
Value CopyButton() {
  value::TablePtr info = value::Table::Make();
  info->rawset("textName", Value("copy"));
  info->rawset("icon", Value("comm:documents/icons/play.png"));
  info->rawset("size", Value(value::Table::List({value::Int(30), value::Int(30)})));
  info->rawset("tip", Value("copy"));
  info->rawset("sameline", value::Bool(false));
  const Value get(core::BindFunction("get", [](const Value& object) {
    auto self = Self(object);
    return self ? value::Bool(self->GetTryCopy()) : Value();
  }));
  const Value set(core::BindFunction("set", [](const Value& object, const Value& given) -> value::Values {
    auto self = Self(object);
    if (!self) return {value::Bool(false)};
    self->SetTryCopy(given.truthy());
    return {};
  }));
  return Value(core::Construct(core::types::ScriptTypes().ImageButtonType, {Value(info), get, set}));
}

// A field can still refer to a node that has been released, so such a handle counts as unset.
tc::NodePtr Referenced(const Value& field) {
  tc::NodePtr node = field.asHandleOf<tc::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

// The content path the editor's commands name a component by.
std::string ComponentPath(const tc::Node& node, const tc::IComponent& component, const char* className) {
  if (!component.GetContentPath().empty()) return component.GetContentPath();
  return editorscripts::NodePath(node) + "/" + className;
}

}  // namespace

tc::NodePtr CopyVtuberBehavior::CopyFrom() const {
  return Referenced(rawget("copyFromNode"));
}

tc::NodePtr CopyVtuberBehavior::CopyTo() const {
  return Referenced(rawget("copyToNode"));
}

// The button value is a toggle compared with the last handled value: with copyFinished false, a
// press giving true copies once and stores true, and the next copy comes when the value turns
// false.
void CopyVtuberBehavior::_OnUpdate(double) {
  if (tryCopy == copyFinished) return;
  // copyFinished is updated even when a node or the runtime is absent, so that press is used up
  // and no copy starts later just because the nodes get set.
  if (const tc::NodePtr from = CopyFrom(), to = CopyTo(); from && to && runtime) Copy(from, to);
  copyFinished = tryCopy;
}

// The components are created first, because the target's script component is looked up afterwards
// and its path is what add_script_command is given. A source without script instances ends the
// copy after those two commands.
void CopyVtuberBehavior::Copy(const tc::NodePtr& from, const tc::NodePtr& to) {
  runtime::Runtime& rt = *runtime;
  const std::string target = editorscripts::NodePath(*to);
  const Value create = editorscripts::CommandClass(rt, "create_component_command");
  editorscripts::RunCommand(rt, create, {Value(target), Value("ScriptComponent")});
  editorscripts::RunCommand(rt, create, {Value(target), Value("AnimationComponent")});
  const auto source = from->GetComponentAs<tc::ScriptComponent>(tc::CT_SCRIPT);
  if (!source || !source->Instances()) return;
  const auto into = to->GetComponentAs<tc::ScriptComponent>(tc::CT_SCRIPT);
  if (!into) return;
  const std::string component = ComponentPath(*to, *into, "ScriptComponent");
  const Value add = editorscripts::CommandClass(rt, "add_script_command");
  // The names drive the outer loop, so scripts are added in the order of kAvatarBehaviourNames,
  // not in the source's order. A name may match anywhere in the path, as "headdriver" does in
  // "scrs:behavior/headdriver".
  for (const char* name : kAvatarBehaviourNames)
    for (const auto& [key, instance] : *source->Instances()) {
      const std::string* path = key.asString();
      if (!path || path->find(name) == std::string::npos) continue;
      editorscripts::RunCommand(rt, add, {Value(component), Value(*path)});
      break;
    }
}

void RegisterCopyVtuberBehavior(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  value::ClassPtr cls =
      core::DefineBehavior<CopyVtuberBehavior>(runtime.Get<value::ClassTable>(), "CopyVtuberBehavior");
  // An object made without this factory keeps a null runtime, and its _OnUpdate then copies
  // nothing.
  cls->setFactory([rt] {
    auto behaviour = std::make_shared<CopyVtuberBehavior>();
    behaviour->runtime = rt;
    return behaviour;
  });
  cls->rawset(editorscripts::kEditorTool, value::Bool(true));
  core::MemberRegister(cls, "copyFromNode", NodeReference());
  core::MemberRegister(cls, "copyToNode", NodeReference());
  core::MemberRegister(cls, "tryCopy", CopyButton());
  core::Describe<CopyVtuberBehavior>(*cls)
      .Method("GetTryCopy", [](const CopyVtuberBehavior& self) { return value::Bool(self.GetTryCopy()); })
      .Method("SetTryCopy", [](CopyVtuberBehavior& self, const Value& v) { self.SetTryCopy(v.truthy()); });
  // The callback holds the class by shared pointer, so it hands out this same class whenever it is
  // called.
  core::RegisterBehaviorFile(kCopyVtuberPath,
                             [cls] { return Value(std::static_pointer_cast<value::Table>(cls)); });
}

}  // namespace glimmora::editor::assettools
