/*
 * Checks how a behaviour file becomes a behaviour object: the path is looked up among the
 * registered files, the file's body runs and yields a class, the class is cached, and each load
 * constructs a new object from it. Bodies are plain functions registered under a path, and a run
 * counter shows whether a load came from the cache. Bodies that yield something unfit or raise
 * give null and an error line, and are tried again at the next call. An error from the object's
 * own initialiser goes through to the caller instead. The remaining tests cover the spellings
 * under which one file can be reached.
 */
#include "core/behavior/behavior_loader.h"

#include <gtest/gtest.h>

#include "core/value_names.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "testing/test_class.h"
#include "value/error.h"

namespace glimmora::core {
namespace {

class Loader : public ::testing::Test {
 protected:
  // A behaviour file under comm: defining a fresh behaviour class; counts its runs.
  std::string File(std::string_view stem, std::function<Value()> body) {
    std::string path = "comm:scripts/" + std::string(stem) + ".lua";
    // Registration is a free function and the fixture takes nothing back, so each test uses a stem
    // of its own. With a shared stem, one test could meet a class cached by another.
    RegisterBehaviorFile(path, std::move(body));
    return path;
  }
  std::function<Value()> DefinesBehavior() {
    // The class is made here, once, and not in the returned body: running the body again yields
    // the same class.
    auto cls = Extend(OrvelBehavior::Class(glimmora::testing::Classes()), "Sticker");
    return [cls] { return Value(std::static_pointer_cast<Table>(cls)); };
  }
  corelib::LogCapture log;
};

TEST_F(Loader, SecondLoadUsesTheCacheAndGivesADistinctObjectWithItsOwnId) {
  const std::string path = File("twice", DefinesBehavior());
  // The counter is not reset between tests, so they compare it with its value just before the
  // load.
  const int before = BehaviorFileRuns();
  auto first = LoadBehavior(path);
  auto second = LoadBehavior(path);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(BehaviorFileRuns(), before + 1);
  EXPECT_NE(first, second);
  // Both objects come from the one cached class; only the objects and their ids differ.
  EXPECT_EQ(first->classLink(), second->classLink());
  const Value a = GetStaticID(*first), b = GetStaticID(*second);
  EXPECT_EQ(a.kind(), Kind::String);
  EXPECT_FALSE(ValueKeyEqual{}(a, b));
}

TEST_F(Loader, TwoSpellingsOfOneFileShareOneEntry) {
  const std::string path = File("spelling", DefinesBehavior());
  // Puts a "./" into the path, giving "comm:scripts/./spelling.lua". The cache must go by the file
  // meant and not by the text, or the body would run twice.
  const std::string other = "comm:scripts/./" + path.substr(std::string("comm:scripts/").size());
  const int before = BehaviorFileRuns();
  ASSERT_TRUE(LoadBehavior(path));
  ASSERT_TRUE(LoadBehavior(other));
  EXPECT_EQ(BehaviorFileRuns(), before + 1);
}

TEST_F(Loader, RefusedYieldsLogTheCallersPathAndAreRunAgain) {
  // Yields that are no use as a behaviour: nothing at all, the base class itself, a table that is
  // no class, a class from another family, and an object where a class is needed.
  const std::vector<std::pair<std::string, std::function<Value()>>> cases = {
      {"nothing", [] { return Value(); }},
      {"base",
       [] {
         return Value(std::static_pointer_cast<Table>(OrvelBehavior::Class(glimmora::testing::Classes())));
       }},
      {"plainRecord", [] { return Value(Table::Make()); }},
      {"otherFamily", [] { return Value(std::static_pointer_cast<Table>(Extend(ObjectClass(), "Other"))); }},
      {"object", [] { return Value(Construct(Extend(OrvelBehavior::Class(glimmora::testing::Classes())))); }},
  };
  for (const auto& [stem, body] : cases) {
    SCOPED_TRACE(stem);
    const std::string path = File(stem, body);
    const int before = BehaviorFileRuns();
    EXPECT_EQ(LoadBehavior(path), nullptr);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "error to load script " + path));
    EXPECT_EQ(LoadBehavior(path), nullptr);
    // Two calls, two runs: a refused yield is not cached, so a file put right later can still
    // load.
    EXPECT_EQ(BehaviorFileRuns(), before + 2);
  }
}

TEST_F(Loader, AFileThatRaisesLogsItsErrorThenThePath) {
  int calls = 0;
  auto good = DefinesBehavior();
  // The counter is captured by reference so that it lasts from run to run: the first run throws,
  // the second returns a proper class.
  const std::string path = File("raises", [&calls, good]() -> Value {
    if (++calls == 1) throw Error("attempt to index a nil value");
    return good();
  });
  EXPECT_EQ(LoadBehavior(path), nullptr);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "attempt to index a nil value"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "error to load script " + path));
  EXPECT_TRUE(LoadBehavior(path));  // nothing was cached: the file runs again and now succeeds
}

