// The attach-mesh behaviour in an editor-mode runtime over a mesh of a few vertices: loading only in
// the editor, the nearest-vertex search (ties to the later vertex, nothing beyond 100), placement on
// the vertex's position and normal after the start rotation, the drag through the editor's UI binding,
// getCoord's rounding, the run flag, each failure of the table, and following a moving vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/attachmesh/attachmesh_behavior.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "platform/corelib/log.h"
#include "platform/editor/imgui_function.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::attachmesh {
namespace {

using maths::vector3;
using tamrixcore::RenderComponent;
using tamrixcore::TransformComponent;

// Each test gets a fresh scene with two nodes under the root: the one that carries the mesh and
// the one pinned to it. A test fills the mesh, places the pinned node, calls Attach and then
// drives the frames itself with Update, so the state before the first frame can be checked too.
class AttachmeshTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Raised before anything is loaded, because LoadBehavior returns null for this behaviour while
    // the flag is empty.
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("attach");
    mesh = Node("mesh");
    meshTransform = Transform(mesh);
    meshRender = std::dynamic_pointer_cast<RenderComponent>(mesh->CreateComponent(tamrixcore::CT_RENDER));
    pinned = Node("pinned");
    pinnedTransform = Transform(pinned);
    pinnedRender = std::dynamic_pointer_cast<RenderComponent>(pinned->CreateComponent(tamrixcore::CT_RENDER));
  }
  // The scene and the flag belong to the runtime rather than to the fixture, so both are undone
  // here. The failure table also calls this by hand between its cases, so SetUp must be able to
  // follow it within one test.
  void TearDown() override {
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
    core::SetFlag(core::kEditorFlag, value::Value());
  }
  tamrixcore::NodePtr Node(const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    scene->GetRootNode()->AttachNode(node);
    return node;
  }
  static std::shared_ptr<TransformComponent> Transform(const tamrixcore::NodePtr& node) {
    return std::dynamic_pointer_cast<TransformComponent>(node->CreateComponent(tamrixcore::CT_TRANSFORM));
  }
  // The mesh's vertices and normals.
  void Mesh(const std::vector<vector3>& positions, const std::vector<vector3>& normals) {
    auto stream = std::make_shared<tamrixcore::VertexStream>();
    // Three floats are declared for each attribute, matching the three values that each push below
    // hands over.
    stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
    stream->SetVertexType(tamrixcore::ATTRIBUTE_NORMAL, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
    // The loop runs over the positions and reads normals at the same index, so normals needs at
    // least as many entries.
    for (std::size_t v = 0; v < positions.size(); ++v) {
      stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION,
                             {positions[v].x, positions[v].y, positions[v].z});
      stream->PushVertexData(tamrixcore::ATTRIBUTE_NORMAL, {normals[v].x, normals[v].y, normals[v].z});
    }
    meshRender->ChangeVertexBuffer(stream);
  }
  // Goes through the real loader, so the editor flag must be set, and wakes the behaviour without
  // running a frame. The run flag is set before Awake.
  std::shared_ptr<AttachmeshBehavior> Attach(bool run = true) {
    std::shared_ptr<value::Table> loaded = core::LoadBehavior(kAttachmeshBehaviorPath);
    auto b = std::dynamic_pointer_cast<AttachmeshBehavior>(loaded);
    EXPECT_NE(b, nullptr);
    // EXPECT_NE records the failure but carries on, and gtest's ASSERT macros cannot be used in a
    // function that returns a value. The stand-alone object lets callers dereference the result
    // after a failed load.
    if (!b) return AttachmeshBehavior::Make(glimmora::testing::Classes());
    b->rawset("Node", value::Value(pinned));
    EXPECT_TRUE(b->Setup(pinned, mesh));
    b->SetRun(run);
    b->Awake();
    return b;
  }
  bool Shown() const { return pinnedRender->IsRenderProperty(tamrixcore::RP_SHOW); }
  editor::imguifunction& Ui() { return runtime::Current().Get<editor::imguifunction>(); }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr mesh, pinned;
  std::shared_ptr<TransformComponent> meshTransform, pinnedTransform;
  std::shared_ptr<RenderComponent> meshRender, pinnedRender;
};

