// The `bit` table older scripts use (the operations of the LuaBitOp library): 32-bit operations whose
// results are signed 32-bit integers. Numbers are taken modulo 2^32 after rounding.
#include <lauxlib.h>

#include <cmath>
#include <cstdint>

#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

std::uint32_t Bits(lua_State* L, int index) {
  // An integer gives its low 32 bits directly; going through a double would lose bits above 2^53.
  // Any other argument must convert to a number, or luaL_checknumber raises a Lua error.
  if (lua_isinteger(L, index)) return static_cast<std::uint32_t>(lua_tointeger(L, index));
  // In the default rounding mode ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  const double rounded = std::nearbyint(static_cast<double>(luaL_checknumber(L, index)));
  // NaN and the infinities have no remainder to convert, so they read as 0.
  if (!std::isfinite(rounded)) return 0;
  double wrapped = std::fmod(rounded, 4294967296.0);
  // fmod keeps the sign of its first operand: -1 stays -1 here and becomes 4294967295, all bits
  // set.
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<std::uint32_t>(wrapped);
}

int PushBits(lua_State* L, std::uint32_t bits) {
  // The cast through a signed type makes 0xffffffff reach the script as -1.
  lua_pushinteger(L, static_cast<std::int32_t>(bits));
  return 1;
}

template <class Op>
int Fold(lua_State* L, Op op) {
  // The first argument is required; alone, it comes back merely wrapped to 32 bits.
  std::uint32_t bits = Bits(L, 1);
  for (int i = 2, n = lua_gettop(L); i <= n; ++i) bits = op(bits, Bits(L, i));
  return PushBits(L, bits);
}

unsigned Count(lua_State* L) {
  // Only the low five bits count, so 33 shifts by 1 and -1 by 31. This keeps the C++ shifts
  // defined, as shifting by 32 or more is not.
  return Bits(L, 2) & 31u;
}

int ToBit(lua_State* L) {
  return PushBits(L, Bits(L, 1));
}

int Not(lua_State* L) {
  return PushBits(L, ~Bits(L, 1));
}

int And(lua_State* L) {
  return Fold(L, [](std::uint32_t a, std::uint32_t b) { return a & b; });
}

int Or(lua_State* L) {
  return Fold(L, [](std::uint32_t a, std::uint32_t b) { return a | b; });
}

int Xor(lua_State* L) {
  return Fold(L, [](std::uint32_t a, std::uint32_t b) { return a ^ b; });
}

int ShiftLeft(lua_State* L) {
  return PushBits(L, Bits(L, 1) << Count(L));
}

int ShiftRight(lua_State* L) {
  return PushBits(L, Bits(L, 1) >> Count(L));
}

int ShiftRightArithmetic(lua_State* L) {
  // The signed type makes the shift copy the sign bit: -8 shifted by 1 gives -4.
  const auto value = static_cast<std::int32_t>(Bits(L, 1));
  return PushBits(L, static_cast<std::uint32_t>(value >> Count(L)));
}

int RotateLeft(lua_State* L) {
  const std::uint32_t b = Bits(L, 1);
  const unsigned n = Count(L);
  // A count of 0 is handled apart because b >> 32 would be undefined.
  return PushBits(L, n ? (b << n) | (b >> (32 - n)) : b);
}

int RotateRight(lua_State* L) {
  const std::uint32_t b = Bits(L, 1);
  const unsigned n = Count(L);
  return PushBits(L, n ? (b >> n) | (b << (32 - n)) : b);
}

int Swap(lua_State* L) {
  const std::uint32_t b = Bits(L, 1);
  // Reverses the four bytes: 0x12345678 becomes 0x78563412.
  return PushBits(L, (b >> 24) | ((b >> 8) & 0xff00u) | ((b << 8) & 0xff0000u) | (b << 24));
}

int ToHex(lua_State* L) {
  std::uint32_t b = Bits(L, 1);
  lua_Integer digits = lua_isnoneornil(L, 2) ? 8 : luaL_checkinteger(L, 2);
  const char* alphabet = "0123456789abcdef";
  if (digits < 0) {
    digits = -digits;
    alphabet = "0123456789ABCDEF";
  }
  if (digits > 8) digits = 8;
  char text[8];
  // Digits are filled from the right, lowest four bits first, so a short width keeps the low end:
  // 0x12345678 with width 4 gives "5678".
  for (lua_Integer i = digits - 1; i >= 0; --i) {
    text[i] = alphabet[b & 15u];
    b >>= 4;
  }
  lua_pushlstring(L, text, static_cast<size_t>(digits));
  return 1;
}

}  // namespace

void OpenBitLibrary(lua_State* L) {
  const luaL_Reg functions[] = {{"tobit", &ToBit},
                                {"tohex", &ToHex},
                                {"bnot", &Not},
                                {"band", &And},
                                {"bor", &Or},
                                {"bxor", &Xor},
                                {"lshift", &ShiftLeft},
                                {"rshift", &ShiftRight},
                                {"arshift", &ShiftRightArithmetic},
                                {"rol", &RotateLeft},
                                {"ror", &RotateRight},
                                {"bswap", &Swap},
                                {nullptr, nullptr}};
  // The new table stays on top of the stack for the caller to store.
  luaL_newlib(L, functions);
}

}  // namespace glimmora::script::lua
