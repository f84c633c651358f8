// The model physics of a head model: what its physics file builds on the model's skeleton and the
// head node, the layer it files the model in, switching on and off, the restart on a new face count,
// what a faulty file leaves out, the debug cubes, and the ears trailing the head in the world.
#include "sticker/physx/physicspaser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/physics_world.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/default_scene.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker {
namespace {

using tamrixcore::RigidBodyComponent;

constexpr double kStep = 1.0 / 60.0;

// Three numbers as the physics file writes them.
std::string Three(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// Each argument carries on past its own value and includes the matching High key as well. A caller
// who replaces one must give both ends, or the joint lacks a limit and is left out. The default of
// zero at both ends holds the axes still.
std::string Limits(const std::string& linear = "[0, 0, 0], \"LinearHigh\": [0, 0, 0]",
                   const std::string& angular = "[0, 0, 0], \"AngularHigh\": [0, 0, 0]") {
  return "\"LinearLow\": " + linear + ", \"AngularLow\": " + angular;
}

// a and b are places in the rigidBody list counted from 1. The stiffness and the damping act on
// the position only; the angular parts are 0, so rotation is governed by the limits alone.
std::string Spring(int a, int b, float stiffness, const std::string& limits = Limits()) {
  const std::string k = Three(stiffness, stiffness, stiffness);
  return "{\"jointA\": " + std::to_string(a) + ", \"jointB\": " + std::to_string(b) +
         ", \"stiffLinear\": " + k +
         ", \"stiffAngular\": [0, 0, 0], \"dampingLinear\": [10, 10, 10], \"dampingAngular\": [0, 0, 0], " +
         limits + "}";
}

class PhysicsPaserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto main = std::make_shared<render::CameraNode>();
    queue.Initialize(main);
    // The head node carries the model; the skeleton has ears 0.1 to the sides and a node of its
    // own named "head" that the file's "head" must not reach.
    head->SetLocalPosition({0, 0, -0.5f});
    // The tree is head, model, skeleton, joints. With only the head moved off the origin, a
    // joint's place relative to the head is its own local position.
    head->AttachNode(*model);
    model->skeletonNode = std::make_shared<render::SkeletonNode>();
    model->AttachNode(*model->skeletonNode);
    for (const auto& [name, x] :
         std::vector<std::pair<std::string, float>>{{"ear_l", -0.1f}, {"ear_r", 0.1f}, {"head", 0.0f}}) {
      auto joint = std::make_shared<render::TransNode>();
      joint->SetName(name);
      joint->SetLocalPosition({x, 0.1f, 0});
      model->skeletonNode->AttachNode(*joint);
      // AttachNode is given a reference, so this list keeps the joints' wrappers alive for the
      // length of the test.
      bones.push_back(joint);
    }
  }
  // The queue and the default scene are reached through global access and outlive the fixture, so
  // the tree is taken down explicitly.
  void TearDown() override { head->Destroy(); }

  // The path is all the parser gets, so the text is first written to a real file. The name matters
  // when one test loads several texts: the same name could be answered from the cache.
  std::unique_ptr<physicspaser> Load(const std::string& json, std::shared_ptr<render::ModelNode> withModel,
                                     const std::string& name = "physics.json") {
    const std::string file = folder.Write(name, json);
    return std::make_unique<physicspaser>(runtime::Current(), file, std::move(withModel), head);
  }
  std::unique_ptr<physicspaser> Load(const std::string& json) { return Load(json, model); }
  tamrixcore::NodePtr Bone(const std::string& name) const {
    // Searches below the skeleton only. Bone("head") is therefore the skeleton's own joint, never
    // the head node of the fixture.
    return model->skeletonNode->node->GetNodeByName(name);
  }
  void Step(int frames) {
    auto world = render::GetDefaultScene()->GetPhysicWorld();
    // The frame and the fixed step are equal and one step is allowed, so each call moves the world
    // by exactly one step: 30 frames are half a second.
    for (int i = 0; i < frames; ++i) world->Update(kStep, 1, kStep);
  }
  bool FiledIn(render::RenderLayer layer) const {
    return queue.GetLayer(layer).nodes.count(model->node->GetObjectID()) == 1;
  }

  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  glimmora::testing::TempDir folder;
  std::shared_ptr<render::TransNode> head = std::make_shared<render::TransNode>();
  std::shared_ptr<render::ModelNode> model = std::make_shared<render::ModelNode>();
  std::vector<std::shared_ptr<render::TransNode>> bones;
};

