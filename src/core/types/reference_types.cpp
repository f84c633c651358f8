#include "core/types/reference_types.h"

#include <string>

#include "core/types/descriptor.h"
#include "core/types/list_types.h"
#include "core/types/type_tests.h"

namespace glimmora::core::types {

using detail::Self;

namespace {

Value ReferencedType(const Values& args) {
  auto self = Self(args);
  return self ? self->get("reference_type") : Value();
}

void DefReferenceProtocol(ClassRecord& cls) {
  cls.def("GetReferenceType", [](const Values& args) -> Values { return {ReferencedType(args)}; });
  cls.def("isMemberTypeReference", [](const Values&) -> Values { return {Value::boolean(true)}; });
  cls.def("isTypeOrDriverType", [](const Values& args) -> Values {
    Value type = ReferencedType(args);
    return {Value::boolean(!type.isAbsent() && TypeIsTypeOrDriverType(type, Arg(args, 1)))};
  });
  cls.def("isType", [](const Values& args) -> Values {
    Value type = ReferencedType(args);
    Value id = GetTypeID(type);
    return {Value::boolean(!id.isAbsent() && id == GetTypeID(Arg(args, 1)))};
  });
}

}  // namespace

ReferenceTypes DefineReferenceTypes(const ClassPtr& baseType) {
  ReferenceTypes t;
  t.reference = Extend(baseType, "ReferenceReflector");
  detail::DefFieldAccessorInit(*t.reference, "reference_type");
  DefReferenceProtocol(*t.reference);
  detail::DefFieldSetter(*t.reference, "SetFilterCallback", "iNodeFilterCallback");
  detail::DefFieldGetter(*t.reference, "GetFilterCallback", "iNodeFilterCallback");

  t.referenceArray = Extend(baseType, "ReferenceArray");
  t.referenceArray->def("new", [](const Values& args) -> Values {
    if (auto self = Self(args)) {
      self->rawset("reference_type", Arg(args, 1));
      detail::KeepFunction(*self, "get", Arg(args, 2));
      detail::KeepFunction(*self, "set", Arg(args, 3));
      detail::KeepFunction(*self, "getByIndex", Arg(args, 4));
      detail::KeepFunction(*self, "setByIndex", Arg(args, 5));
    }
    return {};
  });
  DefReferenceProtocol(*t.referenceArray);
  DefArrayItemAccess(*t.referenceArray);
  const Value baseSetKeyname = baseType->rawget("SetKeyname");
  // Installs only the per-element accessors that the maker did not give.
  t.referenceArray->def("SetKeyname", [baseSetKeyname](const Values& args) -> Values {
    if (auto self = Self(args)) {
      const Value& name = Arg(args, 1);
      std::string field = name.isString() ? *name.asString() : std::string();
      if (!self->get("getByIndex").isFunction()) self->rawset("getByIndex", Value(ElementGetter(field)));
      if (!self->get("setByIndex").isFunction()) self->rawset("setByIndex", Value(ElementSetter(field)));
    }
    return Call(baseSetKeyname, args);
  });
  return t;
}

}  // namespace glimmora::core::types
