/*
 * Implements classes and objects as linked tables: an object links to its class record, a class
 * record to its base, and field lookup follows those links. Extend derives a record by copying the
 * base's metadata and linking to it; ConstructFrom makes an object through the class's factory,
 * links it and runs the `new` that lookup finds. Type tests compare either records along the links
 * or type ids along the `super` fields. CallMethod finds an operation by lookup and passes the
 * receiver as first argument. Classes, type ids and registrations belong to the current runtime.
 */
#include "core/object_model.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <unordered_map>

#include "core/members/member_register.h"
#include "core/rtti_manager.h"
#include "core/script_class.h"
#include "platform/corelib/static_id.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/hash_code.h"
#include "value/native_type_record.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

constexpr std::string_view kStaticId = "_staticID";

ClassPtr MakeRoot() {
  auto root = std::make_shared<ClassRecord>();
  root->rawset("__members", Value(Table::Make()));
  root->rawset("__typeinfos", Value(Table::Make()));

  // The class link is the class for an object, but the base for a class record.
  auto rtti = [](const Table& self) { return Value(self.classLink()); };
  Describe(*root)
      .Method("new", [](Table& self) { SetStaticID(self, Value(corelib::GenerateStaticID())); })
      .Method("GetStaticID", [](const Table& self) { return GetStaticID(self); })
      .Method("SetStaticID", [](Table& self, const Value& id) { SetStaticID(self, id); })
      .Function("extend",
                [](const Value& receiver, const Value& name) {
                  ClassPtr base = receiver.asClass();
                  if (!base) throw Error("extend needs a class record");
                  if (name.isAbsent()) return Value(Extend(base));
                  return Value(Extend(base, ToText(name)));
                })
      .Function("implement",
                [](const Value& receiver, Args rest) {
                  // Unlike `extend`, which raises, this returns quietly when the receiver is not a
                  // class, and it skips arguments that are not classes.
                  ClassPtr cls = receiver.asClass();
                  if (!cls) return;
                  std::vector<ClassPtr> sources;
                  for (const Value& source : rest)
                    if (auto c = source.asClass()) sources.push_back(c);
                  Implement(cls, sources);
                })
      .Method("is", [](const Table& self, const Value& type) { return Is(self, type.asClass()); })
      .Method("isType", [](const Table& self, const Value& type) { return IsType(self, type.asClass()); })
      .Function("isTypeOrDriverType",
                [](const Value& self, const Value& other) { return IsTypeOrDriverType(self, other); })
      .Method("RTTI", rtti)
      .Method("GetMetatable", rtti)
      .Function("GetTypeName", [](const Value& self) { return GetTypeName(self); })
      .Function("GetTypeID", [](const Value& self) { return GetTypeID(self); })
      .Function("isArray", []() { return false; })
      .Function("GetObjectID", [](const Value& self) { return GetObjectID(self.address()); })
      .Method("OnString",
              [](const Table& self) {
                Value name = self.get("name");
                return "Object " + (name.isAbsent() ? std::string("n/a") : ToText(name));
              })
      .Function("cast",
                [](const Value& cls, const Value& record) {
                  ClassPtr c = cls.asClass();
                  return c ? Cast(c, record.asTable()) : TablePtr();
                })
      .Function("clone", [](const Value& self) { return Clone(self.asTable()); });
  DefineMemberOperations(*root);
  return root;
}

// Copies one level: the list is new, its entries are shared. A value that is not a table gives an
// empty list.
TablePtr CopyList(const Value& list) {
  auto copy = Table::Make();
  if (auto t = list.asTable())
    for (const auto& [k, v] : *t) copy->rawset(k, v);
  return copy;
}

