// A node is made with the static id it is given (a bundle's stored id) and draws none of its own;
// without one it draws a fresh id. The registry factories pass the id on, and a factory that knows
// nothing of ids still hands back an object that has it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/corelib/static_id.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/scene.h"
#include "value/native_type_record.h"

namespace glimmora::tamrixcore {
namespace {

using NodeIds = EngineTest;

// The counter part of a fresh id (its last 16 hex digits); ids of one runtime share the first 16.
std::uint64_t Counter(const std::string& id) {
  EXPECT_EQ(id.size(), 32u) << id;
  return id.size() == 32 ? std::stoull(id.substr(16), nullptr, 16) : 0;
}

// How many fresh ids of the runtime were drawn while `make` ran.
template <class Make>
std::uint64_t DrawnBy(const Make& make) {
  const std::uint64_t before = Counter(corelib::GenerateStaticID());
  make();
  return Counter(corelib::GenerateStaticID()) - before - 1;
}

TEST_F(NodeIds, EveryNodeTypeIsMadeWithTheGivenIdAndDrawsNone) {
  ScenePtr scene = scenes.CreateScene("ids");
  const struct {
    ComponentType type;
    const value::NativeTypeRecord* record;
  } types[] = {
      {CT_NODE, &Node::Type()},
      {CT_TEXT_NODE, &TextNode::Type()},
      {CT_SDF_TEXT_NODE, &SDFTextNode::Type()},
      {CT_CPU_EMITTER, &CPUEmitter::Type()},
      {CT_SPINE_NODE, &SpineNode::Type()},
  };
  for (const auto& t : types) {
    SCOPED_TRACE(t.record->name());
    const std::string id = "stored-" + t.record->name();
    NodePtr given, fresh;
    const std::uint64_t withId = DrawnBy([&] { given = scene->CreateNode(t.type, false, id); });
    const std::uint64_t without = DrawnBy([&] { fresh = scene->CreateNode(t.type); });
    ASSERT_TRUE(given && fresh);
    EXPECT_EQ(given->RTTI(), t.record);
    EXPECT_EQ(given->GetStaticID(), id);
    EXPECT_EQ(given->GetParent(), scene->GetRootNode());
    EXPECT_EQ(without, withId + 1) << "the node given an id drew none of its own";
    EXPECT_EQ(fresh->GetStaticID().substr(0, 16), corelib::GenerateStaticID().substr(0, 16));
    EXPECT_NE(fresh->GetStaticID(), given->GetStaticID());
  }
}

TEST_F(NodeIds, TheRegistryFactoryPassesTheIdForEitherHost) {
  ScenePtr scene = scenes.CreateScene("hosts");
  NodePtr parent = scene->CreateNode(CT_NODE);
  const value::NativeTypeRecord::Factory& make = Node::Type().factory();
  ASSERT_TRUE(make);
  const struct {
    const char* name;
    value::NativePtr host;
    bool deactive;
    NodePtr parent;  // where the nodes lie
  } cases[] = {
      {"under the scene", scene, false, scene->GetRootNode()},
      {"under a node, deactivated", parent, true, parent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NodePtr given, fresh;
    const std::uint64_t withId = DrawnBy([&] {
      given = std::dynamic_pointer_cast<Node>(make(c.host, c.deactive, "given-" + std::string(c.name)));
    });
    const std::uint64_t without =
        DrawnBy([&] { fresh = std::dynamic_pointer_cast<Node>(make(c.host, c.deactive, {})); });
    ASSERT_TRUE(given && fresh);
    EXPECT_EQ(given->GetStaticID(), "given-" + std::string(c.name));
    EXPECT_EQ(without, withId + 1);
    for (const NodePtr& node : {given, fresh}) {
      EXPECT_EQ(node->GetParent(), c.parent);
      EXPECT_EQ(node->Active(), !c.deactive);
    }
  }
}

TEST_F(NodeIds, ClashingIdsAreTakenAsGiven) {
  // Ids are the stored ones as they are: a node given the id another node holds takes it all the same,
  // as a bundle's stored id always did once the node was read.
  ScenePtr scene = scenes.CreateScene("clash");
  NodePtr first = scene->CreateNode(CT_NODE);
  NodePtr twin = scene->CreateNode(CT_NODE, false, first->GetStaticID());
  NodePtr again = scene->CreateNode(CT_NODE, false, first->GetStaticID());
  EXPECT_EQ(twin->GetStaticID(), first->GetStaticID());
  EXPECT_EQ(again->GetStaticID(), first->GetStaticID());
  EXPECT_NE(twin, again);
  EXPECT_EQ(scene->GetNode(first->GetStaticID()), first) << "a lookup finds the first in tree order";
}

// A class whose factory knows nothing of ids: every object draws its own.
class Plain : public value::NativeObject {
 public:
  explicit Plain(const value::NativeTypeRecord* type) : type_(type) { SetStaticID("own"); }

 protected:
  const value::NativeTypeRecord* BoundType() const override { return type_; }

 private:
  const value::NativeTypeRecord* type_;
};

TEST_F(NodeIds, AFactoryWithoutIdsHandsBackAnObjectThatHasTheGivenOne) {
  std::vector<std::shared_ptr<Plain>> made;
  value::NativeTypePtr record;
  record = value::MakeNativeType("PlainThing", nullptr, [&](const value::NativePtr&, bool) {
    made.push_back(std::make_shared<Plain>(record.get()));
    return made.back();
  });
  ASSERT_TRUE(record->factory());
  EXPECT_EQ(record->factory()(nullptr, false, "given")->GetStaticID(), "given");
  EXPECT_EQ(record->factory()(nullptr, false, {})->GetStaticID(), "own");
  EXPECT_EQ(made.size(), 2u);
  EXPECT_FALSE(value::MakeNativeType("NoFactory", nullptr)->factory());
  EXPECT_FALSE(
      value::MakeNativeType("EmptyFactory", nullptr, value::NativeTypeRecord::PlainFactory())->factory());
}

}  // namespace
}  // namespace glimmora::tamrixcore
