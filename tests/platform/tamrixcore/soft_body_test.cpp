// Soft bodies in the physics world of a scene (a square of two triangles, a strip), the mesh form of
// the shape collider they are made from, their anchors to rigid bodies, the write-back into a vertex
// stream, and the inverse skinning that moves joints after a stream. Expected positions come from the
// laws of motion of the simulated set-up (Bullet integrates velocity first, then position, once per
// sub-step) and from the frames' own geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/inverse_skin_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
namespace {

// Steps a scene's physics world by hand and compares the simulated points with closed-form
// results. The helpers below turn plain vectors into vertex and index streams, wrap them as a mesh
// shape, and hand that to a soft body component through Init. A test then sets anchors, settings
// or node transforms, runs a number of fixed steps and reads the points back, directly or through
// a vertex stream. The inverse skinning tests reuse the same fixture without stepping the world:
// they bind joints to vertices of a rest mesh, pass in a moved stream and read the joints' world
// transforms.
constexpr double kStep = 1.0 / 60.0;
constexpr float kGravity = 10.0f;

// Packs the positions as three floats per vertex and, unless normals is false, adds a +z normal
// for each of them. Passing false leaves the normal attribute out altogether, which is how the
// inverse skinning test gets a stream that can move joints but not turn them.
VertexStreamPtr Stream(const std::vector<maths::vector3>& positions, bool normals = true) {
  auto stream = std::make_shared<VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  std::vector<float> data;
  for (const maths::vector3& p : positions) data.insert(data.end(), {p.x, p.y, p.z});
  stream->SetAttributeData(ATTRIBUTE_POSITION, data);
  if (normals) {
    stream->SetVertexType(ATTRIBUTE_NORMAL, DT_FLOAT, DT_FLOAT, 3);
    std::vector<float> up;
    for (std::size_t i = 0; i < positions.size(); ++i) up.insert(up.end(), {0.0f, 0.0f, 1.0f});
    stream->SetAttributeData(ATTRIBUTE_NORMAL, up);
  }
  return stream;
}

// Takes the list as it is, without checking triples or ranges, so that tests can hand incomplete
// or out-of-range triangles to the code that has to refuse them.
IndicesStreamPtr Indices(const std::vector<std::uint32_t>& indices) {
  auto stream = std::make_shared<IndicesStream>(IT_UINT32);
  stream->SetIndices(indices);
  return stream;
}

// The unit square in the node's xy plane, two triangles facing +z.
const std::vector<maths::vector3> kSquare{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
// Both triangles are wound counter-clockwise seen from +z, so their normals agree; they share the
// edge between vertices 1 and 2. Reversing one triple would turn its normal to -z.
const std::vector<std::uint32_t> kSquareTriangles{0, 1, 2, 2, 1, 3};

// The shape refers to the given streams and does not copy them. A null index stream is passed
// through, which the refusal test uses for a mesh without triangles.
CollisionShape Mesh(const VertexStreamPtr& vertices, const IndicesStreamPtr& indices) {
  CollisionShape shape;
  shape.type = CST_MESH;
  shape.vertices = vertices;
  shape.indices = indices;
  return shape;
}

// y after n sub-steps of dt from rest: v_k = -g k dt, y_n = -g dt^2 n (n + 1) / 2.
double FallenAfter(int n, double dt, double g = kGravity) {
  // For 60 steps of 1/60 s and g = 10 this is -10 * 60 * 61 / (2 * 3600) = -5.083, while the
  // continuous formula gives -5. The gap of 0.083 is far above the test's tolerance of 1e-3, so
  // the discrete sum has to be used.
  return -g * dt * dt * n * (n + 1) / 2.0;
}

class SoftBodyTest : public EngineTest {
 protected:
  // Declared before world because members are initialised in declaration order and world is
  // fetched from this scene.
  ScenePtr scene = scenes.CreateScene("soft");
  std::shared_ptr<PhysicsWorld> world = scene->GetPhysicWorld();

  // Sets a round value of 10 along -y, the same constant that FallenAfter uses by default;
  // changing one without the other would break the expected heights.
  SoftBodyTest() { world->SetGravity({0.0f, -kGravity, 0.0f}); }

  // The transform component has to be created before the position is set, since the position is
  // stored through GetTransform. The inverse skinning test for refused binds creates a bare node
  // without this helper when it needs one that has no transform.
  NodePtr Node(const maths::vector3& position) {
    NodePtr node = scene->CreateNode(CT_NODE);
    node->CreateComponent(CT_TRANSFORM);
    node->GetTransform()->SetLocalPosition(position);
    return node;
  }
  // Builds the soft body from the node's position at the time of the call, so a test places the
  // node first. Any list passed as points needs at least four entries, because the triangles go up
  // to index 3. A failed Init is reported with EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  std::shared_ptr<SoftBodyComponent> Soft(const NodePtr& node, double mass = 1.0,
                                          const std::vector<maths::vector3>& points = kSquare) {
    auto soft = std::static_pointer_cast<SoftBodyComponent>(node->CreateComponent(CT_SOFT_BODY));
    EXPECT_TRUE(soft->Init(Mesh(Stream(points), Indices(kSquareTriangles)), mass));
    return soft;
  }
  // The frame time equals the fixed step and one sub-step is allowed, so a frame is one sub-step
  // and the frame count can be used directly as n in FallenAfter.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world->Update(kStep, 1, kStep);
  }
};

