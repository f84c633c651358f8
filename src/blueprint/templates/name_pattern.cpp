/*
 * Searches a name for a pattern with a backtracking matcher that works directly on the pattern
 * text. FindNamePattern first has WellFormed check the whole pattern, then lets one Search try the
 * start positions from left to right. The matcher reads ahead in the pattern without testing for
 * its end in several places, so WellFormed must run first and both must agree on the syntax. Plain
 * items advance in a loop, while groups and quantifiers recurse through Match, so that a failed
 * attempt can return and the next alternative be tried.
 */
#include "blueprint/templates/name_pattern.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/helpers/char_class.h"

namespace glimmora::blueprint {
namespace {

constexpr int kMaxCaptures = 32;
constexpr std::ptrdiff_t kOpen = -1;      // a group not closed yet
constexpr std::ptrdiff_t kPosition = -2;  // "()": the position only

using Byte = unsigned char;

struct Stopped {};  // a search that passed its bounds

// The end of the single-character item at p (p < end; the pattern is well formed).
const char* ItemEnd(const char* p, const char* end) {
  const char c = *p++;
  if (c == '%') return p + 1;
  if (c != '[') return p;
  if (p < end && *p == '^') ++p;
  // The first character is consumed before the closing bracket is looked for, so a "]" right after
  // "[" or "[^" is a member: "[]a]" matches "]" or "a".
  do {
    if (*p++ == '%') ++p;
  } while (p < end && *p != ']');
  return p + 1;
}

// A class letter names its class; any other character after "%" is itself.
bool InClass(Byte c, Byte cls) {
  const std::optional<bool> named = core::InNamedClass(static_cast<char>(cls), c);
  return named ? *named : cls == c;
}

// p at "[", close at its "]".
bool InSet(Byte c, const char* p, const char* close) {
  bool positive = true;
  if (p[1] == '^') {
    positive = false;
    ++p;
  }
  // A "-" right before the closing bracket is a plain character: "[a-]" matches "a" or "-", while
  // "[a-c]" is a range. A class cannot begin a range: "[%a-z]" is the letters, "-" and "z".
  while (++p < close) {
    if (*p == '%') {
      ++p;
      if (InClass(c, static_cast<Byte>(*p))) return positive;
    } else if (p[1] == '-' && p + 2 < close) {
      p += 2;
      if (static_cast<Byte>(p[-2]) <= c && c <= static_cast<Byte>(*p)) return positive;
    } else if (static_cast<Byte>(*p) == c) {
      return positive;
    }
  }
  return !positive;
}

// Checks the whole pattern before any search: the syntax has no alternatives, so the order of the
// pattern is the order of the match, and every fault the search could meet is found here.
bool WellFormed(std::string_view pattern) {
  const char* p = pattern.data();
  const char* end = p + pattern.size();
  if (p < end && *p == '^') ++p;
  std::vector<bool> closed;  // per group, in opening order
  while (p < end) {
    const char c = *p;
    if (c == '(') {
      // Keeps level_ within captures_, which Open fills without a check of its own.
      if (closed.size() >= kMaxCaptures) return false;
      const bool position = p + 1 < end && p[1] == ')';
      closed.push_back(position);
      p += position ? 2 : 1;
      continue;
    }
    if (c == ')') {
      // The innermost group still open is the one that closes, the same choice Close makes during
      // the match.
      auto open = std::find(closed.rbegin(), closed.rend(), false);
      if (open == closed.rend()) return false;
      *open = true;
      ++p;
      continue;
    }
    if (c == '%') {
      if (p + 1 >= end) return false;
      const char next = p[1];
      if (next == 'b') {
        if (p + 3 >= end) return false;
        p += 4;
        continue;
      }
      if (next == 'f') {
        p += 2;
        if (p >= end || *p != '[') return false;
        // the set is checked as an item below
      } else if (std::isdigit(static_cast<Byte>(next))) {
        const int index = next - '1';
        // A reference needs a group that is closed by then: "(a)%1" passes, "(a%1)" and "%0" do
        // not.
        if (index < 0 || index >= static_cast<int>(closed.size()) || !closed[static_cast<size_t>(index)])
          return false;
        p += 2;
        continue;
      }
    }
    if (*p == '[') {
      const char* q = p + 1;
      if (q < end && *q == '^') ++q;
      do {
        if (q >= end) return false;
        if (*q++ == '%') {
          if (q >= end) return false;
          ++q;
        }
      } while (q >= end || *q != ']');
      p = q + 1;
    } else {
      p = *p == '%' ? p + 2 : p + 1;
    }
    if (p < end && (*p == '*' || *p == '+' || *p == '-' || *p == '?')) ++p;
  }
  return std::find(closed.begin(), closed.end(), false) == closed.end();
}

class Search {
 public:
  Search(std::string_view pattern, std::string_view name, const NamePatternLimits& limits)
      : begin_(name.data()),
        end_(name.data() + name.size()),
        patternEnd_(pattern.data() + pattern.size()),
        limits_(limits) {}