// `seen` maps each source table to its copy, so a table reached by two paths is copied once and
// stays shared within the copy.
TablePtr DeepCopy(const TablePtr& src, std::unordered_map<const Table*, TablePtr>& seen) {
  if (!src) return nullptr;
  if (auto it = seen.find(src.get()); it != seen.end()) return it->second;
  TablePtr copy;
  // The class's factory gives the copy the right C++ type; `new` is not run, the fields come from
  // the loop below. Class records are excluded because their link is their base, whose factory
  // would make an object and not a record.
  if (auto cls = src->classLink(); cls && cls->factory() && !src->isClassRecord()) copy = cls->factory()();
  if (!copy) copy = src->isClassRecord() ? std::make_shared<ClassRecord>() : Table::Make(src->weakMode());
  // Must come before the fields are copied: a table that contains itself then finds its copy here,
  // where otherwise the recursion would not end.
  seen.emplace(src.get(), copy);
  copy->setClassLink(src->classLink());
  for (const auto& [k, v] : *src) {
    // Nested class records are shared, not copied, so a field such as `super` still refers to the
    // same class. Keys are taken over as they are.
    if (v.isTable() && !v.isClass())
      copy->rawset(k, Value(DeepCopy(v.asTable(), seen)));
    else
      copy->rawset(k, v);
  }
  return copy;
}

}  // namespace

value::ClassTable& ScriptClasses() {
  return runtime::Current().Get<value::ClassTable>();
}

void DescribeObjectClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<Object>(&MakeRoot);
}

const ClassPtr& ObjectClass() {
  return ScriptClasses().ScriptClass<Object>();
}

// An unnamed extension keeps the `__name` and `__typeid` copied from its base, so tests by type id
// cannot tell the two apart; Is and IsType compare records and can.
ClassPtr Extend(const ClassPtr& base, std::optional<std::string_view> name) {
  if (!base) throw Error("extend of a nil class");
  auto cls = std::make_shared<ClassRecord>();
  // 1-2. Copy the base's own "__" fields (name, type id, members, descriptors).
  for (const auto& [k, v] : *base)
    if (const std::string* s = k.asString(); s && s->rfind("__", 0) == 0) cls->rawset(k, v);
  // Taken from the base so that extending a typed class from script still yields objects of its
  // C++ type.
  cls->setFactory(base->factory());
  // 3. Field lookup continues in the base.
  cls->setClassLink(base);
  // Each class needs its own `super`: lookup would otherwise find the base's, and a climb would
  // skip a level.
  cls->rawset("super", Value(base));
  // 4. Members and descriptors are copies taken now; the descriptor objects are shared.
  cls->rawset("__members", Value(CopyList(base->rawget("__members"))));
  // Replaces the reference that the loop above copied, as for `__members`; sharing the base's list
  // would let a subclass's additions show up in the base.
  cls->rawset("__typeinfos", Value(CopyList(base->rawget("__typeinfos"))));
  // 5. A named class gets its own type id and is registered.
  if (name) {
    cls->rawset("__name", Value(*name));
    runtime::Runtime& rt = runtime::Current();
    cls->rawset("__typeid", Value::integer(rt.Get<value::TypeIds>().Record(*name)));
    // The record is registered with link, lists, name and id in place, but DefineClassMadeBy sets
    // its factory and `new` only after this returns.
    rt.Get<RttiManager>().RegisterClass(*name, cls);
  }
  return cls;
}

// The test uses `get`, so an inherited operation blocks a copy just as an own one does. The first
// source wins: if two sources both have `run`, the second finds the copied one and is skipped.
// Operations that a source merely inherits are not taken.
void Implement(const ClassPtr& receiver, const std::vector<ClassPtr>& sources) {
  for (const auto& source : sources) {
    if (!source) continue;
    for (const auto& [k, v] : *source)
      if (v.isFunction() && receiver->get(k).isAbsent()) receiver->rawset(k, v);
  }
}

TablePtr Construct(const ClassPtr& cls, const Values& args) {
  return ConstructFrom(cls, args);
}

