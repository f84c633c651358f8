#include "core/containers/stack.h"
#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

std::shared_ptr<Stack> Self(const Values& args) {
  return std::dynamic_pointer_cast<Stack>(Arg(args, 0).asTable());
}

ClassPtr MakeClass() {
  ClassPtr cls = DefineClass<Stack>(ObjectClass(), "Stack", [](Stack& self, const Values&) { self.Init(); });
  for (const char* name : {"Init", "Reset", "Clear"})
    cls->def(name, [](const Values& a) -> Values {
      if (auto s = Self(a)) s->Init();
      return {};
    });
  cls->def("Push", [](const Values& a) -> Values {
    if (auto s = Self(a)) s->Push(Arg(a, 1));
    return {};
  });
  cls->def("Pop", [](const Values& a) -> Values {
    auto s = Self(a);
    return {s ? s->Pop() : Value()};
  });
  cls->def("Front", [](const Values& a) -> Values {
    auto s = Self(a);
    return {s ? s->Front() : Value()};
  });
  cls->def("Count", [](const Values& a) -> Values {
    auto s = Self(a);
    return {Int(s ? s->Count() : 0)};
  });
  return cls;
}

}  // namespace

const ClassPtr& Stack::Class() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key, [] { return MakeClass(); });
}

TablePtr Stack::list() const {
  TablePtr l = rawget("_stackList").asTable();
  return l;
}

void Stack::Init() {
  rawset("_stackList", Value(Table::Make()));
}

void Stack::Push(const Value& value) {
  if (value.isAbsent()) return;
  if (!list()) Init();
  list()->push(value);
}

Value Stack::Pop() {
  TablePtr l = list();
  if (!l || l->length() == 0) return Value();
  const std::int64_t n = l->length();
  Value top = l->at(n);
  l->rawset(n, Value());
  return top;
}

Value Stack::Front() const {
  TablePtr l = list();
  return l && l->length() > 0 ? l->at(l->length()) : Value();
}

std::int64_t Stack::Count() const {
  TablePtr l = list();
  return l ? l->length() : 0;
}

}  // namespace glimmora::core
