// The transform nodes: reading and writing a scene node's transform through a graph, the screen to
// world mapping and the step towards a position.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/tamrixengine/transform_nodes.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using value::Value;
// The transform nodes are checked in two ways. ScreenToWorld, DeviceToStandard and MoveStep are
// called directly with worked numbers, while the other tests build a graph and compare its effect
// on the transform of a real scene node. For those, RunOnce puts a start node in front of the
// graph and takes the blueprint through start-up and one update, after which the test reads the
// transform, the node outputs or the log.
constexpr double kPi = std::numbers::pi;

std::string Path(const std::string& file) {
  return "bluecore.bluenodes.tamrixengine.componet.transform." + file;
}

// Checks each component on its own, so a failure names the one that is off. gtest reports the line
// in here and not the caller's, so loops over cases need a SCOPED_TRACE to tell them apart.
void ExpectNear(const maths::vector3& a, const maths::vector3& b, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// A camera at (0, 0, 5) looking at the origin, made with glm directly.
maths::Matrix44 TestViewProj() {
  // Projection times view, so a world point is multiplied on the right and w comes out as its
  // distance in front of the camera.
  return glm::perspective(glm::radians(60.0f), 0.75f, 0.1f, 100.0f) *
         glm::lookAt(maths::vector3(0, 0, 5), maths::vector3(0), maths::vector3(0, 1, 0));
}

TEST(ScreenToWorld, MapsScreenPointsAtTheTargetsDepth) {
  const maths::Matrix44 m = TestViewProj();
  const maths::vector3 target(0.5f, -0.25f, 1.0f);
  // Projects the target by hand, so that mapping the result back must return the target. It lies
  // at z = 1 and the camera at z = 5, so w is 4 and the projected point is about (0.289, -0.108).
  const maths::vector4 clip = m * maths::vector4(target, 1.0f);
  const maths::vector2 projected(clip.x / clip.w, clip.y / clip.w);
  ExpectNear(ScreenToWorld(projected, target, m, false), target);
  // The centre: standard (0, 0) and device (0.5, 0.5) on the camera axis at the target's depth.
  const maths::vector3 centre = ScreenToWorld({0, 0}, target, m, false);
  ExpectNear(centre, {0.0f, 0.0f, target.z});
  ExpectNear(ScreenToWorld(DeviceToStandard({0.5f, 0.5f}), target, m, false), centre);
  struct Case {
    maths::vector2 device, standard;
  };
  // Device coordinates run from 0 to 1 with y downwards, standard ones from -1 to 1 with y
  // upwards: x becomes 2x - 1 and y becomes 1 - 2y. The last case, (1.5, -0.5) to (2, 2), shows
  // that points off the screen aren't clamped.
  for (const Case& c : {Case{{0, 0}, {-1, 1}}, Case{{1, 1}, {1, -1}}, Case{{1.5f, -0.5f}, {2, 2}}}) {
    const maths::vector2 got = DeviceToStandard(c.device);
    EXPECT_FLOAT_EQ(got.x, c.standard.x);
    EXPECT_FLOAT_EQ(got.y, c.standard.y);
  }
  // Undivided: the homogeneous result before the divide, so w times the divided point.
  const maths::vector4 ndc(0.3f, 0.2f, clip.z / clip.w, 1.0f);
  const maths::vector4 back = glm::inverse(m) * ndc;
  // The w of back is 1/4 here, the inverse of the target's clip w, so the undivided result is a
  // quarter of the world point.
  ExpectNear(ScreenToWorld({0.3f, 0.2f}, target, m, true), maths::vector3(back));
  ExpectNear(ScreenToWorld({0.3f, 0.2f}, target, m, false), maths::vector3(back) / back.w);
}

TEST(MoveStep, CoversTheFractionOfTheRemainingDistance) {
  const maths::vector3 from(1, 2, 3), to(5, -2, 3);
  struct Case {
    double total, moving;
    maths::vector3 expected;
  };
  // The fraction is moving / total and isn't capped: 1 of 2 stops halfway at (3, 0, 3), and 4 of 2
  // overshoots to (9, -6, 3). A total of 0 gives the target itself, whatever moving is.
  const Case cases[] = {
      {2, 2, to}, {2, 0, from}, {2, 1, {3, 0, 3}}, {2, 4, {9, -6, 3}}, {0, 0, to} /* decided */, {0, 5, to}};
  for (const Case& c : cases) ExpectNear(MoveStep(from, to, c.total, c.moving), c.expected);
  maths::vector3 at = from;
  // Each run covers a quarter of what is left, so three quarters remain. The distance of about
  // 5.66 shrinks to about 2.39 after three runs.
  for (int run = 1; run <= 3; ++run) {
    at = MoveStep(at, to, 4, 1);
    EXPECT_NEAR(glm::length(to - at), glm::length(to - from) * std::pow(0.75, run), 1e-4);
  }
}

// Gives each test a host with a transform and a blueprint that refers to it through "Node". Tests
// that run several graphs stop bp and replace it, and must set "Node" on the new one.
class TransformNodes : public testing::BlueprintTest {
 protected:
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("transforms");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    host->SetName("host");
    transform = host->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    // A second transform is avoided: one is created just when the host doesn't have it yet.
    if (!transform)
      transform = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
          host->CreateComponent(tamrixcore::CT_TRANSFORM));
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    testing::RegisterTraceNode(*rt);
  }
  void TearDown() override {
    // The blueprint is stopped while the host it refers to is still in the scene.
    if (bp->isrunning) bp->Stop();
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }
  // The start node's chain runs the setter `key` once.
  testing::BuiltNodes RunOnce(GraphDescription d, const std::string& first) {
    // d is a copy, so the caller's description stays as it was. The key "start" is taken here and
    // must not be used by the caller.
    d.nodes.push_back({"start", "bluecore.bluenodes.event.start"});
    d.links.push_back(Exec("start", 1, first));
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode());
    bp->Run();
    bp->Start();
    // One frame of 16 ms. The blueprint is left running, so a test that calls RunOnce again has to
    // stop it first.
    bp->Update(0.016);
    return nodes;
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<tamrixcore::TransformComponent> transform;
  std::shared_ptr<BluePrint> bp;
};

