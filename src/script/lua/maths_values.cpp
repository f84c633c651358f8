// Maths values in scripts: userdata that hold a copy of the value. Components read and write by name
// (x, y, z, w; r, g, b, a for colours; matrices by position 1..9 or 1..16, column after column), and
// the arithmetic operators work as the maths module's do. Writing a component changes this copy only.
#include <lauxlib.h>

#include <array>
#include <cstring>
#include <string>

#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

// The components of a vector-like value: up to four floats with one-letter names.
struct Components {
  value::Kind kind = value::Kind::Nil;
  std::array<float, 4> v{};
  int count = 0;
  const char* names = "";
};

// A value of a kind not tested here, such as a matrix, comes back with its kind set but count 0
// and no names. Arithmetic and Product test for that count.
Components Read(const value::Value& value) {
  Components c;
  c.kind = value.kind();
  if (auto p = value.as<maths::vector1>()) c = {c.kind, {p->x}, 1, "x"};
  if (auto p = value.as<maths::vector2>()) c = {c.kind, {p->x, p->y}, 2, "xy"};
  if (auto p = value.as<maths::vector3>()) c = {c.kind, {p->x, p->y, p->z}, 3, "xyz"};
  if (auto p = value.as<maths::vector4>()) c = {c.kind, {p->x, p->y, p->z, p->w}, 4, "xyzw"};
  if (auto p = value.as<maths::Quaternion>()) c = {c.kind, {p->x, p->y, p->z, p->w}, 4, "xyzw"};
  if (auto p = value.as<maths::Color>()) c = {c.kind, {p->r, p->g, p->b, p->a}, 4, "rgba"};
  return c;
}

// The inverse of Read. A kind with no case gives an absent value, which PushResult turns into a
// script error.
value::Value Write(const Components& c) {
  const auto& v = c.v;
  switch (c.kind) {
    case value::Kind::Vector1:
      return value::Value(maths::vector1{v[0]});
    case value::Kind::Vector2:
      return value::Value(maths::vector2(v[0], v[1]));
    case value::Kind::Vector3:
      return value::Value(maths::vector3(v[0], v[1], v[2]));
    case value::Kind::Vector4:
      return value::Value(maths::vector4(v[0], v[1], v[2], v[3]));
    case value::Kind::Quaternion:
      // This constructor takes w first, while Read stores x, y, z, w, so v[3] leads.
      return value::Value(maths::Quaternion(v[3], v[0], v[1], v[2]));
    case value::Kind::Color:
      return value::Value(maths::Color{v[0], v[1], v[2], v[3]});
    default:
      return value::Value();
  }
}

// Null for anything but a maths box, so operators can pass numbers or other userdata here. The
// metatable is recognised by address. When there is none, lua_getmetatable pushes nothing, so the
// early return leaves the stack level.
ValueBox* MathsAt(lua_State* L, int index) {
  HostState& host = HostOf(L);
  if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
  const bool maths = lua_topointer(L, -1) == host.mathsMetaId;
  lua_pop(L, 1);
  return maths ? static_cast<ValueBox*>(lua_touserdata(L, index)) : nullptr;
}

int ComponentIndex(const Components& c, const char* name, size_t length) {
  if (length != 1) return -1;
  const char* at = std::strchr(c.names, name[0]);
  // Searching for a zero byte makes strchr answer the terminator, which `*at` rejects. For
  // example, "z" in "xyz" gives 2.
  return at && *at ? static_cast<int>(at - c.names) : -1;
}

// The pointer leads into the value itself, so it must not outlast the value or a change to it.
const float* MatrixData(const value::Value& value, int& size) {
  if (auto m = value.as<maths::Matrix33>()) return size = 9, &(*m)[0][0];
  if (auto m = value.as<maths::Matrix44>()) return size = 16, &(*m)[0][0];
  return size = 0, nullptr;
}

