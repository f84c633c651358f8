// A page of the shell: its operations bound typed or by its own table (flags for editor mode), the
// registry and the command entry as operations, the agent and the globals it sets at load in each mode.
#include "pages/shell/page.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bundle_loading/need_pause.h"
#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "feature/host_entry_table.h"
#include "feature/script_garbage.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/function.h"

namespace glimmora::feature {
// clang-format off
#define GLIMMORA_TEST_PAGE_ENTRIES(X) \
  X(Typed, kEffectCode) \
  X(Plain, kNone) \
  X(HostOnly, kOutsideEditor)
// Builds pages from a small table of operations and checks what they offer, set and release. The
// table's flags decide which operations exist in editor mode: HostOnly is missing there, while
// Typed and Plain exist in both. Calls go in through CallEntry, through the page's object or as
// text through Exec, and all end in the bound functions. Flags must be set before a page is built,
// since it takes its mode, its globals and its load effects in the constructor.
GLIMMORA_PAGE_TABLE(TestPageEntry, GLIMMORA_TEST_PAGE_ENTRIES)
// clang-format on
}  // namespace glimmora::feature

namespace glimmora::pages::shell {
namespace {

using feature::TestPageEntry;

// The factor is optional so that an argument left out can be told from a given 0.
struct TypedCall {
  std::int64_t count = -1;
  std::string text;
  bool flag = false;
  std::optional<double> factor;
};

// The test's page: Typed records what its typed parameters received and answers the count; Plain
// answers its arguments as they came; HostOnly answers "host".
class TestPage : public Page {
 public:
  // Shows both ways to bind. A function with typed parameters gets its arguments converted, and
  // one that takes Values gets them as they are. HostOnly is bound without a look at the mode, as
  // its flag in the table decides whether the page offers it. The recording function points back
  // to this page, so it must not be called after the page is gone.
  explicit TestPage(runtime::Runtime& runtime, PageSetup setup = {}) : Page(runtime, "test_page", setup) {
    Bind(TestPageEntry::Typed,
         [this](std::int64_t count, const std::string& text, bool flag, std::optional<double> factor) {
           calls.push_back({count, text, flag, factor});
           return count;
         });
    Bind(TestPageEntry::Plain, [](const value::Values& args) { return args; });
    Bind(TestPageEntry::HostOnly, [] { return std::string("host"); });
  }
  std::vector<TypedCall> calls;
};

class PageTest : public ::testing::Test {
 protected:
  // Changes the one flag and keeps the others as they are. Tests call it before they build a page.
  void Editor(bool on) {
    core::HostFlags flags = core::Flags();
    flags.editor = on;
    core::SetFlags(flags);
  }
  runtime::Runtime& runtime = runtime::Current();
};

value::FunctionPtr Answering(std::string text) {
  return value::MakeFunction("answer",
                             [text](const value::Values&) { return value::Values{value::Value(text)}; });
}

TEST_F(PageTest, TypedOperationsTakeTheirArgumentsConvertedAndDefaultsForTheRest) {
  struct Case {
    const char* why;
    value::Values args;
    std::int64_t count;
    std::string text;
    bool flag;
    std::optional<double> factor;
  };
  // Wrong kinds are not converted across: the text "3" gives a count of 0 and not 3, the number 1
  // gives an empty text, and "yes" is not true. The operation still runs, with the default of each
  // type, and a factor of the wrong kind counts as absent.
  const std::vector<Case> cases{
      {"each of its kind",
       {value::Int(3), value::Value("a"), value::Bool(true), value::Num(0.5)},
       3,
       "a",
       true,
       0.5},
      {"missing arguments", {value::Int(2)}, 2, "", false, std::nullopt},
      {"wrong kinds",
       {value::Value("3"), value::Int(1), value::Value("yes"), value::Value("x")},
       0,
       "",
       false,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A page for each case makes the recorded call the only one in its list.
    TestPage page(runtime);
    const std::optional<value::Values> answer = page.CallEntry("Typed", c.args);
    ASSERT_TRUE(answer);
    ASSERT_EQ(page.calls.size(), 1u);
    const TypedCall& call = page.calls.front();
    EXPECT_EQ(call.count, c.count);
    EXPECT_EQ(call.text, c.text);
    EXPECT_EQ(call.flag, c.flag);
    EXPECT_EQ(call.factor, c.factor);
    ASSERT_EQ(answer->size(), 1u);
    EXPECT_EQ((*answer)[0].asInteger(), std::optional<std::int64_t>(c.count)) << "the result is the answer";
  }
}

TEST_F(PageTest, AnUntypedOperationTakesTheArgumentsAsTheyCome) {
  TestPage page(runtime);
  const std::optional<value::Values> answer = page.CallEntry("Plain", {value::Int(1), value::Value("b")});
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->size(), 2u);
  EXPECT_EQ(*(*answer)[1].asString(), "b");
  // As a method of the page's object the entry comes first.
  const value::Values viaObject =
      page.Object()->rawget("Plain").asFunction()->body({value::Value(page.Object()), value::Int(7)});
  // The object passed first is taken off before the operation sees the arguments, so {object, 7}
  // comes back as {7}. Without that, the first real argument would land one place too late.
  ASSERT_EQ(viaObject.size(), 1u);
  EXPECT_EQ(viaObject[0].asInteger(), std::optional<std::int64_t>(7));
}

TEST_F(PageTest, EachModeOffersItsOperationsAgentAndGlobals) {
  struct Case {
    bool editor;
    bool registryAndExec;  // RegisterCallback, CallbackFunction, Exec and the page's host-only operation
    bool hostAgent;        // the host's `_Agent`, else the entry itself
    bool handles;          // g_callbackhandle and gMain
  };
  // The host row has everything and the editor row nothing of these four groups, so one table
  // covers both modes.
  const Case cases[] = {{false, true, true, true}, {true, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor ? "editor mode" : "host mode");
    Editor(c.editor);
    TestPage page(runtime);
    EXPECT_EQ(page.EditorMode(), c.editor);
    // An operation the mode leaves out is absent, not merely refusing, so HasEntry says no.
    for (const char* name : {"RegisterCallback", "CallbackFunction", "Exec", "HostOnly"})
      EXPECT_EQ(page.HasEntry(name), c.registryAndExec) << name;
    EXPECT_TRUE(page.HasEntry("Typed"));
    EXPECT_TRUE(page.HasEntry("Plain"));

    const value::Value host("the host's agent");
    page.SetAgent(host);
    // In editor mode the agent handed over is passed by, and the page's own object stands in for
    // it. Agent() and the object's `_Agent` field must agree in both modes.
    const value::Value expected = c.hostAgent ? host : value::Value(page.Object());
    EXPECT_EQ(page.Agent(), expected);
    EXPECT_EQ(page.Object()->rawget("_Agent"), expected);

    EXPECT_TRUE(page.Global("_NeedPause").asFunction()) << "_NeedPause is set in every mode";
    for (const char* name : {"g_callbackhandle", "gMain"}) {
      // Both handles are the page's object itself, not copies, so callers of the globals reach the
      // same operations.
      if (c.handles)
        EXPECT_EQ(page.Global(name), value::Value(page.Object())) << name;
      else
        EXPECT_TRUE(page.Global(name).isNil()) << name;
    }
  }
}

TEST_F(PageTest, ThePagesNameTheGlobalsTheySet) {
  struct Case {
    const char* page;
    bool editor;
    PageGlobals globals;
    bool needPause, handle, main;
  };
  // The globals stand in the order _NeedPause, g_callbackhandle, gMain, the same as the three
  // results. In the second row the page is in editor mode: the first two are set in every mode and
  // appear, while gMain, set only outside the editor, stays nil.
  const std::vector<Case> cases{
      {"only _NeedPause", false, {SetIn::EveryMode, SetIn::Never, SetIn::Never}, true, false, false},
      {"g_callbackhandle in every mode",
       true,
       {SetIn::EveryMode, SetIn::EveryMode, SetIn::OutsideEditor},
       true,
       true,
       false},
      {"no _NeedPause", false, {SetIn::Never, SetIn::OutsideEditor, SetIn::OutsideEditor}, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Editor(c.editor);
    // Only the globals are named here; the load effects keep their defaults.
    TestPage page(runtime, {.globals = c.globals});
    EXPECT_EQ(page.Global("_NeedPause").isNil(), !c.needPause);
    EXPECT_EQ(page.Global("g_callbackhandle").isNil(), !c.handle);
    EXPECT_EQ(page.Global("gMain").isNil(), !c.main);
  }
}

TEST_F(PageTest, TheRegistryServesThroughThePagesOperations) {
  TestPage page(runtime);
  page.SetAgent(value::Value("agent"));
  // These pointers are what keeps the functions alive for the registry. They are not const,
  // because one of them is dropped below.
  value::FunctionPtr a = Answering("a"), b = Answering("b"), c = Answering("c");
  std::vector<std::int64_t> indices;
  // The braces hold copies of the three pointers, but only while the loop runs. After it each
  // function is back to its one owner, so that the reset below really ends the life of b.
  for (const value::FunctionPtr& f : {a, b, c}) {
    const std::optional<value::Values> registration = page.CallEntry("RegisterCallback", {value::Value(f)});
    ASSERT_TRUE(registration);
    ASSERT_EQ(registration->size(), 2u);
    EXPECT_EQ(*(*registration)[0].asString(), "agent");
    indices.push_back((*registration)[1].asInteger().value_or(0));
  }
  EXPECT_EQ(indices, (std::vector<std::int64_t>{1, 2, 3}));
  b.reset();  // its owner drops it: the registry held it weakly

  // Gives nil for anything but exactly one value, which none of the expected answers equals, so a
  // wrong shape fails too.
  const auto call = [&](std::int64_t index) {
    const std::optional<value::Values> answer = page.CallEntry("CallbackFunction", {value::Int(index)});
    return answer && answer->size() == 1 ? (*answer)[0] : value::Value();
  };
  EXPECT_EQ(call(1), value::Value("a"));
  EXPECT_EQ(call(2), value::Bool(true)) << "a dropped function's index";
  EXPECT_EQ(call(9), value::Bool(true)) << "an index never handed out";
  const std::optional<value::Values> next =
      page.CallEntry("RegisterCallback", {value::Value(Answering("d"))});
  // The new function may die right away, as only its index is looked at. It is 4 although index 2
  // no longer has a function.
  ASSERT_TRUE(next && next->size() == 2);
  EXPECT_EQ((*next)[1].asInteger(), std::optional<std::int64_t>(4)) << "an index is never given twice";

  corelib::LogCapture log;
  const std::optional<value::Values> refused = page.CallEntry("RegisterCallback", {value::Int(5)});
  // The entry exists, so CallEntry gives an answer, but an empty one. That differs from an unknown
  // entry, for which there is no answer at all.
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "not a function"));
}

TEST_F(PageTest, ExecAsAnOperationReachesTheTypedOperation) {
  TestPage page(runtime);
  // The text passes two stages: Exec parses the literals 4, 'x', true and nil, and Typed then
  // converts them like the arguments of a direct call. Nil becomes a factor without a value.
  const std::optional<value::Values> answer =
      page.CallEntry("Exec", {value::Value("Typed(4, 'x', true, nil)")});
  ASSERT_TRUE(answer);
  ASSERT_EQ(page.calls.size(), 1u);
  EXPECT_EQ(page.calls[0].count, 4);
  EXPECT_EQ(page.calls[0].text, "x");
  EXPECT_FALSE(page.calls[0].factor) << "nil is an absent value";
  ASSERT_EQ(answer->size(), 1u);
  EXPECT_EQ((*answer)[0].asInteger(), std::optional<std::int64_t>(4));

  // The three are a command that is no text, an unfinished call and a name the page lacks. All
  // answer a single false.
  for (const value::Value& command : {value::Int(5), value::Value("Typed(1,"), value::Value("Nope()")}) {
    const std::optional<value::Values> refused = page.CallEntry("Exec", {command});
    ASSERT_TRUE(refused && refused->size() == 1);
    EXPECT_EQ((*refused)[0], value::Bool(false));
  }
  // Still the one call from above, so none of the refused commands reached Typed.
  EXPECT_EQ(page.calls.size(), 1u);
}

TEST_F(PageTest, NeedPauseCallsTheHostsOperationAndTheReadersPauseThroughThePageOutsideTheEditor) {
  struct Case {
    bool editor;
    int fromGlobal, fromReaders;
  };
  // The page's global pauses in both modes. The readers' pause goes through the page only in host
  // mode, so the count ends at 2 there and at 1 in editor mode.
  for (const Case& c : {Case{false, 1, 1}, Case{true, 1, 0}}) {
    SCOPED_TRACE(c.editor ? "editor mode" : "host mode");
    Editor(c.editor);
    // Declared outside the block because the page's pause operation refers to it; the counter has
    // to outlive the page.
    int paused = 0;
    {
      TestPage page(runtime);
      page.SetNeedPause([&paused] { ++paused; });
      // The global is called with no arguments, not even the page's object.
      page.Global("_NeedPause").asFunction()->body({});
      EXPECT_EQ(paused, c.fromGlobal);
      bundle_loading::_NeedPause();
      EXPECT_EQ(paused, c.fromGlobal + c.fromReaders);
    }
    // Must leave the count as it was. A hook that stayed behind would raise the host mode's count
    // to 3 and would be calling into a page that no longer exists.
    bundle_loading::_NeedPause();  // the page is gone: the readers take the host's default again
    EXPECT_EQ(paused, c.fromGlobal + c.fromReaders);
  }
}

TEST_F(PageTest, LoadingSaysTurnOffJitOnAndroidOrWithTheProfilerAndCollectsWhenAsked) {
  struct Case {
    const char* why;
    core::Platform platform;
    bool profiler;
    PageLoadEffects load;
    bool jitLine;
    int collections;
  };
  // The jit line needs Android or the profiler switch, and a page that asks for it. The third row
  // gets it on Windows through the profiler, the fourth loses it on Android because the page turns
  // it off, and the last has neither cause, so no line comes although the page would allow one.
  const std::vector<Case> cases{
      {"android", core::Platform::Android, false, {}, true, 0},
      {"windows", core::Platform::Windows, false, {}, false, 0},
      {"windows with the profiler switch", core::Platform::Windows, true, {}, true, 0},
      {"a page without the line", core::Platform::Android, false, {.jitLine = false}, false, 0},
      {"a full collection", core::Platform::IOS, false, {.fullCollection = true}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    runtime::Runtime own;  // the debug module's switches are fixed per runtime
    // The new runtime has to be the current one before the flags and the debug switches are set,
    // so that they belong to it and to the page built on it.
    runtime::RuntimeScope scope(own);
    testing::InstallTestRuntime(own);
    core::HostFlags flags;
    flags.platform = c.platform;
    core::SetFlags(flags);
    core::OrvelDebug::Load({c.platform == core::Platform::Windows, false},
                           {.debug = false, .profiler = c.profiler});
    // The capture starts before the page is built, because the line is written while the page
    // loads.
    corelib::LogCapture log;
    // The difference is compared, not the total, so a collection made before the page does not
    // count.
    const int before = own.Get<feature::ScriptGarbage>().Collections();
    TestPage page(own, {.load = c.load});
    EXPECT_EQ(log.Contains("turn off jit"), c.jitLine);
    EXPECT_EQ(own.Get<feature::ScriptGarbage>().Collections() - before, c.collections);
  }
}

}  // namespace
}  // namespace glimmora::pages::shell