// Serves both as the rotation axis and as the plain normal: a vertex with this normal gives the
// placement no tilt to add.
const vector3 kUp(0.0f, 0.0f, 1.0f);

TEST_F(AttachmeshTest, OutsideTheEditorTheBehaviourDoesNotLoad) {
  core::SetFlag(core::kEditorFlag, value::Value());
  // The capture has to exist before the load, or the error line would be missed.
  corelib::LogCapture log;
  EXPECT_EQ(core::LoadBehavior(kAttachmeshBehaviorPath), nullptr);
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, std::string("error to load script ") + kAttachmeshBehaviorPath));
}

TEST_F(AttachmeshTest, TheNearestVertexWinsAndTiesGoToTheLaterOne) {
  // The mesh node moved by (10, 0, 0) and turned a quarter about z: vertex (1, 0, 0) lies at (10, 1, 0).
  meshTransform->SetLocalPosition(vector3(10.0f, 0.0f, 0.0f));
  // acos(0) is a quarter turn. Vertex 2 lands at (10, -1, 0) and vertex 3 at (7, 0, 0), so seen
  // from (10, 0, 0) the first two tie at distance 1 and the third is 3 away.
  meshTransform->SetLocalRotation(glm::angleAxis(std::acos(0.0f), kUp));
  Mesh({{1, 0, 0}, {-1, 0, 0}, {0, 3, 0}}, {kUp, kUp, kUp});
  pinnedTransform->SetLocalPosition(
      vector3(10.0f, 0.0f, 0.0f));  // as far from (10, 1, 0) as from (10, -1, 0)
  auto b = Attach();
  b->Update(0.0);
  // Indices count from one: 2 is the second entry of the stream.
  EXPECT_EQ(b->GetAttachIdx(), std::optional<std::int64_t>(2)) << "the later of two at one distance";
  EXPECT_EQ(pinnedTransform->GetLocalPosition(), vector3(-1.0f, 0.0f, 0.0f))
      << "the vertex as the stream holds it";
  EXPECT_TRUE(Shown());
}

TEST_F(AttachmeshTest, PlacementTurnsTheZAxisAlongTheNormalAfterTheStartRotation) {
  const vector3 normal = glm::normalize(vector3(1.0f, 0.0f, 1.0f));
  Mesh({{0, 0, 0}}, {normal});
  // A turn about z leaves z itself alone, so the check on the z axis would pass even if the start
  // rotation were dropped. The check on the x axis further down catches that.
  const maths::Quaternion start = glm::angleAxis(0.5f, kUp);
  pinnedTransform->SetLocalRotation(start);
  auto b = Attach();
  b->Update(0.0);
  const maths::Quaternion q = pinnedTransform->GetLocalRotation();
  EXPECT_LT(glm::length(q * kUp - normal), 1e-5f) << "z along the normal";
  // Start rotation first: the x axis is the start rotation's x axis carried by the normal's turn.
  const vector3 x = start * vector3(1.0f, 0.0f, 0.0f);
  // The normal leans 45 degrees from z towards x, and a positive turn about y by acos(0.7071)
  // carries (0, 0, 1) onto it.
  const maths::Quaternion turn = glm::angleAxis(std::acos(normal.z), vector3(0.0f, 1.0f, 0.0f));
  EXPECT_LT(glm::length(q * vector3(1.0f, 0.0f, 0.0f) - turn * x), 1e-5f);
  // If the placed rotation were taken as a new start, the tilt would be added twice and z would
  // end up along (1, 0, 0).
  b->Update(0.0);
  EXPECT_LT(glm::length(pinnedTransform->GetLocalRotation() * kUp - normal), 1e-5f)
      << "the start is kept once";
}

