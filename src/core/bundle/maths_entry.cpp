/*
 * Converts vectors, quaternions, colours and matrices between live values and stored records with
 * one number per component. Both directions share one component order and one naming scheme, so
 * Components and Build must stay mirror images of each other. Reading first tries a single pass
 * over a record stored in place and falls back to looking up each name, which also reports what is
 * missing. A value is read whole or not at all.
 */
#include "core/bundle/maths_entry.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/bundle/info_entry.h"
#include "core/logging.h"
#include "value/text_form.h"

namespace glimmora::core::bundle {
namespace {

// The one list behind the kind test, the name lookup and MathsTypeNames. A new kind added here
// also needs its case in Components, ComponentCount and Build.
constexpr Kind kMathsKinds[] = {Kind::Vector1,    Kind::Vector2, Kind::Vector3,  Kind::Vector4,
                                Kind::Quaternion, Kind::Color,   Kind::Matrix33, Kind::Matrix44};

// Indexed by component position, so the order must match the one in Components and Build. Shorter
// vectors use only the front of the list.
constexpr std::string_view kVectorNames[] = {"x", "y", "z", "w"};
constexpr std::string_view kColorNames[] = {"r", "g", "b", "a"};

bool IsMathsKind(Kind kind) {
  for (Kind k : kMathsKinds)
    if (k == kind) return true;
  return false;
}

// The components of a maths value in stored order.
std::vector<float> Components(const Value& v) {
  switch (v.kind()) {
    case Kind::Vector1:
      return {v.as<maths::vector1>()->x};
    case Kind::Vector2: {
      const auto& a = *v.as<maths::vector2>();
      return {a.x, a.y};
    }
    case Kind::Vector3: {
      const auto& a = *v.as<maths::vector3>();
      return {a.x, a.y, a.z};
    }
    case Kind::Vector4: {
      const auto& a = *v.as<maths::vector4>();
      return {a.x, a.y, a.z, a.w};
    }
    case Kind::Quaternion: {
      const auto& q = *v.as<maths::Quaternion>();
      return {q.x, q.y, q.z, q.w};
    }
    case Kind::Color: {
      const auto& c = *v.as<maths::Color>();
      return {c.r, c.g, c.b, c.a};
    }
    // Matrices are indexed by column first but stored row by row, hence m[col][row]. The second
    // stored number of a Matrix33 is row 0, column 1, which is m[1][0].
    case Kind::Matrix33: {
      const auto& m = *v.as<maths::Matrix33>();
      std::vector<float> out;
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out.push_back(m[col][row]);
      return out;
    }
    case Kind::Matrix44: {
      const auto& m = *v.as<maths::Matrix44>();
      std::vector<float> out;
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) out.push_back(m[col][row]);
      return out;
    }
    default:
      return {};
  }
}

std::size_t ComponentCount(Kind kind) {
  switch (kind) {
    case Kind::Vector1:
      return 1;
    case Kind::Vector2:
      return 2;
    case Kind::Vector3:
      return 3;
    case Kind::Matrix33:
      return 9;
    case Kind::Matrix44:
      return 16;
    // Stands for Vector4, Quaternion and Color. Other kinds would get 4 as well, so call this only
    // with a maths kind.
    default:
      return 4;
  }
}

// The stored name of component i (0-based).
std::string ComponentName(Kind kind, std::size_t i) {
  // Matrix elements are named by their 1-based position in row order: a Matrix33 uses "1" to "9",
  // and row 1, column 0 (i = 3) is "4".
  if (kind == Kind::Matrix33 || kind == Kind::Matrix44) return std::to_string(i + 1);
  return std::string(kind == Kind::Color ? kColorNames[i] : kVectorNames[i]);
}

std::optional<Kind> KindOfName(std::string_view typeName) {
  for (Kind k : kMathsKinds)
    if (KindName(k) == typeName) return k;
  return std::nullopt;
}

// Expects at least ComponentCount(kind) numbers in c, in the order Components gives them; the size
// is not checked here.
Value Build(Kind kind, const std::vector<float>& c) {
  switch (kind) {
    case Kind::Vector1:
      return Value(maths::vector1{c[0]});
    case Kind::Vector2:
      return Value(maths::vector2(c[0], c[1]));
    case Kind::Vector3:
      return Value(maths::vector3(c[0], c[1], c[2]));
    case Kind::Vector4:
      return Value(maths::vector4(c[0], c[1], c[2], c[3]));
    case Kind::Quaternion:
      // The constructor takes w first, while the stored order is x, y, z, w, so c[3] leads.
      return Value(maths::Quaternion(c[3], c[0], c[1], c[2]));
    case Kind::Color:
      return Value(maths::Color{c[0], c[1], c[2], c[3]});
    case Kind::Matrix33: {
      maths::Matrix33 m(1.0f);
      // Undoes the row order of Components: c[5] is row 1, column 2 and goes to m[2][1]. Every
      // element of the starting matrix is overwritten.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m[col][row] = c[static_cast<std::size_t>(row * 3 + col)];
      return Value(m);
    }
    case Kind::Matrix44: {
      maths::Matrix44 m(1.0f);
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) m[col][row] = c[static_cast<std::size_t>(row * 4 + col)];
      return Value(m);
    }
    default:
      return {};
  }
}

}  // namespace

bool IsMathsValue(const Value& value) {
  return IsMathsKind(value.kind());
}

bool IsMathsTypeName(std::string_view typeName) {
  return KindOfName(typeName).has_value();
}

const std::vector<std::string_view>& MathsTypeNames() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (Kind k : kMathsKinds) out.push_back(KindName(k));
    return out;
  }();
  return names;
}

