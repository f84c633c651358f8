#include "blueprint/core/markers.h"

#include "blueprint/core/registered_class.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "value/table.h"

namespace glimmora::blueprint {

namespace {

constexpr std::string_view kValue = "value";

value::ClassPtr DefineMarker(std::string_view name) {
  return RegisteredOr(name, [name] { return core::Extend(core::ObjectClass(), name); });
}

value::TablePtr CopyOf(const value::Value& map) {
  value::TablePtr copy = value::Table::Make();
  if (value::TablePtr source = map.asTable())
    for (const auto& [key, value] : *source) copy->rawset(key, value);
  return copy;
}

value::ClassPtr DefineArrayItemWrap() {
  return RegisteredOr("ArrayItemWrap", [] {
    value::ClassPtr cls = core::Extend(core::ObjectClass(), "ArrayItemWrap");
    core::MemberRegister(cls, kValue);
    core::Describe(*cls)
        .Method("new",
                [](value::Table& self) {
                  self.rawset("__typeinfos", value::Value(CopyOf(self.get("__typeinfos"))));
                })
        .Function("SetTypeInfo", [](const value::Value& self,
                                    const value::Value& info) { SetTypeInfo(self.asTable(), info); })
        .Function("GetTypeInfo", [](const value::Value& self) { return GetTypeInfo(self.asTable()); })
        .Method("Set", [](value::Table& self, const value::Value& v) { self.rawset(kValue, v); })
        .Method("Get", [](const value::Table& self) { return self.rawget(kValue); });
    return cls;
  });
}

}  // namespace

BlueMarkers::BlueMarkers()
    : blueSelf_(DefineMarker("BlueSelf")),
      blueprintSelf_(DefineMarker("BlueprintSelf")),
      arrayItemWrap_(DefineArrayItemWrap()) {}

value::TablePtr BlueMarkers::BlueSelf() const {
  return core::Construct(blueSelf_);
}
value::TablePtr BlueMarkers::BlueprintSelf() const {
  return core::Construct(blueprintSelf_);
}
value::TablePtr BlueMarkers::ArrayItemWrap() const {
  return core::Construct(arrayItemWrap_);
}

void SetTypeInfo(const value::TablePtr& element, const value::Value& descriptor) {
  if (!element || !descriptor.isTable()) return;
  core::types::SetKeyname(descriptor, kValue);
  value::TablePtr own = element->rawget("__typeinfos").asTable();
  if (!own) {
    own = CopyOf(element->get("__typeinfos"));
    element->rawset("__typeinfos", value::Value(own));
  }
  own->rawset(kValue, descriptor);
}

value::Value GetTypeInfo(const value::TablePtr& element) {
  return element ? core::GetTypeInfomation(value::Value(element), kValue) : value::Value();
}

}  // namespace glimmora::blueprint
