// Formatters of parameter values: the conversions with their flags, widths and precisions, the
// date and time names read from the clock handed in, and the formats and names that are refused.
#include "filter/stylish/string_formatter.h"

#include <gtest/gtest.h>

namespace glimmora::filter {
namespace {

constexpr LocalDateTime kNow{2026, 7, 4, 9, 5, 30};

std::optional<std::string> Formatted(std::string_view format, std::string_view data, const value::Value& v) {
  const std::optional<StringFormatter> formatter = StringFormatter::Compile(format, data);
  if (!formatter) return std::string("<refused>");
  return formatter->Format(v, kNow);
}

TEST(StringFormatterTest, WritesEachConversionAsItsFlagsWidthAndPrecisionAsk) {
  struct Case {
    const char* format;
    const char* data;
    value::Value value;
    const char* expected;
  };
  const Case cases[] = {
      {"%d", "value", value::Num(3.9), "3"},
      {"%d", "value", value::Num(-3.9), "-3"},
      {"%5d|", "value", value::Num(42), "   42|"},
      {"%-5d|", "value", value::Num(42), "42   |"},
      {"%05d", "value", value::Num(-42), "-0042"},
      {"%+d % d", "value, value", value::Num(7), "+7  7"},
      {"%.3d", "value", value::Num(5), "005"},
      {"%x %X %#x %o", "value,value,value,value", value::Num(255), "ff FF 0xff 377"},
      {"%u", "value", value::Num(12.7), "12"},
      {"%.2f", "value", value::Num(3.14159), "3.14"},
      {"%8.3f|", "value", value::Num(-2.5), "  -2.500|"},
      {"%f", "value", value::Num(0.5), "0.500000"},
      {"%e", "value", value::Num(12345.678), "1.234568e+04"},
      {"%E", "value", value::Num(0.00012), "1.200000E-04"},
      {"%g %g", "value, value", value::Num(100000), "100000 100000"},
      {"%g", "value", value::Num(1e20), "1e+20"},
      {"%.0f %#.0f", "value, value", value::Num(2), "2 2."},
      {"%c%c", "value, value", value::Num(65), "AA"},
      {"%s", "value", value::Num(3), "3"},
      {"%s", "value", value::Num(0.5), "0.5"},
      {"%s", "value", value::Num(1.0 / 3.0), "0.33333333333333"},
      {"[%6s][%-6s][%.2s]", "value,value,value", value::Value(std::string("abc")), "[   abc][abc   ][ab]"},
      {"100%% %s", "value", value::Value(std::string("sure")), "100% sure"},
      {"%d", "value", value::Value(std::string(" 12.5 ")), "12"},
      {"no conversions", "", value::Num(1), "no conversions"},
      {"%s", "value, year, month", value::Value(std::string("extra names")), "extra names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Formatted(c.format, c.data, c.value), std::optional<std::string>(c.expected));
  }
}

TEST(StringFormatterTest, DateAndTimeNamesTakeTheMomentTheValueIsFormatted) {
  const std::optional<StringFormatter> date = StringFormatter::Compile("%d-%02d-%02d", "year, month , day");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->Format(value::Num(0), kNow), std::optional<std::string>("2026-07-04"));
  EXPECT_EQ(date->Format(value::Num(0), LocalDateTime{1999, 12, 31, 23, 59, 58}),
            std::optional<std::string>("1999-12-31"));
  const std::optional<StringFormatter> time =
      StringFormatter::Compile("%02d:%02d:%02d %s %d", "hour,min,sec,value,hour");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->Format(value::Num(2.25), kNow), std::optional<std::string>("09:05:30 2.25 9"));
}

TEST(StringFormatterTest, RefusesFormatsItCannotReadAndNamesItDoesNotKnowOrTooFew) {
  const std::pair<const char*, const char*> refused[] = {
      {"%d %d", "value"},    {"%d", "values"}, {"%d", "value,,"}, {"%d", ""},
      {"%ld", "value"},      {"%*d", "value"}, {"%q", "value"},   {"50%", "value"},
      {"%d", "value; year"}, {"%n", "value"},  {"%p", "value"},   {"%1000d", "value"},
  };
  for (const auto& [format, data] : refused) {
    SCOPED_TRACE(std::string(format) + " / " + data);
    EXPECT_FALSE(StringFormatter::Compile(format, data));
  }
}

TEST(StringFormatterTest, AValueThatDoesNotFitItsConversionGivesNoText) {
  const std::optional<StringFormatter> number = StringFormatter::Compile("%d", "value");
  ASSERT_TRUE(number);
  EXPECT_FALSE(number->Format(value::Value(std::string("twelve")), kNow));
  EXPECT_FALSE(number->Format(value::Bool(true), kNow));
  EXPECT_FALSE(number->Format(value::Value(), kNow));
  const std::optional<StringFormatter> character = StringFormatter::Compile("%c", "value");
  ASSERT_TRUE(character);
  EXPECT_FALSE(character->Format(value::Num(300), kNow));
}

}  // namespace
}  // namespace glimmora::filter
