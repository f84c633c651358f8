#include "blueprint/core/markers.h"

#include "blueprint/core/registered_class.h"
#include "core/members/member_register.h"
#include "core/types/descriptor.h"
#include "core/value/table.h"

namespace glimmora::blueprint {

namespace {

constexpr std::string_view kValue = "value";

core::ClassPtr DefineMarker(std::string_view name) {
  return RegisteredOr(name, [name] { return core::Extend(core::ObjectClass(), name); });
}

core::TablePtr CopyOf(const core::Value& map) {
  core::TablePtr copy = core::Table::Make();
  if (core::TablePtr source = map.asTable())
    for (const auto& [key, value] : *source) copy->rawset(key, value);
  return copy;
}

core::ClassPtr DefineArrayItemWrap() {
  return RegisteredOr("ArrayItemWrap", [] {
    core::ClassPtr cls = core::Extend(core::ObjectClass(), "ArrayItemWrap");
    core::MemberRegister(cls, kValue);
    cls->def("new", [](const core::Values& args) -> core::Values {
      if (core::TablePtr self = core::Arg(args, 0).asTable())
        self->rawset("__typeinfos", core::Value(CopyOf(self->get("__typeinfos"))));
      return {};
    });
    cls->def("SetTypeInfo", [](const core::Values& args) -> core::Values {
      SetTypeInfo(core::Arg(args, 0).asTable(), core::Arg(args, 1));
      return {};
    });
    cls->def("GetTypeInfo", [](const core::Values& args) -> core::Values {
      return {GetTypeInfo(core::Arg(args, 0).asTable())};
    });
    cls->def("Set", [](const core::Values& args) -> core::Values {
      if (core::TablePtr self = core::Arg(args, 0).asTable()) self->rawset(kValue, core::Arg(args, 1));
      return {};
    });
    cls->def("Get", [](const core::Values& args) -> core::Values {
      core::TablePtr self = core::Arg(args, 0).asTable();
      return {self ? self->rawget(kValue) : core::Value()};
    });
    return cls;
  });
}

}  // namespace

BlueMarkers::BlueMarkers()
    : blueSelf_(DefineMarker("BlueSelf")),
      blueprintSelf_(DefineMarker("BlueprintSelf")),
      arrayItemWrap_(DefineArrayItemWrap()) {}

core::TablePtr BlueMarkers::BlueSelf() const {
  return core::Construct(blueSelf_);
}
core::TablePtr BlueMarkers::BlueprintSelf() const {
  return core::Construct(blueprintSelf_);
}
core::TablePtr BlueMarkers::ArrayItemWrap() const {
  return core::Construct(arrayItemWrap_);
}

void SetTypeInfo(const core::TablePtr& element, const core::Value& descriptor) {
  if (!element || !descriptor.isTable()) return;
  core::types::SetKeyname(descriptor, kValue);
  core::TablePtr own = element->rawget("__typeinfos").asTable();
  if (!own) {
    own = CopyOf(element->get("__typeinfos"));
    element->rawset("__typeinfos", core::Value(own));
  }
  own->rawset(kValue, descriptor);
}

core::Value GetTypeInfo(const core::TablePtr& element) {
  return element ? core::GetTypeInfomation(core::Value(element), kValue) : core::Value();
}

}  // namespace glimmora::blueprint