int Index(lua_State* L) {
  const value::Value& value = static_cast<ValueBox*>(lua_touserdata(L, 1))->value;
  int size = 0;
  if (const float* m = MatrixData(value, size)) {
    const lua_Integer i = luaL_checkinteger(L, 2);
    // Positions count from 1: in a 3x3 matrix, 4 reads m[3], the top of the second column. A
    // position out of range reads as nil, while a key that is no integer raises an error above.
    if (i < 1 || i > size) return 0;
    lua_pushnumber(L, m[i - 1]);
    return 1;
  }
  size_t n = 0;
  // A number key is turned into its text here, and a key of another type gives null; both end as
  // nil.
  const char* name = lua_tolstring(L, 2, &n);
  const Components c = Read(value);
  const int at = name ? ComponentIndex(c, name, n) : -1;
  if (at < 0) return 0;
  lua_pushnumber(L, c.v[static_cast<size_t>(at)]);
  return 1;
}

int NewIndex(lua_State* L) {
  auto* box = static_cast<ValueBox*>(lua_touserdata(L, 1));
  size_t n = 0;
  const char* name = luaL_checklstring(L, 2, &n);
  Components c = Read(box->value);
  const int at = ComponentIndex(c, name, n);
  if (at < 0)
    return luaL_error(L, "%s has no component '%s'", std::string(value::KindName(c.kind)).c_str(), name);
  // luaL_checknumber raises before the box is touched, so a failed assignment leaves the old value
  // whole.
  c.v[static_cast<size_t>(at)] = static_cast<float>(luaL_checknumber(L, 3));
  box->value = Write(c);
  return 0;
}

int PushResult(lua_State* L, const value::Value& value) {
  if (value.isAbsent()) return luaL_error(L, "these maths values cannot be combined");
  PushMaths(HostOf(L), L, value);
  return 1;
}

// The result keeps a's kind and count, so callers first make sure both operands are of one kind.
Components Combine(Components a, const Components& b, float (*op)(float, float)) {
  for (int i = 0; i < a.count; ++i)
    a.v[static_cast<size_t>(i)] = op(a.v[static_cast<size_t>(i)], b.v[static_cast<size_t>(i)]);
  return a;
}

Components Scale(Components a, float s) {
  for (int i = 0; i < a.count; ++i) a.v[static_cast<size_t>(i)] *= s;
  return a;
}

int Arithmetic(lua_State* L, float (*op)(float, float)) {
  ValueBox* a = MathsAt(L, 1);
  ValueBox* b = MathsAt(L, 2);
  if (!a || !b || a->value.kind() != b->value.kind()) return PushResult(L, value::Value());
  const Components ca = Read(a->value);
  // Two matrices pass the kind test but have no components, so they are refused here.
  if (ca.count == 0) return PushResult(L, value::Value());
  return PushResult(L, Write(Combine(ca, Read(b->value), op)));
}

int Add(lua_State* L) {
  return Arithmetic(L, [](float x, float y) { return x + y; });
}

int Subtract(lua_State* L) {
  return Arithmetic(L, [](float x, float y) { return x - y; });
}

// The algebraic products come first because two quaternions would otherwise also fit the
// component-wise product at the end. Matrices and quaternions act from the left only: a vector4
// times a 4x4 matrix reaches the kind test and gives an absent value. Two vector3 values multiply
// by component: (1, 2, 3) * (2, 2, 2) is (2, 4, 6).
value::Value Product(const value::Value& a, const value::Value& b) {
  if (auto m = a.as<maths::Matrix44>()) {
    if (auto n = b.as<maths::Matrix44>()) return value::Value(maths::Matrix44((*m) * (*n)));
    if (auto v = b.as<maths::vector4>()) return value::Value(maths::vector4((*m) * (*v)));
  }
  if (auto m = a.as<maths::Matrix33>()) {
    if (auto n = b.as<maths::Matrix33>()) return value::Value(maths::Matrix33((*m) * (*n)));
    if (auto v = b.as<maths::vector3>()) return value::Value(maths::vector3((*m) * (*v)));
  }
  if (auto p = a.as<maths::Quaternion>()) {
    if (auto q = b.as<maths::Quaternion>()) return value::Value(maths::Quaternion((*p) * (*q)));
    if (auto v = b.as<maths::vector3>()) return value::Value(maths::vector3((*p) * (*v)));
  }
  if (a.kind() != b.kind()) return value::Value();
  const Components ca = Read(a);
  if (ca.count == 0) return value::Value();
  return Write(Combine(ca, Read(b), [](float x, float y) { return x * y; }));
}

