/*
 * Carries the parts of the tagged value that depend on its kind and are too heavy to inline:
 * sharing, moving and releasing counted content, reading it back, comparing, hashing and calling.
 * The inline members of the class come here only when a counted kind is involved, and each switch
 * then picks the one live union member. Equality and hashing serve together as map key functions,
 * so a change to one has to be checked against the other. Calls check the kind first, then hold
 * the function while it runs.
 */
#include "value/value.h"

#include <cmath>
#include <limits>

#include "value/class_record.h"
#include "value/error.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::value {

std::string_view KindName(Kind kind) {
  static constexpr std::string_view names[] = {"nil",      "boolean",    "integer",    "number",  "string",
                                               "table",    "function",   "userdata",   "vector1", "vector2",
                                               "vector3",  "vector4",    "Quaternion", "Color",   "Matrix33",
                                               "Matrix44", "vectorarray"};
  // Checks the number of names only; their order must follow the enum by hand, since the kind is
  // used directly as the index.
  static_assert(std::size(names) == static_cast<size_t>(Kind::Count));
  return names[static_cast<size_t>(kind)];
}

Value& Value::AssignCounted(const Value& o) noexcept {
  if (this == &o) return *this;
  Payload copy;
  CopyPayload(o.kind_, o.p_, copy);  // before releasing ours: `o` may live inside what we hold
  DestroyPayload(kind_, p_);
  MovePayload(o.kind_, copy, p_);
  kind_ = o.kind_;
  return *this;
}

Value& Value::MoveAssignCounted(Value&& o) noexcept {
  if (this == &o) return *this;
  Payload taken;
  // The kind is saved and the source emptied before our own content is destroyed, because that
  // destruction may free the table the source sits in, as when a value takes over a cell of the
  // table it holds.
  const Kind k = o.kind_;
  MovePayload(k, o.p_, taken);
  o.kind_ = Kind::Nil;
  DestroyPayload(kind_, p_);
  MovePayload(k, taken, p_);
  kind_ = k;
  return *this;
}

// Builds the member with placement new because the target holds no live object; a plain assignment
// would try to release whatever bytes are there. The cases must cover the same kinds as Counted,
// or a copy would carry a kind without its content.
void Value::CopyCounted(Kind k, const Payload& from, Payload& to) noexcept {
  switch (k) {
    case Kind::String:
      new (&to.s) TextPtr(from.s);
      break;
    case Kind::Table:
      new (&to.t) TablePtr(from.t);
      break;
    case Kind::Function:
      new (&to.f) FunctionPtr(from.f);
      break;
    case Kind::Handle:
      new (&to.h) NativePtr(from.h);
      break;
    case Kind::Matrix33:
      new (&to.m3) std::shared_ptr<const maths::Matrix33>(from.m3);
      break;
    case Kind::Matrix44:
      new (&to.m4) std::shared_ptr<const maths::Matrix44>(from.m4);
      break;
    case Kind::VectorArray:
      new (&to.va) std::shared_ptr<const maths::AnyVectorArray>(from.va);
      break;
    default:
      break;
  }
}

template <class P>
static void MoveMember(P& from, P& to) noexcept {
  new (&to) P(std::move(from));
  from.~P();
}

void Value::MoveCounted(Kind k, Payload& from, Payload& to) noexcept {
  switch (k) {
    case Kind::String:
      return MoveMember(from.s, to.s);
    case Kind::Table:
      return MoveMember(from.t, to.t);
    case Kind::Function:
      return MoveMember(from.f, to.f);
    case Kind::Handle:
      return MoveMember(from.h, to.h);
    case Kind::Matrix33:
      return MoveMember(from.m3, to.m3);
    case Kind::Matrix44:
      return MoveMember(from.m4, to.m4);
    case Kind::VectorArray:
      return MoveMember(from.va, to.va);
    default:
      break;
  }
}

void Value::DestroyCounted(Kind k, Payload& p) noexcept {
  switch (k) {
    case Kind::String:
      return p.s.~TextPtr();
    case Kind::Table:
      return p.t.~TablePtr();
    case Kind::Function:
      return p.f.~FunctionPtr();
    case Kind::Handle:
      return p.h.~NativePtr();
    case Kind::Matrix33:
      return p.m3.~shared_ptr();
    case Kind::Matrix44:
      return p.m4.~shared_ptr();
    case Kind::VectorArray:
      return p.va.~shared_ptr();
    default:
      break;
  }
}

bool Value::isNil() const noexcept {
  if (isAbsent()) return true;
  // A released handle keeps the kind Handle, so it is nil here while isAbsent is false and truthy
  // is true.
  if (kind() == Kind::Handle) return p_.h->isReleased();
  return false;
}

bool Value::isObject() const noexcept {
  return isTable() && p_.t->classLink() != nullptr;
}

bool Value::isClass() const noexcept {
  return isTable() && p_.t->isClassRecord();
}

std::optional<bool> Value::asBoolean() const noexcept {
  if (isBoolean()) return p_.b;
  return std::nullopt;
}

