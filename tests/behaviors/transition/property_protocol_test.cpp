// The boolean property protocol as the state machines use it: one tracker record per provider
// however many handles name it, what a frame's update reads and writes, providers that lack the
// protocol or are gone, and engine content (animation play paths) as providers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviors/support/engine_content.h"
#include "behaviors/support/machines.h"
#include "behaviors/support/switchboard.h"
#include "core/state/object_state_wrapper.h"
#include "platform/corelib/log.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::testing {
namespace {

using core::ObjectStateWrapper;

// Asks the provider for its id through the protocol's own GetObjectID call. An empty answer, or
// one whose first value is not a string, becomes an empty string, so the dereference is reached
// only when a string is held.
std::string IdOf(const value::Value& provider) {
  const value::Values answer = ObjectStateWrapper::CallProvider(provider, "GetObjectID", {});
  return answer.empty() || !answer.front().isString() ? std::string() : *answer.front().asString();
}

// Counts the handles through a full life. Three triggers and one action name the same board, so
// one record carries four references. The triggers' releases bring it to 1 and the record must
// survive. The action's release brings it to 0 and the record must go.
TEST(BooleanPropertyProtocol, HandlesOfOneProviderShareOneCountedRecord) {
  auto board = Switchboard::Make();
  board->Set("A", value::Bool(false));
  auto machine = StartedMachine();
  std::vector<std::shared_ptr<StickerTransitionDesc>> transitions;
  for (int i = 0; i < 3; ++i) {
    transitions.push_back(machine->AddTransition());
    Leaf(*transitions.back()->trigger(), board->AsValue(), "A", "off");
  }
  Leaf(*transitions.back()->action(), board->AsValue(), "A", true);
  Frame({machine.get()});
  // Checked after a frame because the handles are made while a machine updates, not when a leaf's
  // fields are filled in. Three triggers and one action give 3 + 1 = 4.
  EXPECT_EQ(ObjectStateWrapper::RefCount(board->Id()), 4);
  for (const auto& t : transitions) t->trigger()->Release();
  EXPECT_TRUE(ObjectStateWrapper::IsTracked(board->Id()));
  EXPECT_EQ(ObjectStateWrapper::RefCount(board->Id()), 1);
  transitions.back()->action()->Release();
  EXPECT_FALSE(ObjectStateWrapper::IsTracked(board->Id()));
}

// A request is not compared with the present value before it is written. A provider may do work on
// a write that changes nothing, as the animation below does, and skipping equal values would lose
// that work.
TEST(BooleanPropertyProtocol, ARequestEqualToThePresentValueIsStillWritten) {
  auto board = Switchboard::Make();
  board->Set("A", value::Bool(true));
  auto handle = ObjectStateWrapper::Make(glimmora::testing::Classes(), board->AsValue());
  handle->SetNextProp(value::Value("A"), value::Bool(true));
  ObjectStateWrapper::Update();
  ASSERT_EQ(board->writes.size(), 1u);
  EXPECT_EQ(board->writes[0].second, value::Bool(true));

  // An animation requested off while stopped is stopped and reset again.
  EngineContent content;
  auto animation = content.Animation("clip");
  auto onAnimation = ObjectStateWrapper::Make(glimmora::testing::Classes(), EngineContent::V(animation));
  EXPECT_EQ(onAnimation->GetCurrProp(value::Value("Play")), value::Bool(false));
  onAnimation->SetNextProp(value::Value("Play"), value::Bool(false));
  ObjectStateWrapper::Update();
  // The size is asserted before the elements are read, since size() - 2 would wrap around on a
  // list with fewer than two calls. The last two calls are compared because making the animation
  // may have recorded others before them.
  const std::vector<std::string>& calls = animation->RecentCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "Stop");
  EXPECT_EQ(calls.back(), "Reset");
  handle->Unref();
  onAnimation->Unref();
}

// A pending request is one value per name, not a queue. True followed by false before the update
// gives a single write of false, and the provider never sees true.
TEST(BooleanPropertyProtocol, TwoRequestsInOneFrameWriteTheLater) {
  auto board = Switchboard::Make();
  board->Set("A", value::Bool(false));
  auto handle = ObjectStateWrapper::Make(glimmora::testing::Classes(), board->AsValue());
  handle->SetNextProp(value::Value("A"), value::Bool(true));
  handle->SetNextProp(value::Value("A"), value::Bool(false));
  ObjectStateWrapper::Update();
  ASSERT_EQ(board->writes.size(), 1u);
  EXPECT_EQ(board->writes[0].second, value::Bool(false));
  handle->Unref();
}

