// TexFilterReflectType (builtin_types.h): registered once, with the choice list made per descriptor.
#include "blueprint/core/builtin_types.h"
#include "blueprint/core/editor_mode.h"
#include "core/rtti_manager.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {

namespace {

constexpr std::string_view kName = "TexFilterReflectType";

// {key = filter name, value = filter value} for each texture filter choice, in the choices' order.
core::TablePtr FilterChoiceList() {
  core::TablePtr list = core::Table::Make();
  if (!IsEditorMode()) return list;
  const core::ClassPtr& filters = core::types::ScriptTypes().TexFilterType;
  if (!filters->get("funcGetComboData").isFunction()) return list;
  core::Values r = core::CallMethod(core::Value(filters), "GetComboData", {core::Value()});
  core::TablePtr choices = r.empty() ? nullptr : r.front().asTable();
  if (!choices) return list;
  for (const auto& [value, name] : *choices) {
    core::TablePtr record = core::Table::Make();
    record->rawset("key", name);
    record->rawset("value", value);
    list->push(core::Value(record));
  }
  return list;
}

core::ClassPtr Define() {
  core::ClassPtr cls = core::Extend(core::types::ScriptTypes().ComboType, kName);
  cls->def("new", [](const core::Values& args) -> core::Values {
    core::TablePtr self = core::Arg(args, 0).asTable();
    if (!self) return {};
    core::Value choices(FilterChoiceList());
    self->rawset(
        "funcGetComboData",
        core::Value(core::MakeFunction(
            "funcGetComboData", [choices](const core::Values&) -> core::Values { return {choices}; })));
    core::types::detail::KeepFunction(*self, "get", core::Arg(args, 1));
    core::types::detail::KeepFunction(*self, "set", core::Arg(args, 2));
    return {};
  });
  return cls;
}

}  // namespace

core::ClassPtr TexFilterReflectType() {
  if (core::ClassPtr known = core::RttiManager::Instance().classes().rawget(kName).asClass()) return known;
  return Define();
}

}  // namespace glimmora::blueprint
