#include "core/types/reference_types.h"

#include <string>

#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/list_types.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "value/class_table.h"

namespace glimmora::core::types {

namespace {

void DefReferenceProtocol(ClassRecord& cls) {
  Describe(cls)
      .Method("GetReferenceType", [](const Table& self) { return self.get("reference_type"); })
      .Function("isMemberTypeReference", []() { return true; })
      .Method("isTypeOrDriverType",
              [](const Table& self, const Value& other) {
                Value type = self.get("reference_type");
                return !type.isAbsent() && TypeIsTypeOrDriverType(type, other);
              })
      .Method("isType", [](const Table& self, const Value& other) {
        Value id = GetTypeID(self.get("reference_type"));
        return !id.isAbsent() && id == GetTypeID(other);
      });
}

}  // namespace

void DefineReferenceTypes(ScriptTypeCatalogue& c) {
  const ClassPtr& baseType = c.BaseType;
  c.ReferenceType = Extend(baseType, "ReferenceReflector");
  detail::DefFieldAccessorInit(*c.ReferenceType, "reference_type");
  DefReferenceProtocol(*c.ReferenceType);
  detail::DefFieldSetter(*c.ReferenceType, "SetFilterCallback", "iNodeFilterCallback");
  detail::DefFieldGetter(*c.ReferenceType, "GetFilterCallback", "iNodeFilterCallback");

  c.ReferenceArrayType = Extend(baseType, "ReferenceArray");
  Describe(*c.ReferenceArrayType)
      .Method("new", [](Table& self, const Value& type, const Value& get, const Value& set,
                        const Value& getByIndex, const Value& setByIndex) {
        self.rawset("reference_type", type);
        detail::KeepFunction(self, "get", get);
        detail::KeepFunction(self, "set", set);
        detail::KeepFunction(self, "getByIndex", getByIndex);
        detail::KeepFunction(self, "setByIndex", setByIndex);
      });
  DefReferenceProtocol(*c.ReferenceArrayType);
  DefArrayItemAccess(*c.ReferenceArrayType);
  const Value baseSetKeyname = baseType->rawget("SetKeyname");
  // Installs only the per-element accessors that the maker did not give.
  Describe(*c.ReferenceArrayType)
      .Function("SetKeyname", [baseSetKeyname](const Value& receiver, const Value& name, Args rest) {
        if (auto self = receiver.asTable()) {
          std::string field = name.isString() ? *name.asString() : std::string();
          const value::ClassTable& classes = value::ClassTableOf(*self);
          if (!self->get("getByIndex").isFunction())
            self->rawset("getByIndex", Value(ElementGetter(classes, field)));
          if (!self->get("setByIndex").isFunction())
            self->rawset("setByIndex", Value(ElementSetter(classes, field)));
        }
        Values args{receiver, name};
        args.insert(args.end(), rest.begin(), rest.end());
        return Call(baseSetKeyname, args);
      });
}

}  // namespace glimmora::core::types
