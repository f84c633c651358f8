#include "core/types/list_types.h"

#include "core/types/descriptor.h"
#include "value/error.h"

namespace glimmora::core::types {

using detail::Self;

namespace {

TablePtr ListField(const Value& object, const std::string& field) {
  Value list = ReadMemberField(object, field);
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
  cls.def("new", [](const Values& args) -> Values {
    if (auto self = Self(args)) {
      detail::KeepFunction(*self, "funcCreateDefaultItem", Arg(args, 1));
      detail::KeepFunction(*self, "get", Arg(args, 2));
      detail::KeepFunction(*self, "set", Arg(args, 3));
    }
    return {};
  });
}

}  // namespace

FunctionPtr ElementGetter(const std::string& field) {
  return MakeFunction("getByIndex", [field](const Values& a) -> Values {
    return {ListField(Arg(a, 0), field)->rawget(Arg(a, 1))};
  });
}

FunctionPtr ElementSetter(const std::string& field) {
  return MakeFunction("setByIndex", [field](const Values& a) -> Values {
    if (Arg(a, 1).isAbsent()) throw Error("setByIndex: index is nil (field '" + field + "')");
    ListField(Arg(a, 0), field)->rawset(Arg(a, 1), Arg(a, 2));
    return {};
  });
}

void DefGetDefaultItem(ClassRecord& cls) {
  cls.def("GetDefaultItem", [](const Values& args) -> Values {
    auto self = Self(args);
    Value f = self ? self->get("funcCreateDefaultItem") : Value();
    if (!f.isFunction())
      throw Error("GetDefaultItem: no default-item operation on member " +
                  (self ? KeyName(*self) : std::string()));
    return Call(f, {Arg(args, 1)});
  });
}

void DefArrayItemAccess(ClassRecord& cls) {
  cls.def("GetArrayItem", [](const Values& args) -> Values {
    auto self = Self(args);
    if (!self) return {};
    return Call(self->get("getByIndex"), {Arg(args, 1), Arg(args, 2)});
  });
  cls.def("SetArrayItem", [](const Values& args) -> Values {
    if (auto self = Self(args)) Call(self->get("setByIndex"), {Arg(args, 1), Arg(args, 2), Arg(args, 3)});
    return {};
  });
}

ListTypes DefineListTypes(const ClassPtr& baseType) {
  ListTypes t;
  const Value baseSetKeyname = baseType->rawget("SetKeyname");

  t.array = Extend(baseType, "ArrayType");
  DefDefaultItemInit(*t.array);
  DefGetDefaultItem(*t.array);
  DefArrayItemAccess(*t.array);
  t.array->def("SetKeyname", [baseSetKeyname](const Values& args) -> Values {
    if (auto self = Self(args)) {
      const Value& name = Arg(args, 1);
      std::string field = name.isString() ? *name.asString() : std::string();
      self->rawset("getByIndex", Value(ElementGetter(field)));
      self->rawset("setByIndex", Value(ElementSetter(field)));
    }
    return Call(baseSetKeyname, args);
  });

  t.filePathArray = Extend(baseType, "FilePathArrayType");
  DefDefaultItemInit(*t.filePathArray);
  DefGetDefaultItem(*t.filePathArray);
  t.filePathArray->def("isMemberTypeFilePath",
                       [](const Values&) -> Values { return {Value::boolean(true)}; });

  t.floatArray = Extend(baseType, "FloatArrayType");
  detail::DefFieldAccessorInit(*t.floatArray, "dim");
  detail::DefFieldGetter(*t.floatArray, "GetDimension", "dim");
  return t;
}

}  // namespace glimmora::core::types
