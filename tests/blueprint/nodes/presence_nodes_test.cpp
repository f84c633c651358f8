// "Has any plane?" and "Has CatFace?" over their components' per-frame hooks: the presence rule, the
// cat-face index, resets and the checks of the component pin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "component_event_fixture.h"
#include "engine/components/detection_wrappers.h"
#include "engine/components/physics_ar_script_wrappers.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/arplane_component.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;
using vision::ARPlaneComponent;
using vision::CatFaceComponent;
namespace EHINT = blueprint_defined::EHINT;

constexpr const char* kPlane = "bluecore.bluenodes.event.augmentationrealitycomponent.ar_plane_exists";
constexpr const char* kCat = "bluecore.bluenodes.event.catfacecomponent.catface_face_exist";

class PresenceEventNodes : public testing::ComponentEventTest {
 protected:
  void SetUp() override {
    ComponentEventTest::SetUp();
    plane = std::static_pointer_cast<ARPlaneComponent>(host->CreateComponent(vision::CT_AR_PLANE));
    cat = std::static_pointer_cast<CatFaceComponent>(host->CreateComponent(vision::CT_CV_CATFACE));
  }

  // Node `key` of `path` on `component` (none: pin 1 left at its default), its exec outputs wired to
  // traces "<key>.OnTrigger" / "<key>.OnRelease" logging its output.
  void Place(GraphDescription& d, testing::BuiltNodes& present, const std::string& key, const char* path,
             const Value& component, std::map<std::int64_t, Value> literals = {}) {
    d.nodes.push_back({key, path, std::move(literals)});
    for (std::int64_t k : {1, 2}) {
      const std::string trace = key + (k == 1 ? ".OnTrigger" : ".OnRelease");
      d.nodes.push_back({trace, kTracePath, {{1, Value(trace)}}});
      d.links.push_back(Exec(key, k, trace));
      d.links.push_back(Data(key, 1, trace, 2));
    }
    if (component.isAbsent()) return;
    present[key + ".ref"] = bp->CreateCompRefNode(component, 0, 0);
    d.links.push_back(Data(key + ".ref", 1, key, 1));
  }
  testing::BuiltNodes Started(const GraphDescription& d, testing::BuiltNodes present) {
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d, std::move(present));
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    bp->Start();
    Traces();
    return nodes;
  }
  void CatFrame(int faces) {
    value::TablePtr list = value::Table::Make();
    for (int i = 1; i <= faces; ++i) list->rawset(i, Value(value::Table::Make()));
    value::TablePtr result = value::Table::Make();
    result->rawset(value::Int(CatFaceComponent::cvCatface), Value(list));
    cat->SetResult(faces > 0 ? Value(result) : Value());
    engine::components::CatFaceUpdate(runtime::Current(), *cat);
  }
  static std::string Yes() { return value::ToText(value::Bool(true)); }
  static std::string No() { return value::ToText(value::Bool(false)); }

  std::shared_ptr<ARPlaneComponent> plane;
  std::shared_ptr<CatFaceComponent> cat;
};

TEST_F(PresenceEventNodes, APlacedPlaneTriggersEveryFrameOrOnceWithEdgeAndLosingItRunsNothing) {
  plane->PlaneType = ARPlaneComponent::arHorizontalObject;
  GraphDescription d;
  testing::BuiltNodes present;
  Place(d, present, "every", kPlane, Value(plane));
  Place(d, present, "edge", kPlane, Value(plane), {{2, value::Bool(true)}});
  testing::BuiltNodes nodes = Started(d, present);

  plane->SetPlane(true, ARPlaneComponent::arVerticalObject);
  engine::components::ARPlaneUpdate(runtime::Current(), *plane);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("every.OnTrigger", Yes()),
                                                TraceLine("edge.OnTrigger", Yes())}));
  engine::components::ARPlaneUpdate(runtime::Current(), *plane);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("every.OnTrigger", Yes())}));

  plane->SetPlane(false);
  engine::components::ARPlaneUpdate(runtime::Current(), *plane);
  EXPECT_TRUE(Traces().empty()) << "no event when the plane is gone";
  EXPECT_EQ(nodes.at("every")->GetOutputByIndex(1), value::Bool(true)) << "the last event's answer stays";

  // A placed plane of no kind is an absent one: each node that saw a plane releases once.
  plane->SetPlane(true, ARPlaneComponent::arUnknownType);
  engine::components::ARPlaneUpdate(runtime::Current(), *plane);
  engine::components::ARPlaneUpdate(runtime::Current(), *plane);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("every.OnRelease", No()),
                                                TraceLine("edge.OnRelease", No())}));
}

