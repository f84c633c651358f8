// The command form of Exec: literals only, and anything else parses to nothing.
#include <gtest/gtest.h>

#include "feature/exec_command.h"
#include "value/table.h"

namespace glimmora::feature {
namespace {

// Hands ParseCommand one text at a time and checks either the name and typed arguments it answers
// or that it answers nothing. Arguments come back in the order written, each as an integer, a
// real, a string, a boolean or, for a bracketed list, a table. The refusal tables matter as much
// as the accepted calls, since they pin down that no expression, name lookup or second call gets
// through.
TEST(ExecCommand, ReadsOneCallOfLiterals) {
  // The raw string needs its own cmd delimiter because the text holds a bracket followed by a
  // quote, which would end a plain raw literal early. Backslashes therefore reach the parser as
  // typed.
  const auto call =
      ParseCommand(R"cmd(  SetFaceliftLevel( 1, -2.5 ,"a,b)" , 'c\'d', true,false, 1e3,"x\\y\n") )cmd");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->name, "SetFaceliftLevel");
  ASSERT_EQ(call->args.size(), 8u);
  EXPECT_TRUE(call->args[0].isInteger());
  EXPECT_EQ(call->args[0], value::Int(1));
  EXPECT_TRUE(call->args[1].isNumber());
  EXPECT_EQ(call->args[1], value::Num(-2.5));
  // A comma or bracket inside quotes belongs to the string, so it neither splits the argument nor
  // closes the call.
  EXPECT_EQ(call->args[2], value::Value("a,b)"));
  EXPECT_EQ(call->args[3], value::Value("c'd"));
  EXPECT_EQ(call->args[4], value::Bool(true));
  EXPECT_EQ(call->args[5], value::Bool(false));
  EXPECT_TRUE(call->args[6].isNumber());
  EXPECT_EQ(call->args[6], value::Num(1000));
  // The parser resolves these escapes itself: x, one backslash, y and a newline, four characters
  // in all.
  EXPECT_EQ(call->args[7], value::Value("x\\y\n"));
}

TEST(ExecCommand, TakesCallsWithoutArgumentsAndNumbersOfEveryForm) {
  ASSERT_TRUE(ParseCommand("Initialize()"));
  EXPECT_TRUE(ParseCommand("Initialize ( )")->args.empty());
  // The fourth number is the largest signed 64-bit integer and the fifth is one more, so the pair
  // sits on either side of the switch to a real.
  const auto call = ParseCommand("F(+3, .5, 0.25e-1, 9223372036854775807, 9223372036854775808)");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->args[0], value::Int(3));
  EXPECT_EQ(call->args[1], value::Num(0.5));
  EXPECT_EQ(call->args[2], value::Num(0.025));
  EXPECT_TRUE(call->args[3].isInteger());
  EXPECT_TRUE(call->args[4].isNumber());  // past 64 bits: a real
}

TEST(ExecCommand, RefusesEverythingThatIsNotOneCallOfLiterals) {
  // Well formed apart from its size, kMaxCommandLength plus five characters, so only the length
  // limit can refuse it.
  const std::string tooLong = "F(\"" + std::string(kMaxCommandLength, 'a') + "\")";
  const std::string cases[] = {
      "",
      "SetStrengthForFilter",
      "SetStrengthForFilter(0.5",
      "SetStrengthForFilter 0.5)",
      "SetStrengthForFilter(0.5))",
      "SetStrengthForFilter(0.5); os.exit()",
      "SetStrengthForFilter(0.5) x",
      "SetStrengthForFilter(\"abc)",
      "SetStrengthForFilter('abc\")",
      "SetStrengthForFilter(\"a\nb\")",
      "SetStrengthForFilter(\"\\q\")",
      "SetStrengthForFilter(\"abc\\\")",
      "SetStrengthForFilter(GetTriggerFlags())",
      "SetStrengthForFilter(x)",
      "SetStrengthForFilter(nil)",
      "SetStrengthForFilter(inf)",
      "SetStrengthForFilter(nan)",
      "SetStrengthForFilter(1e999)",
      "SetStrengthForFilter(0x10)",
      "SetStrengthForFilter(1+1)",
      "SetStrengthForFilter(-)",
      "SetStrengthForFilter(1,)",
      "SetStrengthForFilter(,1)",
      "SetStrengthForFilter({1})",
      "main.SetStrengthForFilter(1)",
      "main:SetStrengthForFilter(1)",
      "1F(1)",
      "F(1)(2)",
      tooLong,
  };
  for (const std::string& text : cases) {
    // Cut to 60 characters so that the overlong case does not flood a failure message.
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_FALSE(ParseCommand(text));
  }
}

}  // namespace
}  // namespace glimmora::feature

