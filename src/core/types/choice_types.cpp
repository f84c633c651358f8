#include "core/types/choice_types.h"

#include <string>

#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "value/error.h"

namespace glimmora::core::types {

using detail::Self;

namespace {

FunctionPtr Constant(Value data) {
  return MakeFunction("funcGetComboData", [data](const Values&) -> Values { return {data}; });
}

ClassPtr DefineCombo(const ClassPtr& base) {
  ClassPtr cls = Extend(base, "ComboType");
  cls->def("new", [](const Values& args) -> Values {
    auto self = Self(args);
    if (!self) return {};
    const Value& source = Arg(args, 1);
    if (source.isFunction())
      self->rawset("funcGetComboData", source);
    else if (source.isTable())
      self->rawset("funcGetComboData", Value(Constant(source)));
    detail::KeepFunction(*self, "get", Arg(args, 2));
    detail::KeepFunction(*self, "set", Arg(args, 3));
    return {};
  });
  cls->def("GetComboData", [](const Values& args) -> Values {
    auto self = Self(args);
    Value f = self ? self->get("funcGetComboData") : Value();
    if (!f.isFunction())
      throw Error("GetComboData: no choice data was set on " + GetTypeNameText(Arg(args, 0)));
    return Call(f, {Arg(args, 1)});
  });
  cls->def("SetData", [](const Values& args) -> Values {
    auto self = Self(args);
    if (!self) return {};
    auto map = Table::Make();
    TablePtr values = Arg(args, 1).asTable();
    TablePtr names = Arg(args, 2).asTable();
    if (values) {
      for (std::int64_t i = 1; i <= values->length(); ++i)
        map->rawset(values->at(i), names ? names->at(i) : Value());
    }
    self->rawset("funcGetComboData", Value(Constant(Value(map))));
    return {};
  });
  detail::DefFieldSetter(*cls, "SetDataFunction", "funcGetComboData");
  cls->def("ChangeData", [](const Values&) -> Values { return {}; });
  return cls;
}

ClassPtr DefineCheckBox(const ClassPtr& base) {
  ClassPtr cls = Extend(base, "CheckBoxType");
  // Every subclass gets its own empty check data.
  cls->def("extend", [](const Values& args) -> Values {
    ClassPtr receiver = Arg(args, 0).asClass();
    if (!receiver) throw Error("extend needs a class record");
    const Value& name = Arg(args, 1);
    ClassPtr sub = name.isString() ? Extend(receiver, *name.asString()) : Extend(receiver);
    sub->rawset("data", Value(Table::Make()));
    return {Value(sub)};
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

ChoiceTypes DefineChoiceTypes(const ClassPtr& baseType) {
  return {DefineCombo(baseType), DefineCheckBox(baseType), DefineImageButton(baseType)};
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
  ClassPtr combo = Extend(ScriptTypes().ComboType);
  SetComboData(combo, values, names);
  TablePtr descriptor = Construct(combo);
  descriptor->rawset("get", get);
  descriptor->rawset("set", set);
  return descriptor;
}

Value GetComboData(const Value& descriptor, const Value& object) {
  Values r = CallMethod(descriptor, "GetComboData", {object});
  return r.empty() ? Value() : r.front();
}

}  // namespace glimmora::core::types
