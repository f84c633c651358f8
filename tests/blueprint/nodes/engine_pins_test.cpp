// Engine objects on node pins: an engine class's type record as pin type lets its own handles and
// those of derived classes pass while they live; components name themselves by their content path.
#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_nodes/engine_pins.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

// Each test gets a new scene holding one node with two components. RigidBodyComponent and
// TransformComponent are siblings below IComponent, which gives the tests a base class, a derived
// class and an unrelated class to try against each other.
class EnginePins : public testing::BlueprintTest {
 protected:
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("pins");
    node = scene->CreateNode(tamrixcore::CT_NODE);
    transform = node->CreateComponent(tamrixcore::CT_TRANSFORM);
    body = node->CreateComponent(tamrixcore::CT_RIGID_BODY);
  }
  void TearDown() override {
    // The manager removes the scene by its id while the fixture still holds its own handles to the
    // scene, the node and both components.
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::IComponent> transform, body;
};

// A pin type is itself a value, made from the class's type record by NativeTypeValue. A handle
// passes upwards only: the rigid body passes the IComponent pin, while the transform fails the
// rigid body pin.
TEST_F(EnginePins, AHandlePassesThePinOfItsClassAndOfItsBaseClasses) {
  const Value rigid = NativeTypeValue(tamrixcore::RigidBodyComponent::Type());
  const Value component = NativeTypeValue(tamrixcore::IComponent::Type());
  const Value transformType = NativeTypeValue(tamrixcore::TransformComponent::Type());
  const Value nodeType = NativeTypeValue(tamrixcore::Node::Type());
  struct Case {
    const char* what;
    Value value, pin;
    bool passes;
  };
  const Case cases[] = {
      {"its own class", Value(body), rigid, true},
      {"a base class", Value(body), component, true},
      {"an unrelated class", Value(body), transformType, false},
      {"a base class's handle on a derived pin", Value(transform), rigid, false},
      {"a scene node", Value(node), nodeType, true},
      {"a scene node on a component pin", Value(node), component, false},
      {"nothing", Value(), rigid, false},
      {"a plain record", Value(value::Table::Make()), rigid, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PassesEnginePin(c.value, c.pin), c.passes) << c.what;
}

TEST_F(EnginePins, ReleasedHandlesAreNilPassNoPinAndHaveNoContentPath) {
  // The value is made before the release and looked at again after it, so the test sees one handle
  // change rather than two different handles.
  const Value handle(body);
  ASSERT_EQ(LiveContentPath(handle), body->GetContentPath());
  EXPECT_FALSE(body->GetContentPath().empty());
  EXPECT_EQ(LiveContentPath(Value(node)), std::nullopt) << "not a component";
  EXPECT_EQ(LiveContentPath(Value()), std::nullopt);
  // The fixture's `body` still owns the object here. The handle turns nil because the component
  // was released, not because its memory went away, so a check on the pointer alone would miss it.
  body->Release();
  EXPECT_TRUE(value::isNil(handle));
  EXPECT_FALSE(PassesEnginePin(handle, NativeTypeValue(tamrixcore::RigidBodyComponent::Type())));
  EXPECT_EQ(LiveContentPath(handle), std::nullopt);
}

}  // namespace
}  // namespace glimmora::blueprint