TEST_F(PhysicsPaserTest, BodiesTakeTheirShapesAndKindsInFileOrderSwitchedOff) {
  auto physics = Load(R"({"rigidBody": [
    {"joint": "ear_l", "shape": 1, "size": [0.01, 0.02, 0.03], "kinematic": false},
    {"joint": "ear_r", "shape": 2, "size": [0.04, 0.05]},
    {"joint": "head", "shape": 3, "size": [9, 9, 9], "kinematic": true},
    {"joint": "ear_l"}]})");
  // The fourth entry repeats the node of the first and still takes a place in the list, which
  // keeps list and file in step for the joint indices.
  ASSERT_EQ(physics->rigidBodies.size(), 4u) << "two entries on one node share its body";
  const auto& bodies = physics->rigidBodies;
  EXPECT_EQ(bodies[0]->GetHostNode(), Bone("ear_l"));
  EXPECT_EQ(bodies[0]->Shape, tamrixcore::CST_BOX);
  // The size of a box is taken as half extents, unscaled: 0.01 in the file is a box 0.02 wide.
  EXPECT_EQ(bodies[0]->GetCollisionShape().halfExtent, maths::vector3(0.01f, 0.02f, 0.03f));
  EXPECT_FALSE(bodies[0]->IsKinematic);
  EXPECT_EQ(bodies[1]->Shape, tamrixcore::CST_CAPSULE);
  // A capsule reads its size as radius, then height, and needs only two numbers.
  EXPECT_FLOAT_EQ(bodies[1]->GetCollisionShape().radius, 0.04f);
  EXPECT_FLOAT_EQ(bodies[1]->GetCollisionShape().height, 0.05f);
  // Shape 3 keeps the default shape, whatever the size says; "head" is the head node given.
  EXPECT_EQ(bodies[2]->GetHostNode(), head->node);
  EXPECT_NE(bodies[2]->GetHostNode(), Bone("head"));
  EXPECT_EQ(bodies[2]->Shape, tamrixcore::CST_BOX);
  EXPECT_EQ(bodies[2]->GetCollisionShape().halfExtent, maths::vector3(0.5f));
  EXPECT_TRUE(bodies[2]->IsKinematic);
  // Loading only prepares the bodies. They are awake but neither collide nor move until
  // EnablePhysics is called.
  for (const auto& body : bodies) {
    EXPECT_TRUE(body->isAwake());
    EXPECT_FALSE(body->IsCollisionEnabled());
    EXPECT_FALSE(body->IsSimulationEnabled());
  }
  EXPECT_TRUE(physics->joints.empty());
  EXPECT_FALSE(physics->isenable);
  EXPECT_EQ(physics->findNode("nothing"), nullptr);
}

TEST_F(PhysicsPaserTest, TheModelIsFiledInTheStickerLayerUnlessItIsCulled) {
  struct Case {
    const char* cull;
    bool sticker, output;
  };
  for (const Case& c : {Case{"", true, false}, Case{R"("cull": false,)", true, false},
                        Case{R"("cull": true,)", false, true}}) {
    SCOPED_TRACE(c.cull);
    // The fixture's model is the same in all three rounds, so without clearing it would still be
    // filed from the round before and the layer checks would mix.
    queue.Clear();
    auto physics = Load(std::string("{") + c.cull + R"("rigidBody": []})");
    EXPECT_EQ(FiledIn(render::RenderLayer::Sticker), c.sticker);
    EXPECT_EQ(FiledIn(render::RenderLayer::Output), c.output);
  }
}

