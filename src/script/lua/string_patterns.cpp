// The string library's pattern functions (find, match, gmatch, gsub) with the script's instruction
// budget counted while they match. Lua's own matcher runs in C, where no stop hook ever fires, so
// a backtracking pattern could hold the host for as long as it likes; this matcher follows the same
// pattern language and charges its steps to the call's budget, raising the budget error where the
// script called it.
#include <lauxlib.h>

#include <cctype>
#include <cstddef>
#include <cstring>

#include "script/lua/bridge.h"

namespace glimmora::script::lua {
namespace {

constexpr char kEscape = '%';
// A find pattern holding none of these is searched as plain text by PlainFind; one of them
// anywhere sends it through Match.
constexpr const char* kSpecials = "^$*+?.([%-";
constexpr int kMaxCaptures = 32;
// Bounds how deep Match may call itself through captures and repetitions, so a pattern raises an
// error before it can use up the C stack.
constexpr int kMaxDepth = 200;
// Both markers are negative so that they can never be mistaken for a real capture length, which is
// zero or more.
constexpr std::ptrdiff_t kUnfinished = -1;
constexpr std::ptrdiff_t kPosition = -2;
// Steps are handed to the budget in chunks; each chunk also looks whether the call passed its deadline.
constexpr std::int64_t kStepChunk = 1000;

struct Capture {
  const char* init;
  std::ptrdiff_t length;
};

// The pointers reach into strings that Lua owns, so the subject and the pattern must stay on the
// stack or in upvalues while a state is in use.
struct MatchState {
  lua_State* L;
  HostState* host;
  const char* sourceBegin;
  const char* sourceEnd;
  const char* patternEnd;
  int depth;
  // Captures opened so far; entries of `capture` at or above this index are stale.
  int level;
  std::int64_t steps;
  Capture capture[kMaxCaptures];
};

// Steps gather in the state and go to the host once they reach kStepChunk: at 999 gathered, one
// more step hands over 1000 and starts again from zero. The budget is looked at only then, which
// keeps the usual step to an addition and a comparison.
void ChargeSteps(MatchState& ms, std::int64_t steps) {
  ms.steps += steps;
  if (ms.steps < kStepChunk) return;
  ms.host->CountInstructions(ms.steps);
  ms.steps = 0;
  if (ms.host->exhausted()) RaiseBudgetError(*ms.host, ms.L);
}

void Step(MatchState& ms) {
  ChargeSteps(ms, 1);
}

// Answers the place just after the single-character item at `p`, where a repetition sign may
// stand: one character on for `a`, two for `%a`, past the closing bracket for a set.
const char* ClassEnd(MatchState& ms, const char* p) {
  switch (*p++) {
    case kEscape:
      if (p == ms.patternEnd) luaL_error(ms.L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^') ++p;
      // The first character is consumed before the test for ']', so a ']' right after '[' or '[^'
      // belongs to the set: `[]a]` holds ']' and 'a'.
      do {
        if (p == ms.patternEnd) luaL_error(ms.L, "malformed pattern (missing ']')");
        if (*(p++) == kEscape && p < ms.patternEnd) ++p;
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

// `c` must be 0 to 255, as the ctype functions require, so callers convert through unsigned char.
// A letter that names no class, or a sign such as '.', stands for itself.
bool MatchClass(int c, int cl) {
  bool result;
  switch (std::tolower(cl)) {
    case 'a':
      result = std::isalpha(c);
      break;
    case 'c':
      result = std::iscntrl(c);
      break;
    case 'd':
      result = std::isdigit(c);
      break;
    case 'g':
      result = std::isgraph(c);
      break;
    case 'l':
      result = std::islower(c);
      break;
    case 'p':
      result = std::ispunct(c);
      break;
    case 's':
      result = std::isspace(c);
      break;
    case 'u':
      result = std::isupper(c);
      break;
    case 'w':
      result = std::isalnum(c);
      break;
    case 'x':
      result = std::isxdigit(c);
      break;
    case 'z':  // the zero byte (an older class Lua 5.4 still takes)
      result = c == 0;
      break;
    default:
      return cl == c;
  }
  // An upper-case letter takes the complement: for '7', `%d` is true and `%D` is false.
  return std::isupper(cl) ? !result : result;
}

// `p` is at '[', `classEnd` at the closing ']'.
bool MatchBracketClass(int c, const char* p, const char* classEnd) {
  // `found` is the answer to give when a member fits. In `[^a]` it is false, so 'a' answers false
  // and a character that runs through the whole set answers true.
  bool found = true;
  if (*(p + 1) == '^') {
    found = false;
    ++p;
  }
  while (++p < classEnd) {
    if (*p == kEscape) {
      ++p;
      // An escaped class cannot begin a range: `[%a-z]` holds the letters, '-' and 'z'.
      if (MatchClass(c, static_cast<unsigned char>(*p))) return found;
    } else if (*(p + 1) == '-' && p + 2 < classEnd) {
      // A '-' makes a range only with an end before the closing bracket, so in `[a-]` it is an
      // ordinary member. `p` moves to the range's end, and the start is read two places back.
      p += 2;
      if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p)) return found;
    } else if (static_cast<unsigned char>(*p) == c) {
      return found;
    }
  }
  return !found;
}

bool SingleMatch(const MatchState& ms, const char* s, const char* p, const char* ep) {
  // The end of the subject matches no item, not even '.', which also ends the loops in MaxExpand
  // and MinExpand.
  if (s >= ms.sourceEnd) return false;
  const int c = static_cast<unsigned char>(*s);
  switch (*p) {
    case '.':
      return true;
    case kEscape:
      return MatchClass(c, static_cast<unsigned char>(*(p + 1)));
    case '[':
      return MatchBracketClass(c, p, ep - 1);
    default:
      return static_cast<unsigned char>(*p) == c;
  }
}

const char* Match(MatchState& ms, const char* s, const char* p);

// `p` is at the two delimiters after `%b`. For `%b()` on "(a(b))" the depth goes 1, 2, 1, 0, and
// the answer is the place after the sixth character.
const char* MatchBalance(MatchState& ms, const char* s, const char* p) {
  if (p >= ms.patternEnd - 1) luaL_error(ms.L, "malformed pattern (missing arguments to '%%b')");
  if (s >= ms.sourceEnd || *s != *p) return nullptr;
  const char open = *p, close = *(p + 1);
  int depth = 1;
  while (++s < ms.sourceEnd) {
    Step(ms);
    // The closing character is tested first, so equal delimiters work: with both the same, the
    // next occurrence closes the match instead of nesting.
    if (*s == close) {
      if (--depth == 0) return s + 1;
    } else if (*s == open) {
      ++depth;
    }
  }
  return nullptr;
}

const char* MaxExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
  std::ptrdiff_t i = 0;
  while (SingleMatch(ms, s + i, p, ep)) {
    Step(ms);
    ++i;
  }
  // Tries the longest run first and gives back one character at a time. For `a*ab` on "aaab" the
  // run is 3; the rest fails there and matches after 2. For '+' the caller has already passed the
  // first character, so a run of 0 is still one repetition.
  for (; i >= 0; --i)
    if (const char* result = Match(ms, s + i, ep + 1)) return result;
  return nullptr;
}

const char* MinExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    // The rest is tried before another character is taken, so the shortest run wins. Match charges
    // a step in each round, so this loop needs no charge of its own.
    if (const char* result = Match(ms, s, ep + 1)) return result;
    if (!SingleMatch(ms, s, p, ep)) return nullptr;
    ++s;
  }
}

// `what` is kUnfinished for a capture that a later ')' must close, or kPosition for `()`, which is
// complete at once. The rest of the pattern is matched from inside this call so that a failure can
// take the capture back.
const char* StartCapture(MatchState& ms, const char* s, const char* p, std::ptrdiff_t what) {
  if (ms.level >= kMaxCaptures) luaL_error(ms.L, "too many captures");
  ms.capture[ms.level] = {s, what};
  ++ms.level;
  const char* result = Match(ms, s, p);
  if (!result) --ms.level;
  return result;
}

int CaptureToClose(MatchState& ms) {
  // The search runs from the newest capture down, so brackets nest: in `((a)b)` the first ')'
  // closes capture 1 and the second closes capture 0.
  for (int level = ms.level - 1; level >= 0; --level)
    if (ms.capture[level].length == kUnfinished) return level;
  return luaL_error(ms.L, "invalid pattern capture");
}

const char* EndCapture(MatchState& ms, const char* s, const char* p) {
  const int level = CaptureToClose(ms);
  ms.capture[level].length = s - ms.capture[level].init;
  const char* result = Match(ms, s, p);
  // Opens the capture again so that backtracking can close it elsewhere. For `(a*)a` on "aaa" it
  // first closes with length 3, the last 'a' fails, and it closes again with length 2.
  if (!result) ms.capture[level].length = kUnfinished;
  return result;
}

// Turns the digit character into an index from 0, so '1' gives 0. `%0` and a capture still open
// are errors here, since neither has a text to compare.
int CheckCapture(MatchState& ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms.level || ms.capture[l].length == kUnfinished)
    return luaL_error(ms.L, "invalid capture index %%%d", l + 1);
  return l;
}