// Gravity gives the four points the same acceleration, so the square keeps its shape while it
// falls, and the mass of 4 does not enter the expected height.
TEST_F(SoftBodyTest, ASoftBodyFallsUnderGravityAsOneBody) {
  NodePtr node = Node({2, 5, 0});
  auto soft = Soft(node, 4.0);
  ASSERT_EQ(soft->PointCount(), 4u);
  EXPECT_EQ(world->SoftBodies().size(), 1u);
  Run(60);
  const std::vector<maths::vector3> points = soft->GetPointPositions();
  for (std::size_t v = 0; v < points.size(); ++v) {
    EXPECT_NEAR(points[v].x, 2 + kSquare[v].x, 1e-4) << v;
    // For vertex 0 the height is 5 + 0 - 5.083 = -0.083, and for vertex 2 it is 5 + 1 - 5.083 =
    // 0.917.
    EXPECT_NEAR(points[v].y, 5 + kSquare[v].y + FallenAfter(60, kStep), 1e-3) << v;
    EXPECT_NEAR(points[v].z, 0, 1e-4) << v;
  }
}

TEST_F(SoftBodyTest, InitRefusesWhatMakesNoSoftBody) {
  // A row breaks one precondition of Init: the shape's type, the presence of triangles, complete
  // triples, indices below the vertex count, the presence of positions, or a mass above zero. With
  // four vertices the valid indices are 0 to 3, so 4 is the first one out of range.
  const struct {
    const char* name;
    CollisionShape shape;
    double mass;
  } cases[] = {
      {"a box", DefaultCollisionShape(CST_BOX), 1.0},
      {"no triangles", Mesh(Stream(kSquare), nullptr), 1.0},
      {"a broken triple", Mesh(Stream(kSquare), Indices({0, 1})), 1.0},
      {"an index past the vertices", Mesh(Stream(kSquare), Indices({0, 1, 4})), 1.0},
      {"no positions", Mesh(std::make_shared<VertexStream>(), Indices(kSquareTriangles)), 1.0},
      {"no mass", Mesh(Stream(kSquare), Indices(kSquareTriangles)), 0.0},
      {"a negative mass", Mesh(Stream(kSquare), Indices(kSquareTriangles)), -1.0},
  };
  // A fresh node and a fresh log capture per row keep a message from one refusal from satisfying
  // the check of the next.
  for (const auto& c : cases) {
    NodePtr node = Node({0, 0, 0});
    auto soft = std::static_pointer_cast<SoftBodyComponent>(node->CreateComponent(CT_SOFT_BODY));
    corelib::LogCapture log;
    EXPECT_FALSE(soft->Init(c.shape, c.mass)) << c.name;
    EXPECT_FALSE(soft->IsReady()) << c.name;
    EXPECT_FALSE(log.Lines().empty()) << c.name;
    // Setters before a soft body exists say so and change nothing.
    soft->SetSoftkDF(0.9);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "before Init")) << c.name;
    // Without a soft body kDF reads as 0, so a value of 0.9 here would mean that the setter had
    // stored its argument after reporting the error.
    EXPECT_EQ(soft->GetSettings().kDF, 0.0) << c.name;
  }
  // The refused components above must not have left anything registered in the world.
  EXPECT_TRUE(world->SoftBodies().empty());
  auto soft = Soft(Node({0, 0, 0}));
  corelib::LogCapture log;
  // Init works once per component: the second call is refused although its arguments are valid,
  // and the body from the first call remains the only one in the world.
  EXPECT_FALSE(soft->Init(Mesh(Stream(kSquare), Indices(kSquareTriangles)), 1.0)) << "a second Init";
  EXPECT_EQ(world->SoftBodies().size(), 1u);
}

