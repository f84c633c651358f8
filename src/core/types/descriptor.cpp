#include "core/types/descriptor.h"

#include <string>

#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::core::types {

using detail::Self;

Value ReadMemberField(const Value& object, std::string_view name) {
  if (auto t = object.asTable()) return t->get(name);
  if (auto h = object.asHandle(); h && !h->isReleased())
    return runtime::Current().Get<value::ClassTable>().Get(*h, name);
  return Value();
}

bool WriteMemberField(const Value& object, std::string_view name, const Value& value) {
  if (auto t = object.asTable()) {
    t->set(name, value);
    return true;
  }
  if (auto h = object.asHandle(); h && !h->isReleased()) {
    const value::ClassTable& members = runtime::Current().Get<value::ClassTable>();
    if (!members.Writable(*h, name)) {
      ERROR("member " + std::string(name) + " of native type " + h->GetTypeName() + " cannot be written");
      return false;
    }
    // A refusal is logged by the member's own setter.
    return members.Set(*h, name, value);
  }
  return false;
}

void SetKeyname(const Value& descriptor, std::string_view name) {
  CallMethod(descriptor, "SetKeyname", {Value(name)});
}

Value GetValue(const Value& descriptor, const Value& object) {
  Values r = CallMethod(descriptor, "GetValue", {object});
  return r.empty() ? Value() : r.front();
}

bool SetValue(const Value& descriptor, const Value& object, const Value& value) {
  Values r = CallMethod(descriptor, "SetValue", {object, value});
  return !IsRefusal(r);
}

bool IsRefusal(const Values& answer) {
  return !answer.empty() && answer.front().isBoolean() && !answer.front().truthy();
}

bool IsMemberTypeReference(const Value& descriptor) {
  Values r = CallMethod(descriptor, "isMemberTypeReference");
  return !r.empty() && r.front().truthy();
}

bool IsMemberTypeFilePath(const Value& descriptor) {
  Values r = CallMethod(descriptor, "isMemberTypeFilePath");
  return !r.empty() && r.front().truthy();
}

namespace detail {

void KeepFunction(Table& self, std::string_view field, const Value& f) {
  if (f.isFunction()) self.rawset(field, f);
}

void DefAccessorInit(ClassRecord& cls, size_t getAt, size_t setAt) {
  cls.def("new", [getAt, setAt](const Values& args) -> Values {
    if (auto self = Self(args)) {
      KeepFunction(*self, "get", Arg(args, getAt + 1));
      KeepFunction(*self, "set", Arg(args, setAt + 1));
    }
    return {};
  });
}

void DefNoArgInit(ClassRecord& cls) {
  cls.def("new", [](const Values&) -> Values { return {}; });
}

void DefFieldAccessorInit(ClassRecord& cls, std::string field) {
  cls.def("new", [field = std::move(field)](const Values& args) -> Values {
    if (auto self = Self(args)) {
      self->rawset(field, Arg(args, 1));
      KeepFunction(*self, "get", Arg(args, 2));
      KeepFunction(*self, "set", Arg(args, 3));
    }
    return {};
  });
}

void DefFieldGetter(ClassRecord& cls, std::string_view method, std::string field) {
  cls.def(method, [field = std::move(field)](const Values& args) -> Values {
    auto self = Self(args);
    return {self ? self->get(field) : Value()};
  });
}

void DefFieldSetter(ClassRecord& cls, std::string_view method, std::string field) {
  cls.def(method, [field = std::move(field)](const Values& args) -> Values {
    if (auto self = Self(args)) self->rawset(field, Arg(args, 1));
    return {};
  });
}

}  // namespace detail

namespace {

Values False(const Values&) {
  return {Value::boolean(false)};
}

ClassPtr DefineBase() {
  ClassPtr cls = Extend(ObjectClass(), "BaseType");
  detail::DefAccessorInit(*cls, 0, 1);
  cls->def("SetKeyname", [](const Values& args) -> Values {
    auto self = Self(args);
    if (!self) return {};
    std::string name = Arg(args, 1).isString() ? *Arg(args, 1).asString() : std::string();
    self->rawset("keyname", Arg(args, 1));
    if (!self->get("get").isFunction())
      self->rawset("get", Value(MakeFunction("get", [name](const Values& a) -> Values {
                     return {ReadMemberField(Arg(a, 0), name)};
                   })));
    if (!self->get("set").isFunction())
      self->rawset("set", Value(MakeFunction("set", [name](const Values& a) -> Values {
                     return {Value::boolean(WriteMemberField(Arg(a, 0), name, Arg(a, 1)))};
                   })));
    return {};
  });
  cls->def("GetValue", [](const Values& args) -> Values {
    auto self = Self(args);
    if (!self) return {};
    return Call(self->get("get"), {Arg(args, 1)});
  });
  // Answers false when the setter refused the value (answered false), true otherwise.
  cls->def("SetValue", [](const Values& args) -> Values {
    auto self = Self(args);
    if (!self) return {};
    return {Value::boolean(!IsRefusal(Call(self->get("set"), {Arg(args, 1), Arg(args, 2)})))};
  });
  cls->def("isMemberTypeReference", False);
  cls->def("isMemberTypeFilePath", False);
  return cls;
}

// IntType and FloatType: (min, max, get, set); the range is for the editor, values are not clamped.
ClassPtr DefineRanged(const ClassPtr& base, std::string_view name) {
  ClassPtr cls = Extend(base, name);
  cls->def("new", [](const Values& args) -> Values {
    if (auto self = Self(args)) {
      self->rawset("min", Arg(args, 1));
      self->rawset("max", Arg(args, 2));
      detail::KeepFunction(*self, "get", Arg(args, 3));
      detail::KeepFunction(*self, "set", Arg(args, 4));
    }
    return {};
  });
  cls->def("GetMinMax", [](const Values& args) -> Values {
    auto self = Self(args);
    if (!self) return {};
    return {self->get("min"), self->get("max")};
  });
  return cls;
}

}  // namespace

ValueTypes DefineValueTypes() {
  ValueTypes t;
  t.base = DefineBase();
  t.boolean = Extend(t.base, "BoolType");
  t.text = Extend(t.base, "StringType");
  t.integer = DefineRanged(t.base, "IntType");
  t.real = DefineRanged(t.base, "FloatType");
  return t;
}

}  // namespace glimmora::core::types
