#pragma once
// Value: the one tagged value of the dynamic layer.
//
// Kinds are closed (Kind::Count). Absent (Nil), false, 0 and "0" are distinct; integer (int64) and
// number (double) are distinct kinds, although they compare equal by value as the script side does
// (1 == 1.0). Tables, objects and class records are all the kind Table: an object is a table whose
// class link is set, a class record is a table of type ClassRecord. Maths values are held inline,
// matrices and uniform arrays (VectorArray: a vector2array, vector3array or vector4array) in an
// immutable shared box and texts in a shared one (SharedText), so that a value is two words of
// content and a kind (24 bytes) and copying a string shares its text.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "maths/maths.h"
#include "maths/vector_arrays.h"
#include "value/native_object.h"
#include "value/shared_text.h"

namespace glimmora::value {

class Table;
class ClassRecord;
namespace detail {
struct TableCells;
}
struct FunctionObject;
class Value;

using TablePtr = std::shared_ptr<Table>;
using ClassPtr = std::shared_ptr<ClassRecord>;
using FunctionPtr = std::shared_ptr<const FunctionObject>;
using Values = std::vector<Value>;

enum class Kind : std::uint8_t {
  Nil,
  Boolean,
  Integer,
  Number,
  String,
  Table,
  Function,
  Handle,
  Vector1,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Matrix33,
  Matrix44,
  VectorArray,
  Count
};

std::string_view KindName(Kind kind);

class Value {
 public:
  Value() noexcept {}  // absent
  Value(const Value& o) noexcept : kind_(o.kind_) { CopyPayload(kind_, o.p_, p_); }
  Value(Value&& o) noexcept : kind_(o.kind_) {
    MovePayload(kind_, o.p_, p_);
    o.kind_ = Kind::Nil;
  }
  // Values without counted content (absent, booleans, numbers, vectors, ...) are assigned inline;
  // the others release and share their references out of line.
  Value& operator=(const Value& o) noexcept {
    if (Counted(kind_) || Counted(o.kind_)) return AssignCounted(o);
    if (this != &o) CopyPlain(o.kind_, o.p_, p_);
    kind_ = o.kind_;
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (Counted(kind_) || Counted(o.kind_)) return MoveAssignCounted(std::move(o));
    if (this == &o) return *this;
    CopyPlain(o.kind_, o.p_, p_);
    kind_ = o.kind_;
    o.kind_ = Kind::Nil;
    return *this;
  }
  ~Value() { DestroyPayload(kind_, p_); }

  // Scalars written in place, without a value made to be moved in (hot loops write their results so).
  void setBoolean(bool b) noexcept {
    DestroyPayload(kind_, p_);
    new (&p_) Payload();
    p_.b = b;
    kind_ = Kind::Boolean;
  }
  void setNumber(double d) noexcept {
    DestroyPayload(kind_, p_);
    new (&p_) Payload();
    p_.d = d;
    kind_ = Kind::Number;
  }

  static Value boolean(bool b) noexcept {
    Value v(Kind::Boolean);
    v.p_.b = b;
    return v;
  }
  static Value integer(std::int64_t i) noexcept {
    Value v(Kind::Integer);
    v.p_.i = i;
    return v;
  }
  static Value number(double d) noexcept {
    Value v(Kind::Number);
    v.p_.d = d;
    return v;
  }
  static Value string(std::string s) { return Value(std::move(s)); }