TEST_F(Loader, UnknownPathIsAbsent) {
  EXPECT_EQ(LoadBehavior("comm:scripts/none_such.lua"), nullptr);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "error to load script comm:scripts/none_such.lua"));
  // Nothing is remembered of a miss: once the behaviour exists, the next call loads it.
  const std::string later = "comm:scripts/later.lua";
  log.Clear();
  EXPECT_EQ(LoadBehavior(later), nullptr);
  EXPECT_EQ(LoadBehavior(later), nullptr);
  // Both misses log their own line, so a missing path is looked up afresh on each call.
  EXPECT_EQ(log.Count("error to load script " + later), 2u);
  RegisterBehaviorFile(later, DefinesBehavior());
  EXPECT_TRUE(LoadBehavior(later));
}

TEST(BehaviorPathForms, EachBehaviourPathAnswersBothFoldersWithAndWithoutTheExtension) {
  struct Case {
    const char* registered;
    std::vector<std::string> forms;
  };
  // The lists are compared in order: the comm folder before scrs, and in each folder the bare name
  // before the one with ".lua". The registered path is itself among the forms, and registering
  // without the extension gives the same kind of list.
  const Case cases[] = {
      {"comm:script/behavior/bling_behavior.lua",
       {"comm:script/behavior/bling_behavior", "comm:script/behavior/bling_behavior.lua",
        "scrs:behavior/bling_behavior", "scrs:behavior/bling_behavior.lua"}},
      {"scrs:behavior/contour_behavior",
       {"comm:script/behavior/contour_behavior", "comm:script/behavior/contour_behavior.lua",
        "scrs:behavior/contour_behavior", "scrs:behavior/contour_behavior.lua"}},
      // Outside the behaviour folders only the extension varies.
      {"comm:scripts/sticker.lua", {"comm:scripts/sticker", "comm:scripts/sticker.lua"}},
      {"scrs:sticker/cute", {"scrs:sticker/cute", "scrs:sticker/cute.lua"}},
      // A folder name alone is no behaviour's path.
      {"scrs:behavior/", {"scrs:behavior/", "scrs:behavior/.lua"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BehaviorPathForms(c.registered), c.forms) << c.registered;
}

TEST_F(Loader, ABehaviourAnswersItsOtherSpellingsUnlessOneIsRegisteredItself) {
  auto first = Extend(OrvelBehavior::Class(glimmora::testing::Classes()), "SpelledOnce");
  auto second = Extend(OrvelBehavior::Class(glimmora::testing::Classes()), "SpelledAgain");
  RegisterBehaviorFile("comm:script/behavior/spelled.lua",
                       [first] { return Value(std::static_pointer_cast<Table>(first)); });
  for (const char* path :
       {"comm:script/behavior/spelled", "scrs:behavior/spelled", "scrs:behavior/spelled.lua"}) {
    // Only the ".lua" path in the comm folder was registered; these are its other three forms, and
    // each must give an object of the same class.
    TablePtr made = LoadBehavior(path);
    ASSERT_TRUE(made) << path;
    EXPECT_TRUE(Is(*made, first)) << path;
  }
  RegisterBehaviorFile("scrs:behavior/other",
                       [second] { return Value(std::static_pointer_cast<Table>(second)); });
  // One form of this path is "scrs:behavior/other", which already has a file of its own. Although
  // this registration comes later, it must not take that path over.
  RegisterBehaviorFile("comm:script/behavior/other.lua",
                       [first] { return Value(std::static_pointer_cast<Table>(first)); });
  TablePtr own = LoadBehavior("scrs:behavior/other");
  ASSERT_TRUE(own);
  EXPECT_TRUE(Is(*own, second)) << "the path registered itself wins over another's spelling";
  EXPECT_EQ(LoadBehavior("scrs:behavior/unknown"), nullptr);
}

TEST_F(Loader, InitialiserErrorsReachTheCaller) {
  auto cls = Extend(OrvelBehavior::Class(glimmora::testing::Classes()), "Broken");
  // Replaces the constructor with one that throws. The file itself runs well and yields a valid
  // class, so the failure comes only when the object is made.
  cls->def("new", [](const Values&) -> Values { throw Error("bad init"); });
  const std::string path = File("broken", [cls] { return Value(std::static_pointer_cast<Table>(cls)); });
  // Unlike an error raised by the file's body, which ends as null and a log line, this one is not
  // caught by the loader, so callers have to expect it.
  EXPECT_THROW(LoadBehavior(path), Error);
}

}  // namespace
}  // namespace glimmora::core
