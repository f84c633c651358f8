// The string library's pattern functions as scripts use them: the answers of the pattern language
// (classes, sets, quantifiers, anchors, captures, balances, frontiers, back references), the
// replacement forms of gsub, gmatch's iteration and the errors of malformed patterns.
#include <gtest/gtest.h>

#include "script_fixture.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

using Patterns = ScriptTest;

// Positions count from 1 and ends are inclusive. An empty match at 4 in 'abc' is therefore "4|3",
// one past the last character with its end before its start, while a start of 10 lies beyond that
// and gives nil. '^a?a?b' fails on 'aaab' because the anchor allows no later start and two
// optional a's leave the third one facing b. A gsub function that returns false keeps the text,
// yet its four matches still count.
TEST_F(Patterns, AnswerAsThePatternLanguageSays) {
  struct Case {
    // Backslashes are doubled for the C++ literal, so the script reads '\t' and makes the tab
    // itself. The expected text holds a real tab.
    const char* expression;  // a script expression whose results are joined with '|'
    const char* expected;
  } cases[] = {
      {"string.find('hello world', 'o w')", "5|7"},
      {"string.find('hello world', 'l+')", "3|4"},
      {"string.find('a.b', '.', 1, true)", "2|2"},
      {"string.find('abc', 'b', -1)", "nil"},
      {"string.find('abc', '', 10)", "nil"},
      {"string.find('abc', '', 4)", "4|3"},
      {"string.find('key = value', '(%w+)%s*=%s*(%w+)')", "1|11|key|value"},
      {"string.match('  trim me  ', '^%s*(.-)%s*$')", "trim me"},
      {"string.match('2027-01-01', '(%d+)-(%d+)-(%d+)')", "2027|01|01"},
      {"string.match('abc', '()b()')", "2|3"},
      {"string.match('THE (quick) fox', '%((%a+)%)')", "quick"},
      {"string.match('x = [[a[b]c]]', '%b[]')", "[[a[b]c]]"},
      {"string.match('THE (quick) fox', '%f[%a]%a+', 5)", "quick"},
      {"string.match('hello hello', '(h%a+) %1')", "hello"},
      {"string.match('aaab', 'a-b')", "aaab"},
      {"string.match('aaab', '^a?a?b')", "nil"},
      {"string.match('ab', 'a?b')", "ab"},
      {"string.match('[x]', '[%[]')", "["},
      {"string.match('a-z', '[a%-z]+')", "a-z"},
      {"string.match('Abc9', '[^%l]+')", "A"},
      {"string.match('hex ff0A', '%x+$')", "ff0A"},
      {"string.match('tab\\there', '%c')", "\t"},
      {"string.match('end', 'd$')", "d"},
      {"string.match('a$b', 'a$b')", "a$b"},
      {"string.gsub('hello world', 'o', '0')", "hell0 w0rld|2"},
      {"string.gsub('hello world', 'o', '0', 1)", "hell0 world|1"},
      {"string.gsub('abc', '%w', '%0%0')", "aabbcc|3"},
      {"string.gsub('hello world', '(%w+) (%w+)', '%2 %1')", "world hello|1"},
      {"string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})", "Ann is 7|2"},
      {"string.gsub('1 2 3', '%d', function(d) return d * 2 end)", "2 4 6|3"},
      {"string.gsub('keep', '%w', function() return false end)", "keep|4"},
      {"string.gsub('abc', '', '-')", "-a-b-c-|4"},
      {"string.gsub('abc', '^', '>')", ">abc|1"},
      {"string.gsub('a,b,,c', ',', ';')", "a;b;;c|3"},
      {"string.gsub('x', 'x', '%%')", "%|1"},
      {"('one two'):gsub('%w+', '<%0>')", "<one> <two>|2"},
      {"('CamelCase'):find('%u', 2)", "6|6"},
      {"('a.b.c'):gsub('%.', '/')", "a/b/c|2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    // table.pack records the number of results in r.n, so a nil result still counts and becomes
    // the text "nil". The loop and concat run to r.n and not to #r, which is unreliable when the
    // table holds nils. A gsub that gives 'hell0 w0rld' and 2 becomes "hell0 w0rld|2".
    const std::string script =
        std::string("local r = table.pack(") + c.expression +
        ") for i = 1, r.n do r[i] = tostring(r[i]) end return table.concat(r, '|', 1, r.n)";
    EXPECT_EQ(Eval(script), value::Value(c.expected));
  }
}

// An empty match is dropped where the previous match has just ended. With 'l*' on 'hello' there
// are empty matches before h and e, then 'll', nothing at o because 'll' ended there, and one more
// empty match at the end of the text: "[],[],[ll],[]".
TEST_F(Patterns, GmatchWalksEveryMatchOnce) {
  struct Case {
    // A loop that appends its matches to out, a table the surrounding script declares before it
    // and joins with commas after it.
    const char* script;
    const char* expected;
  } cases[] = {
      {"for w in string.gmatch('one two  three', '%a+') do out[#out + 1] = w end", "one,two,three"},
      {"for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do out[#out + 1] = k .. v end", "a1,b2"},
      {"for e in string.gmatch('abc', 'x*') do out[#out + 1] = '[' .. e .. ']' end", "[],[],[],[]"},
      {"for e in string.gmatch('hello', 'l*') do out[#out + 1] = '[' .. e .. ']' end", "[],[],[ll],[]"},
      {"for p in string.gmatch('abc', '()') do out[#out + 1] = p end", "1,2,3,4"},
      {"for w in string.gmatch('one two three', '%a+', 5) do out[#out + 1] = w end", "two,three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Eval(std::string("local out = {} ") + c.script + " return table.concat(out, ',')"),
              value::Value(c.expected));
  }
}

// Most rows break the pattern's own syntax, but some fail elsewhere: the replacement string, the
// type or value of the replacement, or a limit. The 40 nested captures and the 300 optional items
// are well formed and fail by their size alone.
TEST_F(Patterns, MalformedPatternsRaiseTheirErrors) {
  struct Case {
    const char* expression;
    const char* message;
  } cases[] = {
      {"string.find('a', '%')", "malformed pattern (ends with '%')"},
      {"string.find('a', '[a')", "malformed pattern (missing ']')"},
      {"string.find('a', '(a')", "unfinished capture"},
      {"string.match('a', 'a)')", "invalid pattern capture"},
      {"string.find('a', '%1')", "invalid capture index %1"},
      {"string.find('a', '%b')", "missing arguments to '%b'"},
      {"string.find('a', '%fa')", "missing '[' after '%f' in pattern"},
      {"string.gsub('a', 'a', '%2')", "invalid capture index %2"},
      {"string.gsub('a', 'a', '%x')", "invalid use of '%' in replacement string"},
      {"string.gsub('a', 'a', {a = {}})", "invalid replacement value (a table)"},
      {"string.gsub('a', 'a', true)", "string/function/table expected"},
      {"string.find('a', string.rep('(', 40) .. 'a' .. string.rep(')', 40))", "too many captures"},
      {"string.match(string.rep('a', 300), string.rep('a?', 300))", "pattern too complex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    // pcall turns the raised error into a value, so Eval itself succeeds. If nothing is raised the
    // script answers 'no error', which passes the string check but fails the search below and
    // shows up in its output.
    value::Value message = Eval(std::string("local ok, e = pcall(function() return ") + c.expression +
                                " end) return ok and 'no error' or e");
    // This has to be an ASSERT, because the next line dereferences the string.
    ASSERT_TRUE(message.isString());
    // The expected text is searched for and not compared whole, so a position placed in front of
    // the message does not matter.
    EXPECT_NE(message.asString()->find(c.message), std::string::npos) << *message.asString();
  }
}

}  // namespace
}  // namespace glimmora::script
