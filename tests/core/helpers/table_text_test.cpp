#include "core/helpers/table_text.h"

#include <gtest/gtest.h>

#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "value/table.h"

namespace glimmora::core {
namespace {
using Lines = std::vector<std::string>;

TablePtr Map(std::initializer_list<std::pair<const char*, Value>> entries) {
  TablePtr t = Table::Make();
  for (const auto& [k, v] : entries) t->rawset(k, v);
  return t;
}

TEST(TableText, OneLineForms) {
  EXPECT_EQ(TableToStr(Value()), "nil");
  EXPECT_EQ(TableToStr(Value(Table::Make())), "{}");
  EXPECT_EQ(TableToStr(Value(Map({{"a", Int(1)}}))), "{a:1,}");
  EXPECT_EQ(TableToStr(Value(Map({{"a", Value(Map({{"b", Bool(true)}}))}, {"c", Num(0.1)}}))),
            "{a:{b:true,},c:0.1,}");
  EXPECT_EQ(TableToStr(Value(Table::List({Int(1), Value("x")}))), "{1:1,2:x,}");

  EXPECT_EQ(TableKeysToStr(Value()), "nil");
  EXPECT_EQ(TableKeysToStr(Value(Map({{"a", Int(1)}, {"b", Int(2)}}))), "{a,b,}");

  // A table inside itself ends the recursion with its text form instead of running away.
  TablePtr self = Table::Make();
  self->rawset("me", Value(self));
  EXPECT_EQ(TableToStr(Value(self)).rfind("{me:table: 0x", 0), 0u);
  self->rawset("me", Value());  // break the cycle the test made
}

TEST(TableText, TreeLinesOfNestedTables) {
  TablePtr sub = Map({{"x", Bool(true)}, {"y", Int(2)}});
  EXPECT_EQ(TableTreeLines(Value(Map({{"sub", Value(sub)}, {"a", Int(1)}}))),
            (Lines{"+sub+x [true]", "|   +y [2]", "+a [1]"}));
  // As the last entry its lines are indented by blanks only.
  EXPECT_EQ(TableTreeLines(Value(Map({{"a", Int(1)}, {"sub", Value(sub)}}))),
            (Lines{"+a [1]", "+sub+x [true]", "    +y [2]"}));
  // Deeper levels add their own key widths.
  TablePtr deep =
      Map({{"ab", Value(Map({{"c", Value(Map({{"d", Int(1)}, {"e", Int(2)}}))}, {"f", Int(3)}}))}});
  EXPECT_EQ(TableTreeLines(Value(deep)), (Lines{"+ab+c+d [1]", "   | +e [2]", "   +f [3]"}));
  // An empty nested table is just its key.
  EXPECT_EQ(TableTreeLines(Value(Map({{"e", Value(Table::Make())}}))), Lines{"+e"});
}

TEST(TableText, TreeShowsRepeatedTablesByThePathOfTheirFirstShowing) {
  TablePtr root = Table::Make();
  TablePtr shared = Map({{"v", Int(1)}});
  root->rawset("sub", Value(shared));
  root->rawset("again", Value(shared));
  root->rawset("root", Value(root));
  EXPECT_EQ(TableTreeLines(Value(root)), (Lines{"+sub+v [1]", "+again {.sub}", "+root {.}"}));
  root->rawset("root", Value());
}

TEST(TableText, TreeEdgeLines) {
  EXPECT_EQ(TableTreeLines(Value(Table::Make())), Lines{""});  // an empty root is one empty line
  // A text with line feeds goes over several lines, empty ones included.
  EXPECT_EQ(TableTreeLines(Value(Map({{"t", Value("one\n\ntwo")}}))), (Lines{"+t [one", "", "two]"}));
  EXPECT_EQ(TableTreeLines(Value(Table::List({Value("a")}))), Lines{"+1 [a]"});
}

TEST(TableText, PrintTableAndParintLogEachLine) {
  const Value root(Map({{"sub", Value(Map({{"x", Bool(true)}, {"y", Int(2)}}))}, {"a", Int(1)}}));
  for (auto print : {&Print_Table, &parint}) {
    corelib::LogCapture log;
    print(root);
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      EXPECT_EQ(line.level, corelib::LogLevel::Info);
      lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (Lines{"+sub+x [true]", "|   +y [2]", "+a [1]"}));
  }
  corelib::LogCapture log;
  Print_Table(Int(3));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Print_Table: a table is required"));
}

}  // namespace
}  // namespace glimmora::core