TablePtr ConstructFrom(const ClassPtr& cls, Args args) {
  if (!cls) throw Error("attempt to construct a nil class");
  TablePtr object = cls->factory() ? cls->factory()() : Table::Make();
  // The link must be set before `new` runs, since the initialiser may look up fields and
  // operations through it.
  object->setClassLink(cls);
  Value init = cls->get("new");
  // Without an initialiser the linked object is returned as made. When there is one, whatever it
  // returns is dropped.
  if (!init.isFunction()) return object;
  if (args.empty()) {  // the usual case: the object alone, no heap list
    const Value self(object);
    Results results;
    Call(init, Args(&self, 1), results);
    return object;
  }
  Results results;
  constexpr std::size_t kFew = 12;  // the usual constructor: the object and its arguments on the stack
  // The object takes one slot, so up to 11 arguments fit in the 12; with 12 the heap list below is
  // used.
  if (args.size() < kFew) {
    std::array<Value, kFew> call;
    call[0] = Value(object);
    std::copy(args.begin(), args.end(), call.begin() + 1);
    Call(init, Args(call.data(), args.size() + 1), results);
    return object;
  }
  Values call;
  call.reserve(args.size() + 1);
  call.emplace_back(object);
  call.insert(call.end(), args.begin(), args.end());
  Call(init, call, results);
  return object;
}

// Starts at the link, so a class is not its own type: with B extending A, Is(B, A) is true and
// Is(B, B) false, while an object of B gives true for both.
bool Is(const Table& self, const ClassPtr& type) {
  if (!type) return false;
  for (const Table* t = self.classLink().get(); t; t = t->classLink().get())
    if (t == type.get()) return true;
  return false;
}

bool IsType(const Table& self, const ClassPtr& type) {
  if (!type) return false;
  for (const Table* t = &self; t; t = t->classLink().get())
    if (t == type.get()) return true;
  return false;
}

Value GetTypeName(const Value& self) {
  if (auto t = self.asTable()) return t->get("__name");
  if (auto h = self.asHandle()) {
    // Tested first because a type record is itself a native object: it answers with the name it
    // describes, not with the name of its own type.
    if (auto record = std::dynamic_pointer_cast<value::NativeTypeRecord>(h)) return Value(record->name());
    if (!h->isReleased()) return Value(h->GetTypeName());
  }
  return Value();
}

std::string GetTypeNameText(const Value& self) {
  Value name = GetTypeName(self);
  const std::string* s = name.asString();
  // An absent name, or one that is not a string, becomes the empty string.
  return s ? *s : std::string();
}

Value GetTypeID(const Value& self) {
  if (auto t = self.asTable()) return t->get("__typeid");
  if (auto h = self.asHandle()) {
    if (auto record = std::dynamic_pointer_cast<value::NativeTypeRecord>(h))
      return Value::integer(record->id());
    if (!h->isReleased()) return Value::integer(h->GetTypeID());
  }
  return Value();
}

bool IsTypeOrDriverType(const Value& self, const Value& other) {
  const Value target = GetTypeID(other);
  if (auto h = self.asHandle()) {
    // A native object or type record climbs its native bases.
    const value::NativeTypeRecord* type = std::dynamic_pointer_cast<value::NativeTypeRecord>(h).get();
    if (!type) type = h->RTTI();
    if (!type) return false;
    // A target without a type id, such as the root Object, matches every native type.
    if (target.isAbsent()) return true;
    return type->isTypeOrDriverType(*target.asInteger());
  }
  Value current = self;
  while (current.isTable()) {
    if (GetTypeID(current) == target) return true;
    // An object normally has no `super` of its own, so lookup yields its class's and the climb
    // goes straight to the class's base. Nothing is skipped, because the object's `__typeid` was
    // already its class's. The climb ends at Object, which has no `super`.
    current = current.asTable()->get("super");
  }
  return false;
}

Value GetStaticID(const Table& self) {
  // Goes through lookup, so an object without an id of its own answers one set on its class;
  // SetStaticID writes to the receiver itself.
  return self.get(kStaticId);
}

void SetStaticID(Table& self, Value id) {
  self.rawset(kStaticId, std::move(id));
}

