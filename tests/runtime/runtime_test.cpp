#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace glimmora::runtime {
namespace {

// Records construction and destruction order into a list the test owns.
struct Journal {
  std::vector<std::string>* events = nullptr;
};

struct First {
  explicit First(Runtime& rt) : journal(rt.Get<Journal>()) { journal.events->push_back("+First"); }
  ~First() { journal.events->push_back("-First"); }
  Journal& journal;
};

struct Second {
  explicit Second(Runtime& rt) : first(rt.Get<First>()) { first.journal.events->push_back("+Second"); }
  // First is still alive here: it was made before Second, so it goes after it.
  ~Second() { first.journal.events->push_back("-Second"); }
  First& first;
};

struct Counter {
  int value = 0;
};

// What a library's installation declares for these tests.
void ProvideTestServices(Runtime& rt) {
  rt.Provide<Journal>();
  rt.Provide<First>();
  rt.Provide<Second>();
  rt.Provide<Counter>();
}

TEST(Runtime, ServicesAreMadeOnceAndTornDownInReverse) {
  std::vector<std::string> events;
  Runtime rt;
  ProvideTestServices(rt);
  rt.Get<Journal>().events = &events;
  Second& second = rt.Get<Second>();
  EXPECT_EQ(&second, &rt.Get<Second>());
  EXPECT_EQ(&second.first, rt.Find<First>());
  rt.Shutdown();
  EXPECT_FALSE(rt.Has<Second>());
  EXPECT_FALSE(rt.Has<Journal>());
  EXPECT_EQ(events, (std::vector<std::string>{"+First", "+Second", "-Second", "-First"}));
}

// Lookups remember the services asked for last; a service torn down is not answered from there.
TEST(Runtime, AServiceAskedForAfterTeardownIsMadeAgain) {
  Runtime rt;
  ProvideTestServices(rt);
  Counter* before = &rt.Get<Counter>();
  before->value = 5;
  EXPECT_EQ(rt.Find<Counter>(), before);
  rt.Shutdown();
  EXPECT_EQ(rt.Find<Counter>(), nullptr);
  EXPECT_THROW(rt.Get<Counter>(), std::logic_error) << "the teardown forgets what was installed";
  ProvideTestServices(rt);
  EXPECT_EQ(rt.Get<Counter>().value, 0);
  EXPECT_EQ(rt.Find<Counter>(), &rt.Get<Counter>());
}

TEST(Runtime, TwoRuntimesShareNothing) {
  Runtime a;
  Runtime b;
  ProvideTestServices(a);
  ProvideTestServices(b);
  a.Get<Counter>().value = 7;
  EXPECT_EQ(b.Get<Counter>().value, 0);
  EXPECT_NE(a.id(), b.id());
  static const char key = 0;
  a.Local<int>(&key, [] { return 3; }) += 1;
  EXPECT_EQ(a.Local<int>(&key, [] { return 100; }), 4);
  EXPECT_EQ(b.Local<int>(&key, [] { return 100; }), 100);
}

TEST(Runtime, ScopesNestAndRestore) {
  // The test main runs every test in a runtime of its own; scopes nest inside it and give it back.
  Runtime* outer = CurrentOrNull();
  ASSERT_NE(outer, nullptr);
  Runtime a;
  Runtime b;
  {
    RuntimeScope sa(a);
    EXPECT_EQ(&Current(), &a);
    {
      RuntimeScope sb(b);
      EXPECT_EQ(&Current(), &b);
    }
    EXPECT_EQ(&Current(), &a);
  }
  EXPECT_EQ(CurrentOrNull(), outer);
  {
    OwnedRuntime owned;
    EXPECT_EQ(&Current(), &*owned);
  }
  EXPECT_EQ(CurrentOrNull(), outer);
  // A thread starts without a runtime: asking for the current one is an error there.
  std::thread([] {
    EXPECT_EQ(CurrentOrNull(), nullptr);
    EXPECT_THROW(Current(), std::logic_error);
  }).join();
}

// Records which runtime is current when it is torn down.
struct WhoIsCurrent {
  explicit WhoIsCurrent(Runtime*& seen) : seen(seen) {}
  ~WhoIsCurrent() { seen = CurrentOrNull(); }
  Runtime*& seen;
};

TEST(Runtime, TeardownRunsWithTheRuntimeCurrent) {
  Runtime* outer = CurrentOrNull();
  Runtime* seen = nullptr;
  std::uint64_t made = 0, seenId = 0;
  {
    Runtime rt;
    made = rt.id();
    rt.Local<WhoIsCurrent>(&seen, [&] { return WhoIsCurrent(seen); });
    rt.Shutdown();  // not current here: the teardown makes it current while it runs
    ASSERT_NE(seen, nullptr);
    seenId = seen->id();
  }
  EXPECT_EQ(seenId, made);
  EXPECT_EQ(CurrentOrNull(), outer);
}

TEST(Runtime, OnceAnswersTrueOncePerRuntime) {
  static const char installed = 0;
  Runtime a;
  Runtime b;
  EXPECT_TRUE(a.Once(&installed));
  EXPECT_FALSE(a.Once(&installed));
  EXPECT_TRUE(b.Once(&installed));
  a.Shutdown();
  EXPECT_TRUE(a.Once(&installed)) << "a runtime torn down starts again from nothing";
}

// Nothing is made on first use by surprise: a service no installed library declared is refused by
// name, and declaring it is what lets it be made.
TEST(Runtime, AServiceNobodyProvidedIsRefusedByName) {
  Runtime rt;
  try {
    rt.Get<Counter>();
    ADD_FAILURE() << "an undeclared service was made";
  } catch (const std::logic_error& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("glimmora::runtime::(anonymous namespace)::Counter"),
              std::string::npos)
        << refusal.what();
    EXPECT_NE(std::string(refusal.what()).find("is not installed in this runtime"), std::string::npos);
  }
  EXPECT_FALSE(rt.Has<Counter>());
  EXPECT_FALSE(rt.Provides<Counter>());
  rt.Provide<Counter>();
  EXPECT_TRUE(rt.Provides<Counter>());
  EXPECT_FALSE(rt.Has<Counter>()) << "declared, not made until asked for";
  rt.Get<Counter>().value = 3;
  rt.Provide<Counter>();
  EXPECT_EQ(rt.Get<Counter>().value, 3) << "declaring again changes nothing";
}

