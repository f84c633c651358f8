/*
 * Builds three script classes over the catalogue's base type, and gives C++ callers helpers to
 * fill and query combo descriptors. Combo data has one home, the field funcGetComboData, which
 * holds a function of the object: fixed data is wrapped in a constant function, so GetComboData
 * has a single path, calling it. The helpers call the script methods by name, so an overriding
 * class is honoured. BaseType must be in the catalogue before DefineChoiceTypes runs, and
 * ComboType before NamedChoices.
 */
#include "core/types/choice_types.h"

#include <string>

#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "value/error.h"

namespace glimmora::core::types {

namespace {

FunctionPtr Constant(Value data) {
  return MakeFunction("funcGetComboData", [data](const Values&) -> Values { return {data}; });
}

ClassPtr DefineCombo(const ClassPtr& base) {
  ClassPtr cls = Extend(base, "ComboType");
  Describe(*cls)
      .Method("new",
              [](Table& self, const Value& source, const Value& get, const Value& set) {
                // A source that is neither a function nor a table stores nothing, so lookup can
                // still find data set on the object's class.
                if (source.isFunction())
                  self.rawset("funcGetComboData", source);
                else if (source.isTable())
                  self.rawset("funcGetComboData", Value(Constant(source)));
                detail::KeepFunction(self, "get", get);
                detail::KeepFunction(self, "set", set);
              })
      .Function("GetComboData",
                [](const Value& receiver, const Value& object) {
                  TablePtr self = receiver.asTable();
                  Value f = self ? self->get("funcGetComboData") : Value();
                  if (!f.isFunction())
                    throw Error("GetComboData: no choice data was set on " + GetTypeNameText(receiver));
                  return Call(f, {object});
                })
      .Method("SetData", [](Table& self, const Value& valueList, const Value& nameList) {
        auto map = Table::Make();
        TablePtr values = valueList.asTable();
        TablePtr names = nameList.asTable();
        if (values) {
          // List positions start at 1: values 10, 20 with names "a", "b" give 10 -> "a", 20 ->
          // "b". A repeated value keeps the later name.
          for (std::int64_t i = 1; i <= values->length(); ++i)
            map->rawset(values->at(i), names ? names->at(i) : Value());
        }
        self.rawset("funcGetComboData", Value(Constant(Value(map))));
      });
  detail::DefFieldSetter(*cls, "SetDataFunction", "funcGetComboData");
  cls->def("ChangeData", [](const Values&) -> Values { return {}; });
  return cls;
}

ClassPtr DefineCheckBox(const ClassPtr& base) {
  ClassPtr cls = Extend(base, "CheckBoxType");
  // Every subclass gets its own empty check data.
  Describe(*cls).Function("extend", [](const Value& base, const Value& name) {
    ClassPtr receiver = base.asClass();
    if (!receiver) throw Error("extend needs a class record");
    ClassPtr sub = name.isString() ? Extend(receiver, *name.asString()) : Extend(receiver);
    // Stored on the subclass itself; otherwise GetData would look the field up in its parents.
    sub->rawset("data", Value(Table::Make()));
    return Value(sub);
  });
  detail::DefFieldGetter(*cls, "GetData", "data");
  detail::DefFieldSetter(*cls, "ChangeData", "data");
  return cls;
}

ClassPtr DefineImageButton(const ClassPtr& base) {
  ClassPtr cls = Extend(base, "ImageButtonType");
  detail::DefFieldAccessorInit(*cls, "imageButtonInfo");
  detail::DefFieldGetter(*cls, "GetImageButtonInfo", "imageButtonInfo");
  return cls;
}

}  // namespace

void DefineChoiceTypes(ScriptTypeCatalogue& c) {
  c.ComboType = DefineCombo(c.BaseType);
  c.CheckBoxType = DefineCheckBox(c.BaseType);
  c.ImageButtonType = DefineImageButton(c.BaseType);
}

void SetComboData(const ClassPtr& combo, const Values& values, const Values& names) {
  CallMethod(Value(combo), "SetData", {Value(Table::List(values)), Value(Table::List(names))});
}

TablePtr NamedChoices(const std::vector<std::pair<std::string_view, double>>& choices, const Value& get,
                      const Value& set) {
  Values values, names;
  for (const auto& [key, number] : choices) {
    names.push_back(Value(std::string(key)));
    values.push_back(Num(number));
  }
  // SetData stores on its receiver, so the fresh subclass keeps these choices apart; on ComboType
  // itself they would reach other combos that have no data of their own.
  ClassPtr combo = Extend(ScriptTypes().ComboType);
  SetComboData(combo, values, names);
  TablePtr descriptor = Construct(combo);
  // The accessors are stored without the function check that new makes; a later SetKeyname
  // replaces one that is not a function.
  descriptor->rawset("get", get);
  descriptor->rawset("set", set);
  return descriptor;
}

Value GetComboData(const Value& descriptor, const Value& object) {
  Values r = CallMethod(descriptor, "GetComboData", {object});
  return r.empty() ? Value() : r.front();
}

}  // namespace glimmora::core::types
