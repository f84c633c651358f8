// The event observer: interned names, registration order, the registrations a fire began with,
// depth-first nested fires, failing callbacks logged without stopping the others, and Clear.
#include "avatar/halvine3d/event_observer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "avatar/halvine3d/defined.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::halvine3d {
namespace {

using Strings = std::vector<std::string>;

// A name from outside the vocabulary is interned first, yet it gets the index kEvents.size(). The
// vocabulary therefore holds 0 to size - 1 before any caller interns a name.
TEST(EventObserverTest, InternsEachNameOnceAndTheVocabularyFirstInItsOrder) {
  EventObserver observer;
  const EventId own = observer.Intern("SomethingElse");
  EXPECT_EQ(observer.Intern("SomethingElse"), own);
  EXPECT_EQ(observer.Name(own), "SomethingElse");
  EXPECT_EQ(own.index, kEvents.size());
  // The observer and the free function must agree on each index, so that an id from
  // VocabularyEvent can be used with an observer directly.
  for (std::size_t i = 0; i < kEvents.size(); ++i) {
    EXPECT_EQ(observer.Intern(kEvents[i].text).index, i) << kEvents[i].text;
    EXPECT_EQ(VocabularyEvent(kEvents[i].text).index, i) << kEvents[i].text;
  }
  // Only the case of the last letters differs from "OnUpdatePOSE". A name that is not found
  // answers the index just past the vocabulary.
  EXPECT_EQ(VocabularyEvent("OnUpdatePose").index, kEvents.size());  // names compare exactly
}

TEST(EventObserverTest, FiresEveryCallbackOfTheEventInRegistrationOrderWithThePayload) {
  EventObserver observer;
  Strings calls;
  observer.Register("A", [&](const value::Values& p) { calls.push_back("first " + *p.at(0).asString()); });
  // Registered between the two callbacks of A, so the result also shows that firing A passes over
  // other events without disturbing the order.
  observer.Register("B", [&](const value::Values&) { calls.push_back("other event"); });
  observer.Register("A", [&](const value::Values& p) { calls.push_back("second " + *p.at(0).asString()); });
  observer.Fire("A", {value::Value("x")});
  EXPECT_EQ(calls, (Strings{"first x", "second x"}));
}

TEST(EventObserverTest, AnEventNobodyRegisteredForDoesNothing) {
  EventObserver observer;
  int calls = 0;
  observer.Register("A", [&](const value::Values&) { ++calls; });
  observer.Fire("Nobody", {value::Int(1)});
  // An index beyond all interned names is ignored, as is a name without registrations.
  observer.Fire(EventId{9999});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(observer.Count(observer.Intern("Nobody")), 0u);
}

TEST(EventObserverTest, AFireRunsOverTheRegistrationsAsTheyStoodWhenItBegan) {
  EventObserver observer;
  Strings calls;
  observer.Register("A", [&](const value::Values&) {
    calls.push_back("a1");
    // Adds to the list of A while A is being fired; the running fire must neither call the new
    // callback nor lose its place.
    observer.Register("A", [&](const value::Values&) { calls.push_back("late"); });
  });
  observer.Register("A", [&](const value::Values&) {
    calls.push_back("a2");
    // Removes a3 before its turn, but this fire still reaches it. The "late" callback, registered
    // during a1, is removed too, so the second fire below adds no call.
    observer.Clear();
  });
  observer.Register("A", [&](const value::Values&) { calls.push_back("a3"); });
  observer.Fire("A");
  // The registration and the clear made inside took effect after the fire.
  EXPECT_EQ(calls, (Strings{"a1", "a2", "a3"}));
  EXPECT_TRUE(observer.Empty());
  observer.Fire("A");
  EXPECT_EQ(calls.size(), 3u);
}

TEST(EventObserverTest, NestedFiresRunToTheirEndInsideTheCallback) {
  EventObserver observer;
  Strings calls;
  observer.Register("Outer", [&](const value::Values&) {
    calls.push_back("outer begins");
    // The inner fire returns only when its callbacks are done, which puts "inner" before "outer
    // ends" and before the second outer callback.
    observer.Fire("Inner");
    calls.push_back("outer ends");
  });
  observer.Register("Inner", [&](const value::Values&) { calls.push_back("inner"); });
  observer.Register("Outer", [&](const value::Values&) { calls.push_back("outer second"); });
  observer.Fire("Outer");
  EXPECT_EQ(calls, (Strings{"outer begins", "inner", "outer ends", "outer second"}));
}

TEST(EventObserverTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
  corelib::LogCapture log;
  EventObserver observer;
  Strings calls;
  observer.Register("OnUpdate", [&](const value::Values&) { calls.push_back("before"); });
  // Stands between two working callbacks: one shows that earlier work is kept, the other that the
  // fire goes on. The exception's text ends the logged line.
  observer.Register("OnUpdate", [](const value::Values&) { throw std::runtime_error("no skeleton"); });
  observer.Register("OnUpdate", [&](const value::Values&) { calls.push_back("after"); });
  observer.Fire("OnUpdate");
  EXPECT_EQ(calls, (Strings{"before", "after"}));
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "halvine3d: a callback of OnUpdate failed: no skeleton"));
}

TEST(EventObserverTest, ClearForgetsEveryRegistrationButKeepsTheNames) {
  EventObserver observer;
  int calls = 0;
  const EventId a = observer.Intern("A");
  observer.Register(a, [&](const value::Values&) { ++calls; });
  observer.Register("B", [&](const value::Values&) { ++calls; });
  EXPECT_EQ(observer.Count(a), 1u);
  observer.Clear();
  observer.Fire(a);
  observer.Fire("B");
  EXPECT_EQ(calls, 0);
  // Ids survive Clear, so a caller may keep one and register with it again without interning the
  // name anew.
  EXPECT_EQ(observer.Intern("A"), a);
  observer.Register(a, [&](const value::Values&) { ++calls; });
  observer.Fire(a);
  EXPECT_EQ(calls, 1);
}

TEST(EventObserverTest, EachRuntimeOwnsItsOwnObserver) {
  // Both runtimes get an observer and use the same name "A"; a registration in the first must not
  // be heard by a fire in the second.
  runtime::OwnedRuntime first, second;
  (*first).Provide<EventObserver>();
  (*second).Provide<EventObserver>();
  int calls = 0;
  (*first).Get<EventObserver>().Register("A", [&](const value::Values&) { ++calls; });
  (*second).Get<EventObserver>().Fire("A");
  EXPECT_EQ(calls, 0);
  (*first).Get<EventObserver>().Fire("A");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
