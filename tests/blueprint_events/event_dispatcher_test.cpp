/*
 * Drives the event bus through registration, push and removal. A callback is stored under a source
 * and a type together with its owner, and a push calls the matching callbacks before it returns,
 * the newest first. The bus keeps neither owners nor callables alive, so the fixture holds both,
 * and a test that needs a dead entry creates one outside the fixture's lists. The recorders append
 * their names to one shared list, whose order is what most tests compare. Further tests change the
 * registrations, push again or throw from inside a callback.
 */
#include <gtest/gtest.h>

#include "blueprint_events/event_dispatcher.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::blueprint_events {
namespace {
using value::FunctionPtr;
using value::MakeFunction;
using value::Table;
using value::TablePtr;
using value::Value;
using value::Values;

// A native owner, as a component that registers its own methods is.
class NativeOwner : public value::NativeObject {
 protected:
  // The static record is made on the first call and shared by all instances, while the installed
  // class is looked up on each call.
  const value::NativeTypeRecord* BoundType() const override {
    static const value::NativeTypePtr record = value::MakeNativeType("BusTestOwner", nullptr);
    return &testing::InstalledClass(record);
  }
};

// Holds what the bus itself does not keep alive, and gathers the calls in the order in which they
// happen.
class Bus : public ::testing::Test {
 protected:
  // A callable that records the name of its listener; kept alive by the fixture.
  FunctionPtr Recorder(std::string name) {
    // The name is captured by value because the lambda outlives this call. The payload is the
    // second argument; with fewer arguments lastParams becomes an empty Value instead of reading
    // past the end.
    auto f = MakeFunction(name, [this, name](const Values& args) -> Values {
      calls.push_back(name);
      lastParams = args.size() > 1 ? args[1] : Value();
      return {};
    });
    // Without this reference a recorder passed as a temporary would be gone after the
    // registration, and the push would skip it.
    keep.push_back(f);
    return f;
  }
  TablePtr Owner() {
    // Owners are kept for the same reason as callables: an entry whose owner has died is not
    // called.
    owners.push_back(Table::Make());
    return owners.back();
  }

  // Bound while the fixture is constructed, so a current runtime with an installed dispatcher must
  // exist by then.
  EventDispatcher& bus = runtime::Current().Get<EventDispatcher>();
  std::vector<std::string> calls;
  Value lastParams;
  std::vector<FunctionPtr> keep;
  std::vector<TablePtr> owners;
  const Value source{"comp/path"};
  const Value type{"Play"};
};

TEST_F(Bus, LastRegisteredIsCalledFirstAndDuplicatesTwice) {
  auto owner = Owner();
  bus.RegisterCallback(source, type, Recorder("A"), Value(owner));
  bus.RegisterCallback(source, type, Recorder("B"), Value(owner));
  auto c = Recorder("C");
  bus.RegisterCallback(source, type, c, Value(owner));
  // The same callable with the same owner is stored a second time, not merged. The entries A, B,
  // C, C are then called from the back, which gives C, C, B, A.
  bus.RegisterCallback(source, type, c, Value(owner));
  bus.PushEvent({source, type, Value("payload")});
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "C", "B", "A"}));
  EXPECT_EQ(lastParams, Value("payload"));
}

TEST_F(Bus, PairWithoutEntriesCallsNothing) {
  bus.RegisterCallback(source, type, Recorder("A"), Value(Owner()));
  // Each of the two pushes matches one half of the registered pair, source or type, and neither
  // may reach the listener.
  bus.PushEvent({source, Value("End"), Value()});
  bus.PushEvent({Value("other"), type, Value()});
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(bus.HasEventListener(Value("never"), type));
  EXPECT_FALSE(bus.HasEventListener(source, Value("End")));
  EXPECT_TRUE(bus.HasEventListener(source, type));
}

TEST_F(Bus, NestedPushIsDispatchedInsideTheCallback) {
  auto owner = Owner();
  bus.RegisterCallback(Value("inner"), type, Recorder("inner"), Value(owner));
  bus.RegisterCallback(source, type, Recorder("outer-first"), Value(owner));
  // Registered last, so it runs first. Its two marks enclose the inner call, which proves that the
  // nested push is neither queued until the outer one ends nor run after the remaining listener.
  auto pusher = MakeFunction("pusher", [this](const Values&) -> Values {
    calls.push_back("pusher");
    bus.PushEvent({Value("inner"), type, Value()});
    calls.push_back("pusher-done");
    return {};
  });
  bus.RegisterCallback(source, type, pusher, Value(owner));
  bus.PushEvent({source, type, Value()});
  EXPECT_EQ(calls, (std::vector<std::string>{"pusher", "inner", "pusher-done", "outer-first"}));
}

