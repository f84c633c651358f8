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

TEST(Runtime, ServicesAreMadeOnceAndTornDownInReverse) {
  std::vector<std::string> events;
  Runtime rt;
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
  Counter* before = &rt.Get<Counter>();
  before->value = 5;
  EXPECT_EQ(rt.Find<Counter>(), before);
  rt.Shutdown();
  EXPECT_EQ(rt.Find<Counter>(), nullptr);
  EXPECT_EQ(rt.Get<Counter>().value, 0);
  EXPECT_EQ(rt.Find<Counter>(), &rt.Get<Counter>());
}

TEST(Runtime, TwoRuntimesShareNothing) {
  Runtime a;
  Runtime b;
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

}  // namespace
}  // namespace glimmora::runtime