  // Groups are numbered afresh for each start position, but steps_ carries on, so maxSteps bounds
  // all starts together.
  bool From(const char* s, const char* p) {
    level_ = 0;
    return Match(s, p) != nullptr;
  }
  const char* begin() const { return begin_; }
  const char* end() const { return end_; }

 private:
  struct Capture {
    const char* at;
    std::ptrdiff_t length;
  };

  void Step() {
    if (++steps_ > limits_.maxSteps) throw Stopped{};
  }

  bool Single(const char* s, const char* p, const char* itemEnd) const {
    if (s >= end_) return false;
    const Byte c = static_cast<Byte>(*s);
    switch (*p) {
      case '.':
        return true;
      case '%':
        return InClass(c, static_cast<Byte>(p[1]));
      case '[':
        return InSet(c, p, itemEnd - 1);
      default:
        return static_cast<Byte>(*p) == c;
    }
  }

  // Counts nested calls, which bounds the use of the call stack; a group costs two levels, one
  // from Open and one from Close. depth_ is not restored when Stopped is thrown, so a Search
  // cannot be used again after that.
  const char* Match(const char* s, const char* p) {
    if (++depth_ > limits_.maxDepth) throw Stopped{};
    const char* result = MatchHere(s, p);
    --depth_;
    return result;
  }

  const char* MatchHere(const char* s, const char* p) {
    while (true) {
      Step();
      if (p == patternEnd_) return s;
      switch (*p) {
        case '(':
          if (p + 1 < patternEnd_ && p[1] == ')') return Open(s, p + 2, kPosition);
          return Open(s, p + 1, kOpen);
        case ')':
          return Close(s, p + 1);
        case '$':
          // "$" ties to the end only as the last character of the pattern; elsewhere it is matched
          // as itself.
          if (p + 1 == patternEnd_) return s == end_ ? s : nullptr;
          break;
        case '%':
          if (p[1] == 'b') {
            s = Balanced(s, p + 2);
            if (!s) return nullptr;
            p += 4;
            continue;
          }
          if (p[1] == 'f') {
            p += 2;
            const char* setEnd = ItemEnd(p, patternEnd_);
            // The frontier consumes nothing. "%f[%a]cat" is found in "a cat" at index 2, where a
            // space precedes "c", but not in "bobcat", where the character before "c" is a letter.
            const Byte before = s == begin_ ? 0 : static_cast<Byte>(s[-1]);
            const Byte after = s < end_ ? static_cast<Byte>(*s) : 0;
            if (InSet(before, p, setEnd - 1) || !InSet(after, p, setEnd - 1)) return nullptr;
            p = setEnd;
            continue;
          }
          if (std::isdigit(static_cast<Byte>(p[1]))) {
            s = Again(s, p[1] - '1');
            if (!s) return nullptr;
            p += 2;
            continue;
          }
          break;
        default:
          break;
      }
      const char* itemEnd = ItemEnd(p, patternEnd_);
      const char quantifier = itemEnd < patternEnd_ ? *itemEnd : '\0';
      if (!Single(s, p, itemEnd)) {
        // These quantifiers allow zero characters, so the item is skipped without recursion; "+"
        // or no quantifier fails here.
        if (quantifier == '*' || quantifier == '?' || quantifier == '-') {
          p = itemEnd + 1;
          continue;
        }
        return nullptr;
      }
      switch (quantifier) {
        case '?':
          if (const char* found = Match(s + 1, itemEnd + 1)) return found;
          p = itemEnd + 1;
          continue;
        case '+':
          // One character has matched already, so the run counted from s + 1 may be empty.
          return Longest(s + 1, p, itemEnd);
        case '*':
          return Longest(s, p, itemEnd);
        case '-':
          return Shortest(s, p, itemEnd);
        default:
          ++s;
          p = itemEnd;
      }
    }
  }

