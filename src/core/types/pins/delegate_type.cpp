#include "core/types/pins/delegate_type.h"

#include <string>

#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/pins/type_names.h"
#include "core/types/type_tests.h"

namespace glimmora::core::types::pins {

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
  Describe(*cls).Method("new", [](Table& self) { self.rawset("_infoList", Value(Table::Make())); });
  detail::DefFieldSetter(*cls, "SetArgsInfo", "_infoList");
  detail::DefFieldGetter(*cls, "GetArgsInfo", "_infoList");
  auto isType = [](const Value& self, const Value& other) -> bool {
    TablePtr mine = ArgsOf(self);
    TablePtr theirs = ArgsOf(other);
    if (!mine || !theirs || mine->length() != theirs->length()) return false;
    for (std::int64_t i = 1; i <= mine->length(); ++i)
      if (!TypeIsType(ArgType(*mine, i), ArgType(*theirs, i))) return false;
    return true;
  };
  Describe(*cls)
      .Function("GetDisplayName",
                [](const Value& self) {
                  std::string text = "\nEventDelegateType:(\n";
                  if (TablePtr list = ArgsOf(self))
                    for (std::int64_t i = 1; i <= list->length(); ++i)
                      text += DisplayName(ArgType(*list, i)) + ",\n";
                  return text + ")";
                })
      .Function("isType", isType)
      .Function("isTypeOrDriverType", [isType, self_record](const Value& self, const Value& other) {
        return other.tablePointer() == self_record || isType(self, other);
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
