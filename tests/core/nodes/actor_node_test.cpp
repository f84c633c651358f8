/*
 * Checks ActorNode, a script wrapper that creates a native corelib::Actor and passes names, static
 * ids, attachment and component queries on to it. Construction links both ways: GetNativeNode
 * leads to the actor and GetNativeScript leads back to the wrapper. The last test replaces and
 * then removes the native node, after which queries answer absent instead of raising.
 */
#include <gtest/gtest.h>

#include "core/nodes/actor_node.h"
#include "core/nodes/native_node_access.h"
#include "core/value_names.h"
#include "platform/corelib/actor.h"
#include "testing/test_class.h"

namespace glimmora::core {
namespace {

// Gives null when the wrapper has no native node or the node is not an Actor.
std::shared_ptr<corelib::Actor> NativeOf(const ActorNode& wrapper) {
  return std::dynamic_pointer_cast<corelib::Actor>(wrapper.GetNativeNode());
}

TEST(ActorNode, WrapsANamedNativeActorThatLinksBack) {
  auto unnamed = ConstructAs<ActorNode>(ActorNode::Class(glimmora::testing::Classes()));
  // Later lines dereference the wrapper, so a failed construction has to end the test here.
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->GetName(), Value("Actor"));
  EXPECT_TRUE(unnamed->rawget("prefabPath").isAbsent());
  ASSERT_TRUE(NativeOf(*unnamed));
  EXPECT_EQ(GetNativeScript(*unnamed->GetNativeNode()), unnamed);

  auto named = ConstructAs<ActorNode>(ActorNode::Class(glimmora::testing::Classes()), {Value("Hero")});
  EXPECT_EQ(named->GetName(), Value("Hero"));
  named->SetName(Value("Villain"));
  EXPECT_EQ(NativeOf(*named)->GetName(), "Villain");
  EXPECT_NE(named->GetObjectID(), unnamed->GetObjectID());

  // The wrapper's static id is the native node's, both ways.
  EXPECT_EQ(named->GetStaticID(), Value(named->GetNativeNode()->GetStaticID()));
  named->SetStaticID(Value("fixed-id"));
  EXPECT_EQ(named->GetNativeNode()->GetStaticID(), "fixed-id");
  EXPECT_TRUE(named->rawget("_staticID").isAbsent()) << "no static id of the wrapper's own";
}

TEST(ActorNode, AttachesWrappersAndIgnoresRawNativeNodes) {
  auto parent = ConstructAs<ActorNode>(ActorNode::Class(glimmora::testing::Classes()), {Value("parent")});
  auto child = ConstructAs<ActorNode>(ActorNode::Class(glimmora::testing::Classes()), {Value("child")});
  // Made directly, so there is no wrapper for it; AttachNode accepts wrappers only.
  auto raw = corelib::Actor::Make("raw");

  parent->AttachNode(Value(raw));  // a native handle: nothing happens, nothing raised
  EXPECT_TRUE(NativeOf(*parent)->GetChildrens().empty());
  EXPECT_NO_THROW(CallMethod(Value(parent), "AttachNode", {Value(raw)}));
  EXPECT_TRUE(NativeOf(*parent)->GetChildrens().empty());

  CallMethod(Value(parent), "AttachNode", {Value(child)});
  // Checked with ASSERT because the next line reads element 0.
  ASSERT_EQ(NativeOf(*parent)->GetChildrens().size(), 1u);
  EXPECT_EQ(NativeOf(*parent)->GetChildrens()[0], child->GetNativeNode());
  parent->DetachNode(Value(child));
  EXPECT_TRUE(NativeOf(*parent)->GetChildrens().empty());
}

TEST(ActorNode, ForwardsComponentsAndAnswersAbsentWithoutANativeNode) {
  auto actor = ConstructAs<ActorNode>(ActorNode::Class(glimmora::testing::Classes()));
  ASSERT_TRUE(actor->GetComponentTypes().isTable());
  // A new actor answers an empty list here, not an absent value.
  EXPECT_EQ(actor->GetComponentTypes().asTable()->length(), 0);
  EXPECT_TRUE(actor->GetComponent(Int(1)).isAbsent());

  auto other = corelib::Actor::Make("other");
  CallMethod(Value(actor), "SetNativeNode", {Value(other)});
  // The name now comes from the replacement, so the wrapper keeps no name of its own. The link is
  // one-way, since the replacement does not know this wrapper.
  EXPECT_EQ(CallMethod(Value(actor), "GetName")[0], Value("other"));
  EXPECT_TRUE(GetNativeScript(*other) == nullptr) << "SetNativeNode leaves the back link alone";

  // An absent value takes the native node away. Each forwarding call below must cope with that,
  // including an attach with a valid wrapper as its argument.
  actor->SetNativeNode(Value());
  EXPECT_TRUE(actor->GetComponent(Int(1)).isAbsent());
  EXPECT_TRUE(actor->GetName().isAbsent());
  EXPECT_NO_THROW(
      actor->AttachNode(Value(ConstructAs<ActorNode>(ActorNode::Class(glimmora::testing::Classes())))));
}

}  // namespace
}  // namespace glimmora::core
