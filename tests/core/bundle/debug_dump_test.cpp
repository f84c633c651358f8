/*
 * Builds a table that holds one child under two keys and itself under a third, and compares the
 * exact text from ToStr, then the lines that prtable logs for an integer and a text.
 */
#include <gtest/gtest.h>

#include "core/bundle/debug_dump.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "value/table.h"

namespace glimmora::core::bundle {
namespace {

TEST(DebugDump, NestedTablesIndentAndRepeatsPrintTheirPath) {
  TablePtr top = Table::Make();
  TablePtr child = Table::Make();
  child->rawset("x", Num(1.5));
  top->rawset("name", Value("n"));
  top->rawset("child", Value(child));
  top->rawset("again", Value(child));
  top->rawset("self", Value(top));
  EXPECT_EQ(ToStr(Value(top)),
            "{\n"
            "\t[name] = \"n\"\n"
            "\t[child] = {\n"
            "\t\t[x] = 1.5\n"
            "\t}\n"
            "\t[again] = top.child\n"
            "\t[self] = top\n"
            "}");
  EXPECT_EQ(ToStr(Bool(true)), "true");
  // Takes top out of itself again, so the cycle made for the dump does not outlast this check.
  top->rawset("self", Value());

  corelib::LogCapture log;
  prtable({Int(3), Value("t")});
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "3");
  EXPECT_EQ(lines[1].text, "");
  EXPECT_EQ(lines[2].text, "\"t\"");
}

}  // namespace
}  // namespace glimmora::core::bundle