TEST_F(Bus, DeregisteringDuringDispatchSkipsTheRemoved) {
  auto early = Owner();
  auto third = Owner();
  auto self = Owner();
  bus.RegisterCallback(source, type, Recorder("early"), Value(early));
  bus.RegisterCallback(source, type, Recorder("third"), Value(third));
  auto leaver = MakeFunction("leaver", [&](const Values&) -> Values {
    calls.push_back("leaver");
    // The callback removes its own running entry and one that the dispatch has not reached yet.
    // The order would have been leaver, third, early; third must still be called although entries
    // on both sides of it disappear.
    bus.DeregisterCallback(Value(self));
    bus.DeregisterCallback(Value(early));
    return {};
  });
  bus.RegisterCallback(source, type, leaver, Value(self));
  bus.PushEvent({source, type, Value()});
  EXPECT_EQ(calls, (std::vector<std::string>{"leaver", "third"}));
}

TEST_F(Bus, EntryRegisteredDuringDispatchWaitsForTheNextPush) {
  auto owner = Owner();
  auto late = Recorder("late");
  bool registered = false;
  auto adder = MakeFunction("adder", [&](const Values&) -> Values {
    calls.push_back("adder");
    // The flag limits this to one registration; without it each push would add another "late".
    if (!registered) bus.RegisterCallback(source, type, late, Value(owner));
    registered = true;
    return {};
  });
  bus.RegisterCallback(source, type, adder, Value(owner));
  bus.PushEvent({source, type, Value()});
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  bus.PushEvent({source, type, Value()});
  // The list spans both pushes: "adder" from the first, then "late" and "adder" from the second,
  // as the newer entry goes first.
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "late", "adder"}));
}

// Short and long listener lists (a long one is held apart from the bus for the dispatch): every
// listener once, the last registered first, and one registered during the dispatch only at the next.
TEST_F(Bus, ShortAndLongListsAreDispatchedWhole) {
  // The adder below joins each list, so the first pushes meet 2, 9, 10 and 21 entries, and the
  // second pushes one more.
  for (const int count : {1, 8, 9, 20}) {
    SCOPED_TRACE(count);
    calls.clear();
    // Each round has its own type because the fixture keeps the listeners of earlier rounds alive,
    // and under a shared type they would be called again.
    const Value event("Count" + std::to_string(count));
    auto owner = Owner();
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
      bus.RegisterCallback(source, event, Recorder(std::to_string(i)), Value(owner));
      // Inserting at the front mirrors the call order: after three listeners the list reads 2, 1,
      // 0.
      expected.insert(expected.begin(), std::to_string(i));
    }
    auto late = Recorder("late");
    bool registered = false;
    // The adder records nothing, so it takes part in the dispatch without appearing in the
    // expected names.
    auto adder = MakeFunction("adder", [&](const Values&) -> Values {
      if (!registered) bus.RegisterCallback(source, event, late, Value(owner));
      registered = true;
      return {};
    });
    // Keeps the adder alive beyond this round, although it refers to locals of the round. That
    // holds because its event type is not pushed again later.
    keep.push_back(adder);
    bus.RegisterCallback(source, event, adder, Value(owner));
    bus.PushEvent({source, event, Value()});
    EXPECT_EQ(calls, expected);
    calls.clear();
    bus.PushEvent({source, event, Value()});
    expected.insert(expected.begin(), "late");
    EXPECT_EQ(calls, expected);
  }
}

TEST_F(Bus, DeadOwnersAndCallablesAreSkippedAndDoNotCount) {
  {
    // The only reference to this table ends with the block, while the fixture still holds the
    // recorder: a living callable with a dead owner.
    auto gone = Table::Make();
    bus.RegisterCallback(source, type, Recorder("owner-gone"), Value(gone));
  }
  {
    // The reverse case: the function is made without Recorder, so nothing keeps it after the
    // block, while its owner stays alive in the fixture.
    auto f = MakeFunction("f", [this](const Values&) -> Values {
      calls.push_back("callable-gone");
      return {};
    });
    bus.RegisterCallback(Value("second"), type, f, Value(Owner()));
  }
  bus.PushEvent({source, type, Value()});
  bus.PushEvent({Value("second"), type, Value()});
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(bus.HasCompListener(source));
  EXPECT_FALSE(bus.HasCompListener(Value("second")));
  // Dead entries do not count as leftovers, so the check succeeds although nothing was
  // deregistered.
  EXPECT_TRUE(bus.CheckCallbackEmpty());
}

TEST_F(Bus, DeregisterTheOnlyOwnerLeavesNoListener) {
  auto owner = Owner();
  bus.RegisterCallback(source, type, Recorder("A"), Value(owner));
  bus.RegisterCallback(source, Value("End"), Recorder("B"), Value(owner));
  EXPECT_TRUE(bus.HasCompListener(source));
  EXPECT_TRUE(bus.GetEventListener(source).isTable());
  // One call removes the owner's entries under both types. Afterwards the source has no table at
  // all, not an empty one.
  bus.DeregisterCallback(Value(owner));
  EXPECT_FALSE(bus.HasCompListener(source));
  EXPECT_TRUE(bus.GetEventListener(source).isAbsent());
}

