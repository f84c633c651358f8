#include "blueprint/templates/name_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace glimmora::blueprint {
namespace {

struct Case {
  const char* pattern;
  const char* name;
  bool found;
};

TEST(NamePattern, EveryItemOfTheSyntax) {
  const Case cases[] = {
      // plain text and the empty pattern
      {"", "", true},
      {"", "anything", true},
      {"ball", "red_ball_2", true},
      {"ball", "bal", false},
      // any character, classes and their complements
      {"b.ll", "bell", true},
      {"b.ll", "bll", false},
      {"%a%d", "x7", true},
      {"%a%d", "77", false},
      {"^%l+$", "lower", true},
      {"^%l+$", "Lower", false},
      {"^%u", "Upper", true},
      {"%s", "two words", true},
      {"%s", "oneword", false},
      {"^%w+$", "abc123", true},
      {"^%w+$", "abc-123", false},
      {"^%x+$", "deadBEEF", true},
      {"^%x+$", "xyz", false},
      {"%p", "a.b", true},
      {"%p", "ab", false},
      {"%c", "a\tb", true},
      {"%c", "ab", false},
      {"^%D+$", "abc", true},
      {"^%D+$", "ab1", false},
      {"^%S+$", "ab", true},
      // escaped special characters
      {"%.", "a.b", true},
      {"%.", "ab", false},
      {"%%", "100%", true},
      {"%[", "[x]", true},
      // sets, ranges, classes in sets, complements
      {"^[abc]+$", "cab", true},
      {"^[abc]+$", "cabd", false},
      {"^[a-c]+$", "abcabc", true},
      {"^[%d_]+$", "1_2", true},
      {"^[^%d]+$", "abc", true},
      {"^[^%d]+$", "ab3", false},
      {"[]]", "a]b", true},
      {"[a-]", "-", true},
      // quantifiers: longest, one or more, shortest, optional
      {"^a*$", "", true},
      {"^a*$", "aaa", true},
      {"^a+$", "", false},
      {"^a+b$", "aaab", true},
      {"^a-b$", "aaab", true},
      {"^<.->$", "<x><y>", true},
      {"^colou?r$", "color", true},
      {"^colou?r$", "colour", true},
      {"^colou?r$", "colouur", false},
      // anchors
      {"^box", "box_1", true},
      {"^box", "a_box", false},
      {"box$", "a_box", true},
      {"box$", "box_1", false},
      {"a^b", "a^b", true},  // a caret that is not first is itself
      {"a$b", "a$b", true},  // a dollar that is not last is itself
      // groups and back-references
      {"(ab)", "xabab", true},
      {"(ab)+", "xabab", false},  // quantifiers follow single-character items only: "+" is itself
      {"(ab)+", "xab+", true},
      {"^(%a+)_%1$", "foo_foo", true},
      {"^(%a+)_%1$", "foo_bar", false},
      {"^(a)(b)%2%1$", "abba", true},
      {"()x", "yx", true},
      // balanced runs
      {"^%b()$", "(a(b)c)", true},
      {"^%b()$", "(a(b)c", false},
      {"%b<>", "x<y>z", true},
      // frontiers, the ends counting as the character 0
      {"%f[%a]cat", "the cat", true},
      {"%f[%a]cat", "concat", false},
      {"cat%f[%A]", "cat", true},
      {"cat%f[%A]", "cats", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindNamePattern(c.pattern, c.name), c.found) << '"' << c.pattern << "\" in \"" << c.name << '"';
}

TEST(NamePattern, MalformedPatternsMatchNoName) {
  const char* malformed[] = {
      "%",     "ab%",   "[ab",
      "[a%",   "(ab",   "ab)",
      "%1",    "(a)%2", "%0",
      "(a%1)", "%b",    "%bx",
      "%f",    "%fa",   "%f[a",
      "[^",    "x[]",   "((((((((((((((((((((((((((((((((((a)))))))))))))))))))))))))))))))))"};
  for (const char* pattern : malformed) {
    EXPECT_FALSE(FindNamePattern(pattern, pattern)) << pattern;
    EXPECT_FALSE(FindNamePattern(pattern, "ab(a)x[]%")) << pattern;
    EXPECT_FALSE(FindNamePattern(pattern, "")) << pattern;
  }
}

TEST(NamePattern, AHeavySearchStopsWithinItsBounds) {
  // Nested longest runs over a long name that never matches: exponential without the step bound.
  const std::string name(64, 'a');
  EXPECT_FALSE(FindNamePattern("^a*a*a*a*a*a*a*a*a*a*a*a*b$", name, {200, 100'000}));
  EXPECT_TRUE(FindNamePattern("a*a*b", name + "b", {200, 100'000}));
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "a?";
  EXPECT_FALSE(FindNamePattern(deep + "$", std::string(300, 'a'), {50, 1'000'000}));
}

}  // namespace
}  // namespace glimmora::blueprint