TEST_F(PhysicsPaserTest, JointsConnectBodiesByTheirPlaceInTheFileSpringsFirst) {
  // The indices count from 1: the spring's jointA 2 is the head and its jointB 1 is ear_r, the
  // first body. The file puts configJoint before springJoint, which shows that the order of the
  // result does not come from the file.
  auto physics =
      Load(R"({"rigidBody": [{"joint": "ear_r"}, {"joint": "head", "kinematic": true}, {"joint": "ear_l"}],
    "configJoint": [{"jointA": 2, "jointB": 3, "LinearLow": [-1, -2, -3], "LinearHigh": [1, 2, 3],
                     "AngularLow": [-10, -20, -30], "AngularHigh": [10, 20, 30]}],
    "springJoint": [{"jointA": 2, "jointB": 1, "stiffLinear": [1, 2, 3], "stiffAngular": [4, 5, 6],
                     "dampingLinear": [7, 8, 9], "dampingAngular": [10, 11, 12],
                     "LinearLow": [0, 0, 0], "LinearHigh": [0, 0, 0], "AngularLow": [-5, -5, -5], "AngularHigh": [5, 5, 5]}]})");
  ASSERT_EQ(physics->joints.size(), 2u);
  const auto& spring = physics->joints[0];
  const auto& config = physics->joints[1];
  EXPECT_EQ(spring->GetComponentType(), tamrixcore::CT_SPRING_JOINT);
  EXPECT_EQ(config->GetComponentType(), tamrixcore::CT_CONFIGURABLE_JOINT);
  // The node of jointA carries the joint component and the body of jointB is the one connected, so
  // swapping the two indices changes the result.
  EXPECT_EQ(spring->GetHostNode(), head->node);
  EXPECT_EQ(spring->GetConnectedBody(), physics->rigidBodies[0]);
  EXPECT_EQ(config->GetConnectedBody(), physics->rigidBodies[2]);
  EXPECT_EQ(spring->GetSprings().stiffAngular, maths::vector3(4, 5, 6));
  EXPECT_EQ(spring->GetSprings().dampingLinear, maths::vector3(7, 8, 9));
  EXPECT_EQ(spring->AngularHigh(), maths::vector3(5));
  EXPECT_EQ(config->LinearLow(), maths::vector3(-1, -2, -3));
  // The angles come back as the file has them, 10, 20 and 30, without a conversion of units.
  EXPECT_EQ(config->AngularHigh(), maths::vector3(10, 20, 30));
  EXPECT_EQ(config->GetSprings().stiffLinear, maths::vector3(0)) << "a configurable joint has no springs";
  // The rest is the pose at construction: ear_r sits 0.1 right of the skeleton, 0.1 up.
  ASSERT_TRUE(spring->Rest());
  EXPECT_NEAR(spring->Rest()->position.x, 0.1f, 1e-5);
  EXPECT_NEAR(spring->Rest()->position.y, 0.1f, 1e-5);
}