TEST_F(SoftBodyTest, AnAnchoredPointGoesWithItsKinematicBody) {
  NodePtr holder = Node({0, 1, 0});
  auto box = std::static_pointer_cast<RigidBodyComponent>(holder->CreateComponent(CT_RIGID_BODY));
  // A kinematic body is not pulled down by gravity but follows its node's transform, so the test
  // can move the anchors by moving the holder.
  box->SetKinematic(true);
  // The box sits right at the anchored edge; without collision it can act on the soft body through
  // the anchors only, not by pushing the points away.
  box->DisableCollision();
  NodePtr node = Node({0, 0, 0});
  auto soft = Soft(node);
  // More position iterations per step keep the links and anchors closer to their targets, which
  // the tolerance of 0.02 below depends on.
  soft->SetSoftPiterations(8);
  // Points 2 and 3 (the top edge) hang from the box; the body is built at the next step.
  ASSERT_TRUE(soft->AppendAnchor(2, box, true, 1.0));
  ASSERT_TRUE(soft->AppendAnchor(3, box, true, 1.0));
  // An anchor is accepted and listed before its rigid body exists in the simulation, but it holds
  // only once a step has built that body.
  EXPECT_FALSE(soft->Anchors()[0].holding);
  Run(1);
  EXPECT_TRUE(soft->Anchors()[0].holding && soft->Anchors()[1].holding);
  // The anchors keep the offsets from the time they were made. Point 2 sat at the box's centre and
  // point 3 one unit to its right, so moving the box to x = 0.5 should bring them to 0.5 and 1.5.
  holder->GetTransform()->SetLocalPosition({0.5f, 1.0f, 0.0f});
  // Two simulated seconds give the swinging square time to settle before the positions are
  // compared.
  Run(120);
  const std::vector<maths::vector3> points = soft->GetPointPositions();
  EXPECT_NEAR(points[2].x, 0.5f, 0.02f);
  EXPECT_NEAR(points[3].x, 1.5f, 0.02f);
  EXPECT_NEAR(points[2].y, 1.0f, 0.02f);
  EXPECT_LT(points[0].y, 0.5f) << "the free edge hangs below its anchors";

  // The body's node goes: the anchors let go and the soft body falls on.
  scene->DeleteNode(holder);
  // Ten steps from rest are a free fall of 10 * 10 * 11 / (2 * 3600) = 0.153, so point 2 should
  // drop from about 1.0 to about 0.85, clearly below the 0.98 checked here.
  Run(10);
  EXPECT_FALSE(soft->Anchors()[0].holding);
  EXPECT_LT(soft->GetPointPositions()[2].y, 0.98f);
}

