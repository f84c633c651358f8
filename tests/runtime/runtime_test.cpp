#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace glimmora::runtime {
namespace {

// Records construction and destruction order into a list the test owns (none: nothing is kept).
struct Journal {
  std::vector<std::string>* events = nullptr;
  void Note(std::string event) {
    if (events) events->push_back(std::move(event));
  }
};

struct First {
  explicit First(Runtime& rt) : journal(rt.Get<Journal>()) { journal.Note("+First"); }
  ~First() { journal.Note("-First"); }
  Journal& journal;
};

struct Second {
  explicit Second(Runtime& rt) : first(rt.Get<First>()) { first.journal.Note("+Second"); }
  // First is still alive here: it was made before Second, so it goes after it.
  ~Second() { first.journal.Note("-Second"); }
  First& first;
};

struct Counter {
  int value = 0;
};

// What a host's own declarations are for these tests: the journal it keeps, then the services.
void ProvideTestServices(Runtime& rt, std::vector<std::string>* events = nullptr) {
  rt.Provide(std::make_shared<Journal>(Journal{events}));
  rt.Provide<First>();
  rt.Provide<Second>();
  rt.Provide<Counter>();
}

TEST(Runtime, ServicesAreMadeOnceAndTornDownInReverse) {
  std::vector<std::string> events;
  Runtime rt;
  ProvideTestServices(rt, &events);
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

// The services a library's step declares are made when the step returns, in the order it declared
// them, before the libraries above it install: a Get after the installation only finds. A service
// that takes one declared after it, and the step itself, may ask for one before then.
struct Asks {
  explicit Asks(Runtime& rt) : later(rt.Get<Counter>()) { rt.Get<Journal>().Note("+Asks"); }
  Counter& later;
};
struct Quiet {
  explicit Quiet(Runtime& rt) { rt.Get<Journal>().Note("+Quiet"); }
};
void DeclaringStep(Runtime& rt) {
  rt.Provide<Quiet>();
  rt.Provide<Asks>();
  rt.Provide<Counter>();
  rt.Provide<First>();
  rt.Get<Journal>().Note(rt.Has<Quiet>() ? "step: made early" : "step: declared");
  rt.Get<Counter>().value = 4;  // the step's own registrations reach what it declared
  rt.Get<Journal>().Note("step returns");
}
void AboveStep(Runtime& rt) {
  rt.Get<Journal>().Note(rt.Has<First>() ? "above: finds First" : "above: no First");
}
constexpr Library declaring{"declaring", {}, &DeclaringStep};
constexpr Library aboveDeclaring{"above declaring", {&declaring}, &AboveStep};

TEST(Runtime, AStepsServicesAreMadeWhenItReturnsInDeclarationOrder) {
  std::vector<std::string> events;
  Runtime rt;
  rt.Provide(std::make_shared<Journal>(Journal{&events}));
  rt.Install(aboveDeclaring);
  EXPECT_EQ(events, (std::vector<std::string>{"step: declared", "step returns", "+Quiet", "+Asks", "+First",
                                              "above: finds First"}));
  EXPECT_EQ(rt.Get<Counter>().value, 4) << "made once, early, for the step that asked";
  EXPECT_EQ(&rt.Get<Asks>().later, &rt.Get<Counter>());
}

struct MadeCount {
  int* made;
  bool stop = true;  // whether the step stops
};
struct CountsItsMaking {
  explicit CountsItsMaking(Runtime& rt) { ++*rt.Get<MadeCount>().made; }
};
void StoppingStep(Runtime& rt) {
  rt.Provide<CountsItsMaking>();
  if (rt.Get<MadeCount>().stop) rt.StopInstall("stopping");
}
constexpr Library stopping{"stopping", {}, &StoppingStep};

// A step that stops leaves its services unmade: asking for one then is refused, not a making on
// first use; the step that finishes makes them.
TEST(Runtime, AStoppedStepsServicesAreMadeByTheStepThatFinishes) {
  int made = 0;
  Runtime rt;
  rt.Provide(std::make_shared<MadeCount>(MadeCount{&made}));
  rt.Install(stopping);
  EXPECT_EQ(made, 0);
  EXPECT_THROW(rt.Get<CountsItsMaking>(), std::logic_error);
  EXPECT_EQ(made, 0);
  rt.Get<MadeCount>().stop = false;
  rt.Install(stopping);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(rt.Has<CountsItsMaking>());
  rt.Get<CountsItsMaking>();
  EXPECT_EQ(made, 1);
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
// name, and declaring it is what makes it.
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
  EXPECT_TRUE(rt.Has<Counter>()) << "declared outside a library's step: made at once";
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