std::vector<float> MathsComponents(const Value& value) {
  return Components(value);
}

// Gives the same numbers as the vector form, but writes vectors, quaternions and colours straight
// into out without allocating. The result is the count written: elements of out past it keep their
// old content, and a value that is not a maths value gives 0.
std::size_t MathsComponents(const Value& value, std::array<float, kMostMathsComponents>& out) {
  switch (value.kind()) {
    case Kind::Vector1:
      out[0] = value.as<maths::vector1>()->x;
      return 1;
    case Kind::Vector2: {
      const auto& a = *value.as<maths::vector2>();
      out[0] = a.x, out[1] = a.y;
      return 2;
    }
    case Kind::Vector3: {
      const auto& a = *value.as<maths::vector3>();
      out[0] = a.x, out[1] = a.y, out[2] = a.z;
      return 3;
    }
    case Kind::Vector4: {
      const auto& a = *value.as<maths::vector4>();
      out[0] = a.x, out[1] = a.y, out[2] = a.z, out[3] = a.w;
      return 4;
    }
    case Kind::Quaternion: {
      const auto& q = *value.as<maths::Quaternion>();
      out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
      return 4;
    }
    case Kind::Color: {
      const auto& c = *value.as<maths::Color>();
      out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
      return 4;
    }
    default: {
      // Matrices, row by row.
      const std::vector<float> all = Components(value);
      for (std::size_t i = 0; i < all.size() && i < out.size(); ++i) out[i] = all[i];
      return std::min(all.size(), out.size());
    }
  }
}

std::string MathsComponentName(Kind kind, std::size_t i) {
  return ComponentName(kind, i);
}

TablePtr MakeMathsEntry(const Value& value) {
  return MakeMathsEntry(EntryKeys{}, value);
}

TablePtr MakeMathsEntry(const EntryKeys& keys, const Value& value) {
  // Callers get null for any other value and must test for it.
  if (!IsMathsValue(value)) return nullptr;
  TablePtr entry = MakeInfoEntry(keys, KindName(value.kind()));
  TablePtr members = EntryMembers(entry);
  const std::vector<float> components = Components(value);
  for (std::size_t i = 0; i < components.size(); ++i) {
    // Each float is widened to double, which is exact, so narrowing it again in ReadMathsRecord
    // gives back the same float.
    members->rawset(Value(ComponentName(value.kind(), i)),
                    Value(MakeLeafEntry(keys, keys.number, Num(static_cast<double>(components[i])))));
  }
  return entry;
}

namespace {

// The components of a vector, quaternion or colour stored in place, found in one pass; false when
// one is not stored as a number (the lookup below then says which), or for matrices.
bool ReadComponentsInPlace(const RecordView& record, Kind kind, std::vector<float>& components) {
  const EntryView* entry = record.entry();
  // Matrices are left to the lookup because their names are not in these lists and their keys may
  // be whole numbers.
  if (entry == nullptr || kind == Kind::Matrix33 || kind == Kind::Matrix44) return false;
  const std::string_view* names = kind == Kind::Color ? kColorNames : kVectorNames;
  // Receives the position of each named component; 0 means that the name was not found.
  std::array<std::int64_t, 4> at{};
  if (!entry->FindLastOf(names, components.size(), at.data())) return false;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (at[i] == 0) return false;
    // Any kind other than these three gives up the pass. Components already written do no harm,
    // since the lookup in ReadMathsRecord fills all of them again.
    switch (*entry->StoredKind(at[i])) {
      case FDatatype::DT_INT:
        // Goes through double as the lookup does, so a large integer is rounded the same way on
        // both paths.
        components[i] = static_cast<float>(static_cast<double>(entry->Int(at[i])));
        break;
      case FDatatype::DT_FLOAT:
        components[i] = static_cast<float>(static_cast<double>(entry->Float(at[i])));
        break;
      case FDatatype::DT_DOUBLE:
        components[i] = static_cast<float>(entry->Double(at[i]));
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

Value ReadMathsRecord(const Table& record) {
  return ReadMathsRecord(RecordView(record));
}

Value ReadMathsRecord(const RecordView& record) {
  const Value typeName = record.TypeName();
  const std::string* name = typeName.asString();
  // A type name that is not a text ends up with no kind, just like an unknown name, and both are
  // reported below.
  const std::optional<Kind> kind = name ? KindOfName(*name) : std::nullopt;
  if (!kind) {
    ERROR("BundleSystem: " + ToText(typeName) + " is not a stored maths value; it is left out");
    return {};
  }
  const std::size_t count = ComponentCount(*kind);
  // Sized before the fast pass, which takes the number of names to look for from this vector.
  std::vector<float> components(count);
  if (ReadComponentsInPlace(record, *kind, components)) return Build(*kind, components);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string component = ComponentName(*kind, i);
    // The text name is tried first; for matrices, element 4 is looked up as "4" and then as the
    // number 4.
    Value stored = record.Get(std::string_view(component)).value();
    // Matrix elements may come back under whole-number keys.
    if (stored.isAbsent() && (*kind == Kind::Matrix33 || *kind == Kind::Matrix44))
      stored = record.Get(Int(static_cast<std::int64_t>(i + 1))).value();
    const std::optional<double> number = stored.isNumeric() ? stored.asNumber() : std::nullopt;
    // One missing component drops the whole value: a Vector3 with x and y but no z gives none and
    // is not filled up with 0.
    if (!number) {
      ERROR("BundleSystem: stored " + *name + " has no number " + component + " (" + ToText(stored) +
            "); it is left out");
      return {};
    }
    components[i] = static_cast<float>(*number);
  }
  return Build(*kind, components);
}

}  // namespace glimmora::core::bundle