TEST_F(TransformNodes, EulerAnglesAreReadAndWrittenInDegreesOrAsGiven) {
  transform->SetLocalEularAngle({kPi / 2, 0, kPi});
  GraphDescription d;
  d.nodes = {{"deg", Path("get_local_euler_angle")},
             {"rad", Path("get_local_euler_angle"), {{2, value::Bool(false)}}},
             {"a", testing::kTracePath, {{1, Value("a")}}}};
  // The getter has no exec link and runs when a trace pulls its output, so without this link
  // outputResults would not be filled.
  d.links = {Data("deg", 1, "a", 2)};
  testing::BuiltNodes nodes = RunOnce(d, "a");
  const value::Values& deg = nodes.at("deg")->outputResults;
  // An ASSERT, because the lines below index the vector. It counts from 0, unlike
  // GetOutputByIndex.
  ASSERT_EQ(deg.size(), 3u);
  EXPECT_NEAR(*deg[0].asNumber(), 90.0, 1e-4);
  EXPECT_NEAR(*deg[1].asNumber(), 0.0, 1e-4);
  EXPECT_NEAR(*deg[2].asNumber(), 180.0, 1e-4);

  struct Case {
    bool degree;
    maths::vector3 stored;
  };
  // The same pins, 180, 90 and 0, are written twice. With the flag set they are stored as the
  // radians pi, pi/2 and 0, and without it they are stored unchanged.
  for (const Case& c : {Case{true, {kPi, kPi / 2, 0}}, Case{false, {180, 90, 0}}}) {
    bp->Stop();
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    GraphDescription s;
    s.nodes = {{"set",
                Path("set_local_euler_angle"),
                {{2, value::Bool(c.degree)}, {3, value::Num(180)}, {4, value::Num(90)}, {5, value::Num(0)}}}};
    RunOnce(s, "set");
    ExpectNear(transform->GetLocalEularAngle(), c.stored);
  }
}

