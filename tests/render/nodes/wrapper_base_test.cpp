/*
 * Constructs the node wrappers and compares what each one holds with the native scene, node and
 * components behind it. A wrapper made without a parent asks for the default scene by the name in
 * force, and its Destroy asks again, whereas one made under a usable parent uses that parent's
 * scene throughout. The default scene name and the scene provider are shared state that tests
 * change before making wrappers, so the order of those calls decides where a node lands and
 * whether it can be deleted. Later tests cover the tree, cached transforms, rigid bodies and
 * spring joints.
 */
#include <gtest/gtest.h>

#include "node_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_operations.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/nodes/mesh_node.h"
#include "render/nodes/tamrixnode.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::render {
namespace {

TEST_F(NodeTest, EachWrapperOwnsOneNamedNodeInTheDefaultScene) {
  VirtualNode plain;
  TransNode moved;
  RenderNode drawn;
  QuadNode quad;
  CameraNode camera;
  LightNode light(tamrixcore::LT_DIRECTIONAL);
  const tamrixcore::ScenePtr scene = GetOrCreateScene(runtime::Current(), "glimmoraScene");
  // The case refers to its wrapper and does not copy it, so the wrappers are declared outside the
  // loop and outlive it.
  struct Case {
    const VirtualNode& wrapper;
    const char* name;
    std::vector<tamrixcore::ComponentType> components;  // in creation order
  };
  for (const Case& c : {Case{plain, "VirtualNode", {}}, Case{moved, "TransNode", {tamrixcore::CT_TRANSFORM}},
                        Case{drawn, "RenderNode", {tamrixcore::CT_TRANSFORM, tamrixcore::CT_RENDER}},
                        Case{quad, "QuadNode", {tamrixcore::CT_TRANSFORM, tamrixcore::CT_RENDER}},
                        Case{camera, "CameraNode", {tamrixcore::CT_TRANSFORM, tamrixcore::CT_CAMERA}},
                        Case{light, "LightNode", {tamrixcore::CT_TRANSFORM, tamrixcore::CT_LIGHT}}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.wrapper.node, nullptr);
    EXPECT_EQ(c.wrapper.node->GetNodeType(), tamrixcore::CT_NODE);
    EXPECT_EQ(c.wrapper.node->GetName(), c.name);
    EXPECT_EQ(c.wrapper.node->GetHostScene(), scene);
    EXPECT_FALSE(c.wrapper.IsView());
    std::vector<tamrixcore::ComponentType> kinds;
    for (const auto& component : c.wrapper.node->GetComponents())
      kinds.push_back(component->GetComponentType());
    // Comparing whole lists checks the order as well as the content: the transform comes first,
    // and a component too many fails as surely as one too few.
    EXPECT_EQ(kinds, c.components);
  }
  // The wrapper's public members are the very components that the node returns, not copies of
  // them.
  EXPECT_EQ(moved.trans, moved.GetComponent(tamrixcore::CT_TRANSFORM));
  EXPECT_EQ(drawn.render, drawn.GetComponent(tamrixcore::CT_RENDER));
  EXPECT_EQ(camera.camera, camera.GetComponent(tamrixcore::CT_CAMERA));
  EXPECT_EQ(light.light, light.GetComponent(tamrixcore::CT_LIGHT));
  EXPECT_EQ(light.light->GetLightType(), tamrixcore::LT_DIRECTIONAL);
}

TEST_F(NodeTest, SceneAndDestroyFollowTheDefaultSceneNameInForce) {
  SetDefaultSceneName("video_cutter");
  VirtualNode a;
  const tamrixcore::ScenePtr cutter = GetOrCreateScene(runtime::Current(), "video_cutter");
  // Changing the default name affects wrappers made afterwards, so it is set before the first one
  // here.
  EXPECT_EQ(cutter->GetName(), "video_cutter");
  EXPECT_EQ(a.node->GetHostScene(), cutter);

  // Destroy looks the scene up by the name in force at the time: from another scene it deletes nothing.
  SetDefaultSceneName("camera");
  a.Destroy();
  EXPECT_FALSE(a.node->isReleased());
  SetDefaultSceneName("video_cutter");
  a.Destroy();
  EXPECT_TRUE(a.node->isReleased());
  EXPECT_EQ(cutter->GetNode(a.node->GetStaticID()), nullptr);
  EXPECT_NE(a.node, nullptr);  // the wrapper keeps its handle
  a.Destroy();                 // and a second Destroy does nothing

  // A scene deleted behind the registry's back is made afresh.
  engine.GetSceneManager().DeleteSceneById(cutter->GetStaticID());
  // The deleted scene is not handed out again, and the replacement is remembered: the following
  // call returns the same new scene.
  const tamrixcore::ScenePtr fresh = GetOrCreateScene(runtime::Current(), "video_cutter");
  EXPECT_NE(fresh, cutter);
  EXPECT_EQ(GetOrCreateScene(runtime::Current(), "video_cutter"), fresh);
}

TEST_F(NodeTest, ScenesComeFromThePluggedInProvider) {
  const tamrixcore::ScenePtr own = engine.GetSceneManager().CreateScene("provided");
  std::vector<std::string> asked;
  // The lambda captures the scene and the list by reference, so both must live for as long as the
  // provider is called.
  SetSceneProvider(runtime::Current(), [&](const std::string& type) {
    asked.push_back(type);
    return own;
  });
  TransNode node;
  node.Destroy();
  EXPECT_TRUE(node.node->isReleased());
  // The provider is asked once when the wrapper is constructed and once more by Destroy, each time
  // with the default scene's name.
  EXPECT_EQ(asked, (std::vector<std::string>{"glimmoraScene", "glimmoraScene"}));
}

TEST_F(NodeTest, AWrapperMadeUnderAParentLiesInItsSceneAndWakesEachComponentOnce) {
  std::vector<std::string> awakes;
  for (const value::NativeTypeRecord* type :
       {&tamrixcore::TransformComponent::Type(), &tamrixcore::RenderComponent::Type()}) {
    // InstallOperation passes in the operation installed so far and takes its replacement. The
    // replacement notes the type's name and then runs the kept one; without that call the
    // components would not really awake and the isAwake checks below would be meaningless.
    runtime::Current().Get<value::ClassTable>().InstallOperation(
        "wrapper test", *type, std::string(tamrixcore::kAwakeOperation),
        [&awakes, name = std::string(type->name())](value::FunctionPtr kept) {
          return value::MakeFunction("Awake", [&awakes, name, kept](const value::Values& args) {
            awakes.push_back(name);
            return kept->body(args);
          });
        });
  }
  // The parent lies in a scene of its own; the default scene is never asked for.
  const tamrixcore::ScenePtr own = engine.GetSceneManager().CreateScene("joints");
  // The parent is a bare native node, which shows that a wrapper can be hung under something that
  // no wrapper made.
  const tamrixcore::NodePtr joint = own->CreateNode(tamrixcore::CT_NODE);
  std::vector<std::string> asked;
  // This provider has no scene to give and only records the question, so any use of the default
  // scene shows up in the list.
  SetSceneProvider(runtime::Current(), [&](const std::string& type) {
    asked.push_back(type);
    return nullptr;
  });

  MeshNode cube(joint);
  ASSERT_NE(cube.node, nullptr);
  EXPECT_EQ(cube.node->GetHostScene(), own);
  EXPECT_EQ(cube.node->GetParent(), joint);
  // A MeshNode made this way carries the name "RenderNode", not its own class name.
  EXPECT_EQ(cube.node->GetName(), "RenderNode");
  ASSERT_NE(cube.trans, nullptr);
  ASSERT_NE(cube.render, nullptr);
  EXPECT_EQ(cube.trans, cube.GetComponent(tamrixcore::CT_TRANSFORM));
  EXPECT_EQ(cube.render, cube.GetComponent(tamrixcore::CT_RENDER));
  EXPECT_TRUE(cube.trans->isAwake());
  EXPECT_TRUE(cube.render->isAwake());
  // Exactly two entries, transform before render: a component woken twice would add a third.
  EXPECT_EQ(awakes, (std::vector<std::string>{std::string(tamrixcore::TransformComponent::Type().name()),
                                              std::string(tamrixcore::RenderComponent::Type().name())}));
  // Its two boxes stay the wrapper's own.
  cube.SetLocalPosition(1, 2, 3);
  cube.SetLocalScale(4, 5, 6);
  // The position and scale members are read directly, to see that the wrapper's own vectors were
  // filled and not only the native transform.
  EXPECT_EQ(*cube.position, maths::vector3(1, 2, 3));
  EXPECT_EQ(*cube.scale, maths::vector3(4, 5, 6));
  EXPECT_EQ(cube.trans->GetLocalScale(), maths::vector3(4, 5, 6));

  // Destroy deletes it from the parent's scene, whatever the default scene is.
  const std::string id = cube.node->GetStaticID();
  // The id was read beforehand because the lookup after Destroy needs it to show that the parent's
  // scene no longer holds the node.
  cube.Destroy();
  EXPECT_TRUE(cube.node->isReleased());
  EXPECT_EQ(own->GetNode(id), nullptr);
  EXPECT_TRUE(asked.empty());
  // The provider refers to the local list, so it is taken out before the list goes out of scope.
  SetSceneProvider(runtime::Current(), {});
}

TEST_F(NodeTest, AWrapperWithoutAUsableParentLiesInTheDefaultScene) {
  const tamrixcore::ScenePtr scene = GetDefaultScene();
  // An empty handle counts as no parent at all and leads quietly to the default scene's root.
  TransNode absent(tamrixcore::NodePtr{});
  EXPECT_EQ(absent.node->GetHostScene(), scene);
  EXPECT_EQ(absent.node->GetParent(), scene->GetRootNode());
  EXPECT_EQ(absent.node->GetName(), "TransNode");

  const tamrixcore::ScenePtr other = engine.GetSceneManager().CreateScene("gone");
  const tamrixcore::NodePtr released = other->CreateNode(tamrixcore::CT_NODE);
  // The handle stays non-null after the deletion, so this case differs from the empty one: the
  // wrapper has to notice that the node behind it is released. It then falls back to the same
  // root, but logs an error.
  other->DeleteNode(released);
  corelib::LogCapture log;
  RenderNode refused(released);
  EXPECT_EQ(refused.node->GetHostScene(), scene);
  EXPECT_EQ(refused.node->GetParent(), scene->GetRootNode());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "AttachNode: the node is absent or deleted"));
  refused.Destroy();
  EXPECT_TRUE(refused.node->isReleased());
}