  Value(std::string s) : Value(TextPtr::Make(std::move(s))) {}
  Value(std::string_view s) : Value(std::string(s)) {}
  Value(const char* s) : Value(std::string(s)) {}
  // A string value sharing the text.
  Value(TextPtr text) noexcept {
    if (text) Emplace<Kind::String>(p_.s, std::move(text));
  }
  template <class T, std::enable_if_t<std::is_base_of_v<Table, T>, int> = 0>
  Value(std::shared_ptr<T> t) noexcept {
    if (t) Emplace<Kind::Table>(p_.t, std::static_pointer_cast<Table>(std::move(t)));
  }
  Value(FunctionPtr f) noexcept {
    if (f) Emplace<Kind::Function>(p_.f, std::move(f));
  }
  template <class T, std::enable_if_t<std::is_base_of_v<NativeObject, T>, int> = 0>
  Value(std::shared_ptr<T> h) noexcept {
    if (h) Emplace<Kind::Handle>(p_.h, std::static_pointer_cast<NativeObject>(std::move(h)));
  }
  Value(maths::vector1 v) noexcept : kind_(Kind::Vector1) { new (&p_.v1) maths::vector1(v); }
  Value(maths::vector2 v) noexcept : kind_(Kind::Vector2) { new (&p_.v2) maths::vector2(v); }
  Value(maths::vector3 v) noexcept : kind_(Kind::Vector3) { new (&p_.v3) maths::vector3(v); }
  Value(maths::vector4 v) noexcept : kind_(Kind::Vector4) { new (&p_.v4) maths::vector4(v); }
  Value(maths::Quaternion q) noexcept : kind_(Kind::Quaternion) { new (&p_.q) maths::Quaternion(q); }
  Value(maths::Color c) noexcept : kind_(Kind::Color) { new (&p_.c) maths::Color(c); }
  Value(const maths::Matrix33& m) {
    Emplace<Kind::Matrix33>(p_.m3, std::make_shared<const maths::Matrix33>(m));
  }
  Value(const maths::Matrix44& m) {
    Emplace<Kind::Matrix44>(p_.m4, std::make_shared<const maths::Matrix44>(m));
  }
  // A uniform array, boxed: copies of the value share the box, which nothing changes.
  Value(maths::AnyVectorArray array) {
    Emplace<Kind::VectorArray>(p_.va, std::make_shared<const maths::AnyVectorArray>(std::move(array)));
  }
  Value(maths::vector2array array) : Value(maths::AnyVectorArray(std::move(array))) {}
  Value(maths::vector3array array) : Value(maths::AnyVectorArray(std::move(array))) {}
  Value(maths::vector4array array) : Value(maths::AnyVectorArray(std::move(array))) {}
  // No implicit bool, int or double: say which kind is meant.
  Value(bool) = delete;
  Value(int) = delete;
  Value(double) = delete;

  Kind kind() const noexcept { return kind_; }
  bool isAbsent() const noexcept { return kind_ == Kind::Nil; }
  // Absent, or an engine handle whose native object has been released.
  bool isNil() const noexcept;
  // Script truth: everything but absent and false.
  bool truthy() const noexcept { return !isAbsent() && !(kind_ == Kind::Boolean && !p_.b); }

  bool isBoolean() const noexcept { return kind() == Kind::Boolean; }
  bool isInteger() const noexcept { return kind() == Kind::Integer; }
  bool isNumber() const noexcept { return kind() == Kind::Number; }
  bool isNumeric() const noexcept { return isInteger() || isNumber(); }
  bool isString() const noexcept { return kind() == Kind::String; }
  bool isTable() const noexcept { return kind() == Kind::Table; }
  bool isFunction() const noexcept { return kind() == Kind::Function; }
  bool isHandle() const noexcept { return kind() == Kind::Handle; }
  // A table linked to a class record (an object), or a class record.
  bool isObject() const noexcept;
  bool isClass() const noexcept;

  std::optional<bool> asBoolean() const noexcept;
  // Integers, and numbers with an integral value.
  std::optional<std::int64_t> asInteger() const noexcept {
    if (kind_ == Kind::Integer) return p_.i;
    return NumberAsInteger();
  }
  std::optional<double> asNumber() const noexcept;  // integers and numbers as double
  const std::string* asString() const noexcept { return isString() ? &p_.s->text() : nullptr; }
  // Whether this is the text `text` (no value is made to compare with).
  bool isText(std::string_view text) const noexcept {
    const std::string* s = asString();
    return s != nullptr && *s == text;
  }
  // The shared text of a string value (null for the other kinds).
  const TextPtr& asText() const noexcept;
  // Reference accessors answer copies, so that reading from a temporary value is safe.
  TablePtr asTable() const noexcept { return isTable() ? p_.t : nullptr; }
  ClassPtr asClass() const noexcept;
  FunctionPtr asFunction() const noexcept { return isFunction() ? p_.f : nullptr; }
  NativePtr asHandle() const noexcept { return isHandle() ? p_.h : nullptr; }
  // The box of a uniform array (shared, not copied), null for the other kinds.
  std::shared_ptr<const maths::AnyVectorArray> asVectorArray() const noexcept {
    return kind_ == Kind::VectorArray ? p_.va : nullptr;
  }
  // Borrowing forms for hot paths; never call them on a temporary.
  const Table* tablePointer() const noexcept { return isTable() ? p_.t.get() : nullptr; }
  const FunctionObject* functionPointer() const noexcept { return isFunction() ? p_.f.get() : nullptr; }
  NativeObject* handlePointer() const noexcept { return isHandle() ? p_.h.get() : nullptr; }
  template <class T>
  std::shared_ptr<T> asHandleOf() const noexcept {
    return std::dynamic_pointer_cast<T>(asHandle());
  }
  template <class T>
  const T* as() const noexcept;  // maths values by type