namespace glimmora::feature {
namespace {

TEST(ExecCommand, ReadsListsOfLiteralsAsTables) {
  const auto call = ParseCommand("F([0.5, 0.25], [], ['a', true], 3)");
  ASSERT_TRUE(call);
  ASSERT_EQ(call->args.size(), 4u);
  const value::TablePtr position = call->args[0].asTable();
  // Fatal on purpose, as the next lines dereference the table.
  ASSERT_TRUE(position);
  EXPECT_EQ(position->length(), 2);
  EXPECT_EQ(position->rawget(1), value::Num(0.5));
  EXPECT_EQ(position->rawget(2), value::Num(0.25));
  ASSERT_TRUE(call->args[1].asTable());
  EXPECT_EQ(call->args[1].asTable()->length(), 0);
  EXPECT_EQ(call->args[2].asTable()->rawget(1), value::Value("a"));
  EXPECT_EQ(call->args[2].asTable()->rawget(2), value::Bool(true));
  EXPECT_EQ(call->args[3], value::Int(3));
  for (const char* text : {"F([1,])", "F([,1])", "F([1)", "F(1])", "F([x])", "F([1] 2)"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseCommand(text));
  }
}

// A list of colours, of sizes, of positions: the lyric entries take lists of lists.
TEST(ExecCommand, ReadsNestedListsWholeUpToTheirDepth) {
  const auto call =
      ParseCommand("SetLyric([1, 2], [[255, 255, 255, 100], [0, 0, 0, 50]], [3.5], [[]], [true])");
  ASSERT_TRUE(call);
  ASSERT_EQ(call->args.size(), 5u);
  const value::TablePtr colours = call->args[1].asTable();
  ASSERT_TRUE(colours);
  ASSERT_EQ(colours->length(), 2);
  const value::TablePtr second = colours->rawget(2).asTable();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->length(), 4);
  EXPECT_EQ(second->rawget(4), value::Int(50));
  EXPECT_EQ(colours->rawget(1).asTable()->rawget(1), value::Int(255));
  // The fourth argument is a list holding one empty list, which must stay distinct from an empty
  // list.
  const value::TablePtr empty = call->args[3].asTable()->rawget(1).asTable();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->length(), 0);

  // Left without its closing bracket so that the accepted and the refused text can both be built
  // from it.
  std::string deepest = "F(";
  for (int i = 0; i < kMaxListDepth; ++i) deepest += "[";
  deepest += "1";
  for (int i = 0; i < kMaxListDepth; ++i) deepest += "]";
  EXPECT_TRUE(ParseCommand(deepest + ")"));
  // Dropping the leading "F(" and wrapping the rest in one more pair gives kMaxListDepth + 1
  // levels.
  EXPECT_FALSE(ParseCommand("F([" + deepest.substr(2) + "])")) << "one level deeper";
  for (const char* text : {"F([[1], )", "F([[1]]])", "F([[1]", "F([[1],,[2]])", "F([[1] [2]])"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseCommand(text));
  }
}

}  // namespace
}  // namespace glimmora::feature