std::string GetObjectID(const void* address) {
  // The longest text is 9 characters of prefix, 16 hex digits and the terminator, 26 in all.
  char text[40];
  std::snprintf(text, sizeof text, "table: 0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

// Relinks the given record in place and returns it. Neither the factory nor `new` runs, so its C++
// type and fields stay as they were.
TablePtr Cast(const ClassPtr& cls, const TablePtr& record) {
  if (record) record->setClassLink(cls);
  return record;
}

TablePtr Clone(const TablePtr& self) {
  std::unordered_map<const Table*, TablePtr> seen;
  return DeepCopy(self, seen);
}

namespace {

// The receiver and a few arguments side by side on the stack, as one argument span.
class ReceiverAndArgs {
 public:
  static constexpr size_t kInline = 8;
  // Needs fewer than kInline arguments, which callers check beforehand: the receiver takes slot 0
  // and leaves room for seven.
  ReceiverAndArgs(const Value& self, Args args) : count_(args.size() + 1) {
    // The slots are raw bytes, so only the values in use are constructed, and the destructor must
    // end exactly the first `count_`.
    new (&slots_[0]) Value(self);
    for (size_t i = 0; i < args.size(); ++i) new (&slots_[i + 1]) Value(args[i]);
  }
  // Copying would duplicate the raw bytes, and both objects would then destroy the same values.
  ReceiverAndArgs(const ReceiverAndArgs&) = delete;
  ReceiverAndArgs& operator=(const ReceiverAndArgs&) = delete;
  ~ReceiverAndArgs() {
    for (size_t i = 0; i < count_; ++i) std::launder(reinterpret_cast<Value*>(&slots_[i]))->~Value();
  }
  // Valid only while this object lives. It relies on a slot having the size and alignment of a
  // Value, so that the slots lie like an array.
  Args span() const { return Args(std::launder(reinterpret_cast<const Value*>(&slots_[0])), count_); }

 private:
  struct alignas(Value) Slot {
    unsigned char bytes[sizeof(Value)];
  };
  Slot slots_[kInline];
  size_t count_;
};

// Raises for a receiver that is not a table and for a name that does not resolve to a function, so
// callers can use the function pointer without a test.
Value FindMethod(const Value& self, std::string_view name) {
  const Table* t = self.tablePointer();
  if (!t) throw Error("attempt to index a " + std::string(KindName(self.kind())) + " value");
  Value f = t->get(name);
  if (!f.isFunction()) throw Error("attempt to call a nil value (method '" + std::string(name) + "')");
  return f;
}

}  // namespace

// A function with a direct body takes the receiver and the arguments from the stack, as the direct
// form does; only the lists the caller gives and takes are on the heap.
Values CallMethod(const Value& self, std::string_view name, Values args) {
  const Value f = FindMethod(self, name);  // kept for the whole call
  // Refers to the function held by `f`, not by the table, so an operation that replaces its own
  // field while running does not free itself.
  const FunctionObject& function = *f.functionPointer();
  if (function.direct && args.size() < ReceiverAndArgs::kInline) {
    Results results;
    const ReceiverAndArgs call(self, Args(args));
    function.direct(call.span(), results);
    return results.take();
  }
  // Reached without a direct body or with eight or more arguments; the receiver is put in front of
  // the caller's list.
  args.insert(args.begin(), self);
  return Call(f, args);
}

void CallMethod(const Value& self, std::string_view name, Args args, Results& results) {
  const Value f = FindMethod(self, name);  // kept for the whole call
  // Seven arguments still fit beside the receiver; from eight on the span has to come from a heap
  // list.
  if (args.size() >= ReceiverAndArgs::kInline) {
    Values list;
    list.reserve(args.size() + 1);
    list.push_back(self);
    list.insert(list.end(), args.begin(), args.end());
    return CallKept(*f.functionPointer(), Args(list), results);
  }
  const ReceiverAndArgs call(self, args);
  CallKept(*f.functionPointer(), call.span(), results);
}

}  // namespace glimmora::core
