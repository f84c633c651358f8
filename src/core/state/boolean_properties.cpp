#include "core/state/boolean_properties.h"

#include "value/table.h"

namespace glimmora::core {

BooleanProperties* AsBooleanProperties(const Value& object) {
  return dynamic_cast<BooleanProperties*>(const_cast<Table*>(object.tablePointer()));
}

void DefBooleanPropertyOperations(ClassRecord& cls) {
  cls.def("GetProperties", [](const Values& args) -> Values {
    const BooleanProperties* self = AsBooleanProperties(Arg(args, 0));
    if (!self) return {Value(Table::Make())};
    return {Value(Table::List(self->PropertyNames()))};
  });
  cls.def("GetScriptPropValue", [](const Values& args) -> Values {
    const BooleanProperties* self = AsBooleanProperties(Arg(args, 0));
    return {self ? self->PropertyValue(Arg(args, 1)) : Value()};
  });
  cls.def("SetScriptPropValue", [](const Values& args) -> Values {
    if (BooleanProperties* self = AsBooleanProperties(Arg(args, 0)))
      self->SetPropertyValue(Arg(args, 1), Arg(args, 2));
    return {};
  });
}

}  // namespace glimmora::core
