#pragma once
// NamePattern: the name patterns of the overlap event nodes. A pattern is searched for anywhere in a
// name; it is never run as code.
//
// Syntax: "." any character; "%a %d %l %u %s %w %x %p %c %g" the classes (letters, digits, lower and
// upper case, white space, letters and digits, hexadecimal digits, punctuation, control and printable
// characters), upper case for the complement; "%" before any other character that is no letter or
// digit matches that character; "[...]" a set of characters, ranges ("a-z") and classes, "[^...]" its
// complement; after a single-character item "*" its longest run, "+" its longest run of one or more,
// "-" its shortest run, "?" one or none; "^" at the start and "$" at the end tie the match to the
// start and the end of the name; "(...)" a group (capture), "()" a position; "%1".."%9" the text a
// closed group matched; "%bxy" a balanced run from x to y; "%f[set]" the frontier where the previous
// character is outside the set and the next one inside (the ends count as the character 0).
//
// A pattern that is not well formed matches no name. So does one whose search passes the nesting or
// step bounds (a pattern that would take exponential time on a long name), which stops it instead of
// stalling the frame.
#include <string_view>

namespace glimmora::blueprint {

struct NamePatternLimits {
  int maxDepth = 200;         // nesting of the matcher (groups, quantified items, alternatives)
  long maxSteps = 1'000'000;  // matcher steps for one search
};

// True when the pattern is found in the name; the empty pattern is found in every name.
bool FindNamePattern(std::string_view pattern, std::string_view name, const NamePatternLimits& limits = {});

}  // namespace glimmora::blueprint