TEST_F(PresenceEventNodes, CatFacesByIndexReleaseOncePerDisappearance) {
  GraphDescription d;
  testing::BuiltNodes present;
  Place(d, present, "zero", kCat, Value(cat), {{2, value::Int(0)}, {3, value::Bool(true)}});
  Place(d, present, "second", kCat, Value(cat), {{2, value::Int(2)}, {3, value::Bool(true)}});
  testing::BuiltNodes nodes = Started(d, present);
  struct Frame {
    int faces;
    std::vector<std::string> runs;
  };
  const Frame frames[] = {
      {2, {TraceLine("zero.OnTrigger", Yes()), TraceLine("second.OnTrigger", Yes())}},
      {2, {}},
      {1, {TraceLine("second.OnRelease", No())}},
      {1, {}},
      {0, {TraceLine("zero.OnRelease", No())}},  // the one absent event
      {0, {}},
      {2, {TraceLine("zero.OnTrigger", Yes()), TraceLine("second.OnTrigger", Yes())}},
  };
  int i = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(++i);
    CatFrame(f.faces);
    EXPECT_EQ(Traces(), f.runs);
  }
  EXPECT_EQ(nodes.at("second")->GetOutputByIndex(1), value::Bool(true));
}

TEST_F(PresenceEventNodes, AllCatFacesGoneReleasesEveryHolderAndAResetMakesTheNextAnEdge) {
  GraphDescription d;
  testing::BuiltNodes present;
  Place(d, present, "first", kCat, Value(cat), {{3, value::Bool(true)}});
  Place(d, present, "second", kCat, Value(cat), {{2, value::Int(2)}, {3, value::Bool(true)}});
  testing::BuiltNodes nodes = Started(d, present);
  CatFrame(3);
  Traces();
  CatFrame(0);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("first.OnRelease", No()),
                                                TraceLine("second.OnRelease", No())}));

  CatFrame(1);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("first.OnTrigger", Yes())}));
  nodes.at("first")->Reset();
  CatFrame(1);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("first.OnTrigger", Yes())})) << "an edge again";
}

TEST_F(PresenceEventNodes, ChecksOfTheComponentPin) {
  auto other = std::static_pointer_cast<CatFaceComponent>(
      scene->CreateNode(tamrixcore::CT_NODE)->CreateComponent(vision::CT_CV_CATFACE));
  other->SetDetectTypes(0);
  auto unknownPlane = std::static_pointer_cast<ARPlaneComponent>(
      scene->CreateNode(tamrixcore::CT_NODE)->CreateComponent(vision::CT_AR_PLANE));
  plane->PlaneType = ARPlaneComponent::arHorizontalObject;
  struct Case {
    const char* what;
    const char* path;
    Value component;  // none: pin 1 at its self default
    bool emptied;     // the reference's component taken away
    std::string_view hint;
  };
  const Case cases[] = {
      {"plane at the default", kPlane, Value(), false, EHINT::PIN_1_EMPTY},
      {"cat at the default", kCat, Value(), false, EHINT::PIN_1_EMPTY},
      {"plane of no kind", kPlane, Value(unknownPlane), false, EHINT::NOT_ENABLE},
      {"cat detection off", kCat, Value(other), false, EHINT::NOT_ENABLE},
      {"an empty reference", kCat, Value(cat), true, EHINT::NOT_LINK_TO_COMP},
      {"plane passes", kPlane, Value(plane), false, ""},
      {"cat passes", kCat, Value(cat), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewBlueprint();
    GraphDescription d;
    testing::BuiltNodes present;
    Place(d, present, "n", c.path, c.component);
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d, present);
    if (c.emptied) nodes.at("n.ref")->rawset("comp", Value());
    EXPECT_EQ(nodes.at("n")->_OnCompile(), c.hint.empty());
    EXPECT_EQ(nodes.at("n")->compileResult.value_or(""), c.hint);
  }
}

}  // namespace
}  // namespace glimmora::blueprint