  const char* Longest(const char* s, const char* p, const char* itemEnd) {
    std::ptrdiff_t count = 0;
    while (Single(s + count, p, itemEnd)) ++count;
    // Gives back one character at a time until the rest fits: "a*ab" on "aab" first takes two,
    // fails on "b", then takes one and matches "ab".
    for (; count >= 0; --count) {
      Step();
      if (const char* found = Match(s + count, itemEnd + 1)) return found;
    }
    return nullptr;
  }

  const char* Shortest(const char* s, const char* p, const char* itemEnd) {
    while (true) {
      if (const char* found = Match(s, itemEnd + 1)) return found;
      if (!Single(s, p, itemEnd)) return nullptr;
      ++s;
    }
  }

  const char* Open(const char* s, const char* p, std::ptrdiff_t what) {
    captures_[level_++] = {s, what};
    const char* found = Match(s, p);
    // A failed attempt gives its slot back, so the next one numbers the groups the same way.
    if (!found) --level_;
    return found;
  }

  const char* Close(const char* s, const char* p) {
    int open = level_ - 1;
    while (open >= 0 && captures_[open].length != kOpen) --open;
    captures_[open].length = s - captures_[open].at;
    const char* found = Match(s, p);
    // Reopens the group for a different split: "(a+)a" on "aa" closes with length 2, fails, and
    // closes again with length 1.
    if (!found) captures_[open].length = kOpen;
    return found;
  }

  const char* Again(const char* s, int index) const {
    const Capture& capture = captures_[index];
    // A position has a negative length and cannot be repeated, so "()%1" is well formed but never
    // found.
    if (capture.length < 0 || end_ - s < capture.length) return nullptr;
    if (std::memcmp(capture.at, s, static_cast<size_t>(capture.length)) != 0) return nullptr;
    return s + capture.length;
  }

  const char* Balanced(const char* s, const char* p) const {
    if (s >= end_ || *s != *p) return nullptr;
    const char open = p[0], close = p[1];
    int depth = 1;
    while (++s < end_) {
      // The closing character is tested first, so with equal delimiters the next one ends the run.
      // "%b()" on "(a(b))c" counts 1, 2, 1, 0 and answers the position of "c".
      if (*s == close) {
        if (--depth == 0) return s + 1;
      } else if (*s == open) {
        ++depth;
      }
    }
    return nullptr;
  }

  const char* begin_;
  const char* end_;
  const char* patternEnd_;
  NamePatternLimits limits_;
  Capture captures_[kMaxCaptures]{};
  int level_ = 0;
  int depth_ = 0;
  long steps_ = 0;
};

}  // namespace

bool FindNamePattern(std::string_view pattern, std::string_view name, const NamePatternLimits& limits) {
  if (pattern.empty()) return true;
  if (!WellFormed(pattern)) return false;
  const bool anchored = pattern.front() == '^';
  const char* p = pattern.data() + (anchored ? 1 : 0);
  Search search(pattern, name, limits);
  try {
    const char* s = search.begin();
    // The end of the name is a start position too, so "$" and "x*" are found even in an empty
    // name; a leading "^" allows the first position only.
    do {
      if (search.From(s, p)) return true;
    } while (s++ < search.end() && !anchored);
  } catch (const Stopped&) {
    return false;
  }
  return false;
}

}  // namespace glimmora::blueprint