const char* MatchCapture(MatchState& ms, const char* s, int l) {
  l = CheckCapture(ms, l);
  if (ms.capture[l].length == kPosition) return nullptr;  // a position holds no text to match again
  const std::size_t length = static_cast<std::size_t>(ms.capture[l].length);
  // A long comparison costs more than the one step of Match: 640 bytes add 10 steps, fewer than 64
  // add none.
  ChargeSteps(ms, static_cast<std::int64_t>(length / 64));
  if (static_cast<std::size_t>(ms.sourceEnd - s) >= length && std::memcmp(ms.capture[l].init, s, length) == 0)
    return s + length;
  return nullptr;
}

// Matches a border between two characters and consumes nothing. `p` moves past the set only on
// success.
const char* MatchFrontier(MatchState& ms, const char* s, const char*& p) {
  p += 2;
  if (*p != '[') luaL_error(ms.L, "missing '[' after '%%f' in pattern");
  const char* ep = ClassEnd(ms, p);
  // Both ends of the subject count as a zero byte, so `%f[%a]` matches before a word that opens
  // the subject, and `%f[%A]` after one that closes it.
  const int previous = s == ms.sourceBegin ? '\0' : static_cast<unsigned char>(*(s - 1));
  const int current = s < ms.sourceEnd ? static_cast<unsigned char>(*s) : '\0';
  if (!MatchBracketClass(previous, p, ep - 1) && MatchBracketClass(current, p, ep - 1)) {
    p = ep;
    return s;
  }
  return nullptr;
}

