// The pages' callback registries: indices, weakly and strongly held functions, and what an empty or
// unknown index answers in each setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/shell/page_callbacks.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/function.h"

namespace glimmora::pages::shell {
namespace {

// Registers small answering functions with the two registries and calls them back by index.
// PageCallbacks holds its functions weakly, so its tests keep or drop the pointers on purpose,
// while StrongCallbacks is given functions nobody else holds. Each registration answers the agent
// and an index, and the index is then the first argument of the callback. The answering function
// puts its text and arguments into one string, which shows both who was called and with what.
value::FunctionPtr Answering(std::string text) {
  return value::MakeFunction("answer", [text](const value::Values& args) {
    std::string out = text;
    for (const value::Value& arg : args) out += "," + std::to_string(arg.asInteger().value_or(-1));
    return value::Values{value::Value(out), value::Value::boolean(false)};
  });
}

// A value that is no string gives an empty text, so a wrong answer fails the comparison instead of
// reading through a null pointer.
std::string Text(const value::Value& v) {
  const std::string* text = v.asString();
  return text ? *text : "";
}

// A registration is the pair of agent and index. Any other shape gives 0, which no registration
// hands out because indices count from one.
std::int64_t IndexOf(const value::Values& registration) {
  EXPECT_EQ(registration.size(), 2u);
  return registration.size() == 2 ? registration[1].asInteger().value_or(0) : 0;
}

class PageCallbacksTest : public ::testing::Test {
 protected:
  runtime::Runtime& runtime = runtime::Current();
  value::Value agent{value::Value("the page's agent")};
};

TEST_F(PageCallbacksTest, IndicesCountFromOneAndAnswerTheAgent) {
  PageCallbacks callbacks(runtime);
  // The locals keep all three functions alive. The registry would not, and a function passed as a
  // temporary would be gone before it is called back.
  const value::FunctionPtr a = Answering("a"), b = Answering("b"), c = Answering("c");
  const value::Values first = callbacks.RegisterCallback(agent, a);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(Text(first[0]), "the page's agent");
  EXPECT_EQ(IndexOf(first), 1);
  EXPECT_EQ(IndexOf(callbacks.RegisterCallback(agent, b)), 2);
  EXPECT_EQ(IndexOf(callbacks.RegisterCallback(agent, c)), 3);
  const value::Values answer =
      callbacks.CallbackFunction({value::Value::integer(2), value::Value::integer(7)});
  // The called function answers two values, its text and false; the second must not come through.
  // The index is taken off too: {2, 7} calls the second function with 7 alone.
  ASSERT_EQ(answer.size(), 1u) << "the first answer only";
  EXPECT_EQ(Text(answer[0]), "b,7");
}

TEST_F(PageCallbacksTest, EmptyAndUnknownIndicesAnswerByTheSetting) {
  struct Case {
    const char* name;
    PageCallbacks::EmptyIndex setting;
    bool answersTrue;
  };
  for (const Case& c :
       {Case{"the pages' registry", PageCallbacks::EmptyIndex::True, true},
        Case{"the avatar test entries'", PageCallbacks::EmptyIndex::NothingBracketed, false}}) {
    SCOPED_TRACE(c.name);
    testing::TestRuntime rt;
    // Each setting gets its own runtime and registry, so the indices begin at 1 again.
    PageCallbacks callbacks(*rt, c.setting);
    value::FunctionPtr dropped = Answering("dropped");
    const std::int64_t index = IndexOf(callbacks.RegisterCallback(agent, dropped));
    // This was the only owner, so the index stays known while its function is gone.
    dropped.reset();
    const value::FunctionPtr kept = Answering("kept");
    EXPECT_EQ(IndexOf(callbacks.RegisterCallback(agent, kept)), index + 1)
        << "a dropped index is not given again";
    // The four are an expired index, one never given, and two below the first.
    for (const std::int64_t asked : {index, std::int64_t{99}, std::int64_t{0}, std::int64_t{-1}}) {
      SCOPED_TRACE(asked);
      const value::Values answer = callbacks.CallbackFunction(asked, {});
      if (c.answersTrue) {
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].asBoolean(), std::optional<bool>(true));
      } else {
        EXPECT_TRUE(answer.empty());
      }
    }
    const value::Values noIndex = callbacks.CallbackFunction(value::Values{value::Value("two")});
    EXPECT_EQ(noIndex.size(), c.answersTrue ? 1u : 0u) << "a first argument that is no index";
    // The setting matters only where no function is found; a live one gives its own answer under
    // both.
    const value::Values live = callbacks.CallbackFunction(index + 1, {});
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(Text(live[0]), "kept");
  }
}

TEST_F(PageCallbacksTest, TheStrongVariantKeepsItsFunctionsAndAnswersItsLength) {
  StrongCallbacks callbacks;
  for (int i = 1; i <= 3; ++i) {
    // The function is a temporary, so after this line only the registry can be keeping it.
    const value::Values registration = callbacks.RegisterCallback(agent, Answering("s" + std::to_string(i)));
    EXPECT_EQ(Text(registration[0]), "the page's agent");
    EXPECT_EQ(IndexOf(registration), i) << "the list's new length";
  }
  EXPECT_EQ(callbacks.Size(), 3u);
  const value::Values answer =
      callbacks.CallbackFunction({value::Value::integer(2), value::Value::integer(5)});
  ASSERT_EQ(answer.size(), 1u) << "the function was held although the caller kept none";
  EXPECT_EQ(Text(answer[0]), "s2,5");
  // The list holds three functions, so 4 is just past its end. Unlike the pages' registry with its
  // default setting, this one answers nothing rather than true.
  for (const std::int64_t outside : {std::int64_t{0}, std::int64_t{4}, std::int64_t{-3}})
    EXPECT_TRUE(callbacks.CallbackFunction(outside, {}).empty()) << outside;
}

}  // namespace
}  // namespace glimmora::pages::shell