std::optional<std::int64_t> Value::NumberAsInteger() const noexcept {
  if (isNumber()) {
    double d = p_.d;
    // The upper bound is exclusive: both literals round to 2^63 in size, and -2^63 fits an int64
    // while +2^63 does not, so casting it would be undefined. NaN fails the floor test, and
    // infinities pass it but fail the range. So 3.0 gives 3, and 2.5 gives nothing.
    if (std::floor(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
      return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<double> Value::asNumber() const noexcept {
  if (isInteger()) return static_cast<double>(p_.i);
  if (isNumber()) return p_.d;
  return std::nullopt;
}

// Answers a reference into this value, so it must not be used after the value changes or dies.
const TextPtr& Value::asText() const noexcept {
  static const TextPtr none;  // immutable: the answer for every other kind
  return isString() ? p_.s : none;
}

ClassPtr Value::asClass() const noexcept {
  if (!isTable() || !p_.t->isClassRecord()) return nullptr;
  return std::static_pointer_cast<ClassRecord>(p_.t);
}

const void* Value::address() const noexcept {
  switch (kind()) {
    case Kind::Table:
      return p_.t.get();
    case Kind::Function:
      return p_.f.get();
    case Kind::Handle:
      return p_.h.get();
    default:
      return nullptr;
  }
}

namespace {

template <class T>
bool SameBytes(const T* a, const T* b) {
  return *a == *b;
}

}  // namespace

bool operator==(const Value& a, const Value& b) noexcept {
  if (a.isNumeric() && b.isNumeric()) {
    // Two integers are compared without going through double, which would merge neighbours such as
    // 2^53 and 2^53 + 1. Mixed pairs do go through it, so 1 equals 1.0.
    if (a.isInteger() && b.isInteger()) return a.p_.i == b.p_.i;
    return *a.asNumber() == *b.asNumber();
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Nil:
      return true;
    case Kind::Boolean:
      return a.p_.b == b.p_.b;
    case Kind::String:
      // The pointer test is only a shortcut: equal texts can live in separate boxes, for instance
      // when two values were each made from a std::string.
      return a.p_.s == b.p_.s || a.p_.s->text() == b.p_.s->text();
    case Kind::Table:
    case Kind::Function:
    case Kind::Handle:
      return a.address() == b.address();
    case Kind::Vector1:
      return SameBytes(a.as<maths::vector1>(), b.as<maths::vector1>());
    case Kind::Vector2:
      return SameBytes(a.as<maths::vector2>(), b.as<maths::vector2>());
    case Kind::Vector3:
      return SameBytes(a.as<maths::vector3>(), b.as<maths::vector3>());
    case Kind::Vector4:
      return SameBytes(a.as<maths::vector4>(), b.as<maths::vector4>());
    case Kind::Quaternion:
      return SameBytes(a.as<maths::Quaternion>(), b.as<maths::Quaternion>());
    case Kind::Color:
      return SameBytes(a.as<maths::Color>(), b.as<maths::Color>());
    case Kind::Matrix33:
      return a.p_.m3 == b.p_.m3 || *a.p_.m3 == *b.p_.m3;
    case Kind::Matrix44:
      return a.p_.m4 == b.p_.m4 || *a.p_.m4 == *b.p_.m4;
    case Kind::VectorArray:
      return a.p_.va == b.p_.va || *a.p_.va == *b.p_.va;
    default:
      return false;
  }
}

size_t ValueHash::operator()(const Value& v) const noexcept {
  switch (v.kind()) {
    case Kind::String:
      return v.asText()->hash();
    case Kind::Integer:
      return std::hash<std::int64_t>{}(*v.asInteger());
    case Kind::Number:
      // 1 and 1.0 compare equal, so 1.0 must hash as the integer 1; 2.5 has no integer form and
      // hashes as a double.
      if (auto i = v.asInteger()) return std::hash<std::int64_t>{}(*i);
      return std::hash<double>{}(*v.asNumber());
    case Kind::Boolean:
      return *v.asBoolean() ? 1 : 2;
    case Kind::Table:
    case Kind::Function:
    case Kind::Handle:
      return std::hash<const void*>{}(v.address());
    default:
      // Vectors, colours, matrices and arrays hash by kind alone. That agrees with equality, but
      // all keys of one such kind collide, and lookups among them fall back to comparing one by
      // one.
      return static_cast<size_t>(v.kind());
  }
}

[[noreturn]] static void NotCallable(const Value& function) {
  throw Error("attempt to call a " + std::string(KindName(function.kind())) + " value");
}

Values Call(const Value& function, const Values& args) {
  const FunctionObject* f = function.functionPointer();
  if (!f) NotCallable(function);
  FunctionPtr keep = function.asFunction();  // the call may drop the last other holder
  return f->body(args);
}

void Call(const Value& function, Args args, Results& results) {
  const FunctionObject* f = function.functionPointer();
  if (!f) NotCallable(function);
  FunctionPtr keep = function.asFunction();  // the call may drop the last other holder
  CallKept(*f, args, results);
}

// Takes no share of the function, so the caller must keep it alive until this returns. The direct
// form is preferred because the other one needs the arguments copied into a vector.
void CallKept(const FunctionObject& function, Args args, Results& results) {
  results.clear();
  if (function.direct) return function.direct(args, results);
  results.assign(function.body(Values(args.begin(), args.end())));
}

Value CallFirst(const Value& function, const Values& args) {
  Values results = Call(function, args);
  return results.empty() ? Value() : std::move(results.front());
}

FunctionPtr MakeDirectFunction(std::string name, DirectBody direct) {
  // Wraps the direct form so that callers passing a vector can use it too. The lambda copies the
  // callable before the original is moved into the object below, so state it holds by value exists
  // twice, once for each form.
  auto list = [direct](const Values& args) -> Values {
    Results results;
    direct(Args(args), results);
    return results.take();
  };
  return std::make_shared<const FunctionObject>(FunctionObject{std::move(name), list, std::move(direct)});
}

}  // namespace glimmora::value