// The board never lists "Unset", yet an off-off leaf on it holds, so an absent value counts as off
// for both the previous and the current reading. The first frame makes the request and the second
// frame's tracker update writes it, which is why two frames run.
TEST(BooleanPropertyProtocol, ANeverValuedPropertyReadsOffAsPreviousAndCurrent) {
  auto board = Switchboard::Make();
  auto machine = StartedMachine();
  auto t = machine->AddTransition();
  Leaf(*t->trigger(), board->AsValue(), "Unset", "off-off");
  Leaf(*t->action(), board->AsValue(), "A", true);
  board->Set("A", value::Bool(false));
  Frame({machine.get()});
  Frame({machine.get()});
  ASSERT_FALSE(board->writes.empty()) << "the off-off leaf held in the first frame";
  EXPECT_EQ(board->writes.front().first, "A");
}

// A is on from the start and never changes, but a new record has a current value and no previous
// one. The missing previous value reads as off, so off-on holds once in the frame that makes the
// record.
TEST(BooleanPropertyProtocol, ARecordMadeMidFrameHasNoPreviousValues) {
  auto board = Switchboard::Make();
  board->Set("A", value::Bool(true));
  board->Set("B", value::Bool(false));
  auto machine = StartedMachine();
  auto t = machine->AddTransition();
  Leaf(*t->trigger(), board->AsValue(), "A", "off-on");
  Leaf(*t->action(), board->AsValue(), "B", true);
  machine->Update(0.03);  // the handle is made here, after this frame's tracker update
  // This frame's tracker update writes the request left by the bare machine update above. One
  // write in total shows that the trigger fired in that earlier update, when the record was new.
  Frame({machine.get()});
  ASSERT_EQ(board->writes.size(), 1u) << "off-on held in the frame the record was made";
  EXPECT_EQ(board->writes[0].first, "B");
}

TEST(BooleanPropertyProtocol, ANameTheProviderNoLongerListsKeepsItsEntriesAndItsRequest) {
  auto board = Switchboard::Make();
  board->Set("A", value::Bool(true));
  auto handle = ObjectStateWrapper::Make(glimmora::testing::Classes(), board->AsValue());
  // Gives the record a previous value as well as a current one while A is still listed, so that
  // both can be checked after the name disappears.
  ObjectStateWrapper::Update();
  board->Set("A", value::Value());  // no longer listed
  handle->SetNextProp(value::Value("A"), value::Bool(false));
  // Two updates run, so a request that was merely put off by one frame would appear in the writes.
  // It stays pending instead, and the entries keep the last value that was read.
  ObjectStateWrapper::Update();
  ObjectStateWrapper::Update();
  EXPECT_TRUE(board->writes.empty());
  EXPECT_EQ(handle->GetNextProp(value::Value("A")), value::Bool(false));
  EXPECT_EQ(handle->GetCurrProp(value::Value("A")), value::Bool(true));
  EXPECT_EQ(handle->GetPrevProp(value::Value("A")), value::Bool(true));
  handle->Unref();
}

TEST(BooleanPropertyProtocol, ProvidersWithoutTheProtocolGetNoHandle) {
  const value::Value silent = SilentObject();
  EXPECT_FALSE(ObjectStateWrapper::Offers(silent));
  EXPECT_FALSE(ObjectStateWrapper::Offers(value::Value()));
  auto board = Switchboard::Make();
  board->Set("A", value::Bool(false));
  auto machine = StartedMachine();
  auto t = machine->AddTransition();
  // The fields are filled in by hand for a provider that has no protocol. The trigger's "off" must
  // not count as met just because nothing can be read from the provider, or the board's A would be
  // written.
  t->trigger()->rawset("category", value::Value("behavior"));
  t->trigger()->rawset("behavior", silent);
  t->trigger()->rawset("property", value::Value("A"));
  t->trigger()->rawset("condition", value::Value("off"));
  Leaf(*t->action(), board->AsValue(), "A", true);
  auto u = machine->AddTransition();
  u->action()->rawset("category", value::Value("behavior"));
  u->action()->rawset("behavior", silent);
  u->action()->rawset("property", value::Value("A"));
  u->action()->rawset("value", value::Bool(true));
  // The second frame is needed because a request made in the first would not be written before it.
  for (int i = 0; i < 2; ++i) Frame({machine.get()});
  EXPECT_TRUE(board->writes.empty());
  // A leaf keeps its handle under "stateful", so an absent field shows that none was made for the
  // trigger or for the action.
  EXPECT_TRUE(t->trigger()->rawget("stateful").isAbsent());
  EXPECT_TRUE(u->action()->rawget("stateful").isAbsent());
}

// The test holds the table that backs the provider, so the write can be checked there directly and
// not through a handle. The first frame requests, the second writes.
TEST(BooleanPropertyProtocol, ScriptProvidersAreReadAndWrittenByName) {
  value::TablePtr values = value::Table::Make();
  values->rawset("Shown", value::Bool(false));
  const value::Value provider = NamedProvider(values);
  auto machine = StartedMachine();
  Leaf(*machine->AddTransition()->action(), provider, "Shown", true);
  Frame({machine.get()});
  Frame({machine.get()});
  EXPECT_EQ(values->rawget("Shown"), value::Bool(true));
}