TEST_F(SoftBodyTest, AppendAnchorRefusesBadArguments) {
  auto soft = Soft(Node({0, 0, 0}));
  auto box = std::static_pointer_cast<RigidBodyComponent>(Node({0, 0, 0})->CreateComponent(CT_RIGID_BODY));
  // Capturing starts after the set-up, so the count at the end covers the refused calls alone.
  corelib::LogCapture log;
  // Point 4 is one past the last of the square's four points; -1 is below the range, and the
  // remaining two calls use a valid point with a missing body and with a number that is not a
  // number.
  EXPECT_FALSE(soft->AppendAnchor(4, box, true, 1.0));
  EXPECT_FALSE(soft->AppendAnchor(-1, box, true, 1.0));
  EXPECT_FALSE(soft->AppendAnchor(0, nullptr, true, 1.0));
  EXPECT_FALSE(soft->AppendAnchor(0, box, true, std::nan("")));
  EXPECT_TRUE(soft->Anchors().empty());
  // Four refusals, one logged line apiece.
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(SoftBodyTest, ThePointsAreWrittenBackInTheNodesSpace) {
  NodePtr node = Node({1, 2, 3});
  auto soft = Soft(node);
  world->SetGravity({0, 0, 0});
  // Holds five vertices for a soft body of four points. The values 9 and 7 occur nowhere in the
  // square, so a vertex that was written can be told from one that was left alone.
  const VertexStreamPtr stream = Stream({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {7, 7, 7}});
  // The node moves after the soft body was made: the points stay where they are in the world.
  node->GetTransform()->SetLocalPosition({1, 0, 3});
  ASSERT_TRUE(soft->SetVertexDataToVertexStream(*stream));
  // The world positions are taken back into the node's present space. Point 3 was made at (1, 2,
  // 3) + (1, 1, 0) = (2, 3, 3); with the node now at (1, 0, 3) it becomes (1, 3, 0), which is the
  // square's corner plus (0, 2, 0).
  const std::vector<maths::vector3> positions = *stream->GetVertexData();
  for (std::size_t v = 0; v < kSquare.size(); ++v)
    EXPECT_EQ(positions[v], kSquare[v] + maths::vector3(0, 2, 0)) << v;
  EXPECT_EQ(positions[4], maths::vector3(7, 7, 7)) << "a vertex past the points is kept";
  // Bullet's normals of the square's faces: +z.
  const std::vector<maths::vector3> normals = *stream->GetNormalData();
  for (std::size_t v = 0; v < kSquare.size(); ++v) EXPECT_NEAR(normals[v].z, 1.0f, 1e-5) << v;

  corelib::LogCapture log;
  // A stream may have more vertices than the soft body has points, but not fewer; one without a
  // position attribute is refused as well.
  EXPECT_FALSE(soft->SetVertexDataToVertexStream(*Stream({{0, 0, 0}})));
  VertexStream empty;
  EXPECT_FALSE(soft->SetVertexDataToVertexStream(empty));
}

TEST_F(SoftBodyTest, SettingsReachTheSimulationAndTheFilterTheWorld) {
  auto soft = Soft(Node({0, 0, 0}));
  // The defaults are read first so that the later reads of 2 and 5 show a change.
  EXPECT_EQ(soft->GetCollisionGroup(), SoftBodyComponent::kDefaultGroup);
  EXPECT_EQ(soft->GetCollisionMask(), SoftBodyComponent::kDefaultMask);
  // The numeric settings get values that differ from one another, so a setter that wrote to the
  // wrong field would show up in the reads below.
  soft->SetMagin(0.05);
  soft->SetSoftkDF(0.6);
  soft->SetKineticContactHardness(0.7);
  soft->SetSoftPiterations(5);
  soft->SetLinearStiffness(0.3);
  soft->SetMatch(true, true);
  soft->SetPoseMatch(0.2);
  soft->SetVolumeConversation(0.1);
  soft->SetCollisionGroup(2);
  soft->SetCollisionMask(5);
  const SoftBodyComponent::Settings s = soft->GetSettings();
  // The comparisons allow 1e-6 because a decimal such as 0.05 has no exact binary form and changes
  // slightly when held in single precision.
  EXPECT_NEAR(s.margin, 0.05, 1e-6);
  EXPECT_NEAR(s.kDF, 0.6, 1e-6);
  EXPECT_NEAR(s.kKHR, 0.7, 1e-6);
  EXPECT_EQ(s.piterations, 5);
  EXPECT_NEAR(s.stiffness, 0.3, 1e-6);
  EXPECT_TRUE(s.volumeMatching && s.poseMatching);
  EXPECT_NEAR(s.kMT, 0.2, 1e-6);
  EXPECT_NEAR(s.kVC, 0.1, 1e-6);
  EXPECT_EQ(soft->GetCollisionGroup(), 2);
  EXPECT_EQ(soft->GetCollisionMask(), 5);
  soft->RandomizeConstraints();
  soft->RandomizeConstraints();
  // Counts the calls, so asking twice gives 2 and not a mere flag.
  EXPECT_EQ(soft->RandomizeCount(), 2);
  // Changing the group and mask and shuffling the constraints must leave the body registered
  // exactly once.
  EXPECT_EQ(world->SoftBodies().size(), 1u);
}

TEST_F(SoftBodyTest, TheDebugViewDrawsTheLinksOfSoftBodiesWhoseDebugIsOn) {
  auto soft = Soft(Node({0, 0, 0}));
  // A second body whose debug stays off; its links must not appear among the lines counted at the
  // end.
  Soft(Node({5, 0, 0}));
  EXPECT_TRUE(world->DebugLines().empty());
  soft->EnableDebug();
  // The square's five edges (four sides and the shared diagonal), two points each.
  EXPECT_EQ(world->DebugLines().size(), 10u);
}

TEST_F(SoftBodyTest, AMeshShapeColliderIsASourceShapeOutsideTheSimulation) {
  NodePtr node = Node({0, 0, 0});
  auto collider = std::static_pointer_cast<ShapeColliderComponent>(node->CreateComponent(CT_SHAPECOLLIDER));
  corelib::LogCapture log;
  EXPECT_FALSE(collider->BuildMeshShape(Stream(kSquare), Indices({0, 1})));
  // The highest valid index is 3. As with the incomplete triple before it, the whole build is
  // refused and not just the bad triangle.
  EXPECT_FALSE(collider->BuildMeshShape(Stream(kSquare), Indices({0, 1, 9})));
  EXPECT_FALSE(collider->BuildMeshShape(nullptr, Indices(kSquareTriangles)));
  EXPECT_EQ(collider->GetCollisionShape().type, CST_CAPSULE) << "refusals keep the capsule";
  const VertexStreamPtr vertices = Stream(kSquare);
  const IndicesStreamPtr indices = Indices(kSquareTriangles);
  ASSERT_TRUE(collider->BuildMeshShape(vertices, indices));
  const CollisionShape shape = collider->GetCollisionShape();
  EXPECT_EQ(shape.type, CST_MESH);
  // The collider hands back the same stream objects it was given, so a later change to a stream is
  // visible through the shape too.
  EXPECT_EQ(shape.vertices, vertices);
  EXPECT_EQ(shape.indices, indices);
  Run(1);
  // A step is run first because bodies are built during a step; the mesh collider must not have
  // become one.
  EXPECT_EQ(world->SimulatedBodyCount(), 0);
  // The shape read from the collider can be given to Init unchanged, on the same node that carries
  // the collider.
  auto soft = std::static_pointer_cast<SoftBodyComponent>(node->CreateComponent(CT_SOFT_BODY));
  EXPECT_TRUE(soft->Init(shape, 1.0));
}

TEST_F(SoftBodyTest, JointIdsAreFilePositionsAndIndicesDeclarationPositions) {
  NodePtr host = Node({0, 0, 0});
  auto skeleton = std::static_pointer_cast<SkeletonComponent>(host->CreateComponent(CT_SKELETON));
  NodePtr a = Node({0, 0, 0}), b = Node({0, 1, 0});
  skeleton->AddJoint("a", a);
  skeleton->AddJoint("b", b);
  // Ids and indices both start at 0, so with two joints 1 is the last valid value and 2 the first
  // invalid one. An unknown id gives an empty optional, while an unknown index gives a null node.
  EXPECT_EQ(skeleton->GetJointIndexByID(1), 1);
  EXPECT_EQ(skeleton->GetJointByIndex(1), b);
  EXPECT_EQ(skeleton->GetJointIndexByID(2), std::nullopt);
  EXPECT_EQ(skeleton->GetJointIndexByID(-1), std::nullopt);
  EXPECT_EQ(skeleton->GetJointByIndex(2), nullptr);
  // The local variable b still holds the node, so the null afterwards cannot come from its last
  // reference going away; the lookup has to notice that the node was deleted from the scene.
  scene->DeleteNode(b);
  EXPECT_EQ(skeleton->GetJointByIndex(1), nullptr);
}

// What scripts reach: the operations of the soft body, the mesh form and the inverse skinning, their
// arguments converted by their signatures.
TEST_F(SoftBodyTest, ScriptsBuildASoftBodyThroughTheBoundOperations) {
  const value::ClassTable& classes = runtime::Current().Get<value::ClassTable>();
  // Looks the operation up by name on the object's class and puts the object in front of the
  // arguments, as an operation body expects. A missing operation fails the test and returns no
  // values, so the remaining calls still run.
  const auto call = [&](const std::shared_ptr<value::NativeObject>& self, const char* name,
                        value::Values args) {
    const value::FunctionPtr op = classes.FindOperation(*self, name);
    EXPECT_TRUE(op) << name;
    args.insert(args.begin(), value::Value(self));
    return op ? op->body(args) : value::Values{};
  };
  NodePtr node = Node({0, 0, 0});
  auto collider = std::static_pointer_cast<ShapeColliderComponent>(node->CreateComponent(CT_SHAPECOLLIDER));
  auto soft = std::static_pointer_cast<SoftBodyComponent>(node->CreateComponent(CT_SOFT_BODY));
  const VertexStreamPtr stream = Stream(kSquare);
  EXPECT_EQ(call(collider, "BuildMeshShape", {value::Value(stream), value::Value(Indices(kSquareTriangles))}),
            value::Values{value::Bool(true)});
  // At this level Init takes the collider component itself, whereas the C++ tests pass it a
  // collision shape.
  EXPECT_EQ(call(soft, "Init", {value::Value(collider), value::Num(2.0)}), value::Values{value::Bool(true)});
  call(soft, "SetSoftkDF", {value::Num(0.4)});
  call(soft, "SetMatch", {value::Bool(false), value::Bool(true)});
  call(soft, "SetCollisionGroup", {value::Int(3)});
  EXPECT_NEAR(soft->GetSettings().kDF, 0.4, 1e-6);
  EXPECT_TRUE(soft->GetSettings().poseMatching);
  EXPECT_EQ(soft->GetCollisionGroup(), 3);
  // With the node at the origin and no step run, this writes the square's own corners back, so the
  // stream can serve as input for the inverse skinning below.
  EXPECT_EQ(call(soft, "SetVertexDataToVertexStream", {value::Value(stream)}),
            value::Values{value::Bool(true)});

  auto skin = std::static_pointer_cast<InverseSkinComponent>(node->CreateComponent(CT_WAHBASINVSKIN));
  // Script operations take their vectors as a list table, so the C++ vectors are wrapped entry by
  // entry.
  const auto list = [](const std::vector<maths::vector3>& vectors) {
    value::Values entries;
    for (const maths::vector3& v : vectors) entries.push_back(value::Value(v));
    return value::Value(value::Table::List(entries));
  };
  // Entry by entry, the neighbour of vertices 0, 1, 2 and 3 is vertex 1, 3, 3 and 2. The list's
  // positions start at 1 as in scripts, but the vertex numbers stored in it start at 0.
  const value::Value adjacent(
      value::Table::List({value::Int(1), value::Int(3), value::Int(3), value::Int(2)}));
  EXPECT_EQ(call(skin, "SetVertexData",
                 {list(kSquare), list(std::vector<maths::vector3>(4, {0, 0, 1})),
                  list(std::vector<maths::vector3>(4, {0, -1, 0})), adjacent}),
            value::Values{value::Bool(true)});
  NodePtr joint = Node({0, 0, 0});
  EXPECT_EQ(call(skin, "AddIndexSkeletonPair", {value::Int(3), value::Value(joint)}),
            value::Values{value::Bool(true)});
  // The result is the number of joints moved, here the single one bound to vertex 3, which lands
  // on (1, 1, 0).
  EXPECT_EQ(call(skin, "InverseSkin", {value::Value(stream)}), value::Values{value::Int(1)});
  EXPECT_EQ(joint->GetTransform()->GetWorldPosition(), kSquare[3]);
  // A wrong kind is refused with the operation's message.
  corelib::LogCapture log;
  // The conversion fails before the setter runs: the call returns no values, and the logged error
  // names the operation.
  EXPECT_TRUE(call(soft, "SetSoftPiterations", {value::Value("many")}).empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "SetSoftPiterations"));
}

