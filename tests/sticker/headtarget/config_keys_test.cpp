// How containers and the entry read a package's version and flags.
#include "sticker/headtarget/config_keys.h"

#include <gtest/gtest.h>

namespace glimmora::sticker {
namespace {

TEST(ConfigKeys, TheVersionAsANumber) {
  struct Case {
    const char* name;
    core::Value version;
    std::optional<double> number;
    bool version3;
  };
  const Case cases[] = {{"the text 3.0", core::Value("3.0"), 3.0, true},
                        {"an integer", core::Value::integer(1), 1.0, false},
                        {"the number 3", core::Value::number(3.0), 3.0, false},
                        {"a numeric text", core::Value(" 2.5 "), 2.5, false},
                        {"another text", core::Value("v3"), std::nullopt, false},
                        {"a boolean", core::Value::boolean(true), std::nullopt, false},
                        {"absent", core::Value(), std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NumericVersion(c.version), c.number);
    EXPECT_EQ(IsVersion3(c.version), c.version3);
  }
}

TEST(ConfigKeys, OnlyAbsentAndFalseAreFalse) {
  EXPECT_FALSE(IsTruthy(core::Value()));
  EXPECT_FALSE(IsTruthy(core::Value::boolean(false)));
  EXPECT_TRUE(IsTruthy(core::Value::integer(0)));
  EXPECT_TRUE(IsTruthy(core::Value("")));
  EXPECT_TRUE(IsTruthy(core::Value::boolean(true)));
}

}  // namespace
}  // namespace glimmora::sticker