TEST_F(AttachmeshTest, APinnedNodeFollowsItsVertexAcrossFramesAndADragPicksAgain) {
  Mesh({{0, 0, 0}, {5, 0, 0}}, {kUp, kUp});
  pinnedTransform->SetLocalPosition(vector3(0.2f, 0.0f, 0.0f));
  auto b = Attach();
  b->Update(0.0);
  ASSERT_EQ(b->GetAttachIdx(), std::optional<std::int64_t>(1));
  // The mesh deforms: vertex 1 moves; the node rides on it.
  auto moved = std::make_shared<tamrixcore::VertexStream>();
  moved->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
  moved->SetVertexType(tamrixcore::ATTRIBUTE_NORMAL, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
  for (const vector3& p : {vector3(4.0f, 1.0f, 0.0f), vector3(5.0f, 0.0f, 0.0f)}) {
    moved->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, {p.x, p.y, p.z});
    moved->PushVertexData(tamrixcore::ATTRIBUTE_NORMAL, {0.0f, 0.0f, 1.0f});
  }
  meshRender->ChangeVertexBuffer(moved);
  b->Update(0.0);
  EXPECT_EQ(pinnedTransform->GetLocalPosition(), vector3(4.0f, 1.0f, 0.0f));
  EXPECT_EQ(b->GetAttachIdx(), std::optional<std::int64_t>(1)) << "no new search while running";
  // The mouse held outside the "Scene" region is no drag; inside it the vertex is picked again from
  // where the node stands (now nearer to vertex 2).
  Ui().SetContentsRegionRect("Scene", maths::vector4(0.0f, 0.0f, 100.0f, 50.0f));
  // The button stays down for all the updates that follow, so the mouse position alone decides
  // whether there is a drag.
  Ui().SetMouseDown(0, true);
  // Vertex 2 is 0.1 away and vertex 1, now at (4, 1, 0), about 1.35, so a drag detected by mistake
  // would show as index 2.
  pinnedTransform->SetLocalPosition(vector3(4.9f, 0.0f, 0.0f));
  for (const maths::vector2 mouse : {maths::vector2(150.0f, 20.0f), maths::vector2(100.0f, 20.0f)}) {
    Ui().SetMousePos(mouse);
    b->Update(0.0);
    EXPECT_EQ(b->GetAttachIdx(), std::optional<std::int64_t>(1)) << "outside or on the edge: no drag";
    // The update has put the node back on vertex 1, where a search would find vertex 1 again. It
    // is moved near vertex 2 once more so that the next try can tell a drag from none.
    pinnedTransform->SetLocalPosition(vector3(4.9f, 0.0f, 0.0f));
  }
  Ui().SetMousePos(maths::vector2(50.0f, 20.0f));
  b->Update(0.0);
  EXPECT_EQ(b->GetAttachIdx(), std::optional<std::int64_t>(2));
  Ui().SetMouseDown(0, false);
}

TEST_F(AttachmeshTest, GetCoordIsEmptyBeforePositioningAndRoundedHalfUpAfter) {
  Mesh({{0, 0, 0}}, {kUp});
  pinnedTransform->SetLocalPosition(vector3(0.12345f, -0.00004f, 2.0f));
  auto b = Attach();
  const AttachmeshBehavior::Coord before = b->getCoord();
  EXPECT_FALSE(before.x || before.y || before.z || before.idx);
  // Positioning is called without Update: it records where the node stands and which vertex is
  // nearest, so the coordinates below are the node's own and not the vertex's (0, 0, 0).
  EXPECT_TRUE(b->Positioning());
  const AttachmeshBehavior::Coord after = b->getCoord();
  EXPECT_DOUBLE_EQ(*after.x, std::floor(double(0.12345f) * 1e4 + 0.5) / 1e4);
  // -0.00004 scales to -0.4, and floor(-0.4 + 0.5) is 0. EXPECT_DOUBLE_EQ treats the two signed
  // zeros as equal.
  EXPECT_DOUBLE_EQ(*after.y, -0.0);
  EXPECT_DOUBLE_EQ(*after.z, 2.0);
  EXPECT_EQ(after.idx, std::optional<std::int64_t>(1));
  struct Case {
    double v, rounded;
  };
  // -0.00005 separates half up from half away from zero: floor(-0.5 + 0.5) gives 0, where the
  // other rule would give -0.0001.
  for (const Case c : {Case{0.00005, 0.0001}, Case{-0.00005, 0.0}, Case{1.23456, 1.2346}, Case{-2.5, -2.5}})
    EXPECT_DOUBLE_EQ(FourPlaces(c.v), c.rounded) << c.v;
}