// Inverse skinning over a stream of three vertices (a right angle in the xy plane, normals +z).
class InverseSkinTest : public SoftBodyTest {
 protected:
  const std::vector<maths::vector3> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<maths::vector3> up{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  // z normal = unit(normal x edge to the adjacent vertex): vertex 0 -> 1 gives (0, 1, 0).
  const std::vector<maths::vector3> znormals{{0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  // The neighbours form the ring 0 to 1 to 2 to 0. The edge to the neighbour, together with the
  // normal, fixes a vertex's frame.
  const std::vector<int> adjacent{1, 2, 0};
  // Declared before skin, whose initialiser creates its component on this node.
  NodePtr mesh = Node({0, 0, 0});
  std::shared_ptr<InverseSkinComponent> skin =
      std::static_pointer_cast<InverseSkinComponent>(mesh->CreateComponent(CT_WAHBASINVSKIN));
};

TEST_F(InverseSkinTest, AJointTakesItsVertexsPositionAndTheTurnOfItsFrame) {
  ASSERT_TRUE(skin->SetVertexData(points, up, znormals, adjacent));
  NodePtr joint = Node({5, 5, 5});
  // The joint starts with a rotation of its own, so the test can tell turning the joint by the
  // frame's change apart from overwriting its rotation with the frame's.
  const maths::Quaternion bind = glm::angleAxis(0.3f, maths::vector3(1, 0, 0));
  joint->GetTransform()->SetLocalRotation(bind);
  ASSERT_TRUE(skin->AddIndexSkeletonPair(0, joint));
  // The mesh turned 90 degrees about x and moved; the mesh node itself moved by (0, 0, 2).
  const maths::Quaternion turn = glm::angleAxis(static_cast<float>(M_PI / 2), maths::vector3(1, 0, 0));
  const maths::vector3 shift(0.5f, 0.0f, 0.0f);
  std::vector<maths::vector3> moved;
  for (const maths::vector3& p : points) moved.push_back(turn * p + shift);
  const VertexStreamPtr stream = Stream(moved);
  std::vector<float> normals;
  for (int i = 0; i < 3; ++i) {
    const maths::vector3 n = turn * maths::vector3(0, 0, 1);
    normals.insert(normals.end(), {n.x, n.y, n.z});
  }
  // Replaces the +z normals that Stream wrote. The quarter turn about x takes (0, 0, 1) to (0, -1,
  // 0); with the old normals the frame would not match the turned positions.
  stream->SetAttributeData(ATTRIBUTE_NORMAL, normals);
  mesh->GetTransform()->SetLocalPosition({0, 0, 2});
  EXPECT_EQ(skin->InverseSkin(*stream), 1);
  const maths::vector3 at = joint->GetTransform()->GetWorldPosition();
  // Stream positions are in the mesh node's space, so the node's own shift is added: (0.5, 0, 0) +
  // (0, 0, 2) = (0.5, 0, 2). Nothing of the joint's start at (5, 5, 5) remains.
  const maths::vector3 expected = moved[0] + maths::vector3(0, 0, 2);
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(at[axis], expected[axis], 1e-5);
  const maths::Quaternion rotation = joint->GetTransform()->GetWorldRotation();
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(rotation, glm::normalize(turn * bind))), 1.0f, 1e-5);
}

TEST_F(InverseSkinTest, ParentsMoveBeforeTheirChildren) {
  ASSERT_TRUE(skin->SetVertexData(points, up, znormals, adjacent));
  NodePtr parent = Node({0, 0, 0});
  NodePtr child = Node({0, 0, 0});
  parent->AttachNode(child);
  // Binding the child first makes the order matter. If joints were moved in bind order, the child
  // would be put at (1, 0, 1) and then carried along by its parent's move of (0, 1, 1) to (1, 1,
  // 2).
  ASSERT_TRUE(skin->AddIndexSkeletonPair(1, child));  // bound first
  ASSERT_TRUE(skin->AddIndexSkeletonPair(2, parent));
  const std::vector<maths::vector3> moved{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  EXPECT_EQ(skin->InverseSkin(*Stream(moved)), 2);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(child->GetTransform()->GetWorldPosition()[axis], moved[1][axis], 1e-5);
    EXPECT_NEAR(parent->GetTransform()->GetWorldPosition()[axis], moved[2][axis], 1e-5);
  }
}

TEST_F(InverseSkinTest, ADegenerateFrameMovesWithoutTurning) {
  ASSERT_TRUE(skin->SetVertexData(points, up, znormals, adjacent));
  NodePtr joint = Node({0, 0, 0});
  ASSERT_TRUE(skin->AddIndexSkeletonPair(0, joint));
  // The adjacent vertex along the normal: no z normal.
  const VertexStreamPtr stream = Stream({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}});
  EXPECT_EQ(skin->InverseSkin(*stream), 1);
  EXPECT_NEAR(std::abs(joint->GetTransform()->GetWorldRotation().w), 1.0f, 1e-6);
  // Without normals in the stream the joints only move.
  EXPECT_EQ(skin->InverseSkin(*Stream({{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}, false)), 1);
  EXPECT_NEAR(joint->GetTransform()->GetWorldPosition().x, 2.0f, 1e-6);
}

TEST_F(InverseSkinTest, BadBindsAndStreamsAreRefused) {
  corelib::LogCapture log;
  // One z normal for three vertices; the lists must have equal lengths. The next call has a
  // neighbour index of 3 where 2 is the last vertex.
  EXPECT_FALSE(skin->SetVertexData(points, up, {{0, 1, 0}}, adjacent));
  EXPECT_FALSE(skin->SetVertexData(points, up, znormals, {1, 2, 3}));
  // A refused bind stores nothing, not even the lists that were in order.
  EXPECT_EQ(skin->VertexCount(), 0u);
  ASSERT_TRUE(skin->SetVertexData(points, up, znormals, adjacent));
  EXPECT_FALSE(skin->AddIndexSkeletonPair(3, Node({0, 0, 0})));
  // Created straight from the scene, because the fixture's Node helper would add the transform
  // that must be missing here.
  EXPECT_FALSE(skin->AddIndexSkeletonPair(0, scene->CreateNode(CT_NODE))) << "a joint without a transform";
  EXPECT_FALSE(skin->AddIndexSkeletonPair(0, nullptr));
  ASSERT_TRUE(skin->AddIndexSkeletonPair(0, Node({0, 0, 0})));
  EXPECT_EQ(skin->InverseSkin(*Stream({{0, 0, 0}})), 0) << "fewer vertices than the bind";
  // Two refused binds, three refused pairs and one refused stream make six lines; the accepted
  // calls in between add none.
  EXPECT_EQ(log.Lines().size(), 6u);
  // A new bind drops the pairs.
  ASSERT_TRUE(skin->SetVertexData(points, up, znormals, adjacent));
  // Pairs refer to vertex numbers of the bind they were added under, so they have to be added
  // again after a new one.
  EXPECT_EQ(skin->PairCount(), 0u);
}

}  // namespace
}  // namespace glimmora::tamrixcore
