// A page's Exec: one call written as text reaches the named operation with its literals (nil as an
// absent argument); a malformed text or a name the page lacks answers false and runs nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feature/exec_command.h"
#include "feature/page_entry.h"
#include "platform/corelib/log.h"

namespace glimmora::pages::shell {
namespace {

// A page of the test's own: Name records its arguments and answers their count.
class RecordingPage : public feature::PageEntry {
 public:
  // The one operation is bound without typed parameters, so it receives the parsed literals just
  // as Exec hands them over. Recording them shows whether a text reached the operation at all, and
  // answering their count shows that Exec passes the operation's answer back.
  RecordingPage() : PageEntry("recording_page") {
    Bind("Name", [this](const value::Values& args) {
      calls.push_back(args);
      return value::Values{value::Value::integer(static_cast<std::int64_t>(args.size()))};
    });
  }
  std::vector<value::Values> calls;
};

TEST(PageExec, ALiteralCallReachesTheOperationWithAnAbsentValueForNil) {
  RecordingPage page;
  const value::Values answer = page.Exec("Name(1, 'a', true, nil)");
  ASSERT_EQ(page.calls.size(), 1u);
  const value::Values& args = page.calls.front();
  // The size is checked before the elements, because reading args[3] needs all four to be there.
  ASSERT_EQ(args.size(), 4u) << "nil is an argument, not the end of the list";
  EXPECT_EQ(args[0].asInteger(), std::optional<std::int64_t>(1));
  ASSERT_NE(args[1].asString(), nullptr);
  EXPECT_EQ(*args[1].asString(), "a");
  EXPECT_EQ(args[2].asBoolean(), std::optional<bool>(true));
  EXPECT_TRUE(args[3].isNil());
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].asInteger(), std::optional<std::int64_t>(4)) << "the operation's own answer";
}

TEST(PageExec, MalformedTextsAndUnknownNamesAnswerFalseAndRunNothing) {
  struct Case {
    const char* text;
    const char* why;
  };
  // Several of these begin with a good call to Name, such as `Name(1) Name(2)`. As nothing may
  // run, the whole text has to be judged before its first call is made.
  const std::vector<Case> cases{
      {"Name(1,", "an unfinished call"},
      {"Name(1) Name(2)", "two calls"},
      {"Name([nil])", "nil stands for an argument, not a list element"},
      {"Name(nil", "nil in an unfinished call"},
      {"Name(x)", "an identifier is no literal"},
      {"Name(os.exit())", "nothing is evaluated"},
      {"Missing(1)", "a name the page lacks"},
      {"", "no call at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new page for each text keeps a call that slipped through from showing up in the next case.
    RecordingPage page;
    const value::Values answer = page.Exec(c.text);
    // A refusal is one value, false, and not an empty answer, so a caller can tell it from an
    // operation that answers nothing.
    ASSERT_EQ(answer.size(), 1u) << c.text;
    EXPECT_EQ(answer[0].asBoolean(), std::optional<bool>(false)) << c.text;
    EXPECT_TRUE(page.calls.empty()) << c.text;
  }
}

TEST(PageExec, TheCameraGrammarStillRefusesNil) {
  // The same text goes through the parser twice. Nil is refused unless the caller asks for it, so
  // a page's Exec can allow it without changing the grammar for others.
  EXPECT_FALSE(feature::ParseCommand("Name(1, nil)"));
  EXPECT_TRUE(feature::ParseCommand("Name(1, nil)", {.nilArguments = true}));
}

TEST(PageExec, ANameThePageLacksIsLoggedOnce) {
  RecordingPage page;
  corelib::LogCapture log;
  // The name is asked twice before another one follows. One line for each name shows that the log
  // remembers names, and does not just fall silent after its first complaint.
  EXPECT_FALSE(page.CallEntry("Missing"));
  EXPECT_FALSE(page.CallEntry("Missing"));
  EXPECT_FALSE(page.CallEntry("Other"));
  std::size_t missing = 0, other = 0;
  for (const corelib::LogCapture::Line& line : log.Lines()) {
    missing += line.text.find("has no entry Missing") != std::string::npos;
    other += line.text.find("has no entry Other") != std::string::npos;
  }
  EXPECT_EQ(missing, 1u);
  EXPECT_EQ(other, 1u);
}

}  // namespace
}  // namespace glimmora::pages::shell