// With `again` set, the caller goes on in its own loop from the returned place and the new `p`;
// without it, the returned value is the final result of the match. `*ep` may be read at the
// pattern's end because Lua ends its strings with a zero byte.
const char* MatchDefault(MatchState& ms, const char* s, const char*& p, bool& again) {
  const char* ep = ClassEnd(ms, p);
  if (!SingleMatch(ms, s, p, ep)) {
    // These three signs allow no repetition at all, so a failed item is skipped and the subject
    // stays where it is.
    if (*ep == '*' || *ep == '?' || *ep == '-') {
      p = ep + 1;
      again = true;
      return s;
    }
    return nullptr;
  }
  switch (*ep) {
    case '?':
      // Tries with the character first. If the rest fails, the caller's loop goes on without it,
      // which needs no further depth.
      if (const char* result = Match(ms, s + 1, ep + 1)) return result;
      p = ep + 1;
      again = true;
      return s;
    case '+':
      return MaxExpand(ms, s + 1, p, ep);
    case '*':
      return MaxExpand(ms, s, p, ep);
    case '-':
      return MinExpand(ms, s, p, ep);
    default:
      p = ep;
      again = true;
      return s + 1;
  }
}

// Answers the end of the match of `p` from `s` on, or null. Plain items advance in the loop;
// captures and repetitions recurse, because they must try the rest of the pattern before they know
// their own result.
const char* Match(MatchState& ms, const char* s, const char* p) {
  if (++ms.depth > kMaxDepth) luaL_error(ms.L, "pattern too complex");
  for (;;) {
    // Charged once a round, even at the pattern's end, so each attempt costs at least one step.
    Step(ms);
    if (p == ms.patternEnd) break;
    if (*p == '(') {
      s = *(p + 1) == ')' ? StartCapture(ms, s, p + 2, kPosition) : StartCapture(ms, s, p + 1, kUnfinished);
      break;
    }
    if (*p == ')') {
      s = EndCapture(ms, s, p + 1);
      break;
    }
    // A '$' anchors only as the pattern's last character; elsewhere it falls through to
    // MatchDefault and stands for itself.
    if (*p == '$' && p + 1 == ms.patternEnd) {
      if (s != ms.sourceEnd) s = nullptr;
      break;
    }
    if (*p == kEscape && *(p + 1) == 'b') {
      s = MatchBalance(ms, s, p + 2);
      if (!s) break;
      p += 4;
      continue;
    }
    if (*p == kEscape && *(p + 1) == 'f') {
      s = MatchFrontier(ms, s, p);
      if (!s) break;
      continue;
    }
    if (*p == kEscape && std::isdigit(static_cast<unsigned char>(*(p + 1)))) {
      s = MatchCapture(ms, s, static_cast<unsigned char>(*(p + 1)));
      if (!s) break;
      p += 2;
      continue;
    }
    bool again = false;
    s = MatchDefault(ms, s, p, again);
    if (!again || !s) break;
  }
  --ms.depth;
  return s;
}

