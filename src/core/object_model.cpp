#include "core/object_model.h"

#include <cstdio>
#include <new>
#include <unordered_map>

#include "core/members/member_register.h"
#include "core/rtti_manager.h"
#include "platform/corelib/static_id.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/hash_code.h"
#include "value/native_type_record.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

constexpr std::string_view kStaticId = "_staticID";

TablePtr Self(const Values& args) {
  return Arg(args, 0).asTable();
}

ClassPtr MakeRoot() {
  auto root = std::make_shared<ClassRecord>();
  root->rawset("__members", Value(Table::Make()));
  root->rawset("__typeinfos", Value(Table::Make()));

  root->defDirect("new", [](Args args, Results&) {
    if (auto self = Arg(args, 0).asTable()) SetStaticID(*self, Value(corelib::GenerateStaticID()));
  });
  root->def("GetStaticID", [](const Values& args) -> Values {
    auto self = Self(args);
    return {self ? GetStaticID(*self) : Value()};
  });
  root->def("SetStaticID", [](const Values& args) -> Values {
    if (auto self = Self(args)) SetStaticID(*self, Arg(args, 1));
    return {};
  });
  root->def("extend", [](const Values& args) -> Values {
    ClassPtr base = Arg(args, 0).asClass();
    if (!base) throw Error("extend needs a class record");
    const Value& name = Arg(args, 1);
    if (name.isAbsent()) return {Value(Extend(base))};
    return {Value(Extend(base, ToText(name)))};
  });
  root->def("implement", [](const Values& args) -> Values {
    ClassPtr receiver = Arg(args, 0).asClass();
    if (!receiver) return {};
    std::vector<ClassPtr> sources;
    for (size_t i = 1; i < args.size(); ++i)
      if (auto c = args[i].asClass()) sources.push_back(c);
    Implement(receiver, sources);
    return {};
  });
  root->def("is", [](const Values& args) -> Values {
    auto self = Self(args);
    return {Value::boolean(self && Is(*self, Arg(args, 1).asClass()))};
  });
  root->def("isType", [](const Values& args) -> Values {
    auto self = Self(args);
    return {Value::boolean(self && IsType(*self, Arg(args, 1).asClass()))};
  });
  root->def("isTypeOrDriverType", [](const Values& args) -> Values {
    return {Value::boolean(IsTypeOrDriverType(Arg(args, 0), Arg(args, 1)))};
  });
  auto rtti = [](const Values& args) -> Values {
    auto self = Self(args);
    return {self ? Value(self->classLink()) : Value()};
  };
  root->def("RTTI", rtti);
  root->def("GetMetatable", rtti);
  root->def("GetTypeName", [](const Values& args) -> Values { return {GetTypeName(Arg(args, 0))}; });
  root->def("GetTypeID", [](const Values& args) -> Values { return {GetTypeID(Arg(args, 0))}; });
  root->def("isArray", [](const Values&) -> Values { return {Value::boolean(false)}; });
  root->def("GetObjectID",
            [](const Values& args) -> Values { return {Value(GetObjectID(Arg(args, 0).address()))}; });
  root->def("OnString", [](const Values& args) -> Values {
    auto self = Self(args);
    Value name = self ? self->get("name") : Value();
    return {Value("Object " + (name.isAbsent() ? std::string("n/a") : ToText(name)))};
  });
  root->def("cast", [](const Values& args) -> Values {
    ClassPtr cls = Arg(args, 0).asClass();
    return {Value(cls ? Cast(cls, Arg(args, 1).asTable()) : TablePtr())};
  });
  root->def("clone", [](const Values& args) -> Values { return {Value(Clone(Self(args)))}; });
  DefineMemberOperations(*root);
  return root;
}

TablePtr CopyList(const Value& list) {
  auto copy = Table::Make();
  if (auto t = list.asTable())
    for (const auto& [k, v] : *t) copy->rawset(k, v);
  return copy;
}

TablePtr DeepCopy(const TablePtr& src, std::unordered_map<const Table*, TablePtr>& seen) {
  if (!src) return nullptr;
  if (auto it = seen.find(src.get()); it != seen.end()) return it->second;
  TablePtr copy;
  if (auto cls = src->classLink(); cls && cls->factory() && !src->isClassRecord()) copy = cls->factory()();
  if (!copy) copy = src->isClassRecord() ? std::make_shared<ClassRecord>() : Table::Make(src->weakMode());
  seen.emplace(src.get(), copy);
  copy->setClassLink(src->classLink());
  for (const auto& [k, v] : *src) {
    if (v.isTable() && !v.isClass())
      copy->rawset(k, Value(DeepCopy(v.asTable(), seen)));
    else
      copy->rawset(k, v);
  }
  return copy;
}

}  // namespace