  // Same kind and value; integers and numbers compare by value; references by identity.
  friend bool operator==(const Value& a, const Value& b) noexcept;

  // Identity of a reference value (table, function, handle), null for the others.
  const void* address() const noexcept;

 private:
  std::optional<std::int64_t> NumberAsInteger() const noexcept;
  // The value's content, by kind. Reference kinds (and matrices, boxed) are shared pointers; a table
  // keeps some of its cells as weak pointers (`w`, never in a Value).
  union Payload {
    Payload() noexcept : raw{0, 0} {}
    ~Payload() {}
    std::uint64_t raw[2];  // what a new payload starts as, so that copying one copies defined bytes
    bool b;
    std::int64_t i;
    double d;
    TextPtr s;
    TablePtr t;
    FunctionPtr f;
    NativePtr h;
    maths::vector1 v1;
    maths::vector2 v2;
    maths::vector3 v3;
    maths::vector4 v4;
    maths::Quaternion q;
    maths::Color c;
    std::shared_ptr<const maths::Matrix33> m3;
    std::shared_ptr<const maths::Matrix44> m4;
    std::shared_ptr<const maths::AnyVectorArray> va;
    std::weak_ptr<const void> w;
  };
  static_assert(sizeof(Payload) == 16, "a value's content fits two words");

  // Kinds whose content holds a reference count.
  static constexpr bool Counted(Kind k) noexcept {
    // One test, as every copy, move and release asks it: the kinds' bits in one word.
    constexpr std::uint32_t counted =
        1u << static_cast<unsigned>(Kind::String) | 1u << static_cast<unsigned>(Kind::Table) |
        1u << static_cast<unsigned>(Kind::Function) | 1u << static_cast<unsigned>(Kind::Handle) |
        1u << static_cast<unsigned>(Kind::Matrix33) | 1u << static_cast<unsigned>(Kind::Matrix44) |
        1u << static_cast<unsigned>(Kind::VectorArray);
    static_assert(static_cast<unsigned>(Kind::Count) <= 32, "a kind's bit fits the word");
    return (counted >> static_cast<unsigned>(k) & 1u) != 0;
  }
  // Copies content without references. Scalars (absent, booleans, integers, numbers) take one word
  // and a zero second word, so that a copy right after a scalar was written reads no wider than the
  // write (a wider read of a just-written word waits for the write to reach the cache).
  static void CopyPlain(Kind k, const Payload& from, Payload& to) noexcept {
    static_assert(Kind::Nil < Kind::Number && Kind::Boolean < Kind::Number && Kind::Integer < Kind::Number &&
                      Kind::Number < Kind::String && Kind::Number < Kind::Vector1,
                  "the one-word kinds come first");
    if (k <= Kind::Number) {
      std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), sizeof(std::uint64_t));
      std::memset(reinterpret_cast<char*>(&to) + sizeof(std::uint64_t), 0, sizeof(std::uint64_t));
    } else {
      std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), sizeof(Payload));
    }
  }
  static void CopyPayload(Kind k, const Payload& from, Payload& to) noexcept {
    if (Counted(k))
      CopyCounted(k, from, to);
    else
      CopyPlain(k, from, to);
  }
  // Moves the content; `from` is left without content (its kind must be reset by the caller).
  static void MovePayload(Kind k, Payload& from, Payload& to) noexcept {
    if (Counted(k))
      MoveCounted(k, from, to);
    else
      CopyPlain(k, from, to);
  }
  static void DestroyPayload(Kind k, Payload& p) noexcept {
    if (Counted(k)) DestroyCounted(k, p);
  }
  Value& AssignCounted(const Value& o) noexcept;
  Value& MoveAssignCounted(Value&& o) noexcept;
  static void CopyCounted(Kind k, const Payload& from, Payload& to) noexcept;
  static void MoveCounted(Kind k, Payload& from, Payload& to) noexcept;
  static void DestroyCounted(Kind k, Payload& p) noexcept;

  explicit Value(Kind k) noexcept : kind_(k) {}
  template <Kind K, class P>
  void Emplace(P& member, P content) noexcept {
    new (&member) P(std::move(content));
    kind_ = K;
  }

  Payload p_;
  Kind kind_ = Kind::Nil;

  friend class Table;
  friend struct detail::TableCells;
};
static_assert(sizeof(Value) == 24, "a value is its content and a kind");