MatchState Prepare(lua_State* L, const char* s, std::size_t ls, const char* p, std::size_t lp) {
  MatchState ms{};
  ms.L = L;
  ms.host = &HostOf(L);
  ms.sourceBegin = s;
  ms.sourceEnd = s + ls;
  ms.patternEnd = p + lp;
  return ms;
}

// A successful match leaves its captures counted, so this must run before each attempt. The steps
// are kept on purpose, so that attempts at many places add up.
void Reset(MatchState& ms) {
  ms.level = 0;
  ms.depth = 0;
}

// Hands what is left of the steps to the budget when a function is done.
void Settle(MatchState& ms) {
  // Fewer than kStepChunk steps are left here. They are counted without looking at the budget, so
  // this raises no error.
  ms.host->CountInstructions(ms.steps);
  ms.steps = 0;
}

// Pushes exactly one value. Without captures, index 0 is the whole match, so `%1` in a replacement
// works for a pattern that has none.
std::size_t PushOneCapture(MatchState& ms, int i, const char* s, const char* e) {
  if (i >= ms.level) {
    if (i != 0) luaL_error(ms.L, "invalid capture index %%%d", i + 1);
    lua_pushlstring(ms.L, s, static_cast<std::size_t>(e - s));
    return static_cast<std::size_t>(e - s);
  }
  const Capture& capture = ms.capture[i];
  // A '(' that is never closed, as in `(a`, can still match to the pattern's end, and the mistake
  // shows here.
  if (capture.length == kUnfinished) luaL_error(ms.L, "unfinished capture");
  if (capture.length == kPosition) {
    // Positions count from 1: a capture 3 bytes into the subject gives 4.
    lua_pushinteger(ms.L, (capture.init - ms.sourceBegin) + 1);
    return 0;
  }
  lua_pushlstring(ms.L, capture.init, static_cast<std::size_t>(capture.length));
  return static_cast<std::size_t>(capture.length);
}

int PushCaptures(MatchState& ms, const char* s, const char* e) {
  // A null `s` leaves out the whole match when there are no captures; find relies on this, as it
  // has already pushed the bounds.
  const int count = (ms.level == 0 && s) ? 1 : ms.level;
  luaL_checkstack(ms.L, count, "too many captures");
  for (int i = 0; i < count; ++i) PushOneCapture(ms, i, s, e);
  return count;
}

bool NoSpecials(const char* p, std::size_t lp) {
  std::size_t upto = 0;
  do {
    if (std::strpbrk(p + upto, kSpecials)) return false;
    // strpbrk stops at a zero byte, so the scan goes on behind each one: in "a\0%d" the second
    // round starts at 2 and meets the '%'.
    upto += std::strlen(p + upto) + 1;
  } while (upto <= lp);
  return true;
}

// Where `needle` first lies in `haystack`, each candidate place charged to the budget.
const char* PlainFind(MatchState& ms, const char* haystack, std::size_t hl, const char* needle,
                      std::size_t nl) {
  if (nl == 0) return haystack;
  if (nl > hl) return nullptr;
  const char* last = haystack + (hl - nl);
  for (const char* at = haystack; at <= last; ++at) {
    // memchr jumps to the next place with the needle's first byte. Its range ends at `last`, so
    // the comparison below never reads past the haystack.
    at = static_cast<const char*>(std::memchr(at, *needle, static_cast<std::size_t>(last - at) + 1));
    if (!at) return nullptr;
    ChargeSteps(ms, 1 + static_cast<std::int64_t>(nl / 64));
    if (std::memcmp(at + 1, needle + 1, nl - 1) == 0) return at;
  }
  return nullptr;
}