TEST_F(AttachmeshTest, NotRunningTheNodeIsMovedToTheNearestVertexAndStaysHidden) {
  Mesh({{0, 0, 0}, {3, 0, 0}}, {kUp, kUp});
  // Vertex 2 is 0.5 away and vertex 1 is 2.5 away.
  pinnedTransform->SetLocalPosition(vector3(2.5f, 0.0f, 0.0f));
  auto b = Attach(false);
  b->Update(0.0);
  EXPECT_EQ(pinnedTransform->GetLocalPosition(), vector3(3.0f, 0.0f, 0.0f));
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(b->getCoord().x) << "the reference is cleared, so the next frame searches again";
}

TEST_F(AttachmeshTest, EveryFailureHidesClearsTheReferenceAndLogsEachFrame) {
  struct Case {
    const char* name;
    // Applied after one good frame, so whatever fails afterwards comes from this change.
    std::function<void(AttachmeshTest&, AttachmeshBehavior&)> arrange;
    // The text expected once per failing frame, or null where the failure must log nothing.
    const char* log;
  };
  const Case cases[] = {
      {"no attach render", [](AttachmeshTest&, AttachmeshBehavior& b) { b.SetAttachrender(nullptr); },
       "NO ATTACH RENDER"},
      {"attach render hidden",
       [](AttachmeshTest& t, AttachmeshBehavior&) { t.meshRender->EraseRenderProperty(tamrixcore::RP_SHOW); },
       "NOT A RENDER"},
      {"no attach transform",
       [](AttachmeshTest& t, AttachmeshBehavior& b) {
         t.mesh->DeleteComponent(tamrixcore::CT_TRANSFORM);
         b.Setup(t.pinned, t.mesh);
       },
       "No Attach Transform"},
      {"no vertex stream",
       [](AttachmeshTest& t, AttachmeshBehavior& b) {
         // The bare node has a transform and a render component, so it gets past the earlier
         // checks, but no vertex buffer is ever given to it.
         tamrixcore::NodePtr bare = t.Node("bare");
         Transform(bare);
         bare->CreateComponent(tamrixcore::CT_RENDER);
         b.Setup(t.pinned, bare);
       },
       "fail to get vtxstream"},
      {"no vertex data",
       [](AttachmeshTest& t, AttachmeshBehavior&) {
         // Here a stream exists but declares no attributes and holds no data, which is reported
         // differently from having no stream.
         t.meshRender->ChangeVertexBuffer(std::make_shared<tamrixcore::VertexStream>());
       },
       "fail to get vtxdata"},
      {"every vertex beyond 100",
       [](AttachmeshTest& t, AttachmeshBehavior&) {
         // Dragged there: the search runs again from the node, every frame.
         t.pinnedTransform->SetLocalPosition(vector3(0, 101, 0));
         // The drag is what brings the distance limit into play. Without it the node would simply
         // ride back to the vertex it already holds.
         t.Ui().SetContentsRegionRect("Scene", maths::vector4(0.0f, 0.0f, 100.0f, 50.0f));
         t.Ui().SetMousePos(maths::vector2(50.0f, 20.0f));
         t.Ui().SetMouseDown(0, true);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    // The cases delete components and swap buffers, so each one starts from a new scene. TearDown
    // comes first because gtest has already run SetUp, and gtest's own TearDown closes the last
    // case.
    TearDown();
    SetUp();
    Mesh({{0, 0, 0}}, {kUp});
    auto b = Attach();
    b->Update(0.0);
    // Proves that the node was visible before the change, without which the hidden check below
    // would mean nothing.
    ASSERT_TRUE(Shown()) << c.name;
    c.arrange(*this, *b);
    // Opened after the good frame and the change, so it counts only the lines of the two failing
    // updates.
    corelib::LogCapture log;
    b->Update(0.0);
    // The second failing frame tells a message logged every frame, counted twice, from one logged
    // only the first time.
    b->Update(0.0);
    EXPECT_FALSE(Shown()) << c.name;
    EXPECT_FALSE(b->getCoord().x) << c.name;
    if (c.log) {
      EXPECT_EQ(log.Count(c.log), 2u) << c.name;
    } else {
      EXPECT_TRUE(log.Lines().empty()) << c.name;
    }
  }
}

}  // namespace
}  // namespace glimmora::behaviors::attachmesh