TEST_F(NodeTest, TreeOperationsAndDestroyOfAChildWhoseParentWentFirst) {
  TransNode parent, child;
  parent.AttachNode(child);
  EXPECT_EQ(child.node->GetParent(), parent.node);
  parent.DetachNode(child);
  // Detaching does not leave a node without a parent: it goes back under the scene's root and
  // remains in the scene.
  EXPECT_EQ(child.node->GetParent(), GetDefaultScene()->GetRootNode());
  parent.AttachNode(child);
  parent.SetLayer(tamrixcore::MC_MASK_EDITOR_UI_LAYER);
  EXPECT_EQ(parent.node->Layer(), tamrixcore::MC_MASK_EDITOR_UI_LAYER);
  child.SetName("child");
  EXPECT_EQ(child.node->GetName(), "child");
  EXPECT_NE(parent.CreateComponent(tamrixcore::CT_ANIMATION), nullptr);
  EXPECT_EQ(parent.GetComponent(tamrixcore::CT_ANIMATION)->GetComponentType(), tamrixcore::CT_ANIMATION);

  parent.Destroy();
  EXPECT_TRUE(child.node->isReleased());  // deleted with its parent
  // The count is taken after the parent has gone and taken the child with it, so it shows that the
  // child's own Destroy removes nothing further.
  const std::size_t nodes = GetDefaultScene()->AllNodes().size();
  child.Destroy();
  EXPECT_EQ(GetDefaultScene()->AllNodes().size(), nodes);
}

