// TexFilterReflectType (builtin_types.h): registered once, with the choice list made per descriptor.
#include "blueprint/core/builtin_types.h"
#include "blueprint/core/editor_mode.h"
#include "core/rtti_manager.h"
#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

namespace {

// One constant names the class both when it is registered and when it is looked up, so the two
// cannot drift apart.
constexpr std::string_view kName = "TexFilterReflectType";

// {key = filter name, value = filter value} for each texture filter choice, in the choices' order.
value::TablePtr FilterChoiceList() {
  value::TablePtr list = value::Table::Make();
  // Outside the editor, and on each failed step below, the caller still gets a table, just an
  // empty one.
  if (!IsEditorMode()) return list;
  const value::ClassPtr& filters = core::types::ScriptTypes().TexFilterType;
  if (!filters->get("funcGetComboData").isFunction()) return list;
  value::Values r = core::CallMethod(value::Value(filters), "GetComboData", {value::Value()});
  value::TablePtr choices = r.empty() ? nullptr : r.front().asTable();
  if (!choices) return list;
  // The source table maps value to name, so the pair is turned round here: an entry 2 -> "X"
  // becomes {key = "X", value = 2}.
  for (const auto& [value, name] : *choices) {
    value::TablePtr record = value::Table::Make();
    record->rawset("key", name);
    record->rawset("value", value);
    list->push(value::Value(record));
  }
  return list;
}

value::ClassPtr Define() {
  value::ClassPtr cls = core::Extend(core::types::ScriptTypes().ComboType, kName);
  core::Describe(*cls).Method(
      "new", [](value::Table& self, const value::Value& get, const value::Value& set) {
        // The list is built once per descriptor and captured, so later GetComboData calls on that
        // descriptor answer the same list without asking the filter class again.
        value::Value choices(FilterChoiceList());
        self.rawset(
            "funcGetComboData",
            value::Value(value::MakeFunction(
                "funcGetComboData", [choices](const value::Values&) -> value::Values { return {choices}; })));
        core::types::detail::KeepFunction(self, "get", get);
        core::types::detail::KeepFunction(self, "set", set);
      });
  return cls;
}

}  // namespace

value::ClassPtr TexFilterReflectType() {
  // The registry is asked first because Define registers the name, which may happen only once per
  // registry.
  if (value::ClassPtr known = runtime::Current().Get<core::RttiManager>().classes().rawget(kName).asClass())
    return known;
  return Define();
}

}  // namespace glimmora::blueprint