int Multiply(lua_State* L) {
  return Guarded(L, [L](HostState&) {
    ValueBox* a = MathsAt(L, 1);
    ValueBox* b = MathsAt(L, 2);
    if (a && b) return PushResult(L, Product(a->value, b->value));
    // Lua calls __mul when either operand has it, so the number may stand on either side.
    // lua_isnumber accepts numeric strings as well.
    ValueBox* vector = a ? a : b;
    const int scalar = a ? 2 : 1;
    if (!vector || !lua_isnumber(L, scalar)) return PushResult(L, value::Value());
    // Scale leaves a matrix as it is, and Write then answers absent, so a matrix times a number
    // raises the error.
    return PushResult(L, Write(Scale(Read(vector->value), static_cast<float>(lua_tonumber(L, scalar)))));
  });
}

int Divide(lua_State* L) {
  ValueBox* a = MathsAt(L, 1);
  if (!a || !lua_isnumber(L, 2)) return PushResult(L, value::Value());
  // Scales by the reciprocal: (2, 4) / 2 becomes (2, 4) * 0.5, which is (1, 2). A zero divisor
  // raises no error; the components become infinite or NaN.
  return PushResult(L, Write(Scale(Read(a->value), 1.0f / static_cast<float>(lua_tonumber(L, 2)))));
}

int Negate(lua_State* L) {
  return PushResult(L, Write(Scale(Read(static_cast<ValueBox*>(lua_touserdata(L, 1))->value), -1.0f)));
}

int Equal(lua_State* L) {
  ValueBox* a = MathsAt(L, 1);
  ValueBox* b = MathsAt(L, 2);
  // Lua may call __eq with another kind of userdata on one side; MathsAt then gives null and the
  // answer is false.
  lua_pushboolean(L, a && b && a->value == b->value);
  return 1;
}

int Text(lua_State* L) {
  const value::Value& value = static_cast<ValueBox*>(lua_touserdata(L, 1))->value;
  luaL_Buffer text;
  luaL_buffinit(L, &text);
  luaL_addstring(&text, std::string(value::KindName(value.kind())).c_str());
  luaL_addchar(&text, '(');
  int size = 0;
  const float* m = MatrixData(value, size);
  const Components c = Read(value);
  const int count = m ? size : c.count;
  for (int i = 0; i < count; ++i) {
    if (i) luaL_addstring(&text, ", ");
    lua_pushnumber(L, m ? m[i] : c.v[static_cast<size_t>(i)]);
    // luaL_addvalue takes the number off the top of the stack, where the buffer may keep its own
    // slot, so nothing else may be left above it.
    luaL_addvalue(&text);
  }
  luaL_addchar(&text, ')');
  luaL_pushresult(&text);
  return 1;
}

}  // namespace

// Relies on the order of the enum: the maths kinds must stay one unbroken run from Vector1 up to
// Count.
bool IsMaths(value::Kind kind) {
  return kind >= value::Kind::Vector1 && kind < value::Kind::Count;
}

// Makes a new userdata on each push, with no table by address as proxies have. Equal values are
// thus separate objects: `==` compares them through Equal, but as table keys they differ.
void PushMaths(HostState& host, lua_State* L, const value::Value& value) {
  NewBox<ValueBox>(L, host.refs.mathsMeta, value);
}

void MakeMathsMetatable(HostState& host, lua_State* L) {
  const luaL_Reg functions[] = {{"__index", &Index},   {"__newindex", &NewIndex},
                                {"__add", &Add},       {"__sub", &Subtract},
                                {"__mul", &Multiply},  {"__div", &Divide},
                                {"__unm", &Negate},    {"__eq", &Equal},
                                {"__tostring", &Text}, {"__gc", &DestroyBox<ValueBox>},
                                {nullptr, nullptr}};
  host.refs.mathsMeta = NewLockedMetatable(L, functions);
  lua_rawgeti(L, LUA_REGISTRYINDEX, host.refs.mathsMeta);
  // The registry reference serves to attach the metatable, the address to recognise it in MathsAt.
  // The registry keeps the table alive, so no other object can take that address.
  host.mathsMetaId = lua_topointer(L, -1);
  lua_pop(L, 1);
}

}  // namespace glimmora::script::lua
