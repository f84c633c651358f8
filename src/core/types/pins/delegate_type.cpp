#include "core/types/pins/delegate_type.h"

#include <string>

#include "core/types/descriptor.h"
#include "core/types/pins/type_names.h"
#include "core/types/type_tests.h"

namespace glimmora::core::types::pins {

using detail::Self;

namespace {

TablePtr ArgsOf(const Value& type) {
  const Table* t = type.tablePointer();
  return t ? t->get("_infoList").asTable() : nullptr;
}

Value ArgType(const Table& list, std::int64_t i) {
  return CallIfAnswers(list.at(i), "GetRtti");
}

}  // namespace

ClassPtr DefineEventDelegateType(const ClassPtr& baseType) {
  ClassPtr cls = Extend(baseType, "EventDelegateType");
  const Table* self_record = cls.get();
  cls->def("new", [](const Values& args) -> Values {
    if (auto self = Self(args)) self->rawset("_infoList", Value(Table::Make()));
    return {};
  });
  detail::DefFieldSetter(*cls, "SetArgsInfo", "_infoList");
  detail::DefFieldGetter(*cls, "GetArgsInfo", "_infoList");
  cls->def("GetDisplayName", [](const Values& args) -> Values {
    std::string text = "\nEventDelegateType:(\n";
    if (TablePtr list = ArgsOf(Arg(args, 0)))
      for (std::int64_t i = 1; i <= list->length(); ++i) text += DisplayName(ArgType(*list, i)) + ",\n";
    return {Value(text + ")")};
  });
  auto isType = [](const Values& args) -> bool {
    TablePtr mine = ArgsOf(Arg(args, 0));
    TablePtr theirs = ArgsOf(Arg(args, 1));
    if (!mine || !theirs || mine->length() != theirs->length()) return false;
    for (std::int64_t i = 1; i <= mine->length(); ++i)
      if (!TypeIsType(ArgType(*mine, i), ArgType(*theirs, i))) return false;
    return true;
  };
  cls->def("isType", [isType](const Values& args) -> Values { return {Value::boolean(isType(args))}; });
  cls->def("isTypeOrDriverType", [isType, self_record](const Values& args) -> Values {
    if (Arg(args, 1).tablePointer() == self_record) return {Value::boolean(true)};
    return {Value::boolean(isType(args))};
  });
  cls->rawset("DEFAULT_DELEGATE_TYPE", Value(MakeDelegateType(cls, Table::Make())));
  return cls;
}

ClassPtr MakeDelegateType(const ClassPtr& delegateType, const TablePtr& argumentRecords) {
  ClassPtr type = Extend(delegateType);
  CallMethod(Value(type), "SetArgsInfo", {Value(argumentRecords)});
  return type;
}

}  // namespace glimmora::core::types::pins