TEST_F(TransformNodes, SettersPlacedUnchangedWriteTheirDefaultsAndAnswerTrue) {
  transform->SetLocalPosition({4, 4, 4});
  transform->SetLocalScale({3, 3, 3});
  transform->SetLocalRotation(glm::angleAxis(1.0f, maths::vector3(0, 1, 0)));
  struct Case {
    const char* file;
    std::function<void()> check;
    // True if output 1 must be the boolean true. False means that the output must be absent, not
    // that it holds a false.
    bool result;
  };
  const Case cases[] = {
      {"set_world_position",
       [&] {
         ExpectNear(transform->GetWorldPosition(), {0, 0, 0});
       },
       false},
      {"setlocalposition",
       [&] {
         ExpectNear(transform->GetLocalPosition(), {1, 1, 1});
       },
       true},
      {"set_local_scale",
       [&] {
         ExpectNear(transform->GetLocalScale(), {1, 1, 1});
       },
       true},
      {"set_world_scale",
       [&] {
         ExpectNear(transform->GetWorldScale(), {1, 1, 1});
       },
       true},
      {"set_local_rotation", [&] { EXPECT_NEAR(transform->GetLocalRotation().w, 1.0f, 1e-6f); }, true},
      {"setlocalrotation", [&] { EXPECT_NEAR(transform->GetLocalRotation().w, 1.0f, 1e-6f); }, false},
      {"set_world_rotation", [&] { EXPECT_NEAR(transform->GetWorldRotation().w, 1.0f, 1e-6f); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (bp->isrunning) bp->Stop();
    // Puts the transform away from every default again, since the case before may have left it at
    // the very values this one expects.
    transform->SetLocalPosition({4, 4, 4});
    transform->SetLocalScale({3, 3, 3});
    transform->SetLocalRotation(glm::angleAxis(1.0f, maths::vector3(0, 1, 0)));
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    GraphDescription d;
    d.nodes = {{"set", Path(c.file)}};
    testing::BuiltNodes nodes = RunOnce(d, "set");
    c.check();
    EXPECT_EQ(nodes.at("set")->GetOutputByIndex(1), c.result ? value::Bool(true) : Value());
  }
}

TEST_F(TransformNodes, AGetterPulledTwiceReadsTheValueAtEachPull) {
  // start -> trace "a" (pulls the position) -> set position (3, 3, 3) -> trace "b" (pulls again).
  GraphDescription d;
  d.nodes = {{"get", Path("getlocalposition_vec3")},
             {"a", testing::kTracePath, {{1, Value("a")}}},
             {"set", Path("setlocalposition"), {{2, Value(maths::vector3(3.0f))}}},
             {"b", testing::kTracePath, {{1, Value("b")}}}};
  // The position is read once before and once after the setter. If the getter kept its first
  // result, "b" would log (0, 0, 0) instead of (3, 3, 3).
  d.links = {Data("get", 1, "a", 2), Exec("a", 1, "set"), Exec("set", 1, "b"), Data("get", 1, "b", 2)};
  RunOnce(d, "a");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info,
                           testing::TraceLine("a", value::ToText(Value(maths::vector3(0.0f))))));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info,
                           testing::TraceLine("b", value::ToText(Value(maths::vector3(3.0f))))));
}

TEST_F(TransformNodes, AHostWithoutTheComponentLogsOneErrorAndTheChainGoesOn) {
  // The camera pin keeps its default, the host, which has no camera.
  GraphDescription d;
  d.nodes = {{"ndc", Path("from_ndc_to_world")}, {"after", testing::kTracePath, {{1, Value("after")}}}};
  // The exec link must still be followed after the error. Input 2 of "after" has no link and no
  // literal, so its trace shows nil.
  d.links = {Exec("ndc", 1, "after")};
  testing::BuiltNodes nodes = RunOnce(d, "ndc");
  const std::string error =
      "[NDC->World] " + std::to_string(nodes.at("ndc")->uid) + " pin \"target\" holds no CameraComponent";
  EXPECT_EQ(log.Count(error), 1u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, testing::TraceLine("after", "nil")));
}

TEST_F(TransformNodes, AComponentPinTakesTheComponentOrTheSceneNodeThatHoldsOne) {
  GraphDescription d;
  d.nodes = {{"get", Path("getlocalposition")}};
  // The graph is built but not run. The node is needed just for the name and uid that go into the
  // error message.
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  const BlueNode& node = *nodes.at("get");
  // This case relies on a new scene node having no transform. If CreateNode began to add one, the
  // lookup would find it and the case would fail.
  tamrixcore::NodePtr bare = scene->CreateNode(tamrixcore::CT_NODE);
  auto camera = host->CreateComponent(tamrixcore::CT_CAMERA);
  struct Case {
    const char* what;
    Value value;
    bool found;
  };
  const Case cases[] = {{"the component", Value(transform), true},
                        {"its scene node", Value(host), true},
                        {"a scene node without one", Value(bare), false},
                        {"a component of another class", Value(camera), false},
                        {"nothing", Value(), false}};
  for (const Case& c : cases) {
    // Each case counts its own errors, and the text is the same in all of them, so the log has to
    // start empty.
    log.Clear();
    auto got = ComponentOnPin<tamrixcore::TransformComponent>(node, c.value, "target",
                                                              tamrixcore::CT_TRANSFORM, "TransformComponent");
    EXPECT_EQ(got != nullptr, c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(got, transform) << c.what;
    }
    // A failed lookup logs exactly one error and a successful one logs none.
    EXPECT_EQ(log.Count("[GetLocalPosition] " + std::to_string(node.uid) +
                        " pin \"target\" holds no TransformComponent"),
              c.found ? 0u : 1u)
        << c.what;
  }
}

TEST_F(TransformNodes, MoveToPositionAtItsDefaultsPutsTheNodeOnTheTarget) {
  transform->SetLocalPosition({2, 2, 2});
  GraphDescription d;
  // Just the target is given. A single run at the defaults must cover the whole way from (2, 2,
  // 2); at half the way the node would stand at (1.5, 1, 0.5).
  d.nodes = {{"move", Path("move_to_position"), {{1, Value(maths::vector3(1, 0, -1))}}}};
  RunOnce(d, "move");
  const maths::vector3 at = transform->GetWorldPosition();
  ExpectNear(at, {1, 0, -1});
}

}  // namespace
}  // namespace glimmora::blueprint
