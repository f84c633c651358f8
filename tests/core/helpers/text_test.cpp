#include "core/helpers/text.h"

#include <gtest/gtest.h>

#include "core/helpers/clamp.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "value/table.h"

namespace glimmora::core {
namespace {
using Parts = std::vector<std::string>;

TEST(Text, CaseInsensitivePatterns) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab%dC", "[aA][bB]%d[cC]"},
      {"%%a", "%%[aA]"},       // a doubled "%" stays; the letter after it is free again
      {"[ab]", "[[aA][bB]]"},  // brackets are not special
      {"1-2 _.*", "1-2 _.*"},
      {"x%", "[xX]%"},           // a lone trailing "%" stays
      {"\xc3\xa9", "\xc3\xa9"},  // only A to Z and a to z are letters
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(caseinsensitive(in), out) << in;
}

TEST(Text, SplitAtTheCharactersOfASeparatorClass) {
  struct Case {
    const char* s;
    const char* p;
    Parts parts;
  };
  const Case cases[] = {
      {"a,,b", ",", {"a", "b"}},  // no empty parts
      {",a,b,", ",", {"a", "b"}},
      {"a=>b", "=>", {"a", "b"}},  // each character separates on its own
      {"", ",", {}},
      {",,,", ",", {}},
      {"no separator", ",", {"no separator"}},
      {" x\t y\n", "%s", {"x", "y"}},  // a named class
      {"a1b22c", "%d", {"a", "b", "c"}},
      {"a1b22c", "0-9", {"a", "b", "c"}},  // a range
      {"a-b_c", "%-_", {"a", "b", "c"}},   // "%" escapes a non-letter
      {"a%b", "%%", {"a", "b"}},
      {"aXYbxZ", "%U", {"XY", "Z"}},  // upper case: the complement (all but capitals separate)
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.s, c.p), c.parts) << c.s << " at " << c.p;

  TablePtr list = SplitToList("1,2", ",");
  ASSERT_EQ(list->length(), 2);
  EXPECT_EQ(list->at(1), Value("1"));
}

TEST(Text, SplitRefusesAMalformedSeparator) {
  for (const char* p : {"", "%", "a%"}) {
    corelib::LogCapture log;
    EXPECT_EQ(split("a,b", p), Parts{}) << p;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "split")) << p;
  }
}

TEST(Text, StartsAndEndsWith) {
  struct Case {
    const char* origin;
    const char* part;
    bool starts, ends;
  };
  const Case cases[] = {
      {"abc", "", true, true},     {"abc", "ab", true, false}, {"abc", "bc", false, true},
      {"ab", "abc", false, false}, {"", "", true, true},       {"abc", "abc", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(startsWith(c.origin, c.part), c.starts) << c.origin << " / " << c.part;
    EXPECT_EQ(endsWith(c.origin, c.part), c.ends) << c.origin << " / " << c.part;
  }
}

TEST(Text, ClampTestsItsMinimumFirst) {
  EXPECT_EQ(clamp(5, 0, 10), 5);
  EXPECT_EQ(clamp(-1, 0, 10), 0);
  EXPECT_EQ(clamp(11, 0, 10), 10);
  // With the bounds crossed: the minimum below it, the maximum otherwise.
  EXPECT_EQ(clamp(5, 10, 0), 10);
  EXPECT_EQ(clamp(15, 10, 0), 0);
  EXPECT_DOUBLE_EQ(clamp(0.25, 0.5, 1.0), 0.5);
}

TEST(Text, ToVectorByTheCountOfNumbers) {
  EXPECT_EQ(tovector("1,2,3"), Value(maths::vector3(1, 2, 3)));
  EXPECT_EQ(tovector("0.5"), Value(maths::vector1{0.5f}));
  EXPECT_EQ(tovector("1,,2"), Value(maths::vector2(1, 2)));
  EXPECT_EQ(tovector(" -1, 2.5 ,1e1,0x10"), Value(maths::vector4(-1, 2.5f, 10, 16)));
  EXPECT_TRUE(tovector("1,2,3,4,5").isAbsent());
  EXPECT_TRUE(tovector("").isAbsent());
  EXPECT_TRUE(tovector(",,").isAbsent());

  corelib::LogCapture log;
  for (const char* bad : {"1,x", "nan", "1,inf", "2 3"}) {
    EXPECT_TRUE(tovector(bad).isAbsent()) << bad;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "tovector")) << bad;
  }
}

}  // namespace
}  // namespace glimmora::core