TEST_F(PhysicsPaserTest, WhatAFileGetsWrongIsLoggedAndLeftOut) {
  struct Case {
    const char* name;
    std::string json;
    bool withSkeleton;
    // The counts are what is left after the faulty part is dropped, not what the file lists.
    std::size_t bodies, joints;
    const char* logged;
  };
  const std::string twoBodies = R"("rigidBody": [{"joint": "head", "kinematic": true}, {"joint": "ear_l"}])";
  // In the second case "tail" gets no body but keeps its place: Spring(2, 3) still joins the head
  // and ear_l, while Spring(1, 3) points to the gap and is dropped, leaving two bodies and one
  // joint. In the fourth case neither 0 nor 3 names one of the two bodies, as the count starts at
  // 1.
  const std::vector<Case> cases = {
      {"not JSON", "{not json", true, 0, 0, "cannot be read"},
      {"an unknown node, its index kept",
       R"({"rigidBody": [{"joint": "tail"}, {"joint": "head"}, {"joint": "ear_l"}], "springJoint": [)" +
           Spring(2, 3, 1) + "," + Spring(1, 3, 1) + "]}",
       true, 2, 1, "no node \"tail\""},
      {"no skeleton", R"({"rigidBody": [{"joint": "head"}, {"joint": "ear_l"}]})", false, 1, 0,
       "has no skeleton"},
      {"an index outside the bodies",
       "{" + twoBodies + R"(, "springJoint": [)" + Spring(0, 2, 1) + "," + Spring(1, 3, 1) + "]}", true, 2, 0,
       "names no body"},
      {"a missing limit",
       "{" + twoBodies + R"(, "configJoint": [{"jointA": 1, "jointB": 2, "LinearLow": [0, 0, 0]}]})", true, 2,
       0, "LinearHigh is not three numbers"},
      {"a box without its size", R"({"rigidBody": [{"joint": "ear_l", "shape": 1}]})", true, 1, 0,
       "keeps the default shape"},
      {"bodies that are a text", R"({"rigidBody": "ears", "springJoint": []})", true, 0, 0,
       "rigidBody is of the kind string, not a list: it is left out"},
      {"joints that are a number", "{" + twoBodies + R"(, "configJoint": 7})", true, 2, 0,
       "configJoint is of the kind integer, not a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round, so a message logged by an earlier case cannot satisfy a later one.
    corelib::LogCapture log;
    auto withModel = model;
    if (!c.withSkeleton) {
      // A fresh model without a skeleton. The head is still found, as it is handed over separately
      // and not searched for, which is why one body remains.
      withModel = std::make_shared<render::ModelNode>();
      head->AttachNode(*withModel);
    }
    // A file of its own: one written again within the clock's tick would be read from the cache.
    auto physics = Load(c.json, withModel, std::string(c.name) + ".json");
    EXPECT_EQ(physics->rigidBodies.size(), c.bodies);
    EXPECT_EQ(physics->joints.size(), c.joints);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    // All cases share the same head and joints. Components left on them would be met again by the
    // next case.
    for (const auto& body : physics->rigidBodies)
      body->GetHostNode()->DeleteComponent(tamrixcore::CT_RIGID_BODY);
    // Deleted by its own component type, since spring and configurable joints are different types.
    for (const auto& joint : physics->joints)
      joint->GetHostNode()->DeleteComponent(joint->GetComponentType());
  }
  EXPECT_EQ(Load("{}", nullptr)->findNode("ear_l"), nullptr)
      << "without a model nothing but the head is found";
}

TEST_F(PhysicsPaserTest, EnablingTwiceResetsOnceAndDisablingTwiceGivesTheNodesBackToTheirParents) {
  auto physics = Load(R"({"rigidBody": [{"joint": "ear_l"}, {"joint": "ear_r"}]})");
  const auto& body = physics->rigidBodies[0];
  physics->EnablePhysics();
  EXPECT_TRUE(physics->isenable);
  for (const auto& b : physics->rigidBodies) {
    EXPECT_TRUE(b->IsCollisionEnabled());
    EXPECT_TRUE(b->IsSimulationEnabled());
  }
  Step(30);
  // After half a second of free fall the speed is near 9.8 * 0.5 = 4.9 downwards, far beyond the
  // bound of 1.
  const float falling = body->GetLinearVelocity().y;
  ASSERT_LT(falling, -1.0f) << "free bodies fall";
  physics->EnablePhysics();
  Step(1);
  // One more step must add to the speed. Had the second call reset the bodies, it would be back at
  // about 9.8 / 60 = 0.16.
  EXPECT_LT(body->GetLinearVelocity().y, falling) << "the second call does not stop the bodies again";

  // While physics drives a node, its transform no longer follows the parent; otherwise the head's
  // movement would be applied on top of the body's.
  EXPECT_FALSE(Bone("ear_l")->GetTransform()->GetInherit());
  // Switching off takes two calls. The first stops simulation and collision but leaves the nodes
  // where the bodies brought them; the second lets them inherit from their parents again.
  physics->DisablePhysics();
  EXPECT_FALSE(physics->isenable);
  EXPECT_FALSE(body->IsSimulationEnabled());
  EXPECT_FALSE(body->IsCollisionEnabled());
  EXPECT_FALSE(Bone("ear_l")->GetTransform()->GetInherit()) << "the first call only stops the bodies";
  physics->DisablePhysics();
  EXPECT_TRUE(Bone("ear_l")->GetTransform()->GetInherit());
  EXPECT_TRUE(Bone("ear_r")->GetTransform()->GetInherit());
}

TEST_F(PhysicsPaserTest, ANewFaceCountRestartsTheMotionOnlyWhileOn) {
  auto physics = Load(R"({"rigidBody": [{"joint": "ear_l"}]})");
  ::testing::internal::CaptureStdout();
  // While physics is off, the call must neither print nor switch it on.
  physics->OnHeadIndexChange();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(physics->isenable);
  physics->EnablePhysics();
  Step(30);
  ASSERT_LT(physics->rigidBodies[0]->GetLinearVelocity().y, -1.0f);
  ::testing::internal::CaptureStdout();
  physics->OnHeadIndexChange();
  // The text is compared whole, with its line break, so nothing else may write to the standard
  // output during the restart.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "reset motion!\n");
  EXPECT_TRUE(physics->isenable);
  Step(1);
  // From rest, one step of gravity gives -9.8 / 60, about -0.163. Without the restart the speed
  // would be near -5.
  EXPECT_NEAR(physics->rigidBodies[0]->GetLinearVelocity().y, -9.8 * kStep, 1e-4) << "it starts from rest";
}

TEST_F(PhysicsPaserTest, TheEarsTrailTheHeadAndSwingBack) {
  // The head body follows the head node; each ear hangs on a stiff spring, locked in rotation.
  auto physics = Load(R"({"rigidBody": [{"joint": "head", "kinematic": true}, {"joint": "ear_l", "shape": 1,
    "size": [0.01, 0.02, 0.01]}, {"joint": "ear_r", "shape": 1, "size": [0.01, 0.02, 0.01]}],
    "springJoint": [)" +
                      Spring(1, 2, 400, Limits("[1, 1, 1], \"LinearHigh\": [-1, -1, -1]")) + "," +
                      Spring(1, 3, 400, Limits("[1, 1, 1], \"LinearHigh\": [-1, -1, -1]")) + "]}");
  // Without gravity only the springs act, so the ears neither sag nor settle below their place,
  // and the x position shows the lag alone.
  render::GetDefaultScene()->GetPhysicWorld()->SetGravity(maths::vector3(0.0f));
  physics->EnablePhysics();
  // Read in world space, because the node does not inherit from the head while physics drives it.
  const auto ear = [&] { return Bone("ear_l")->GetTransform()->GetWorldPosition().x; };
  Step(1);
  // One step with the head at rest must leave the ear where it was built, at -0.1; this is the
  // place all later positions are measured from.
  const float rest = ear();
  EXPECT_NEAR(rest, -0.1f, 1e-4);
  // The head moves 0.2 to the right over a sixth of a second: the ear lags behind it, then catches up.
  float lag = 0;
  for (int i = 1; i <= 10; ++i) {
    head->SetLocalPosition({0.02f * i, 0, -0.5f});
    Step(1);
    // 0.02 * i + rest is where the ear would be if it were fixed to the head. The largest
    // shortfall over the ten steps is kept, since the lag at the last step alone need not be the
    // greatest.
    lag = std::max(lag, 0.02f * i + rest - ear());
  }
  EXPECT_GT(lag, 0.01f) << "the ear trails the head";
  // 240 steps are four seconds, time enough for the damped spring to settle. The ear should then
  // be at 0.2 - 0.1 = 0.1.
  Step(240);
  EXPECT_NEAR(ear(), 0.2f + rest, 2e-3) << "and comes back to its place on the head";
}

TEST_F(PhysicsPaserTest, ADebugCubeHangsFromTheNode) {
  auto physics = Load(R"({"rigidBody": []})");
  physics->AttachDebugRender(Bone("ear_l"));
  // The three lists grow together, one entry for each cube, so the same index gives the node, its
  // renderer and its transform.
  ASSERT_EQ(physics->nodes.size(), 1u);
  ASSERT_EQ(physics->renders.size(), 1u);
  ASSERT_EQ(physics->trans.size(), 1u);
  EXPECT_EQ(physics->nodes[0]->GetParent(), Bone("ear_l"));
  // The cube is scaled down to 0.02 and sits at the joint's own origin, so it marks the joint
  // without an offset.
  EXPECT_EQ(physics->trans[0]->GetLocalScale(), maths::vector3(0.02f));
  EXPECT_EQ(physics->trans[0]->GetLocalPosition(), maths::vector3(0.0f));
  EXPECT_EQ(physics->renders[0]->GetMeshPath(), physicspaser::kDebugMesh);
  EXPECT_TRUE(physics->renders[0]->isReady()) << "the shipped cube and its material load";
}

}  // namespace
}  // namespace glimmora::sticker
