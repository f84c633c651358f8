/*
 * Fixes the text form in which prefab differences are stored, in both directions. SerializeTable
 * writes a value as one literal, gives no text for an absent value and throws for what has no text
 * form. UnserializeTable reads exactly one literal back and gives an absent value for other text,
 * so stored text is treated as data and never run as code. The exact strings matter, because texts
 * stored earlier have to stay readable.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/object_model.h"
#include "core/prefab/prefab_tool.h"
#include "core/prefab/table_diff.h"
#include "core/value_names.h"
#include "value/error.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The fallback text
// lets the caller's comparison fail instead of reading an empty optional.
std::string Text(const Value& v) {
  auto text = PrefabTool::SerializeTable(v);
  EXPECT_TRUE(text.has_value());
  return text.value_or("<none>");
}

std::string ThrownText(const Value& v) {
  try {
    PrefabTool::SerializeTable(v);
  } catch (const Error& e) {
    return e.what();
  }
  return "<no error>";
}

TablePtr Map(std::initializer_list<std::pair<Value, Value>> entries) {
  auto t = Table::Make();
  for (const auto& [k, v] : entries) t->rawset(k, v);
  return t;
}

// Numbers keep 14 significant digits, so one third is cut to fourteen threes. Integers and whole
// floating-point numbers look the same in the text, which is why the type is not kept when reading
// back.
TEST(DifferenceText, WritesScalarsInTheFixedForm) {
  struct Case {
    Value value;
    std::string text;
  };
  // Control bytes become decimal escapes, as short as possible: byte 1 before "a" is \1. Before a
  // digit they are padded to three places, so a nul before "7" is \000 and then 7, since \07 would
  // read back as byte 7. A line feed is a backslash before a real line break. Bytes from 0x80 up
  // stay as they are. Sources with a nul need an explicit length, and some literals are split so
  // that C++ does not take the next character into the escape.
  const Case cases[] = {
      {Num(3), "3"},
      {Num(-2.25), "-2.25"},
      {Num(0.5), "0.5"},
      {Num(0.1), "0.1"},
      {Num(1.0 / 3.0), "0.33333333333333"},
      {Num(1e20), "1e+20"},
      {Int(42), "42"},
      {Bool(true), "true"},
      {Bool(false), "false"},
      {Value("plain"), "\"plain\""},
      {Value("say \"hi\""), "\"say \\\"hi\\\"\""},
      {Value("back\\slash"), "\"back\\\\slash\""},
      {Value("two\nlines"), "\"two\\\nlines\""},
      {Value("cr\r"), "\"cr\\13\""},
      {Value("tab\tx"), "\"tab\\9x\""},
      {Value(std::string("nul\0"
                         "7",
                         5)),
       "\"nul\\0007\""},
      {Value(std::string("\x01"
                         "a")),
       "\"\\1a\""},
      {Value("del\x7f"), "\"del\\127\""},
      {Value("caf\xc3\xa9 \xff"), "\"caf\xc3\xa9 \xff\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

TEST(DifferenceText, WritesMapsOneEntryPerLine) {
  EXPECT_EQ(Text(Value(Table::Make())), "{\n}");
  // The entries are given as "a" and then 1 but come out with [1] first, so the order of insertion
  // does not decide the output. The comma follows the last entry too.
  EXPECT_EQ(Text(Value(Map({{Value("a"), Num(1.5)}, {Int(1), Value("x")}}))),
            "{\n[1]=\"x\",\n[\"a\"]=1.5,\n}");
  EXPECT_EQ(Text(Value(Map({{Value("in"), Value(Map({{Bool(true), Bool(false)}}))}}))),
            "{\n[\"in\"]={\n[true]=false,\n},\n}");
  EXPECT_FALSE(PrefabTool::SerializeTable(Value()).has_value());
}

TEST(DifferenceText, RefusesValuesWithoutATextForm) {
  EXPECT_EQ(ThrownText(Value(MakeFunction("f", [](const Values&) { return Values{}; }))),
            "can not serialize a function type.");
  EXPECT_EQ(ThrownText(Value(maths::vector3(1, 2, 3))), "can not serialize a vector3 type.");
  // A refused value inside a map refuses the whole map. The entry is not silently dropped.
  EXPECT_EQ(ThrownText(
                Value(Map({{Value("f"), Value(MakeFunction("f", [](const Values&) { return Values{}; }))}}))),
            "can not serialize a function type.");
  EXPECT_EQ(ThrownText(Num(std::numeric_limits<double>::infinity())),
            "can not serialize a number that is not finite.");

  auto loop = Table::Make();
  loop->rawset("self", Value(loop));
  EXPECT_EQ(ThrownText(Value(loop)), "can not serialize a table that contains itself.");
  // Breaks the cycle by hand, because a table that refers to itself would never reach a reference
  // count of zero.
  loop->rawset("self", Value());
}

// Writing an object also writes the plain values of its class. The reader lets a later entry with
// the same key win, so the class's speed of 2 must not follow the object's own 5.
TEST(DifferenceText, ObjectDefaultsFollowWithoutHidingOwnValues) {
  ClassPtr cls = Extend(ObjectClass());
  cls->rawset("speed", Num(2));
  cls->rawset("visible", Bool(true));
  cls->def("Run", [](const Values&) { return Values{}; });
  TablePtr object = Construct(cls);
  object->rawset("speed", Num(5));

  Value back = PrefabTool::UnserializeTable(Value(Text(Value(object))));
  ASSERT_TRUE(back.isTable());
  EXPECT_EQ(back.asTable()->rawget("speed"), Num(5));
  EXPECT_EQ(back.asTable()->rawget("visible"), Bool(true));
  // Functions of the class are left out, whereas a function held directly in a map makes the
  // writer throw. The class's own "__name" stays out as well.
  EXPECT_FALSE(back.asTable()->has("Run"));
  EXPECT_FALSE(back.asTable()->has("__name"));
}

TEST(DifferenceText, RoundTripsMapsOfTextsBooleansAndNumbers) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  // The first number has exactly 14 digits, the most that the text form keeps, so it survives the
  // trip unchanged.
  auto inner = Map({{Int(1), Num(12345678901234.0)}, {Int(2), Num(-0.000123456789)}, {Int(3), Value("")}});
  auto record = Map({{Value("bytes"), Value(allBytes)},
                     {Value("digits then nul"), Value(std::string("\0"
                                                                  "12",
                                                                  3))},
                     {Value("1"), Value("text key")},
                     {Int(1), Value("number key")},
                     {Value("flag"), Bool(false)},
                     {Value("list"), Value(inner)},
                     {Value("empty"), Value(Table::Make())},
                     {Num(2.5), Num(1e-300)}});
  Value back = PrefabTool::UnserializeTable(Value(Text(Value(record))));
  EXPECT_TRUE(DeepEqual(back, Value(record)));
  // The text "1" and the number 1 are separate keys. The text keeps them apart by the quotes:
  // ["1"] against [1].
  EXPECT_EQ(back.asTable()->rawget("1"), Value("text key"));
  EXPECT_EQ(back.asTable()->rawget(Int(1)), Value("number key"));
}

TEST(DifferenceText, ScalarArgumentsAreReadFromTheirText) {
  EXPECT_TRUE(PrefabTool::UnserializeTable(Value()).isAbsent());
  EXPECT_TRUE(PrefabTool::UnserializeTable(Value("")).isAbsent());
  EXPECT_EQ(PrefabTool::UnserializeTable(Num(5)), Num(5));
  EXPECT_EQ(PrefabTool::UnserializeTable(Int(-7)), Num(-7));
  // Numbers pass through their 14-digit text, integers too.
  EXPECT_EQ(PrefabTool::UnserializeTable(Int(123456789012345)), Num(123456789012340.0));
  EXPECT_EQ(PrefabTool::UnserializeTable(Num(1.0 / 3.0)), Num(0.33333333333333));
  EXPECT_EQ(PrefabTool::UnserializeTable(Bool(true)), Bool(true));
  EXPECT_EQ(PrefabTool::UnserializeTable(Bool(false)), Bool(false));
  try {
    PrefabTool::UnserializeTable(Value(Table::Make()));
    ADD_FAILURE() << "a table was read";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "can not unserialize a table type.");
  }
}

TEST(DifferenceText, ReadsLiteralsWithBlanksAndOlderEscapes) {
  struct Case {
    std::string text;
    Value value;
  };
  // A decimal escape takes at most three digits: \65 is A, \066 is B with the following 1 left as
  // plain text, and \9 is a tab. After a backslash, the breaks LF, CR and CR LF each read as a
  // single line feed.
  const Case cases[] = {
      {"  5 \n", Num(5)},
      {"-2.25", Num(-2.25)},
      {".5", Num(0.5)},
      {"7.", Num(7)},
      {"1e+20", Num(1e20)},
      {"2E-3", Num(0.002)},
      {"\ttrue\r\n", Bool(true)},
      {"\"\\a\\b\\f\\n\\r\\t\\v\"", Value("\a\b\f\n\r\t\v")},
      {"\"\\65\\0661\\9\"", Value("AB1\t")},
      {"\"\\255\"", Value("\xff")},
      {"\"line\\\r\nnext\"", Value("line\nnext")},
      {"\"line\\\rnext\"", Value("line\nnext")},
      {"\"line\\\n\\\nnext\"", Value("line\n\nnext")},
      {"\"\\\"\\\\\"", Value("\"\\")},
  };
  for (const auto& c : cases) EXPECT_EQ(PrefabTool::UnserializeTable(Value(c.text)), c.value) << c.text;

  Value map =
      PrefabTool::UnserializeTable(Value(" {\r\n\t[ \"a\" ] = 1 ,\n[2]={ } , [\"a\"]=\"later\",} \n"));
  ASSERT_TRUE(map.isTable());
  // Three entries are written but two remain, because the second "a" replaces the first.
  EXPECT_EQ(map.asTable()->count(), 2u);
  EXPECT_EQ(map.asTable()->rawget("a"), Value("later"));
  EXPECT_TRUE(map.asTable()->rawget(Int(2)).isTable());
}

// Expressions, calls, names, hexadecimal numbers and comment signs are all refused, as is anything
// left over after a complete literal. Maps are strict as well: keys need brackets, and the comma
// is required even after the last entry. The escape \256 fails because the largest byte is 255.
TEST(DifferenceText, AnythingButOneLiteralGivesAbsent) {
  const char* texts[] = {"abc",
                         "nil",
                         "truex",
                         "1+1",
                         "1 2",
                         "- 5",
                         "--5",
                         "0x10",
                         "1e",
                         "1.2.3",
                         "5abc",
                         "return 5",
                         "os.exit()",
                         "'single'",
                         "\"open",
                         "\"raw\nbreak\"",
                         "\"raw\rbreak\"",
                         "\"\\q\"",
                         "\"\\x41\"",
                         "\"\\256\"",
                         "\"\\",
                         "{",
                         "}",
                         "{[1]=2}",
                         "{a=1,}",
                         "{[1]=,}",
                         "{[1]2,}",
                         "{[1]=2;}",
                         "{[1]=2,} x",
                         "{[1]=2,}{}",
                         "[1]=2,",
                         "{,}",
                         "(1)",
                         "#"};
  for (const char* text : texts) EXPECT_TRUE(PrefabTool::UnserializeTable(Value(text)).isAbsent()) << text;
}

TEST(DifferenceText, NestingIsBounded) {
  // Builds depth maps, one inside the other, around the number 1. A depth of 2 gives
  // {[1]={[1]=1,},}.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{[1]=";
    text += "1";
    for (int i = 0; i < depth; ++i) text += ",}";
    return text;
  };
  EXPECT_TRUE(PrefabTool::UnserializeTable(Value(nested(150))).isTable());
  EXPECT_TRUE(PrefabTool::UnserializeTable(Value(nested(100000))).isAbsent());
  // No brace is ever closed here, so the limit has to take effect on the way in and not when a
  // finished map is checked.
  EXPECT_TRUE(PrefabTool::UnserializeTable(Value(std::string(100000, '{'))).isAbsent());
}

}  // namespace
}  // namespace glimmora::core
