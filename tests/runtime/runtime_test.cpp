#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <string>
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
  EXPECT_EQ(CurrentOrNull(), nullptr);
  EXPECT_THROW(Current(), std::logic_error);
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
  EXPECT_EQ(CurrentOrNull(), nullptr);
  {
    OwnedRuntime owned;
    EXPECT_EQ(&Current(), &*owned);
  }
  EXPECT_EQ(CurrentOrNull(), nullptr);
}

}  // namespace
}  // namespace glimmora::runtime
