/*
 * Counts the layers that use a mask node and deletes the node from its scene when the last one
 * lets go. The state lives in the object's script fields, which the C++ methods read afresh on
 * each call, and the script methods forward to those same C++ methods.
 */
#include "beauty/makeup_layers/makeup_refobj.h"

#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::beauty {
namespace {

value::ClassPtr MakeClass() {
  value::ClassPtr cls = core::DefineClass<MakeupRefObj>(core::ObjectClass(), "makeup_refobj");
  core::Describe<MakeupRefObj>(*cls)
      .Method("GetReference",
              [](MakeupRefObj& self) {
                // An absent answer becomes nil, so a script can tell a holder without a node from
                // a count, or from false in ReleaseReference.
                const auto count = self.GetReference();
                return count ? value::Int(*count) : value::Value();
              })
      .Method("ReleaseReference",
              [](MakeupRefObj& self) {
                const auto released = self.ReleaseReference();
                return released ? value::Bool(*released) : value::Value();
              })
      .Method("GetRefObj", [](MakeupRefObj& self) { return self.GetRefObj(); });
  return cls;
}

}  // namespace

void DescribeMakeupRefObjClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<MakeupRefObj>(&MakeClass);
}

const value::ClassPtr& MakeupRefObj::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<MakeupRefObj>();
}

std::shared_ptr<MakeupRefObj> MakeupRefObj::Make(const value::ClassTable& classes,
                                                 const tamrixcore::ScenePtr& scene,
                                                 const tamrixcore::NodePtr& node) {
  auto self = core::ConstructAs<MakeupRefObj>(Class(classes));
  if (!self) return nullptr;
  self->rawset("scene", scene ? value::Value(scene) : value::Value());
  self->rawset("refobj", node ? value::Value(node) : value::Value());
  // The maker is not counted; it has to call GetReference itself, as SetupMaskScene does.
  self->rawset("refcnt", value::Int(0));
  return self;
}

tamrixcore::NodePtr MakeupRefObj::GetRefObj() const {
  return rawget("refobj").asHandleOf<tamrixcore::Node>();
}

tamrixcore::ScenePtr MakeupRefObj::scene() const {
  return rawget("scene").asHandleOf<tamrixcore::Scene>();
}

std::int64_t MakeupRefObj::refcnt() const {
  return rawget("refcnt").asInteger().value_or(0);
}

std::optional<std::int64_t> MakeupRefObj::GetReference() {
  if (!GetRefObj()) return std::nullopt;
  const std::int64_t count = refcnt() + 1;
  rawset("refcnt", value::Int(count));
  return count;
}

std::optional<bool> MakeupRefObj::ReleaseReference() {
  const tamrixcore::NodePtr node = GetRefObj();
  if (!node) return std::nullopt;
  const std::int64_t count = refcnt() - 1;
  // A count of 2 becomes 1 and answers false; a count of 1, or one already at 0, goes on to the
  // deletion.
  if (count > 0) {
    rawset("refcnt", value::Int(count));
    return false;
  }
  // The refobj field stays set after this, so the caller must take the holder out of the registry
  // on true, or a later look-up would hand out the deleted node.
  if (const tamrixcore::ScenePtr owner = scene()) owner->DeleteNode(node);
  rawset("refcnt", value::Int(0));
  return true;
}

}  // namespace glimmora::beauty
