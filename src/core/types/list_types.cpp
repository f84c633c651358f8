/*
 * Defines three list descriptor classes and the element accessors that ArrayType uses. SetKeyname
 * on an array descriptor makes a getter and a setter bound to the member's name, and GetArrayItem
 * and SetArrayItem look these up and call them, so SetKeyname has to come first. Both accessors
 * fetch the list through ListField, which raises when the field holds no table. Default items come
 * from the function that new keeps in funcCreateDefaultItem.
 */
#include "core/types/list_types.h"

#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "value/class_table.h"
#include "value/error.h"

namespace glimmora::core::types {

namespace {

TablePtr ListField(const value::ClassTable& classes, const Value& object, const std::string& field) {
  Value list = ReadMemberField(classes, object, field);
  // The accessors use the result without a null test, so anything but a table must raise here.
  if (!list.isTable())
    throw Error("attempt to index a " + std::string(KindName(list.kind())) + " value (field '" + field +
                "')");
  return list.asTable();
}

std::string KeyName(const Table& self) {
  Value key = self.get("keyname");
  return key.isString() ? *key.asString() : std::string();
}

// A list descriptor made with (createDefaultItem, get, set).
void DefDefaultItemInit(ClassRecord& cls) {
  Describe(cls).Method("new",
                       [](Table& self, const Value& createDefaultItem, const Value& get, const Value& set) {
                         detail::KeepFunction(self, "funcCreateDefaultItem", createDefaultItem);
                         detail::KeepFunction(self, "get", get);
                         detail::KeepFunction(self, "set", set);
                       });
}

}  // namespace

FunctionPtr ElementGetter(const value::ClassTable& classes, const std::string& field) {
  // Captures the address of the class table, not a copy, so the table must outlive the function.
  return BindFunction("getByIndex", [classes = &classes, field](const Value& object, const Value& index) {
    return ListField(*classes, object, field)->rawget(index);
  });
}

FunctionPtr ElementSetter(const value::ClassTable& classes, const std::string& field) {
  return BindFunction(
      "setByIndex", [classes = &classes, field](const Value& object, const Value& index, const Value& value) {
        // Tested before the list is fetched, so an absent index is reported even when the field
        // holds no list.
        if (index.isAbsent()) throw Error("setByIndex: index is nil (field '" + field + "')");
        ListField(*classes, object, field)->rawset(index, value);
      });
}

void DefGetDefaultItem(ClassRecord& cls) {
  Describe(cls).Function("GetDefaultItem", [](const Value& receiver, const Value& object) {
    TablePtr self = receiver.asTable();
    // A receiver that is no table ends in the same error as a missing function, with an empty
    // member name.
    Value f = self ? self->get("funcCreateDefaultItem") : Value();
    if (!f.isFunction())
      throw Error("GetDefaultItem: no default-item operation on member " +
                  (self ? KeyName(*self) : std::string()));
    return Call(f, {object});
  });
}

void DefArrayItemAccess(ClassRecord& cls) {
  Describe(cls)
      .Method("GetArrayItem",
              [](const Table& self, const Value& object, const Value& index) {
                return Call(self.get("getByIndex"), {object, index});
              })
      .Method("SetArrayItem",
              [](const Table& self, const Value& object, const Value& index, const Value& value) {
                Call(self.get("setByIndex"), {object, index, value});
              });
}

void DefineListTypes(ScriptTypeCatalogue& c) {
  const ClassPtr& baseType = c.BaseType;
  // Held as a value so that ArrayType's override can call it directly; calling SetKeyname by name
  // on the receiver would find the override again and never end.
  const Value baseSetKeyname = baseType->rawget("SetKeyname");

  c.ArrayType = Extend(baseType, "ArrayType");
  DefDefaultItemInit(*c.ArrayType);
  DefGetDefaultItem(*c.ArrayType);
  DefArrayItemAccess(*c.ArrayType);
  Describe(*c.ArrayType)
      .Function("SetKeyname", [baseSetKeyname](const Value& receiver, const Value& name, Args rest) {
        if (auto self = receiver.asTable()) {
          std::string field = name.isString() ? *name.asString() : std::string();
          const value::ClassTable& classes = value::ClassTableOf(*self);
          // Replaced at each call, so the element accessors follow the latest name, unlike get and
          // set, which the base operation leaves alone once they are functions.
          self->rawset("getByIndex", Value(ElementGetter(classes, field)));
          self->rawset("setByIndex", Value(ElementSetter(classes, field)));
        }
        // The arguments go on in their order, even when the receiver is no table and got no
        // accessors.
        Values args{receiver, name};
        args.insert(args.end(), rest.begin(), rest.end());
        return Call(baseSetKeyname, args);
      });

  // Shares new and GetDefaultItem with ArrayType, but gets no GetArrayItem or SetArrayItem.
  c.FilePathArrayType = Extend(baseType, "FilePathArrayType");
  DefDefaultItemInit(*c.FilePathArrayType);
  DefGetDefaultItem(*c.FilePathArrayType);
  c.FilePathArrayType->def("isMemberTypeFilePath",
                           [](const Values&) -> Values { return {Value::boolean(true)}; });

  c.FloatArrayType = Extend(baseType, "FloatArrayType");
  // Here new takes (dim, get, set), so its first argument is a plain value and not a default-item
  // function.
  detail::DefFieldAccessorInit(*c.FloatArrayType, "dim");
  detail::DefFieldGetter(*c.FloatArrayType, "GetDimension", "dim");
}

}  // namespace glimmora::core::types
