/*
 * Keeps the stack's elements in a table field of the object itself and binds the C++ methods under
 * script names, so both sides work on the same data. Each operation fetches that table afresh. A
 * missing table reads as an empty stack, and Push makes one on demand.
 */
#include "core/containers/stack.h"
#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::core {
namespace {

ClassPtr MakeClass() {
  ClassPtr cls = DefineClass<Stack>(ObjectClass(), "Stack", [](Stack& self, const Values&) { self.Init(); });
  value::ClassBuilder<Stack> stack = Describe<Stack>(*cls);
  for (const char* name : {"Init", "Reset", "Clear"}) stack.Method(name, [](Stack& s) { s.Init(); });
  stack.Method("Push", [](Stack& s, const Value& value) { s.Push(value); })
      .Method("Pop", [](Stack& s) { return s.Pop(); })
      .Method("Front", [](const Stack& s) { return s.Front(); })
      .Method("Count", [](const Stack& s) { return s.Count(); });
  return cls;
}

}  // namespace

void DescribeStackClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<Stack>(&MakeClass);
}

const ClassPtr& Stack::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<Stack>();
}

TablePtr Stack::list() const {
  TablePtr l = rawget("_stackList").asTable();
  return l;
}

void Stack::Init() {
  // Replaces the table rather than emptying it, so a holder of the old list keeps its elements.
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
  // An absent value at the last index removes it: with length 3, element 3 is read first, then
  // erased, leaving length 2.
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