TEST_F(NodeTest, LocalPositionIsTheCachedVector) {
  TransNode t;
  EXPECT_EQ(t.GetLocalPosition(), maths::vector3(0.0f));
  t.SetLocalPosition(1, 2, 3);
  // The address is kept along with the value, to tell a vector updated in place from a new one
  // holding equal numbers.
  const maths::vector3* held = &t.GetLocalPosition();
  EXPECT_EQ(*held, maths::vector3(1, 2, 3));
  EXPECT_EQ(t.trans->GetLocalPosition(), maths::vector3(1, 2, 3));
  t.SetLocalPosition(maths::vector3(4, 5, 6));
  EXPECT_EQ(&t.GetLocalPosition(), held);  // filled in place, not made anew
  EXPECT_EQ(*held, maths::vector3(4, 5, 6));

  // Moving the transform directly is not seen by the wrapper...
  t.trans->SetLocalPosition({9, 9, 9});
  EXPECT_EQ(t.GetLocalPosition(), maths::vector3(4, 5, 6));
  // ...but SetWorldPosition takes the transform's resulting local position.
  TransNode parent;
  parent.SetLocalPosition(10, 0, 0);
  parent.AttachNode(t);
  // The parent sits at x 10 with no rotation or scale, so the world position (11, 1, 1) becomes
  // the local (1, 1, 1), and the cached vector is refreshed with it.
  t.SetWorldPosition({11, 1, 1});
  EXPECT_EQ(t.GetLocalPosition(), maths::vector3(1, 1, 1));
  EXPECT_EQ(t.GetWorldPosition(), maths::vector3(11, 1, 1));

  t.SetLocalScale(2, 3, 4);
  EXPECT_EQ(*t.scale, maths::vector3(2, 3, 4));
  EXPECT_EQ(t.GetLocalScale(), maths::vector3(2, 3, 4));
  t.SetLocalScale(maths::vector3(1, 1, 2));
  // The node is still attached, but the parent's scale and rotation are neutral, so world and
  // local values agree here and below.
  EXPECT_EQ(t.GetWorldScale(), maths::vector3(1, 1, 2));
  const maths::Quaternion q = glm::angleAxis(0.5f, maths::vector3(0, 0, 1));
  t.SetLocalRotation(q);
  // The dot product of two unit quaternions is 1 when they are the same rotation, which allows for
  // rounding that a comparison by component would not.
  EXPECT_NEAR(glm::dot(t.GetLocalRotation(), q), 1.0f, 1e-6f);
  EXPECT_NEAR(glm::dot(t.GetWorldRotation(), q), 1.0f, 1e-6f);
  EXPECT_EQ(t.GetWorldTransform(), t.trans->GetWorldTransform());
}

