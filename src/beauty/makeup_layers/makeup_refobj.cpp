#include "beauty/makeup_layers/makeup_refobj.h"

#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::beauty {
namespace {

std::shared_ptr<MakeupRefObj> Self(const value::Values& args) {
  return std::dynamic_pointer_cast<MakeupRefObj>(value::Arg(args, 0).asTable());
}

value::ClassPtr MakeClass() {
  value::ClassPtr cls = core::DefineClass<MakeupRefObj>(core::ObjectClass(), "makeup_refobj");
  cls->def("GetReference", [](const value::Values& args) -> value::Values {
    auto self = Self(args);
    const auto count = self ? self->GetReference() : std::nullopt;
    return {count ? value::Int(*count) : value::Value()};
  });
  cls->def("ReleaseReference", [](const value::Values& args) -> value::Values {
    auto self = Self(args);
    const auto released = self ? self->ReleaseReference() : std::nullopt;
    return {released ? value::Bool(*released) : value::Value()};
  });
  cls->def("GetRefObj", [](const value::Values& args) -> value::Values {
    auto self = Self(args);
    const tamrixcore::NodePtr node = self ? self->GetRefObj() : nullptr;
    return {node ? value::Value(node) : value::Value()};
  });
  return cls;
}

}  // namespace

const value::ClassPtr& MakeupRefObj::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] { return MakeClass(); });
}

std::shared_ptr<MakeupRefObj> MakeupRefObj::Make(const tamrixcore::ScenePtr& scene,
                                                 const tamrixcore::NodePtr& node) {
  auto self = core::ConstructAs<MakeupRefObj>(Class());
  if (!self) return nullptr;
  self->rawset("scene", scene ? value::Value(scene) : value::Value());
  self->rawset("refobj", node ? value::Value(node) : value::Value());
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
  if (count > 0) {
    rawset("refcnt", value::Int(count));
    return false;
  }
  if (const tamrixcore::ScenePtr owner = scene()) owner->DeleteNode(node);
  rawset("refcnt", value::Int(0));
  return true;
}

}  // namespace glimmora::beauty