// A host files an object it made as the service; it replaces one made before.
TEST(Runtime, AServiceTheHostMadeIsFiledAsItIs) {
  Runtime rt;
  auto mine = std::make_shared<Counter>();
  mine->value = 9;
  EXPECT_EQ(&rt.Provide<Counter>(mine), mine.get());
  EXPECT_EQ(&rt.Get<Counter>(), mine.get());
  auto other = std::make_shared<Counter>();
  rt.Provide<Counter>(other);
  EXPECT_EQ(&rt.Get<Counter>(), other.get());
  EXPECT_EQ(rt.Get<Counter>().value, 0);
}

// A runtime that is asked for a library it lacks says who asked; a runtime torn down forgets what it
// installed.
TEST(Runtime, RequireInstalledNamesWhoAskedAndShutdownForgetsTheLibraries) {
  Runtime rt;
  static constexpr Library lower{"lower", {}, nullptr};
  rt.Install(lower);
  EXPECT_NO_THROW(rt.RequireInstalled("lower", "a test"));
  try {
    rt.RequireInstalled("missing", "a test");
    ADD_FAILURE();
  } catch (const std::logic_error& refusal) {
    EXPECT_STREQ(refusal.what(), "a test needs the library missing installed in this runtime first");
  }
  rt.Shutdown();
  EXPECT_TRUE(rt.Installed().empty());
  EXPECT_FALSE(rt.IsInstalled("lower"));
}

}  // namespace
}  // namespace glimmora::runtime