// Answers a place from 1 on, so callers can subtract 1. With length 5, -2 gives 4 and -6 gives 1;
// a place beyond the end is returned as it is and left to the caller.
std::size_t StartOffset(lua_Integer position, std::size_t length) {
  if (position > 0) return static_cast<std::size_t>(position);
  if (position == 0) return 1;
  if (position < -static_cast<lua_Integer>(length)) return 1;
  return length + static_cast<std::size_t>(position) + 1;
}

int FindOrMatch(lua_State* L, bool find) {
  std::size_t ls = 0, lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const std::size_t init = StartOffset(luaL_optinteger(L, 3, 1), ls) - 1;
  // A start equal to the length is allowed: an empty pattern from place 4 of "abc" is found there,
  // with 4 and 3 as its bounds.
  if (init > ls) {
    luaL_pushfail(L);
    return 1;
  }
  MatchState ms = Prepare(L, s, ls, p, lp);
  if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
    const char* at = PlainFind(ms, s + init, ls - init, p, lp);
    Settle(ms);
    if (!at) {
      luaL_pushfail(L);
      return 1;
    }
    lua_pushinteger(L, (at - s) + 1);
    lua_pushinteger(L, static_cast<lua_Integer>((at - s) + lp));
    return 2;
  }
  // The '^' is taken off here because Match treats it as an ordinary character.
  const bool anchor = *p == '^';
  if (anchor) {
    ++p;
    --lp;
    ms.patternEnd = p + lp;
  }
  const char* start = s + init;
  do {
    Reset(ms);
    if (const char* end = Match(ms, start, p)) {
      Settle(ms);
      if (!find) return PushCaptures(ms, start, end);
      lua_pushinteger(L, (start - s) + 1);
      lua_pushinteger(L, end - s);
      return PushCaptures(ms, nullptr, nullptr) + 2;
    }
  } while (start++ < ms.sourceEnd && !anchor);
  Settle(ms);
  luaL_pushfail(L);
  return 1;
}

int Find(lua_State* L) {
  return FindOrMatch(L, true);
}

int MatchFunction(lua_State* L) {
  return FindOrMatch(L, false);
}

// The iterator of gmatch: upvalues are the subject, the pattern, the next place and the end of the
// last match (-1 before the first).
int GmatchStep(lua_State* L) {
  std::size_t ls = 0, lp = 0;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
  const lua_Integer place = lua_tointeger(L, lua_upvalueindex(3));
  const lua_Integer lastMatch = lua_tointeger(L, lua_upvalueindex(4));
  MatchState ms = Prepare(L, s, ls, p, lp);
  for (const char* source = s + place; source <= ms.sourceEnd; ++source) {
    Reset(ms);
    const char* end = Match(ms, source, p);
    // Passes over an empty match that ends where the last one did: `%a*` on "ab" gives "ab" and
    // then ends, with no empty string after it.
    if (end && end - s != lastMatch) {
      Settle(ms);
      lua_pushinteger(L, end - s);
      // The end of this match becomes both the next place and the last end. lua_replace pops the
      // number, so the captures alone are returned.
      lua_copy(L, -1, lua_upvalueindex(3));
      lua_replace(L, lua_upvalueindex(4));
      return PushCaptures(ms, source, end);
    }
  }
  Settle(ms);
  return 0;
}

int Gmatch(lua_State* L) {
  std::size_t ls = 0;
  luaL_checklstring(L, 1, &ls);
  luaL_checkstring(L, 2);
  std::size_t init = StartOffset(luaL_optinteger(L, 3, 1), ls) - 1;
  // One past the end makes the iterator stop on its first call instead of failing here.
  if (init > ls) init = ls + 1;
  // Leaves just the two strings, so that with the two numbers pushed next the upvalues have the
  // order GmatchStep reads.
  lua_settop(L, 2);
  lua_pushinteger(L, static_cast<lua_Integer>(init));
  lua_pushinteger(L, -1);
  lua_pushcclosure(L, &GmatchStep, 4);
  return 1;
}