TEST(BooleanPropertyProtocol, FrameSequencePathsPlayAndStopTheirEntity) {
  EngineContent content;
  auto player = content.FrameAnimation("book", 2, 4);
  auto machine = StartedMachine();
  Leaf(*machine->AddTransition()->action(), EngineContent::V(player), "aniEntityArray=>2=>Play", true);
  Frame({machine.get()});
  Frame({machine.get()});
  // The number in the path counts from 1. "aniEntityArray=>2=>Play" therefore reaches
  // Entities()[1], and the neighbour at index 0 must stay stopped.
  EXPECT_EQ(player->Entities()[1]->GetAnimationStatus(), tamrixcore::AS_PLAYING);
  EXPECT_EQ(player->Entities()[0]->GetAnimationStatus(), tamrixcore::AS_STOP);
}

TEST(BooleanPropertyProtocol, AReleasedContentIsNoProvider) {
  EngineContent content;
  auto animation = content.Animation("gone");
  auto board = Switchboard::Make();
  board->Set("A", value::Bool(false));
  auto machine = StartedMachine();
  auto t = machine->AddTransition();
  Leaf(*t->trigger(), EngineContent::V(animation), "Play", "off");
  Leaf(*t->action(), board->AsValue(), "A", true);
  auto u = machine->AddTransition();
  Leaf(*u->action(), EngineContent::V(animation), "Play", true);
  // With this group the released animation is named in all three places where a machine looks at a
  // provider: a trigger, an action and a mutex group.
  AddGroup(*machine, {{EngineContent::V(animation), "Play"}, {board->AsValue(), "A"}});
  Frame({machine.get()});
  // Makes sure the record exists before the release, so the frames that follow meet a provider
  // that was tracked and then went away.
  ASSERT_TRUE(ObjectStateWrapper::IsTracked(IdOf(EngineContent::V(animation))));
  animation->Release();
  board->writes.clear();
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(Frame({machine.get()}));
  // The trigger on the released animation no longer holds: after the frame the last request was
  // written, nothing is requested any more.
  board->writes.clear();
  Frame({machine.get()});
  EXPECT_TRUE(board->writes.empty());
  machine->Destroy();
}

TEST(BooleanPropertyProtocol, DestroyingAMachineReleasesOnlyItsHandles) {
  auto shared = Switchboard::Make();
  auto own = Switchboard::Make();
  for (auto* board : {shared.get(), own.get()}) board->Set("A", value::Bool(false));
  auto first = StartedMachine();
  auto second = StartedMachine();
  Leaf(*first->AddTransition()->trigger(), shared->AsValue(), "A", "off");
  Leaf(*first->AddTransition()->trigger(), own->AsValue(), "A", "off");
  // Gives the first machine a second kind of holder on its own board. Destroying the machine must
  // let go of the group's handle too, or the board would still be tracked.
  AddGroup(*first, {{own->AsValue(), "A"}});
  Leaf(*second->AddTransition()->trigger(), shared->AsValue(), "A", "off");
  Frame({first.get(), second.get()});
  // One reference from each machine. Destroying the first must take off its own reference and
  // leave the second machine's record in place.
  EXPECT_EQ(ObjectStateWrapper::RefCount(shared->Id()), 2);
  first->Destroy();
  EXPECT_EQ(ObjectStateWrapper::RefCount(shared->Id()), 1);
  EXPECT_FALSE(ObjectStateWrapper::IsTracked(own->Id()));
  second->Destroy();
  EXPECT_FALSE(ObjectStateWrapper::IsTracked(shared->Id()));
}

TEST(BooleanPropertyProtocol, AnElementOfAnotherClassIsPassedOverWithOneError) {
  corelib::LogCapture log;
  auto board = Switchboard::Make();
  board->Set("A", value::Bool(false));
  auto machine = StartedMachine();
  machine->transitions()->push(value::Value("not a transition"));
  machine->transitions()->push(board->AsValue());
  Leaf(*machine->AddTransition()->action(), board->AsValue(), "A", true);
  machine->mutexGroups()->push(value::Value(value::Table::Make()));
  for (int i = 0; i < 3; ++i) Frame({machine.get()});
  EXPECT_FALSE(board->writes.empty()) << "the transition after the strangers still runs";
  // Two foreign elements over three frames give 2 errors, not 6, so the report is made once per
  // element and not once per frame. The plain table among the groups gives 1 in the same way.
  EXPECT_EQ(log.Count("an element of transitions"), 2u);
  EXPECT_EQ(log.Count("an element of mutexGroups"), 1u);
  machine->Destroy();
}

}  // namespace
}  // namespace glimmora::behaviors::testing