TEST_F(Bus, CheckCallbackEmptyLogsWhenEntriesAreLeft) {
  EXPECT_TRUE(bus.CheckCallbackEmpty());
  auto owner = Owner();
  bus.RegisterCallback(source, type, Recorder("A"), Value(owner));
  // The capture starts after the successful check, so the error it finds comes from the failing
  // one.
  corelib::LogCapture log;
  EXPECT_FALSE(bus.CheckCallbackEmpty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "CheckCallbackEmpty fail"));
}

TEST_F(Bus, IntegerAndNumberTypesMatchByValue) {
  // Registered with the integer 2 and pushed with the number 2.0: the type is matched by numeric
  // value, not by the kind of number.
  bus.RegisterCallback(Value("UserEventComponent"), value::Int(2), Recorder("user"), Value(Owner()));
  bus.PushEvent({Value("UserEventComponent"), value::Num(2.0), Value()});
  EXPECT_EQ(calls, std::vector<std::string>{"user"});
}

TEST_F(Bus, AFailingCallbackEndsTheDispatch) {
  auto owner = Owner();
  bus.RegisterCallback(source, type, Recorder("never"), Value(owner));
  // The thrower is newer and runs first. The bus lets its exception through to the pusher, and the
  // older listener is not reached.
  auto thrower = MakeFunction("thrower", [](const Values&) -> Values { throw std::runtime_error("boom"); });
  bus.RegisterCallback(source, type, thrower, Value(owner));
  EXPECT_THROW(bus.PushEvent({source, type, Value()}), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Bus, ANativeOwnerReleasedByTheEngineIsSkippedAndDropped) {
  auto alive = std::make_shared<NativeOwner>();
  auto released = std::make_shared<NativeOwner>();
  bus.RegisterCallback(source, type, Recorder("alive"), Value(alive));
  bus.RegisterCallback(source, type, Recorder("released"), Value(released));
  bus.RegisterCallback(Value("only-released"), type, Recorder("released-only"), Value(released));
  released->Release();  // the handle stays valid memory, but the object is gone (isNil)
  bus.PushEvent({source, type, Value()});
  EXPECT_EQ(calls, std::vector<std::string>{"alive"});
  // No event was pushed for this source, so the query itself has to disregard the released owner.
  // For the pushed source the next line shows the list shrunk from two entries to one.
  EXPECT_FALSE(bus.HasCompListener(Value("only-released")));
  EXPECT_TRUE(bus.GetEventListener(source).asTable()->rawget(type).asTable()->length() == 1);  // dropped
}

TEST_F(Bus, SkippedEntriesAreDroppedByTheDispatchItself) {
  // This local hides the fixture's member of the same name. Both registrations share the callable,
  // so the owner alone decides which entry is dropped.
  auto keep = Recorder("kept");
  {
    auto gone = Table::Make();
    bus.RegisterCallback(source, type, keep, Value(gone));
  }
  bus.RegisterCallback(source, type, keep, Value(Owner()));
  bus.PushEvent({source, type, Value()});
  const Value listeners = bus.GetEventListener(source);
  ASSERT_TRUE(listeners.isTable());
  EXPECT_EQ(listeners.asTable()->rawget(type).asTable()->length(), 1);
  EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

TEST_F(Bus, AnInnerPushSeesItsRecordDispatchedBeforeItReturnsAndTheOuterIsNotRepeated) {
  auto owner = Owner();
  int outer = 0;
  bool innerDone = false;
  auto inner = MakeFunction("inner", [&](const Values&) -> Values {
    innerDone = true;
    return {};
  });
  auto pusher = MakeFunction("pusher", [&](const Values&) -> Values {
    ++outer;
    // Reset right before the nested push, so a true value afterwards can come from that push
    // alone.
    innerDone = false;
    bus.PushEvent({Value("inner"), type, Value()});
    EXPECT_TRUE(innerDone);  // dispatched before the push returned
    return {};
  });
  bus.RegisterCallback(Value("inner"), type, inner, Value(owner));
  bus.RegisterCallback(source, type, pusher, Value(owner));
  bus.PushEvent({source, type, Value()});
  // A count of one shows that the nested push handled its own record and did not start the outer
  // one again.
  EXPECT_EQ(outer, 1);
  EXPECT_TRUE(innerDone);
}

TEST_F(Bus, AFailedDispatchLeavesNothingPending) {
  auto owner = Owner();
  auto thrower = MakeFunction("thrower", [](const Values&) -> Values { throw std::runtime_error("boom"); });
  bus.RegisterCallback(Value("bad"), type, thrower, Value(owner));
  bus.RegisterCallback(source, type, Recorder("good"), Value(owner));
  // The exception leaves PushEvent in the middle of a dispatch. If the failed record stayed
  // behind, the next push would meet it and throw again.
  EXPECT_THROW(bus.PushEvent({Value("bad"), type, Value()}), std::runtime_error);
  bus.PushEvent({source, type, Value()});
  EXPECT_EQ(calls, std::vector<std::string>{"good"});  // the failed record is not dispatched again
}

}  // namespace
}  // namespace glimmora::blueprint_events
