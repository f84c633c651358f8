#pragma once
#include "core/value_names.h"
// The body of a character class of the text patterns: the characters it names, without the brackets.
//   %a %c %d %g %l %p %s %u %w %x  letters, control, digits, printable, lower, punctuation, space,
//                                  upper, alphanumerics, hexadecimal digits (upper case: complement)
//   %<other>                       that character itself ("%%" a percent sign, "%-" a hyphen)
//   x-y                            the range of bytes from x to y
//   anything else                  itself
#include <bitset>
#include <optional>
#include <string_view>

namespace glimmora::core {

// Whether c is in the named class %<name> (a, c, d, g, l, p, s, u, w, x; upper case: the
// complement), in the C locale; absent for a character that names no class.
std::optional<bool> InNamedClass(char name, unsigned char c);

class CharClass {
 public:
  // Absent for an empty body and for a body that ends in a lone "%".
  static std::optional<CharClass> Parse(std::string_view body);
  bool Contains(unsigned char c) const { return set_.test(c); }

 private:
  std::bitset<256> set_;
};

}  // namespace glimmora::core