TEST_F(NodeTest, RigidBodyAndSpringJointAreMadeOnce) {
  TransNode a, b;
  try {
    a.SpringJointComponent(b);
    // This line is reached only when nothing was thrown; without it a silent return would pass the
    // test.
    ADD_FAILURE() << "a spring joint without a rigid body must raise";
  } catch (const value::Error& e) {
    EXPECT_STREQ(e.what(), "sprint need rigid component");
  }
  // The refusal comes before anything is created: neither the member nor the node has a joint
  // afterwards.
  EXPECT_EQ(a.spring, nullptr);
  EXPECT_EQ(a.GetComponent(tamrixcore::CT_SPRING_JOINT), nullptr);

  tamrixcore::CollisionShape box;
  box.type = tamrixcore::CST_BOX;
  box.halfExtent = {1, 2, 3};
  a.RigidBodyComponent(box, 2.0);
  ASSERT_NE(a.rigid, nullptr);
  const auto rigid = a.rigid;
  // A second call changes nothing. The body, its box and its mass of 2 all remain, and the new
  // shape and the 5.0 are ignored.
  a.RigidBodyComponent(tamrixcore::CollisionShape{}, 5.0);
  EXPECT_EQ(a.rigid, rigid);
  EXPECT_EQ(a.rigid->GetCollisionShape().type, tamrixcore::CST_BOX);
  EXPECT_EQ(a.rigid->Mass, 2.0);

  a.SpringJointComponent(b, maths::vector3(0, 1, 0));
  ASSERT_NE(a.spring, nullptr);
  EXPECT_EQ(a.spring->GetConnectedNode(), b.node);
  EXPECT_EQ(a.spring->GetAnchor(), maths::vector3(0, 1, 0));
  TransNode c;
  // The same holds for the joint: asking for one with another node leaves the first connection in
  // place.
  a.SpringJointComponent(c);
  EXPECT_EQ(a.spring->GetConnectedNode(), b.node);
}

TEST_F(NodeTest, RenderRigidBodyShapesComeFromTheRender) {
  struct Case {
    tamrixcore::CollisionShapeType shape;
    tamrixcore::CollisionShapeType made;
  };
  // The capsule is the case without a matching shape: the rigid body is still made, but its shape
  // type is CST_NONE.
  for (const Case c :
       {Case{tamrixcore::CST_BOX, tamrixcore::CST_BOX}, Case{tamrixcore::CST_SPHERE, tamrixcore::CST_SPHERE},
        Case{tamrixcore::CST_MESH, tamrixcore::CST_MESH},
        Case{tamrixcore::CST_CAPSULE, tamrixcore::CST_NONE}}) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    QuadNode quad;
    quad.CreateResourceSplited("comm:documents/material/flatcolor.material", false, false, 1, 1);
    // With the scale counted, the half extent would be 5. The expected (1, 1, 0) is the flat
    // quad's own box, which is 2 by 2 units.
    quad.SetLocalScale(5, 5, 5);  // the untransformed box counts
    quad.RigidBodyComponent(c.shape, 1.0);
    ASSERT_NE(quad.rigid, nullptr);
    const tamrixcore::CollisionShape& shape = quad.rigid->GetCollisionShape();
    EXPECT_EQ(shape.type, c.made);
    if (c.made == tamrixcore::CST_BOX) {
      EXPECT_EQ(shape.halfExtent, maths::vector3(1, 1, 0));
    }
    if (c.made == tamrixcore::CST_SPHERE) {
      // The radius is the largest half extent, 1, and not the half diagonal, which would be about
      // 1.41.
      EXPECT_EQ(shape.radius, 1.0f);
    }
    if (c.made == tamrixcore::CST_MESH) {
      // The mesh shape refers to the quad's own streams rather than to copies with equal content.
      EXPECT_EQ(shape.vertices, quad.GetVertexStream());
      EXPECT_EQ(shape.indices, quad.GetIndexStream());
    }
  }
}

}  // namespace
}  // namespace glimmora::render
