// How containers and the entry read a package's version and flags.
#include "sticker/headtarget/config_keys.h"

#include <gtest/gtest.h>

namespace glimmora::sticker {
namespace {

// Version 3 is recognised by the text "3.0" and not by value: the number 3 converts to 3.0 but is
// not version 3. Numeric text converts even with spaces around it, while a boolean or other text
// gives no number.
TEST(ConfigKeys, TheVersionAsANumber) {
  struct Case {
    const char* name;
    value::Value version;
    std::optional<double> number;
    bool version3;
  };
  const Case cases[] = {{"the text 3.0", value::Value("3.0"), 3.0, true},
                        {"an integer", value::Value::integer(1), 1.0, false},
                        {"the number 3", value::Value::number(3.0), 3.0, false},
                        {"a numeric text", value::Value(" 2.5 "), 2.5, false},
                        {"another text", value::Value("v3"), std::nullopt, false},
                        {"a boolean", value::Value::boolean(true), std::nullopt, false},
                        {"absent", value::Value(), std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NumericVersion(c.version), c.number);
    EXPECT_EQ(IsVersion3(c.version), c.version3);
  }
}

// Zero and the empty text count as true, so a package that writes a flag as 0 switches it on;
// turning it off takes false or leaving the key out.
TEST(ConfigKeys, OnlyAbsentAndFalseAreFalse) {
  EXPECT_FALSE(IsTruthy(value::Value()));
  EXPECT_FALSE(IsTruthy(value::Value::boolean(false)));
  EXPECT_TRUE(IsTruthy(value::Value::integer(0)));
  EXPECT_TRUE(IsTruthy(value::Value("")));
  EXPECT_TRUE(IsTruthy(value::Value::boolean(true)));
}

}  // namespace
}  // namespace glimmora::sticker