const ClassPtr& ObjectClass() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key, MakeRoot);
}

ClassPtr Extend(const ClassPtr& base, std::optional<std::string_view> name) {
  if (!base) throw Error("extend of a nil class");
  auto cls = std::make_shared<ClassRecord>();
  // 1-2. Copy the base's own "__" fields (name, type id, members, descriptors).
  for (const auto& [k, v] : *base)
    if (const std::string* s = k.asString(); s && s->rfind("__", 0) == 0) cls->rawset(k, v);
  cls->setFactory(base->factory());
  // 3. Field lookup continues in the base.
  cls->setClassLink(base);
  cls->rawset("super", Value(base));
  // 4. Members and descriptors are copies taken now; the descriptor objects are shared.
  cls->rawset("__members", Value(CopyList(base->rawget("__members"))));
  cls->rawset("__typeinfos", Value(CopyList(base->rawget("__typeinfos"))));
  // 5. A named class gets its own type id and is registered.
  if (name) {
    cls->rawset("__name", Value(*name));
    runtime::Runtime& rt = runtime::Current();
    cls->rawset("__typeid", Value::integer(rt.Get<value::TypeIds>().Record(*name)));
    rt.Get<RttiManager>().RegisterClass(*name, cls);
  }
  return cls;
}

void Implement(const ClassPtr& receiver, const std::vector<ClassPtr>& sources) {
  for (const auto& source : sources) {
    if (!source) continue;
    for (const auto& [k, v] : *source)
      if (v.isFunction() && receiver->get(k).isAbsent()) receiver->rawset(k, v);
  }
}

TablePtr Construct(const ClassPtr& cls, const Values& args) {
  if (!cls) throw Error("attempt to construct a nil class");
  TablePtr object = cls->factory() ? cls->factory()() : Table::Make();
  object->setClassLink(cls);
  Value init = cls->get("new");
  if (!init.isFunction()) return object;
  if (args.empty()) {  // the usual case: the object alone, no heap list
    const Value self(object);
    Results results;
    Call(init, Args(&self, 1), results);
    return object;
  }
  Values call;
  call.reserve(args.size() + 1);
  call.emplace_back(object);
  call.insert(call.end(), args.begin(), args.end());
  Call(init, call);
  return object;
}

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
    if (auto record = std::dynamic_pointer_cast<value::NativeTypeRecord>(h)) return Value(record->name());
    if (!h->isReleased()) return Value(h->GetTypeName());
  }
  return Value();
}

std::string GetTypeNameText(const Value& self) {
  Value name = GetTypeName(self);
  const std::string* s = name.asString();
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
    if (target.isAbsent()) return true;
    return type->isTypeOrDriverType(*target.asInteger());
  }
  Value current = self;
  while (current.isTable()) {
    if (GetTypeID(current) == target) return true;
    current = current.asTable()->get("super");
  }
  return false;
}

Value GetStaticID(const Table& self) {
  return self.get(kStaticId);
}

void SetStaticID(Table& self, Value id) {
  self.rawset(kStaticId, std::move(id));
}

std::string GetObjectID(const void* address) {
  char text[40];
  std::snprintf(text, sizeof text, "table: 0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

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
  ReceiverAndArgs(const Value& self, Args args) : count_(args.size() + 1) {
    new (&slots_[0]) Value(self);
    for (size_t i = 0; i < args.size(); ++i) new (&slots_[i + 1]) Value(args[i]);
  }
  ReceiverAndArgs(const ReceiverAndArgs&) = delete;
  ReceiverAndArgs& operator=(const ReceiverAndArgs&) = delete;
  ~ReceiverAndArgs() {
    for (size_t i = 0; i < count_; ++i) std::launder(reinterpret_cast<Value*>(&slots_[i]))->~Value();
  }
  Args span() const { return Args(std::launder(reinterpret_cast<const Value*>(&slots_[0])), count_); }

 private:
  struct alignas(Value) Slot {
    unsigned char bytes[sizeof(Value)];
  };
  Slot slots_[kInline];
  size_t count_;
};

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
  const FunctionObject& function = *f.functionPointer();
  if (function.direct && args.size() < ReceiverAndArgs::kInline) {
    Results results;
    const ReceiverAndArgs call(self, Args(args));
    function.direct(call.span(), results);
    return results.take();
  }
  args.insert(args.begin(), self);
  return Call(f, args);
}

void CallMethod(const Value& self, std::string_view name, Args args, Results& results) {
  const Value f = FindMethod(self, name);  // kept for the whole call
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