void AddReplacementText(MatchState& ms, luaL_Buffer& b, const char* s, const char* e) {
  lua_State* L = ms.L;
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 3, &length);
  const char* end = text + length;
  for (const char* p = text; p < end; ++p) {
    if (*p != kEscape) {
      luaL_addchar(&b, *p);
      continue;
    }
    // A '%' that ends the text leaves `p` at `end`; both tests below then fail and the error is
    // raised.
    ++p;
    if (p < end && *p == kEscape) {
      luaL_addchar(&b, *p);
    } else if (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
      if (*p == '0') {
        luaL_addlstring(&b, s, static_cast<std::size_t>(e - s));
      } else {
        PushOneCapture(ms, *p - '1', s, e);
        // A position capture is a number, so it is turned into a string first. The original is
        // removed to leave one value for luaL_addvalue to take.
        luaL_tolstring(L, -1, nullptr);
        lua_remove(L, -2);
        luaL_addvalue(&b);
      }
    } else {
      luaL_error(L, "invalid use of '%c' in replacement string", kEscape);
    }
  }
}

// Pushes what a function or a table gives for the match; false (nothing pushed) when it keeps the
// match (false or nil).
bool PushReplacementValue(MatchState& ms, const char* s, const char* e, int kind) {
  lua_State* L = ms.L;
  if (kind == LUA_TFUNCTION) {
    lua_pushvalue(L, 3);
    const int n = PushCaptures(ms, s, e);
    lua_call(L, n, 1);
  } else {
    // A table is looked up with the first capture, or the whole match without captures, while a
    // function receives them all.
    PushOneCapture(ms, 0, s, e);
    lua_gettable(L, 3);
  }
  if (!lua_toboolean(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  if (!lua_isstring(L, -1)) luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  return true;
}

// The subject is copied into the result only from its first replaced match on: a gsub that replaces
// nothing answers the subject itself and copies nothing.
int Gsub(lua_State* L) {
  std::size_t ls = 0, lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const int kind = lua_type(L, 3);
  // One more than the length is the most matches possible: an empty pattern on "abc" matches at 4
  // places.
  const lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(ls) + 1);
  luaL_argexpected(L,
                   kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE,
                   3, "string/function/table");
  const bool anchor = *p == '^';
  if (anchor) {
    ++p;
    --lp;
  }
  lua_settop(L, 4);
  lua_pushnil(L);  // holds a replacement value while the text before it goes into the buffer
  const int held = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  MatchState ms = Prepare(L, s, ls, p, lp);
  const char* source = s;
  const char* copied = s;  // the subject before this is in the buffer
  const char* lastMatch = nullptr;
  lua_Integer count = 0;
  bool changed = false;
  auto copyUpTo = [&](const char* upto) {
    luaL_addlstring(&b, copied, static_cast<std::size_t>(upto - copied));
    copied = upto;
  };
  while (count < most) {
    Reset(ms);
    const char* end = Match(ms, source, p);
    if (end && end != lastMatch) {
      ++count;
      if (kind == LUA_TNUMBER || kind == LUA_TSTRING) {
        copyUpTo(source);
        AddReplacementText(ms, b, source, end);
        copied = end;
        changed = true;
      } else if (PushReplacementValue(ms, source, end, kind)) {
        // The buffer may keep its storage on top of the stack, and adding text needs the stack as
        // the buffer left it. So the value is put aside, the text goes in, and the value returns
        // to the top just for luaL_addvalue.
        lua_replace(L, held);
        copyUpTo(source);
        lua_pushvalue(L, held);
        luaL_addvalue(&b);
        copied = end;
        changed = true;
      }
      // A match whose value was false or nil still counts and moves `source`, but `copied` stays
      // behind, so its text goes in with the next copy.
      source = lastMatch = end;
    } else if (source < ms.sourceEnd) {
      // Reached with no match here, or with an empty one at the end of the last. The character
      // passed over is not copied yet; copyUpTo takes it later.
      ++source;
    } else {
      break;
    }
    if (anchor) break;
  }
  Settle(ms);
  if (changed) {
    copyUpTo(ms.sourceEnd);
    luaL_pushresult(&b);
  } else {
    lua_pushvalue(L, 1);
  }
  lua_pushinteger(L, count);
  return 2;
}

}  // namespace

// Overwrites four fields of the table and leaves its others alone. The index is made absolute
// first, because each push would shift a relative one.
void ReplacePatternFunctions(lua_State* L, int stringTable) {
  stringTable = lua_absindex(L, stringTable);
  const luaL_Reg functions[] = {
      {"find", &Find}, {"match", &MatchFunction}, {"gmatch", &Gmatch}, {"gsub", &Gsub}, {nullptr, nullptr}};
  for (const luaL_Reg* f = functions; f->name; ++f) {
    lua_pushcfunction(L, f->func);
    lua_setfield(L, stringTable, f->name);
  }
}

}  // namespace glimmora::script::lua
