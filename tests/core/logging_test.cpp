/*
 * Checks the text that values take in the log and the level each logging call writes at. The first
 * test captures real log lines, the second calls ToText directly for the finer points of number,
 * table and object forms.
 */
#include <gtest/gtest.h>

#include "core/logging.h"
#include "core/object_model.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

TEST(Logging, WritesTheTextFormAtItsLevel) {
  LogCapture log;
  LOG(Value());
  LOG(Num(0.1));
  LOG(Num(1e20));
  WARNING(Int(42));
  ERROR(Bool(true));
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "nil");
  EXPECT_EQ(lines[1].text, "0.1");
  EXPECT_EQ(lines[2].text, "1e+20");
  EXPECT_EQ(lines[3].level, LogLevel::Warning);
  EXPECT_EQ(lines[3].text, "42");
  EXPECT_EQ(lines[4].level, LogLevel::Error);
  EXPECT_EQ(lines[4].text, "true");
}

TEST(TextForm, ValuesAsTheLogWritesThem) {
  struct Case {
    Value value;
    std::string text;
  };
  // Floating numbers keep 14 significant digits: 1/3 gives fourteen threes, and the 15 digits of
  // 123456789012345 lose their last one and move to exponent form. A whole number such as 1.0
  // shows no fraction.
  const Case cases[] = {
      {Value(), "nil"},
      {Bool(false), "false"},
      {Int(-7), "-7"},
      {Num(1.0), "1"},
      {Num(1.0 / 3), "0.33333333333333"},
      {Num(123456789012345.0), "1.2345678901234e+14"},
      {Value("as is"), "as is"},
      {Value(""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToText(c.value), c.text);
  // The address differs from run to run, so only the start of the text is compared.
  EXPECT_EQ(ToText(Value(Table::Make())).rfind("table: 0x", 0), 0u);
  EXPECT_EQ(ToText(Value(Construct(ObjectClass()))), "Object n/a");
}

}  // namespace
}  // namespace glimmora::core