template <class T>
const T* Value::as() const noexcept {
  if constexpr (std::is_same_v<T, maths::Matrix33>) {
    return kind_ == Kind::Matrix33 ? p_.m3.get() : nullptr;
  } else if constexpr (std::is_same_v<T, maths::Matrix44>) {
    return kind_ == Kind::Matrix44 ? p_.m4.get() : nullptr;
  } else if constexpr (std::is_same_v<T, maths::AnyVectorArray>) {
    return kind_ == Kind::VectorArray ? p_.va.get() : nullptr;
  } else if constexpr (std::is_same_v<T, maths::vector2array> || std::is_same_v<T, maths::vector3array> ||
                       std::is_same_v<T, maths::vector4array>) {
    return kind_ == Kind::VectorArray ? std::get_if<T>(p_.va.get()) : nullptr;
  } else if constexpr (std::is_same_v<T, maths::vector1>) {
    return kind_ == Kind::Vector1 ? &p_.v1 : nullptr;
  } else if constexpr (std::is_same_v<T, maths::vector2>) {
    return kind_ == Kind::Vector2 ? &p_.v2 : nullptr;
  } else if constexpr (std::is_same_v<T, maths::vector3>) {
    return kind_ == Kind::Vector3 ? &p_.v3 : nullptr;
  } else if constexpr (std::is_same_v<T, maths::vector4>) {
    return kind_ == Kind::Vector4 ? &p_.v4 : nullptr;
  } else if constexpr (std::is_same_v<T, maths::Quaternion>) {
    return kind_ == Kind::Quaternion ? &p_.q : nullptr;
  } else if constexpr (std::is_same_v<T, maths::Color>) {
    return kind_ == Kind::Color ? &p_.c : nullptr;
  } else if constexpr (std::is_same_v<T, bool>) {
    return kind_ == Kind::Boolean ? &p_.b : nullptr;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return kind_ == Kind::Integer ? &p_.i : nullptr;
  } else if constexpr (std::is_same_v<T, double>) {
    return kind_ == Kind::Number ? &p_.d : nullptr;
  } else {
    static_assert(sizeof(T) == 0, "as<T> reads the maths and scalar kinds");
    return nullptr;
  }
}

// Hashing and equality for values used as map keys outside tables: texts by content, numbers by
// value (an integral number hashes as the integer), references by identity.
struct ValueHash {
  size_t operator()(const Value& v) const noexcept;
};
struct ValueKeyEqual {
  bool operator()(const Value& a, const Value& b) const noexcept { return a == b; }
};

// Shorthands for the common scalar kinds.
inline Value Bool(bool b) {
  return Value::boolean(b);
}
inline Value Int(std::int64_t i) {
  return Value::integer(i);
}
inline Value Num(double d) {
  return Value::number(d);
}
inline const Value& Nil() {
  static const Value nil;
  return nil;
}

// isNil of the object base: true for absent, and for a native handle that has lost its class binding.
inline bool isNil(const Value& v) {
  return v.isNil();
}

}  // namespace glimmora::value
