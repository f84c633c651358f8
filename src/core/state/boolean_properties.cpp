#include "core/state/boolean_properties.h"

#include "core/script_class.h"
#include "value/table.h"

namespace glimmora::core {

BooleanProperties* AsBooleanProperties(const Value& object) {
  return dynamic_cast<BooleanProperties*>(const_cast<Table*>(object.tablePointer()));
}

void DefBooleanPropertyOperations(ClassRecord& cls) {
  Describe(cls)
      .Function("GetProperties",
                [](const Value& object) {
                  const BooleanProperties* self = AsBooleanProperties(object);
                  return self ? Table::List(self->PropertyNames()) : Table::Make();
                })
      .Function("GetScriptPropValue",
                [](const Value& object, const Value& name) {
                  const BooleanProperties* self = AsBooleanProperties(object);
                  return self ? self->PropertyValue(name) : Value();
                })
      .Function("SetScriptPropValue", [](const Value& object, const Value& name, const Value& value) {
        if (BooleanProperties* self = AsBooleanProperties(object)) self->SetPropertyValue(name, value);
      });
}

}  // namespace glimmora::core
